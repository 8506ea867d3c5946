// The component layer on small screens of its own: boxes, the exception
// boundary, activation, stacking, tab order, automatic scroll bars, timers.

#include "support/SmallScreens.h"
#include "support/Support.h"

#include "shell/BitBtn.h"
#include "shell/Boxes.h"

#include <QBackingStore>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <cstring>

namespace {

// A screen whose building fails in the way QUIB_FAILURE names: "own" (the
// program's Exception), "bad_alloc" (memory ran out) or "int" (a thrown value
// that is no exception class at all).
class FailingScreen : public TForm {
public:
    // The base form is complete, name and size included, before the body throws, so the language
    // destroys the TForm part again while no FailingScreen ever comes to exist. A value of
    // QUIB_FAILURE other than the two tested here, or none, ends in the program's own Exception.
    FailingScreen()
        : TForm({.Name = QStringLiteral("Broken"), .BorderStyle = bsDialog, .ClientWidth = 10, .ClientHeight = 10})
    {
        const QString how = qEnvironmentVariable("QUIB_FAILURE");
        if (how == QLatin1String("bad_alloc"))
            throw std::bad_alloc();
        if (how == QLatin1String("int"))
            throw 42;
        throw Exception(QStringLiteral("Не удалось построить экран"));
    }
    // Leaves a "poked" step in the trace. The start-up failure test compares the whole list of
    // steps after the box, so a handler that got this far while the box was up would make it fail.
    void Poke() { Trace::Step(QStringLiteral("poked"), Name()); }
};

// A screen that is built, but whose widgets cannot be made: memory runs out
// as they are.
class WidgetlessScreen : public Screen {
protected:
    // The constructor succeeds, so the screen is registered and later destroyed like the others;
    // the failure comes when its widgets are asked for, outside the building of the screen.
    void CreateWidget() override { throw std::bad_alloc(); }
};

// What a box shows beside its text.
QString IconName(QMessageBox::Icon icon)
{
    // With no default label a compiler can warn when an enumerator is left out. The return after
    // the switch serves a value outside the enumeration.
    switch (icon) {
    case QMessageBox::NoIcon: return QStringLiteral("none");
    case QMessageBox::Information: return QStringLiteral("information");
    case QMessageBox::Warning: return QStringLiteral("warning");
    case QMessageBox::Critical: return QStringLiteral("critical");
    case QMessageBox::Question: return QStringLiteral("question");
    }
    return QStringLiteral("unknown");
}

// A click that comes the way the window system delivers it, through the
// window, where a modal box can refuse it.
void UserClick(TButton* button)
{
    // QTest::mouseClick on the widget itself would hand it the event directly, past the modal
    // check. The click therefore goes to the top-level QWindow, with the button's centre mapped to
    // that window's coordinates. windowHandle() is null until the native window exists, so the
    // screen must have been shown first.
    QWidget* w = button->Widget();
    QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, w->mapTo(w->window(), w->rect().center()));
}

// Paints w and its children anew for the reading, so it suits questions of stacking; what is
// really on the screen has to be read in another way, as the pixel buffer test does.
QColor PixelAt(QWidget* w, int x, int y)
{
    return w->grab().toImage().pixelColor(x, y);
}

} // namespace

