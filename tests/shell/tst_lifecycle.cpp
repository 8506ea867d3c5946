// The life of small screens of the test's own: showing and hiding,
// activation, the main screen, close requests, and the end at once.

#include "support/SmallScreens.h"
#include "support/Support.h"

#include <QTimer>

class LifecycleTest : public SmallScreensFixture {
    Q_OBJECT
public:
    LifecycleTest()
    {
        // The main screen closed from a running handler: the orderly end.
        RegisterScenario(QStringLiteral("close-main"), [] {
            Application->Initialize();
            Screen* a = nullptr;
            Screen* b = nullptr;
            Application->CreateForm(a);
            Application->CreateForm(b);
            a->OnClose = [](TObject*, TCloseAction&) { Trace::Step(QStringLiteral("onclose"), QStringLiteral("A")); };
            QTimer::singleShot(0, [a] {
                a->Window()->close(); // as the frame's close button
                Trace::Step(QStringLiteral("visible"), a->Window()->isVisible() ? QStringLiteral("A") : QString());
            });
            return Application->Run();
        });
        RegisterScenario(QStringLiteral("end-at-once-in-handler"), [] {
            Application->Initialize();
            Screen* a = nullptr;
            Screen* b = nullptr;
            Application->CreateForm(a);
            Application->CreateForm(b);
            auto* button = new TButton(b, b, {.Name = QStringLiteral("Quit")});
            button->OnClick = [](TObject*) {
                Application->EndAtOnce();
                Trace::Step(QStringLiteral("after"), QStringLiteral("end")); // never runs
            };
            QTimer::singleShot(0, [b, button] {
                b->Show();
                button->Click();
            });
            return Application->Run();
        });
    }

private slots:
    void showAndHideAreNoOpsWhenAlreadySo()
    {
        TraceRecorder trace;
        Screen *a = nullptr, *b = nullptr;
        Application->CreateForm(a);
        Application->CreateForm(b);
        a->Hide();
        a->Show();
        a->Show();
        b->Show();
        a->Show(); // visible already: not raised, not activated
        QCOMPARE(Application->ActiveForm(), b);
        b->Hide();
        b->Hide();
        COMPARE_STEPS(trace.Only({"show", "hide", "activate"}),
                      (QStringList{"show A", "activate A", "show B", "activate B", "hide B", "activate A"}));
    }

    void activationFiresOnlyWhenFocusComesFromAnotherScreenOfOurs()
    {
        Screen* a = nullptr;
        Screen* b = nullptr;
        Application->CreateForm(a);
        Application->CreateForm(b);
        a->Show();
        QCOMPARE(a->activations, 1); // from none
        b->Show();
        QCOMPARE(b->activations, 1);
        // A user's click on a: the window system reports a's activation.
        Application->WindowActivated(a);
        QCOMPARE(a->activations, 2);
        // Back from another program: the same screen is reactivated.
        Application->WindowActivated(a);
        QCOMPARE(a->activations, 2);
        // Hiding the active screen hands over to the frontmost other one.
        a->Hide();
        QCOMPARE(Application->ActiveForm(), b);
        QCOMPARE(b->activations, 2);
    }

    void mainScreenIsTheFirstCreatedAndIsNeverSetAgain()
    {
        Screen *a = nullptr, *b = nullptr;
        Application->CreateForm(a);
        Application->CreateForm(b);
        QCOMPARE(Application->MainForm(), a);
        QCOMPARE(Application->Forms(), (std::vector<TForm*>{a, b}));
        FreeAndNil(a);
        QVERIFY(!a);
        QCOMPARE(Application->MainForm(), nullptr);
        Screen* c = nullptr;
        Application->CreateForm(c);
        QCOMPARE(Application->MainForm(), nullptr);
        // With no main screen the application-level close does nothing.
        TraceRecorder trace;
        b->Show();
        Application->Close();
        QVERIFY(b->Window()->isVisible());
        QVERIFY(!Application->Terminated());
    }

    void closeRequestOnTheMainScreenIsTheOrderlyEnd()
    {
        const ChildResult r = RunChild(QStringLiteral("close-main"));
        QCOMPARE(r.exitCode, 0);
        const qsizetype close = r.steps.indexOf(QStringLiteral("onclose A"));
        QVERIFY2(close > 0, qPrintable(r.stderrText));
        // The handler runs, the main screen itself is not hidden, the code
        // after the request goes on, and then the exit path.
        COMPARE_STEPS(r.steps.mid(close), (QStringList{"onclose A", "visible A", "destroy B", "destroy A", "exit 0"}));
    }

    void closeRequestHidesAScreenWithoutHandler()
    {
        Screen *a = nullptr, *b = nullptr;
        Application->CreateForm(a);
        Application->CreateForm(b);
        b->Show();
        b->Window()->close();
        QVERIFY(!b->Window()->isVisible());
        TCloseAction seen = caNone;
        b->Show();
        b->OnClose = [&](TObject*, TCloseAction& action) {
            seen = action;
            action = caNone;
        };
        b->Close();
        QCOMPARE(seen, caHide);
        QVERIFY(b->Window()->isVisible()); // "do nothing" keeps it
    }

    void endAtOnceRunsTheExitPathAndNothingAfter()
    {
        const ChildResult r = RunChild(QStringLiteral("end-at-once-in-handler"));
        QCOMPARE(r.exitCode, 0);
        QVERIFY(!r.steps.contains(QStringLiteral("after end")));
        const QStringList tail = r.steps.mid(r.steps.indexOf(QStringLiteral("destroy B")));
        COMPARE_STEPS(tail, (QStringList{"destroy B", "destroy A", "exit 0"}));
    }
};

QUIB_TEST_MAIN(LifecycleTest)
#include "tst_lifecycle.moc"
