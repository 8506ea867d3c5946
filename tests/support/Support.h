#pragma once
// The test kit, shared by the tests, the benchmarks and the monkey run: a
// trace recorder compared against step tables, the tour set up as the
// program does it, modal boxes dismissed the way a user would, scenarios run
// in a child process (for the end at once, which ends the process it runs
// in), a working folder holding the sound cues, the trace printed for a
// parent process to read, the focused control's name, and a control by its
// name.

#include "shell/Application.h"
#include "shell/Language.h"
#include "shell/Menus.h"
#include "shell/StandardControls.h"
#include "shell/Timer.h"
#include "shell/Trace.h"

#include <QApplication>
#include <QStringList>
#include <QStringView>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <map>

// Where the shipped cues sit in the source tree.
QString ShippedCues();
// The four cues the program plays.
const QStringList& CueFiles();

// A temporary folder with copies of the shipped cues (all of them, or those
// named) that is the working folder, where the players look first, while it
// lives; a test may take a cue away or spoil one.
class CueFolder {
public:
    explicit CueFolder(const QStringList& cues = CueFiles());
    ~CueFolder();
    CueFolder(const CueFolder&) = delete;
    CueFolder& operator=(const CueFolder&) = delete;

    QString Path() const { return dir_.path(); }
    QString FilePath(const QString& name) const { return dir_.filePath(name); }
    // Every cue back as shipped.
    void Restore() const;
    void Remove(const QString& name) const;
    // A file of that name that is no wave audio.
    void Spoil(const QString& name) const;

private:
    QTemporaryDir dir_;
    QString saved_;
};

// Prints every step as a line "TRACE step target" on stdout (line breaks in
// the target escaped), the form RunChild reads back; `also` sees each step
// too.
void TraceToStdout(Trace::Sink also = nullptr);

// The focused widget's designer name, or empty when nothing has focus.
QString FocusName();

// The component `owner` owns under that designer name, as a T, or null.
template <class T = TComponent>
T* FindControl(const TComponent* owner, QStringView name)
{
    return dynamic_cast<T*>(owner->FindComponent(name));
}

// Records "step target" lines, e.g. "show Form3", "box С Новым годом!!!".
class TraceRecorder {
public:
    TraceRecorder();
    ~TraceRecorder();
    const QStringList& Steps() const { return steps_; }
    void Clear() { steps_.clear(); }
    // Only the steps whose first word is one of `kinds`.
    QStringList Only(const QStringList& kinds) const;

private:
    QStringList steps_;
};

// Fails the test with expected and actual side by side when they differ.
bool CompareSteps(const QStringList& actual, const QStringList& expected, const char* file, int line);
#define COMPARE_STEPS(actual, expected)                                                                                \
    do {                                                                                                               \
        if (!CompareSteps((actual), (expected), __FILE__, __LINE__))                                                   \
            return;                                                                                                    \
    } while (false)

// The names of the screens that are visible now, in creation order.
QStringList VisibleForms();
// What a widget shows, as 32-bit pixels.
QImage Shot(QWidget* widget);
// What a screen's client area shows.
QImage Shot(TForm* form);

// Sets up the application and creates the thirteen screens, as main() does.
void StartTour();
// Destroys every screen so the next case starts afresh.
void EndTour();

// When the next modal box appears, records its text and presses `key` in it
// (Qt::Key_Return, Key_Space, Key_Escape; 0 clicks its OK button with the mouse).
void DismissNextBox(int key = Qt::Key_Return, QString* text = nullptr);
// Keeps dismissing every box that appears until the returned guard is gone.
class BoxDismisser {
public:
    explicit BoxDismisser(int key = Qt::Key_Return);
    ~BoxDismisser();
    const QStringList& Texts() const { return texts_; }

private:
    QStringList texts_;
    class QTimer* timer_;
};

// Types text as key events carrying it (QTest::keyClicks rejects non-ASCII).
void TypeText(QWidget* widget, const QString& text);

// Scenarios that end the process run in a child: the test binary itself,
// started again with QUIB_CHILD naming the scenario. Its trace comes back.
struct ChildResult {
    int exitCode = -1;
    QStringList steps;
    QString stderrText;
};
using Scenario = std::function<int()>;
void RegisterScenario(const QString& name, Scenario scenario);
ChildResult RunChild(const QString& name, const QStringList& extraEnv = {}, int timeoutMs = 30000);

// Runs the child scenario named in QUIB_CHILD, if any; otherwise the tests.
int RunTestsOrChild(QObject* testObject, int argc, char** argv);

// The real program, started as process pid, has made its platform (the
// offscreen plugin is loaded) and set up its exit path for log-off (it
// catches SIGTERM): it is running, past every check made before a window.
bool ProgramStarted(qint64 pid);

// The tests speak Russian, the program's own language, whatever the
// machine's locale, unless one says otherwise. The test object and the
// platform go first, then the process ends as the program does, past the
// static destructors (see EndProcess).
#define QUIB_TEST_MAIN(TestClass)                                                                                      \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        int exitCode = 0;                                                                                              \
        {                                                                                                              \
            QApplication app(argc, argv);                                                                              \
            Language::Use(Language::Russian); /* whatever the machine's locale; a test may switch */                    \
            TestClass tc;                                                                                              \
            exitCode = RunTestsOrChild(&tc, argc, argv);                                                               \
        }                                                                                                              \
        EndProcess(exitCode);                                                                                          \
    }
