/*
 * Drives the program's screens from a test and gathers what they did. Steps are collected through
 * a trace sink, and timers press keys in boxes while the code that opened them still waits. A
 * scenario can also run in a second process of the same test executable: RunChild names it in
 * QUIB_CHILD, RunTestsOrChild there finds it and runs it instead of the tests, and its steps come
 * back as TRACE lines on stdout.
 */
#include "support/Support.h"

#include "screens/Screens.h"
#include "shell/Accessibility.h"
#include "shell/Boxes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <csignal>
#include <cstdio>

TraceRecorder::TraceRecorder()
{
    Trace::SetSink([this](const QString& step, const QString& target) { steps_ << step + QLatin1Char(' ') + target; });
}

TraceRecorder::~TraceRecorder()
{
    // Leaves no sink at all; one that was set before the recorder is not put back.
    Trace::SetSink(nullptr);
}

QStringList TraceRecorder::Only(const QStringList& kinds) const
{
    // The kind is the step's first word, so "exception" keeps "exception s_ys3.rlk" but not
    // "dismiss ExceptionBox".
    QStringList out;
    for (const QString& s : steps_)
        if (kinds.contains(s.section(QLatin1Char(' '), 0, 0)))
            out << s;
    return out;
}

bool CompareSteps(const QStringList& actual, const QStringList& expected, const char* file, int line)
{
    if (actual == expected)
        return true;
    QString table = QStringLiteral("\n%1 | %2\n").arg(QStringLiteral("expected"), -40).arg(QStringLiteral("actual"));
    // Goes on to the end of the longer list. With two steps expected and three seen, the third row
    // has an empty left column and an X.
    for (qsizetype i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        const QString e = i < expected.size() ? expected[i] : QString();
        const QString a = i < actual.size() ? actual[i] : QString();
        table += QStringLiteral("%1 %2 %3\n").arg(e, -40).arg(e == a ? QLatin1Char('|') : QLatin1Char('X')).arg(a);
    }
    // qFail records the failure but does not leave the test function; the false result lets the
    // caller do that.
    QTest::qFail(qPrintable(QStringLiteral("steps differ:") + table), file, line);
    return false;
}

QStringList VisibleForms()
{
    QStringList out;
    for (TForm* f : Application->Forms())
        if (f->Window()->isVisible())
            out << f->Name();
    return out;
}

QImage Shot(QWidget* w)
{
    // One fixed pixel format, so that comparing two shots does not depend on what grab() returned.
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage Shot(TForm* form)
{
    return Shot(form->ClientWidget());
}

void StartTour()
{
    Application->Initialize();
    InstallAccessibility();
    Application->SetTitle(QStringLiteral("Quib"));
    CreateForms();
}

void EndTour()
{
    Application->ResetForTesting();
}

namespace {

// Reads the text before pressing, since the press may close the box. Key 0 means a click on a
// message box's OK button; another key goes to the widget with focus inside the box, or to the box
// itself if there is none.
bool PressIn(QWidget* box, int key, QString* text)
{
    if (text)
        if (auto* mb = qobject_cast<QMessageBox*>(box))
            *text = mb->text();
    if (key == 0) {
        if (auto* mb = qobject_cast<QMessageBox*>(box)) {
            QTest::mouseClick(mb->button(QMessageBox::Ok), Qt::LeftButton);
            return true;
        }
    }
    QWidget* target = box->focusWidget() ? box->focusWidget() : box;
    QTest::keyClick(target, Qt::Key(key));
    return true;
}

} // namespace

void DismissNextBox(int key, QString* text)
{
    // Pressed again while the same box stays up, so a press the box did not
    // take (it was still settling) cannot leave the test waiting for ever.
    struct Pressed {
        bool done = false;
        QPointer<QWidget> box;
    };
    // The caller gets no handle, so the timer deletes itself once its box has gone. Until a box
    // appears it keeps looking every 10 ms.
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto pressed = std::make_shared<Pressed>();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, key, text, pressed] {
        QWidget* box = Boxes::Current();
        // After a press, no box or a different one means the pressed box has closed, and a
        // following box is left alone. The QPointer turns null when the box is destroyed, so a new
        // box at the same address is not mistaken for it.
        if (pressed->done && (!pressed->box || box != pressed->box)) {
            timer->stop();
            timer->deleteLater();
        } else if (box) {
            // The text is stored on the first press only; the caller's string must live until
            // then.
            PressIn(box, key, pressed->done ? nullptr : text);
            *pressed = {true, box};
        }
    });
    timer->start();
}

BoxDismisser::BoxDismisser(int key)
    : timer_(new QTimer)
{
    timer_->setInterval(10);
    QObject::connect(timer_, &QTimer::timeout, timer_, [this, key] {
        if (QWidget* box = Boxes::Current()) {
            QString t;
            PressIn(box, key, &t);
            texts_ << t;
        }
    });
    timer_->start();
}

