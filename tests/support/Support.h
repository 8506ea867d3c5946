#pragma once
// Helpers shared by the tests: a trace recorder compared against step tables,
// the tour set up as the program does it, modal boxes dismissed the way a
// user would, and scenarios run in a child process (for the end at once,
// which ends the process it runs in).

#include "shell/Application.h"
#include "shell/Language.h"
#include "shell/Menus.h"
#include "shell/StandardControls.h"
#include "shell/Timer.h"
#include "shell/Trace.h"
#include "support/Kit.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <functional>
#include <map>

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