// Tests that end the program or need its full start run as scenarios in a child process, which
// reports its steps and exit code; the others work on the Application of this process. A slot
// whose name ends in _data fills the rows for the slot of the same name without it, which then
// runs once per row and reads its columns with QFETCH.
class ShellTest : public SmallScreensFixture {
    Q_OBJECT
public:
    // The names registered here are the ones the slots pass to RunChild, so the two must change
    // together. Each scenario goes through the program's own sequence: Initialize, CreateForm for
    // its screens, then Run, whose result it returns.
    ShellTest()
    {
        // The first screen's timer reaches for the second screen, as the
        // splash does for the gate; the second one cannot be built. The box
        // is held open for ten of the timer's intervals.
        RegisterScenario(QStringLiteral("startup-failure"), [] {
            Application->Initialize();
            Application->SetTitle(QStringLiteral("Quib"));
            // The timer's handler captures nothing and can still name broken because a static
            // local needs no capture. Both pointers start as null.
            static Screen* first = nullptr;
            static FailingScreen* broken = nullptr;
            QElapsedTimer clock;
            QTimer holder;
            holder.setInterval(20);
            QObject::connect(&holder, &QTimer::timeout, [&] {
                QWidget* box = QApplication::activeModalWidget();
                // CreateForm does not return while the failure box is up, so this runs from the
                // box's own event loop. Until 300 ms have passed on the clock the box is left
                // alone, which gives a 30 ms timer ample time to tick if it were allowed to.
                if (box && clock.elapsed() >= 10 * 30) {
                    if (auto* mb = qobject_cast<QMessageBox*>(box))
                        Trace::Step(QStringLiteral("icon"), IconName(mb->icon()));
                    // The key goes to the widget that has the focus inside the box, as a typed one
                    // would, or to the box itself if none has.
                    QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
                }
            });
            holder.start();
            clock.start();
            Application->CreateForm(first);
            // The timer is armed before the second screen is built, and no event loop runs in
            // between here, so its first chance to fire comes while the box is up.
            auto* timer = new TTimer(first, {.Name = QStringLiteral("startup"), .Interval = 30});
            timer->SetOnTimer([](TObject*) {
                Trace::Step(QStringLiteral("tick"), QStringLiteral("startup"));
                broken->Poke();
            });
            Application->CreateForm(broken);
            return Application->Run(); // never reached
        });
        // The main screen closed from a running handler: the orderly end.
        RegisterScenario(QStringLiteral("close-main"), [] {
            Application->Initialize();
            Screen* a = nullptr;
            Screen* b = nullptr;
            Application->CreateForm(a);
            Application->CreateForm(b);
            // The handler leaves the action as it came, so what follows is the default answer to a
            // close request.
            a->OnClose = [](TObject*, TCloseAction&) { Trace::Step(QStringLiteral("onclose"), QStringLiteral("A")); };
            // A zero timer fires once the loop inside Run is turning, so the request comes from
            // running code, not before the start. The screen's pointer is captured by value.
            QTimer::singleShot(0, [a] {
                a->Window()->close(); // as the frame's close button
                Trace::Step(QStringLiteral("visible"), a->Window()->isVisible() ? QStringLiteral("A") : QString());
            });
            return Application->Run();
        });
        // Run as the program runs: after the main screen's first paint the
        // other screens' widgets are made ahead, and B's cannot be. Once the
        // box is dismissed the main screen is closed.
        RegisterScenario(QStringLiteral("failure-made-ahead"), [] {
            Application->Initialize();
            Application->SetTitle(QStringLiteral("Quib"));
            Screen* a = nullptr;
            // The failing screen stands between two sound ones: C comes after it, so a step for C
            // would show that making ahead went on after the failure.
            WidgetlessScreen* b = nullptr;
            Screen* c = nullptr;
            Application->CreateForm(a);
            Application->CreateForm(b);
            Application->CreateForm(c);
            // The callback sees each step as it is traced. The close is put off by a zero timer
            // because "dismiss" is reported while the box is still being dealt with; the main
            // screen is closed when control is back in the event loop.
            TraceToStdout([a](const QString& step, const QString&) {
                if (step == QLatin1String("dismiss"))
                    QTimer::singleShot(0, [a] { a->Close(); });
            });
            // It has to live as long as Run does: nobody sits at the child process, and a box left
            // open would keep it from ending.
            BoxDismisser boxes;
            return Application->Run();
        });
        RegisterScenario(QStringLiteral("end-at-once-in-handler"), [] {
            Application->Initialize();
            Screen* a = nullptr;
            Screen* b = nullptr;
            Application->CreateForm(a);
            Application->CreateForm(b);
            // The button is on the second screen, not the main one, so the end comes from a screen
            // whose closing would not by itself end the program.
            auto* button = new TButton(b, b, {.Name = QStringLiteral("Quit")});
            button->OnClick = [](TObject*) {
                Application->EndAtOnce();
                Trace::Step(QStringLiteral("after"), QStringLiteral("end")); // never runs
            };
            // Click() calls the handler directly, so EndAtOnce runs with the handler, the click
            // and this timer call still on the stack.
            QTimer::singleShot(0, [b, button] {
                b->Show();
                button->Click();
            });
            return Application->Run();
        });
    }

private slots:
    // In these rows a stop is added when the last character's code is above that of the full stop,
    // 46: "3" is 51, ":" is 58 and "?" is 63, and letters lie higher still. "!" is 33 and ")" is
    // 41, so those texts stay as they are, as does one that ends in a stop already. An empty text
    // has no last character and stays empty.
    void fullStopRule_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Файл не найден"
                                << "Файл не найден.";
        QTest::newRow("latin letter") << "No MCI device open"
                                      << "No MCI device open.";
        QTest::newRow("digit") << "JPEG error #53"
                               << "JPEG error #53.";
        QTest::newRow("question mark") << "Где файл?"
                                       << "Где файл?.";
        QTest::newRow("colon") << "Причина:"
                               << "Причина:.";
        QTest::newRow("full stop") << "Готово."
                                   << "Готово.";
        QTest::newRow("exclamation") << "Ой!"
                                     << "Ой!";
        QTest::newRow("parenthesis") << "ошибка (код 5)"
                                     << "ошибка (код 5)";
        QTest::newRow("empty") << ""
                               << "";
    }
    void fullStopRule()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(WithFullStop(message), shown);
    }

    void exceptionLeavingAHandlerIsBoxedAndSkipsTheRest()
    {
        TraceRecorder trace;
        Screen* s = nullptr;
        Application->CreateForm(s);
        auto* button = new TButton(s, s, {.Name = QStringLiteral("Button1")});
        // The second step cannot run after the throw; it stands there so that the trace would show
        // a handler that was somehow resumed.
        button->OnClick = [](TObject*) {
            Trace::Step(QStringLiteral("step"), QStringLiteral("1"));
            throw Exception(QStringLiteral("Файл s_ys2.rlk не найден"));
            Trace::Step(QStringLiteral("step"), QStringLiteral("2"));
        };
        s->Show();
        QString text;
        // This must be set up before the click: the box holds Click() until it is closed, so
        // nothing after the click could close it. The text is read from the box on the way.
        DismissNextBox(Qt::Key_Return, &text);
        button->Click();
        QCOMPARE(text, QStringLiteral("Файл s_ys2.rlk не найден."));
        // The order matters too: the exception is traced before the box is dismissed, and with the
        // full stop already added.
        COMPARE_STEPS(trace.Only({"step", "exception", "dismiss"}),
                      (QStringList{"step 1", "exception Файл s_ys2.rlk не найден.", "dismiss ExceptionBox"}));
    }

    // Memory running out while widgets are made ahead, outside any handler,
    // is boxed like a failure in one; nothing more is made ahead, and the
    // program goes on until it ends through the exit path.
    void failureWhileWidgetsAreMadeAheadIsBoxed()
    {
        const ChildResult r = RunChild(QStringLiteral("failure-made-ahead"));
        QVERIFY2(r.exitCode == 0, qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.stderrText)));
        // A step is a kind, a blank and a detail, so section 0 of "show A" is "show". Steps of
        // kinds not listed, activations for one, are left out and may change without breaking this
        // test.
        const QStringList kinds{"show", "ahead", "exception", "dismiss", "destroy", "exit"};
        QStringList steps;
        for (const QString& s : r.steps)
            if (kinds.contains(s.section(QLatin1Char(' '), 0, 0)))
                steps << s;
        // "ahead" is among the kinds kept but not among the steps expected, so widgets made ahead
        // for B or C would fail the comparison. The text is that of what() with the full stop
        // added, and the screens go in the reverse order of their creation.
        COMPARE_STEPS(steps,
                      (QStringList{"show A", "exception std::bad_alloc.", "dismiss ExceptionBox", "destroy C",
                                   "destroy B", "destroy A", "exit 0"}));
    }

    // The message box shows no icon; the exception box the error icon (the
    // start-up failure box's is read in its own test).
    void boxesShowTheirIcons_data()
    {
        QTest::addColumn<bool>("failure");
        QTest::addColumn<QString>("icon");
        QTest::newRow("message box") << false << "none";
        QTest::newRow("exception box") << true << "critical";
    }
    void boxesShowTheirIcons()
    {
        QFETCH(bool, failure);
        QFETCH(QString, icon);
        Screen* s = nullptr;
        Application->CreateForm(s);
        auto* button = new TButton(s, s, {.Name = QStringLiteral("Button1")});
        // One button leads to both kinds of box, so the rows differ in nothing but how the handler
        // ends: by a throw or by a message.
        button->OnClick = [failure](TObject*) {
            if (failure)
                throw Exception(QStringLiteral("Файл не найден"));
            ShowMessage(QStringLiteral("Привет"));
        };
        s->Show();
        QString seen;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Click() is blocked while the box is up, so the icon has to be read from a timer that
            // the box's own loop serves. Until the box exists the pointer is null and the timer
            // tries again. It is stopped before the OK click, which closes the box and lets
            // Click() return.
            if (QMessageBox* box = Boxes::Current()) {
                poll.stop();
                seen = IconName(box->icon());
                box->button(QMessageBox::Ok)->click();
            }
        });
        poll.start();
        button->Click();
        QCOMPARE(seen, icon);
    }

    void messageBoxIsDismissedByEveryUsualWay_data()
    {
        // The value 0 is no key: it stands for a mouse click on OK. The other rows hold the key to
        // press.
        QTest::addColumn<int>("key");
        QTest::newRow("OK clicked") << 0;
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }
    void messageBoxIsDismissedByEveryUsualWay()
    {
        QFETCH(int, key);
        TraceRecorder trace;
        Screen* s = nullptr;
        Application->CreateForm(s);
        s->Show();
        QString text;
        DismissNextBox(key, &text);
        // ShowMessage returns when the box has been dismissed, so "after box" must come last in
        // the trace. Unlike the exception box, this one shows the text as it was given.
        ShowMessage(QStringLiteral("С Новым годом!!!"));
        Trace::Step(QStringLiteral("after"), QStringLiteral("box"));
        QCOMPARE(text, QStringLiteral("С Новым годом!!!"));
        COMPARE_STEPS(trace.Only({"box", "dismiss", "after"}),
                      (QStringList{"box С Новым годом!!!", "dismiss MessageBox", "after box"}));
        QCOMPARE(s->activations, 1); // the box closing is no new activation
    }

    void messageBoxCarriesTheTitleAndDisablesTheScreens()
    {
        Screen *s = nullptr, *other = nullptr;
        Application->CreateForm(s);
        Application->CreateForm(other);
        auto* button = new TButton(s, s, {.Name = QStringLiteral("Button1")});
        auto* otherButton = new TButton(other, other, {.Name = QStringLiteral("Button1")});
        int clicks = 0;
        button->OnClick = [&](TObject*) { ++clicks; };
        otherButton->OnClick = [&](TObject*) { ++clicks; };
        // The screen with the first button is shown last, so it is the active one when the box
        // opens, and the other is a visible screen in the background. Both must refuse the click.
        other->Show();
        s->Show();
        QString caption;
        // Starts at -1 so that a box that was never seen cannot pass for one during which no click
        // got through.
        int clicksWhileUp = -1;
        // Waits for the box, clicks both screens' buttons as a user would,
        // and always closes the box, so that a failure cannot hang the test.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll.stop();
            caption = box->windowTitle();
            UserClick(button);
            UserClick(otherButton);
            // The count is taken before OK is clicked, while both screens are still disabled.
            clicksWhileUp = clicks;
            box->button(QMessageBox::Ok)->click();
        });
        poll.start();
        ShowMessage(QStringLiteral("Привет"));
        QCOMPARE(caption, QStringLiteral("Quib"));
        QCOMPARE(clicksWhileUp, 0);
        // Afterwards the same click goes through.
        UserClick(button);
        // One click in total: the two made under the box were dropped, not kept back and delivered
        // once it had closed.
        QCOMPARE(clicks, 1);
    }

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
        // Nine calls leave six steps. The first Hide, the second and third Show of A and the
        // second Hide of B leave no trace, while hiding B makes A active again because it is still
        // visible.
        COMPARE_STEPS(trace.Only({"show", "hide", "activate"}),
                      (QStringList{"show A", "activate A", "show B", "activate B", "hide B", "activate A"}));
    }

    // The counter rises when a screen becomes active that was not the active one before.
    // Application remembers which one that is, so a second report for the same screen, with no
    // other in between, changes nothing.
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
        // Once for its own Show and once for the handover, since b stayed visible behind a.
        QCOMPARE(b->activations, 2);
    }

    void mainScreenIsTheFirstCreatedAndIsNeverSetAgain()
    {
        Screen *a = nullptr, *b = nullptr;
        Application->CreateForm(a);
        Application->CreateForm(b);
        QCOMPARE(Application->MainForm(), a);
        // The list keeps the order of creation, and the first entry is also the main screen.
        QCOMPARE(Application->Forms(), (std::vector<TForm*>{a, b}));
        FreeAndNil(a);
        QVERIFY(!a);
        // Destroying the main screen clears the reference that Application holds to it, so no
        // pointer to the freed screen is left there. C, created next, does not move up into the
        // empty place.
        QCOMPARE(Application->MainForm(), nullptr);
        Screen* c = nullptr;
        Application->CreateForm(c);
        QCOMPARE(Application->MainForm(), nullptr);
        // With no main screen the application-level close does nothing.
        TraceRecorder trace;
        // A visible screen is needed here: if Close() did act on some screen, b would be hidden
        // and the next check would fail.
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
        // indexOf gives -1 when the step is missing. Position 0 is refused as well, since the
        // steps of starting up must come before the request.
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
        // b is not the main screen, which was a by order of creation, so a close request hides it
        // and the program goes on.
        b->Window()->close();
        QVERIFY(!b->Window()->isVisible());
        // Starts with a value other than the expected one, so caHide can only have come from the
        // call.
        TCloseAction seen = caNone;
        b->Show();
        // The action arrives by reference, already set to what will happen, and what the handler
        // leaves in it is what is done.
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
        // The whole list is searched, not just the tail, so the step would be found even if it
        // came before the screens were destroyed.
        QVERIFY(!r.steps.contains(QStringLiteral("after end")));
        const QStringList tail = r.steps.mid(r.steps.indexOf(QStringLiteral("destroy B")));
        COMPARE_STEPS(tail, (QStringList{"destroy B", "destroy A", "exit 0"}));
    }

    void startupFailureShowsItsBoxAndEndsWithCodeOne_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("text");
        // Each pattern is the first line of the box, with the class name, the module and an
        // address of at least eight hexadecimal digits, then the message. The $ ties the end: the
        // program's own text and what() gain a full stop, while a thrown int has no message and
        // the text stops after the line break.
        QTest::newRow("the program's own")
            << "own"
            << "Exception Exception in module \\S+ at [0-9A-F]{8,}\\.\nНе удалось построить экран\\.$";
        QTest::newRow("memory ran out")
            << "bad_alloc"
            << "Exception std::bad_alloc in module \\S+ at [0-9A-F]{8,}\\.\nstd::bad_alloc\\.$";
        QTest::newRow("no exception class") << "int"
                                            << "Exception int in module \\S+ at [0-9A-F]{8,}\\.\n$";
    }
    void startupFailureShowsItsBoxAndEndsWithCodeOne()
    {
        QFETCH(QString, failure);
        QFETCH(QString, text);
        // The row's word reaches FailingScreen through the child's environment, where its
        // constructor reads it.
        const ChildResult r = RunChild(QStringLiteral("startup-failure"), {"QUIB_FAILURE=" + failure});
        QVERIFY2(r.exitCode == 1, qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.stderrText)));
        const QStringList failures = r.steps.filter(QRegularExpression(QStringLiteral("^startup-failure ")));
        // One failure gives one box; a second report of the same failure would be counted here.
        QCOMPARE(failures.size(), 1);
        QVERIFY2(failures.first().contains(QRegularExpression(text)), qPrintable(failures.first()));
        // No handler runs while the box is up; the screen that failed is not
        // registered; the one built before it is destroyed.
        COMPARE_STEPS(r.steps.mid(r.steps.indexOf(failures.first()) + 1),
                      (QStringList{"icon critical", "destroy A", "exit 1"}));
        // Showing is left to Run, which the failed start did not reach, so even the screen that
        // was built has never been shown.
        QVERIFY(r.steps.filter(QStringLiteral("show")).isEmpty());
    }

    void laterWindowedSiblingsLieAboveAndShowingDoesNotRaise()
    {
        Screen* s = nullptr;
        Application->CreateForm(s);
        auto* lower = new TPanel(
            s, s,
            {.Name = QStringLiteral("Lower"), .Left = 10, .Top = 10, .Width = 100, .Height = 100, .Visible = false});
        // The memo belongs to the screen but sits in Lower, at (5, 5) inside it. It moves, hides
        // and is covered together with that panel, and its red marks where Lower can be seen.
        new TMemo(
            s, lower,
            {.Name = QStringLiteral("LowerMemo"), .Left = 5, .Top = 5, .Width = 90, .Height = 90, .Color = clRed});
        auto* upper = new TPanel(
            s, s,
            {.Name = QStringLiteral("Upper"), .Left = 60, .Top = 10, .Width = 100, .Height = 100, .Visible = false});
        auto* label = new TLabel(
            s, s, {.Name = QStringLiteral("Label1"), .Left = 20, .Top = 120, .Caption = QStringLiteral("Метка")});
        Q_UNUSED(label);
        s->Show();
        upper->Show();
        lower->Show(); // opened last, still beneath
        // Where they overlap, the upper panel's face shows, not the red memo.
        QCOMPARE(PixelAt(s->ClientWidget(), 80, 50), ToQColor(clBtnFace));
        QCOMPARE(PixelAt(s->ClientWidget(), 30, 50), ToQColor(clRed));
        // Hiding Upper uncovers the same point, which shows that the memo was there all along and
        // merely covered.
        upper->Hide();
        QCOMPARE(PixelAt(s->ClientWidget(), 80, 50), ToQColor(clRed));
    }

    // What the window system is shown, read from the window's own pixel
    // buffer (grab() would paint afresh and hide a stale or empty buffer).
    void hiddenScreenGivesBackItsPixelBufferAndRepaintsInFullWhenShownAgain()
    {
        Screen* s = nullptr;
        Application->CreateForm(s);
        new TMemo(s, s,
                  {.Name = QStringLiteral("Memo"), .Left = 20, .Top = 20, .Width = 60, .Height = 40, .Color = clRed});
        QWidget* window = s->Window();
        // Reads the window through its native id, without asking the widgets to paint. The
        // coordinates count from the window's corner, menu and frame widgets inside it included,
        // so client points go through mapTo first.
        auto onScreen = [window](int x, int y) {
            return window->screen()->grabWindow(window->winId()).toImage().pixelColor(x, y);
        };
        const QPoint memo = s->ClientWidget()->mapTo(window, QPoint(50, 40));
        const QPoint face = s->ClientWidget()->mapTo(window, QPoint(150, 100));
        for (int round = 0; round < 2; ++round) {
            s->Show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            // Being exposed does not mean that painting is finished, so the first colour is waited
            // for. The second can then be compared at once.
            QTRY_COMPARE(onScreen(memo.x(), memo.y()), ToQColor(clRed));
            QCOMPARE(onScreen(face.x(), face.y()), ToQColor(clBtnFace));
            s->Hide();
            // Hiding gives the memory of the buffer back by shrinking it to one pixel. The next
            // round then starts from a buffer that holds nothing of the screen.
            QCOMPARE(window->backingStore()->size(), QSize(1, 1));
        }
    }

    void graphicControlsLieBelowWindowedOnes()
    {
        Screen* s = nullptr;
        Application->CreateForm(s);
        new TMemo(s, s,
                  {.Name = QStringLiteral("Memo"), .Left = 0, .Top = 0, .Width = 60, .Height = 40, .Color = clRed});
        // The label is created after the memo and would lie above it if order of creation alone
        // decided. It is a graphic control, drawn on its parent, and windowed controls cover it
        // whatever the order.
        auto* label = new TLabel(
            s, s,
            {.Name = QStringLiteral("Label1"), .Left = 10, .Top = 10, .Caption = QStringLiteral("ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ")});
        s->Show();
        QVERIFY(label->Width() > 60);
        QCOMPARE(PixelAt(s->ClientWidget(), 30, 20), ToQColor(clRed)); // the memo covers the label
    }

    void tabOrderVisitsPanelChildrenAtThePanelsPlaceAndWraps()
    {
        // The controls are created in an order unlike their tab order, so that following creation
        // would fail. TabOrder counts within a parent: Inner1 and Inner2 are 0 and 1 inside the
        // panel, and the panel as a whole takes place 1 between Edit1 at 0 and Last at 2.
        auto* s = new Screen(QStringLiteral("S"), bsDialog, 300, 200);
        auto* last = new TButton(s, s, {.Name = QStringLiteral("Last"), .Left = 200, .TabOrder = 2});
        auto* panel = new TPanel(
            s, s, {.Name = QStringLiteral("Panel1"), .Left = 0, .Top = 40, .Width = 150, .Height = 100, .TabOrder = 1});
        auto* inner2 = new TButton(s, panel, {.Name = QStringLiteral("Inner2"), .Left = 5, .Top = 40, .TabOrder = 1});
        auto* inner1 = new TMemo(s, panel,
                                 {.Name = QStringLiteral("Inner1"),
                                  .Left = 5,
                                  .Top = 5,
                                  .Width = 60,
                                  .Height = 30,
                                  .TabOrder = 0,
                                  .ReadOnly = true});
        auto* edit = new TEdit(s, s, {.Name = QStringLiteral("Edit1"), .TabOrder = 0});
        s->Show();
        QTRY_VERIFY(edit->Focused()); // the first tab stop, the first time
        QList<QWidget*> visited;
        // Four controls take the focus, so from Edit1 the fourth Tab comes back to it and the
        // fifth goes on to Inner1 again. The key is sent to whichever widget has the focus at that
        // moment. Inner1 is a memo and must pass Tab on instead of keeping it as text.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget();
        }
        QCOMPARE(
            visited,
            (QList<QWidget*>{inner1->Widget(), inner2->Widget(), last->Widget(), edit->Widget(), inner1->Widget()}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), edit->Widget());
        // A hidden panel's children take no focus.
        panel->Hide();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // With the panel's place skipped, Edit1 at 0 is followed directly by Last at 2.
        QCOMPARE(QApplication::focusWidget(), last->Widget());
    }

    void focusReturnsToTheControlThatHadIt()
    {
        Screen *a = nullptr, *b = nullptr;
        Application->CreateForm(a);
        Application->CreateForm(b);
        new TButton(a, a, {.Name = QStringLiteral("First")});
        auto* second = new TButton(a, a, {.Name = QStringLiteral("Second"), .Top = 30});
        a->Show();
        // The focus is put on the second button on purpose: a screen that merely went back to its
        // first tab stop when shown again would fail here.
        second->SetFocus();
        b->Show();
        // b is up when a is hidden and shown again, so a has lost the focus twice over, to another
        // screen and by being hidden.
        a->Hide();
        a->Show();
        QTRY_VERIFY(second->Focused());
    }

    void readOnlyMemoTakesFocusButKeepsItsText()
    {
        Screen* s = nullptr;
        Application->CreateForm(s);
        auto* memo = new TMemo(s, s,
                               {.Name = QStringLiteral("Memo1"),
                                .Width = 150,
                                .Height = 80,
                                .Lines = {QStringLiteral("Привет! "), QStringLiteral("")},
                                .ReadOnly = true});
        s->Show();
        QTRY_VERIFY(memo->Focused());
        auto* edit = qobject_cast<QPlainTextEdit*>(memo->Widget());
        TypeText(edit, QStringLiteral("ой"));
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key_Backspace);
        // Each line is closed by a line break, the last one included: "Привет! " and an empty line
        // give two breaks, with the blank at the end of the first line kept. The widget holds a
        // bare \n, while Text() gives \r\n.
        QCOMPARE(edit->toPlainText(), QStringLiteral("Привет! \n\n"));
        QCOMPARE(memo->Text(), QStringLiteral("Привет! \r\n\r\n"));
        // This flag is what lets a reader move through the text and select it without a mouse,
        // although nothing can be typed.
        QVERIFY(edit->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    }

    void editTakesAtMostMaxLengthAndMasksWithStars()
    {
        Screen* s = nullptr;
        Application->CreateForm(s);
        auto* edit =
            new TEdit(s, s, {.Name = QStringLiteral("Edit1"), .MaxLength = 20, .PasswordChar = QLatin1Char('*')});
        s->Show();
        auto* line = qobject_cast<QLineEdit*>(edit->Widget());
        // 22 letters are typed into a field that takes 20; the last two are dropped and the first
        // 20 stay.
        TypeText(line, QStringLiteral("абвгдеёжзийклмнопрстуф"));
        QCOMPARE(edit->Text().size(), 20);
        QCOMPARE(line->echoMode(), QLineEdit::Password);
        // QLineEdit has no setter for its mask character and asks its style for it, so the star
        // has to come from the style hint for this very widget.
        QCOMPARE(line->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, line), int('*'));
    }

    void focusedButtonIsClickedBySpaceAndEnterButNotEsc_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("clicks");
        QTest::newRow("Enter") << int(Qt::Key_Return) << 1;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 1;
        QTest::newRow("Space") << int(Qt::Key_Space) << 1;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << 0;
    }
    void focusedButtonIsClickedBySpaceAndEnterButNotEsc()
    {
        QFETCH(int, key);
        QFETCH(int, clicks);
        Screen* s = nullptr;
        Application->CreateForm(s);
        auto* button = new TButton(s, s, {.Name = QStringLiteral("Button1"), .Caption = QStringLiteral("Ok")});
        int clicked = 0;
        // The counter tells one click from two, so a key that was handled both by the button and
        // by the screen would show.
        button->OnClick = [&](TObject*) { ++clicked; };
        s->Show();
        QTest::keyClick(button->Widget(), Qt::Key(key));
        QCOMPARE(clicked, clicks);
        // In the Esc row this is the point: the key neither clicks the button nor closes the
        // screen.
        QVERIFY(s->Window()->isVisible());
    }

    void hintShowsOnlyWhenInForceAndNotEmpty()
    {
        Screen* s = nullptr;
        Application->CreateForm(s);
        // The blank at the end of the hint is kept as written.
        auto* with =
            new TButton(s, s, {.Name = QStringLiteral("With"), .Hint = QStringLiteral("Подсказка "), .ShowHint = true});
        // No ShowHint is given here, so the control goes by its parent, where hints are off, and
        // the text stays unused. The third button is the reverse case: hints are on but there is
        // no text.
        auto* parentOff = new TButton(s, s, {.Name = QStringLiteral("ParentOff"), .Hint = QStringLiteral("Не видна")});
        auto* empty = new TButton(s, s, {.Name = QStringLiteral("Empty"), .ShowHint = true});
        QCOMPARE(with->Widget()->toolTip(), QStringLiteral("Подсказка "));
        // Milliseconds: a hint stays for two and a half seconds. How long the pointer must rest
        // before it appears, 500 ms, is a matter of the application's style and not of the single
        // control.
        QCOMPARE(with->Widget()->toolTipDuration(), 2500);
        QVERIFY(parentOff->Widget()->toolTip().isEmpty());
        QVERIFY(empty->Widget()->toolTip().isEmpty());
        QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);
    }

    void autoScrollBarsFollowTheVisibleControls()
    {
        // Outer 642 × 383 with the classic metrics: a 634 × 356 client.
        Screen* s = new Screen(QStringLiteral("S"), bsSizeable, 634, 356);
        QCOMPARE(s->ClientWidth(), 634);
        QCOMPARE(s->ClientHeight(), 356);
        auto* tall =
            new TPanel(s, s, {.Name = QStringLiteral("Tall"), .Left = 0, .Top = 0, .Width = 602, .Height = 738});
        // Starts hidden so that at first the tall panel alone counts. Its 900 is wider than the
        // 634 client, so showing it must bring the horizontal bar.
        auto* wide = new TPanel(
            s, s, {.Name = QStringLiteral("Wide"), .Left = 0, .Top = 0, .Width = 900, .Height = 20, .Visible = false});
        s->Show();
        QScrollArea* area = s->ScrollArea();
        QTRY_VERIFY(area->verticalScrollBar()->isVisible());
        QVERIFY(!area->horizontalScrollBar()->isVisible()); // 602 fits beside the bar
        QCOMPARE(area->verticalScrollBar()->maximum(), 738 - area->viewport()->height());
        // The step, the page and the missing tracking are set on the bar itself. Without tracking
        // the bar reports its new value when the slider is let go, so the content does not follow
        // the drag.
        QCOMPARE(area->verticalScrollBar()->singleStep(), 8);
        QCOMPARE(area->verticalScrollBar()->pageStep(), area->viewport()->height());
        QVERIFY(!area->verticalScrollBar()->hasTracking());
        wide->Show();
        QTRY_VERIFY(area->horizontalScrollBar()->isVisible());
        wide->Hide();
        tall->Hide();
        // With both panels hidden nothing needs room, and both bars must go although the panels
        // still exist with their sizes.
        QTRY_VERIFY(!area->verticalScrollBar()->isVisible());
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        tall->Show();
        // At a height of 800 the 738 of the panel fits, so the vertical bar goes by resizing
        // alone, with no control changed.
        s->Window()->resize(634, 800);
        QTRY_VERIFY(!area->verticalScrollBar()->isVisible());
        // Neither the wheel nor the keyboard scrolls.
        s->Window()->resize(634, 356);
        QTRY_VERIFY(area->verticalScrollBar()->isVisible());
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // The event is handed to the viewport directly, where the scroll area would normally pick
        // it up, so the result does not depend on which widget lies under the pointer.
        QApplication::sendEvent(area->viewport(), &wheel);
        QTest::keyClick(area, Qt::Key_PageDown);
        QCOMPARE(area->verticalScrollBar()->value(), 0);
    }

    void dialogAndBorderlessScreensNeverScroll()
    {
        Screen* s = nullptr;
        Application->CreateForm(s);
        new TPanel(s, s, {.Name = QStringLiteral("Big"), .Left = -5, .Top = -5, .Width = 900, .Height = 900});
        s->Show();
        // There is no scroll area at all on such a screen, rather than one with its bars switched
        // off. The window also keeps its size; the large panel is cut off at the edges.
        QVERIFY(!s->ScrollArea());
        QCOMPARE(s->Window()->size(), QSize(200, 150));
    }

    // Handlers, tests and the monkey run reach a control by its designer name,
    // in any case, and only among what the screen owns: a control inside a
    // panel is the screen's too, another screen's control is not.
    void findComponentLooksUpWhatTheScreenOwns_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("found");
        QTest::newRow("as designed") << "Button1"
                                     << "Button1";
        QTest::newRow("lower case") << "button1"
                                    << "Button1";
        QTest::newRow("upper case") << "MEMO1"
                                    << "Memo1";
        QTest::newRow("inside a panel") << "inner1"
                                        << "Inner1";
        QTest::newRow("another screen's") << "Other1"
                                          << "";
        QTest::newRow("the screen itself") << "S"
                                           << "";
        QTest::newRow("a longer name") << "Button10"
                                       << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void findComponentLooksUpWhatTheScreenOwns()
    {
        QFETCH(QString, name);
        QFETCH(QString, found);
        auto* s = new Screen(QStringLiteral("S"));
        new TButton(s, s, {.Name = QStringLiteral("Button1")});
        new TMemo(s, s, {.Name = QStringLiteral("Memo1"), .Top = 30});
        auto* panel = new TPanel(s, s, {.Name = QStringLiteral("Panel1"), .Top = 60, .Width = 100, .Height = 50});
        // The first argument is the owner, the second the parent. Inner1 is owned by the screen
        // and sits in the panel, and it is the owner that the lookup goes by.
        new TButton(s, panel, {.Name = QStringLiteral("Inner1")});
        auto* other = new Screen(QStringLiteral("T"));
        new TButton(other, other, {.Name = QStringLiteral("Other1")});
        TComponent* c = s->FindComponent(name);
        // A name that is not found gives null, which the rows write as an empty string. A hit is
        // compared by the name the control carries, so "button1" must lead to "Button1" in its
        // designed spelling.
        QCOMPARE(c ? c->Name() : QString(), found);
        // The typed lookup must give the same object. The rows that find something all name
        // windowed controls, so TWinControl fits each of them.
        if (c)
            QCOMPARE(FindControl<TWinControl>(s, name), c);
    }

    // The overflow button's icon is read late but must be the style's own.
    void menuBarOverflowIconIsTheStylesIcon()
    {
        const auto which = QStyle::SP_ToolBarHorizontalExtensionButton;
        // The application's style wraps another one. The cast must succeed, because the base style
        // is what the icon is compared with.
        auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
        QVERIFY(style);
        const QIcon icon = style->standardIcon(which);
        QVERIFY(!icon.isNull());
        // Icons cannot be compared, so both are drawn at 16 by 16 and compared as images. Asking
        // for the pixmap also forces the icon's picture to be read.
        const QImage got = icon.pixmap(QSize(16, 16)).toImage();
        QVERIFY(!got.isNull());
        QCOMPARE(got, style->baseStyle()->standardIcon(which).pixmap(QSize(16, 16)).toImage());
    }

    // Building a screen stores its controls' properties; reading them makes
    // no widget. The screen's widgets are made together when one is needed,
    // each with what was stored.
    void widgetsAreMadeWhenFirstNeededWithEveryStoredProperty()
    {
        auto* s = new Screen(QStringLiteral("S"), bsSizeable, 300, 200);
        // The label has no widget of its own, yet its size follows from its caption and can be
        // asked for before the screen has any.
        auto* label = new TLabel(s, s, {.Name = QStringLiteral("Label1"), .Caption = QStringLiteral("Имя")});
        auto* panel =
            new TPanel(s, s, {.Name = QStringLiteral("Panel1"), .Top = 30, .Width = 200, .Height = 100, .TabOrder = 1});
        // Carries one property of each sort: place, hint, length, mask and the label that names
        // the field for accessibility. Each is looked for later on the finished widget.
        auto* edit = new TEdit(s, panel,
                               {.Name = QStringLiteral("Edit1"),
                                .Left = 5,
                                .Top = 7,
                                .Hint = QStringLiteral("Пароль"),
                                .ShowHint = true,
                                .MaxLength = 20,
                                .PasswordChar = QLatin1Char('*'),
                                .AccessibleLabel = label});
        auto* memo = new TMemo(s, s,
                               {.Name = QStringLiteral("Memo1"),
                                .Top = 140,
                                .TabOrder = 0,
                                .Visible = false,
                                .Lines = {QStringLiteral("строка")}});
        // Taken before the menu is added. The client height must shrink by the classic menu bar as
        // soon as the menu exists, without a widget to measure.
        const int heightWithoutMenu = s->ClientHeight();
        auto* menu = new TMainMenu(s, {.Name = QStringLiteral("MainMenu1")});
        auto* file = new TMenuItem(menu, {.Name = QStringLiteral("File1"), .Caption = QStringLiteral("Файл")});
        new TMenuItem(file, {.Name = QStringLiteral("Exit1"), .Caption = QStringLiteral("Выход")});

        QVERIFY(label->Width() > 0 && label->Height() > 0);
        QCOMPARE(edit->BoundsRect(), QRect(5, 7, 121, 21));
        QCOMPARE(edit->MaxLength(), 20);
        QCOMPARE(edit->Text(), QString());
        QCOMPARE(memo->Text(), QStringLiteral("строка\r\n"));
        QCOMPARE(s->ClientHeight(), heightWithoutMenu - ClassicMetrics::MenuBar);
        QVERIFY(!s->Showing());
        // The check comes after all the reading above, so it also shows that none of those calls
        // made a widget in passing.
        for (const TWinControl* c : std::initializer_list<const TWinControl*>{s, panel, edit, memo})
            QVERIFY2(!c->HandleAllocated(), qPrintable(c->Name()));
        // Looks from Qt's side, through the widgets that really exist, in case a window was made
        // without the screen recording it.
        for (QWidget* w : QApplication::allWidgets())
            QVERIFY2(w->objectName() != QLatin1String("S"), "the screen's window was made");

        s->Show();
        QVERIFY(edit->HandleAllocated() && memo->HandleAllocated());
        QLineEdit* line = qobject_cast<QLineEdit*>(edit->Widget());
        QVERIFY(line);
        QCOMPARE(line->parentWidget(), panel->ClientWidget());
        // The field's place counts from the panel's client widget, its parent, so the stored (5,
        // 7) with 121 by 21 is carried over unchanged.
        QCOMPARE(line->geometry(), edit->BoundsRect());
        QCOMPARE(line->maxLength(), 20);
        QCOMPARE(line->echoMode(), QLineEdit::Password);
        QCOMPARE(line->toolTip(), QStringLiteral("Пароль"));
        QCOMPARE(line->accessibleName(), QStringLiteral("Имя"));
        // isVisibleTo asks whether the widget would show if the window did, so it tests the memo's
        // own stored Visible and not the state of the window.
        QVERIFY(!memo->Widget()->isVisibleTo(s->Window()));
        QCOMPARE(s->Window()->windowTitle(), s->Caption());
        QCOMPARE(menu->MenuBar()->actions().size(), 1);
        // Exit1 was made under File1 and not under the menu, so the bar has one entry and that
        // entry's menu has one.
        QCOMPARE(file->Menu()->actions().size(), 1);
        // In a QScrollArea the content widget is a child of the viewport, which is a child of the
        // area. Two steps up from the client widget must therefore end at the area.
        QCOMPARE(s->ClientWidget()->parentWidget()->parentWidget(), s->ScrollArea());
        // The memo is first in the tab order but hidden: the panel's field
        // takes the focus.
        QTRY_VERIFY(edit->Focused());
        // A control added to a screen whose widgets exist gets its own at once.
        auto* late = new TButton(s, s, {.Name = QStringLiteral("Late"), .Left = 220, .Caption = QStringLiteral("OK")});
        QVERIFY(late->HandleAllocated());
        QCOMPARE(late->Widget()->parentWidget(), s->ClientWidget());
        QVERIFY(late->Widget()->isVisibleTo(s->Window()));
        // So does a button that draws its own face (a thumbnail), once it is
        // whole: its widget draws the picture it was given. (The button most
        // likely takes the block of memory freed last: cleared, so that a
        // button read before it is whole finds no picture rather than what
        // the block held before.)
        void* block = ::operator new(sizeof(TBitBtn));
        // The block is freed straight away without being read, so a compiler could drop a plain
        // memset as pointless; explicit_bzero is kept. The block must have the size of a TBitBtn
        // for the allocator to be likely to hand it out again.
        explicit_bzero(block, sizeof(TBitBtn));
        ::operator delete(block);
        auto* thumb = new TBitBtn(s, s,
                                  {.Name = QStringLiteral("Thumb"),
                                   .Left = 220,
                                   .Top = 40,
                                   .Width = 65,
                                   .Height = 49,
                                   .Picture = QStringLiteral(":/pictures/thumb1.bmp")});
        QVERIFY(thumb->HandleAllocated());
        QCOMPARE(thumb->Widget()->parentWidget(), s->ClientWidget());
        QVERIFY(thumb->Widget()->isVisibleTo(s->Window()));
        // The picture on the widget is compared with the face the button computes for itself,
        // pixel by pixel, so a widget made too early, without its picture, would differ.
        QCOMPARE(Shot(thumb->Widget()), thumb->Face(false, false));
    }

    void timerIsArmedWhenEnabledWithAnIntervalAndAHandler()
    {
        Screen* s = nullptr;
        Application->CreateForm(s);
        auto* timer = new TTimer(s, {.Name = QStringLiteral("startup"), .Interval = 30});
        // Owner, name and interval are set, but a timer that has nothing to call stays unarmed;
        // SetOnTimer is what starts it.
        QVERIFY(!timer->Armed()); // no handler yet
        int ticks = 0;
        // The handler switches its own timer off during the second tick, so disabling has to work
        // while the timer is calling.
        timer->SetOnTimer([&](TObject*) {
            if (++ticks == 2)
                timer->SetEnabled(false);
        });
        QVERIFY(timer->Armed());
        QTRY_COMPARE(ticks, 2);
        // At 30 ms an interval, 100 ms would have room for three more ticks.
        QTest::qWait(100); // time for a third tick, should one come
        QCOMPARE(ticks, 2);
        QVERIFY(!timer->Armed());
    }
};

QUIB_TEST_MAIN(ShellTest)
#include "tst_shell.moc"