BoxDismisser::~BoxDismisser()
{
    // Deleting the timer also ends its connection, so the lambda cannot run with a recorder of
    // texts that is gone.
    delete timer_;
}

void TypeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        // The key code is 0 and only the text is filled in, so any character can be typed whatever
        // the keyboard layout. The event goes straight to the widget, which need not have focus.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

namespace {
std::map<QString, Scenario>& Scenarios()
{
    // Made on first use, so registering works even from the constructor of a static object.
    static std::map<QString, Scenario> s;
    return s;
}
} // namespace

void RegisterScenario(const QString& name, Scenario scenario)
{
    Scenarios()[name] = std::move(scenario);
}

ChildResult RunChild(const QString& name, const QStringList& extraEnv, int timeoutMs)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUIB_CHILD"), name);
    // Split at the first equals sign only, so a value may contain more of them. These entries come
    // after QUIB_CHILD and override inherited variables.
    for (const QString& kv : extraEnv)
        env.insert(kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {});
    ChildResult r;
    if (!p.waitForFinished(timeoutMs)) {
        // Waits again after the kill so that the process is gone before its QProcess is destroyed.
        // Steps printed up to then are not returned.
        p.kill();
        p.waitForFinished();
        r.stderrText = QStringLiteral("child timed out");
        return r;
    }
    // A crashed child gives -1, which keeps it apart from one that returned a code itself.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Other output is skipped. "TRACE open Player3" becomes "open Player3", the form TraceRecorder
    // uses, with line breaks restored.
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("TRACE ")))
            r.steps << line.mid(6).replace(QLatin1String("\\n"), QLatin1String("\n"));
    r.stderrText = QString::fromUtf8(p.readAllStandardError());
    return r;
}

int RunTestsOrChild(QObject* testObject, int argc, char** argv)
{
    const QString child = qEnvironmentVariable("QUIB_CHILD");
    if (child.isEmpty())
        return QTest::qExec(testObject, argc, argv);
    // Scenarios are registered by the test object's constructor or initTestCase.
    auto it = Scenarios().find(child);
    if (it == Scenarios().end()) {
        std::fprintf(stderr, "no scenario %s\n", qPrintable(child));
        return 99;
    }
    // Set before the scenario begins, so its first step is printed too; what the scenario returns
    // becomes the exit code.
    TraceToStdout();
    return it->second();
}

QString ShippedCues()
{
    return QStringLiteral(QUIB_SOURCE_DIR "/assets/sounds");
}

const QStringList& CueFiles()
{
    static const QStringList files{"s_ys1.rlk", "s_ys2.rlk", "s_ys3.rlk", "s_ys4.rlk"};
    return files;
}

CueFolder::CueFolder(const QStringList& cues)
    : saved_(QDir::currentPath())
{
    for (const QString& name : cues)
        if (!QFile::copy(ShippedCues() + QLatin1Char('/') + name, FilePath(name)))
            qFatal("cannot copy the cue %s into %s", qPrintable(name), qPrintable(dir_.path()));
    QDir::setCurrent(dir_.path());
}

CueFolder::~CueFolder()
{
    QDir::setCurrent(saved_);
}

void CueFolder::Restore() const
{
    for (const QString& name : CueFiles()) {
        QFile::remove(FilePath(name));
        QFile::copy(ShippedCues() + QLatin1Char('/') + name, FilePath(name));
    }
}

void CueFolder::Remove(const QString& name) const
{
    QFile::remove(FilePath(name));
}

void CueFolder::Spoil(const QString& name) const
{
    // QFile::copy carries permissions over, so the copy of a read-only cue could not be opened for
    // writing; a new file can.
    QFile::remove(FilePath(name));
    QFile f(FilePath(name));
    if (f.open(QIODevice::WriteOnly))
        f.write("This is a text file, not a RIFF WAVE sound.\n");
}

void TraceToStdout(Trace::Sink also)
{
    Trace::SetSink([also = std::move(also)](const QString& step, const QString& target) {
        if (also)
            also(step, target);
        // One line per step: line breaks inside a box's text travel escaped.
        QString t = target;
        t.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        std::printf("TRACE %s %s\n", qPrintable(step), qPrintable(t));
        std::fflush(stdout);
    });
}

QString FocusName()
{
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

// True once the offscreen platform plugin is mapped and a SIGTERM handler is installed; before
// that, the signal would simply end the process. A process that has gone gives false as well.
bool ProgramStarted(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!maps.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly))
        return false;
    if (!maps.readAll().contains("libqoffscreen.so"))
        return false;
    // SigCgt is a hexadecimal mask of caught signals with signal n at bit n - 1. SIGTERM is 15, so
    // bit 14 is tested: a mask of 4000 gives true, 2 (SIGINT alone) gives false.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return line.mid(7).trimmed().toULongLong(nullptr, 16) & (1ULL << (SIGTERM - 1));
    return false;
}
