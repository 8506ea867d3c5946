// The launch states, as the program starts: minimised, it is its taskbar
// entry alone while the splash runs its course, the gate joins it, and the
// entry restored shows the gate; maximised, the splash fills the screen and
// the gate follows at its own size. Either way the same steps happen, the
// same handlers run and the program ends the same way as a normal start.

#include "support/Support.h"

#include "screens/Unit1.h"
#include "screens/Unit2.h"
#include "shell/ApplicationWindow.h"

#include <QDir>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

// The window state is a set of flags in which minimised can stand beside maximised, so the bit is
// tested rather than the whole value compared.
bool Minimized(QWidget* w)
{
    return w->windowState() & Qt::WindowMinimized;
}

// The parent process compares these steps as an exact list, so a change to a wording here or to
// the order of calls in Visit() must be made in launchStates() too.
void Report(const char* what, bool value)
{
    Trace::Step(QStringLiteral("state"), QStringLiteral("%1 %2").arg(QLatin1String(what), value ? "yes" : "no"));
}

// After 20 seconds without success it records a "stuck" step and returns, so the visit goes on to
// close the program instead of hanging.
void WaitFor(const std::function<bool()>& condition, const char* what)
{
    if (!QTest::qWaitFor(condition, 20000))
        Trace::Step(QStringLiteral("stuck"), QLatin1String(what));
}

// After the splash's own timer, the gate; then the taskbar entry's Close
// ends the program in order.
void Visit(TWindowState state)
{
    QWidget* entry = Application->AppWindow();
    QWidget* splash = Form1->Window();
    // A "yes" needs both Qt's window state and the entry's own Minimized() to agree.
    Report("entry minimised", Minimized(entry) && Application->AppWindow()->Minimized());
    Report("splash minimised", Minimized(splash));
    Report("splash maximised", splash->windowState() & Qt::WindowMaximized);
    // The window system resizes the window in its own time, so the geometry is waited for. The
    // available area leaves out what panels and taskbars reserve.
    if (state == wsMaximized) {
        const QRect desktop = splash->screen()->availableGeometry();
        WaitFor([&] { return splash->geometry() == desktop; }, "the splash to fill the screen");
    }
    WaitFor([] { return Form2->Showing(); }, "the gate after the splash");
    Report("gate minimised", Minimized(Form2->Window()));
    Report("gate maximised", Form2->Window()->windowState() & Qt::WindowMaximized);
    if (state == wsMinimized) {
        // The user restores the program by its entry.
        entry->windowHandle()->setWindowStates(Qt::WindowNoState);
        // Restoring the entry reaches the gate through events, so the wait is for both effects: no
        // longer minimised, and active.
        WaitFor([] { return !Minimized(Form2->Window()) && QApplication::activeWindow() == Form2->Window(); },
                "the gate restored and active");
        // Reported a second time in this state only, which gives the minimised run seven state
        // steps where the others have six.
        Report("gate minimised", Minimized(Form2->Window()));
    }
    WaitFor([] { return QApplication::activeWindow() == Form2->Window(); }, "the gate active");
    Report("gate active", QApplication::activeWindow() == Form2->Window());
    Application->Close();
}

} // namespace

// The constructor registers the "launch" scenario by name; launchStates() runs it in three child
// processes, with the launch state passed as a number in QUIB_LAUNCH, and compares the steps they
// recorded.
class LaunchTest : public QObject {
    Q_OBJECT
public:
    LaunchTest()
    {
        RegisterScenario(QStringLiteral("launch"), [] {
            const auto state = TWindowState(qEnvironmentVariableIntValue("QUIB_LAUNCH"));
            QDir::setCurrent(QStringLiteral(QUIB_BUILD_DIR));
            StartTour();
            Application->SetLaunchState(state);
            // Queued before Run() so that the visit starts inside the running event loop. Visit()
            // uses Form1 at once and Form2 in its waits, so both screens must exist by then.
            QTimer::singleShot(0, [state] { Visit(state); });
            return Application->Run();
        });
    }

private slots:
    void launchStates()
    {
        // "state" is left out because those steps differ between launches by design; they are
        // compared separately below.
        const QStringList kinds{"show", "hide", "activate", "destroy", "open", "play", "box", "exit", "stuck"};
        const ChildResult normal = RunChild(QStringLiteral("launch"), {QStringLiteral("QUIB_LAUNCH=%1").arg(wsNormal)});
        const ChildResult minimized =
            RunChild(QStringLiteral("launch"), {QStringLiteral("QUIB_LAUNCH=%1").arg(wsMinimized)});
        const ChildResult maximized =
            RunChild(QStringLiteral("launch"), {QStringLiteral("QUIB_LAUNCH=%1").arg(wsMaximized)});
        for (const ChildResult* r : {&normal, &minimized, &maximized}) {
            QCOMPARE(r->exitCode, 0);
            QVERIFY2(r->stderrText.isEmpty(), qPrintable(r->stderrText));
        }
        // Keeps, in their order, the steps whose first word is one of the kinds: "exit 0" stays,
        // "state gate active yes" goes.
        const auto only = [&kinds](const ChildResult& r) {
            QStringList steps;
            for (const QString& s : r.steps)
                if (kinds.contains(s.section(QLatin1Char(' '), 0, 0)))
                    steps << s;
            return steps;
        };
        const auto states = [](const ChildResult& r) { return r.steps.filter(QRegularExpression("^state ")); };
        // The normal run is the yardstick for the other two, so it must itself be seen to end
        // properly; otherwise three runs cut short alike would pass.
        QCOMPARE(only(normal).last(), QStringLiteral("exit 0"));
        COMPARE_STEPS(only(minimized), only(normal));
        COMPARE_STEPS(only(maximized), only(normal));

        COMPARE_STEPS(states(normal),
                      (QStringList{"state entry minimised no", "state splash minimised no", "state splash maximised no",
                                   "state gate minimised no", "state gate maximised no", "state gate active yes"}));
        // The gate comes up minimised with its entry, then reports "no" once the entry is
        // restored.
        COMPARE_STEPS(states(minimized),
                      (QStringList{"state entry minimised yes", "state splash minimised yes",
                                   "state splash maximised no", "state gate minimised yes", "state gate maximised no",
                                   "state gate minimised no", "state gate active yes"}));
        // Only the splash is maximised; the gate must not inherit the launch state.
        COMPARE_STEPS(
            states(maximized),
            (QStringList{"state entry minimised no", "state splash minimised no", "state splash maximised yes",
                         "state gate minimised no", "state gate maximised no", "state gate active yes"}));
    }
};

QUIB_TEST_MAIN(LaunchTest)
#include "tst_launch.moc"
