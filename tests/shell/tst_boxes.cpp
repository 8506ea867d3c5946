// Boxes and the exception boundary, on small screens of the test's own: the
// full stop a box's text ends with, an exception leaving a handler or the
// making of widgets ahead, the start-up failure that ends the program with
// code one, and the boxes' icons, title and the ways they are dismissed.

#include "support/SmallScreens.h"
#include "support/Support.h"

#include "shell/Boxes.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

// A screen whose building fails in the way QUIB_FAILURE names: "own" (the
// program's Exception), "bad_alloc" (memory ran out) or "int" (a thrown value
// that is no exception class at all).
class FailingScreen : public TForm {
public:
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
    void Poke() { Trace::Step(QStringLiteral("poked"), Name()); }
};

// A screen that is built, but whose widgets cannot be made: memory runs out
// as they are.
class WidgetlessScreen : public Screen {
protected:
    void CreateWidget() override { throw std::bad_alloc(); }
};

// What a box shows beside its text.
QString IconName(QMessageBox::Icon icon)
{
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
    QWidget* w = button->Widget();
    QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, w->mapTo(w->window(), w->rect().center()));
}

} // namespace

class BoxesTest : public SmallScreensFixture {
    Q_OBJECT
public:
    BoxesTest()
    {
        // The first screen's timer reaches for the second screen, as the
        // splash does for the gate; the second one cannot be built. The box
        // is held open for ten of the timer's intervals.
        RegisterScenario(QStringLiteral("startup-failure"), [] {
            Application->Initialize();
            Application->SetTitle(QStringLiteral("Quib"));
            static Screen* first = nullptr;
            static FailingScreen* broken = nullptr;
            QElapsedTimer clock;
            QTimer holder;
            holder.setInterval(20);
            QObject::connect(&holder, &QTimer::timeout, [&] {
                QWidget* box = QApplication::activeModalWidget();
                if (box && clock.elapsed() >= 10 * 30) {
                    if (auto* mb = qobject_cast<QMessageBox*>(box))
                        Trace::Step(QStringLiteral("icon"), IconName(mb->icon()));
                    QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
                }
            });
            holder.start();
            clock.start();
            Application->CreateForm(first);
            auto* timer = new TTimer(first, {.Name = QStringLiteral("startup"), .Interval = 30});
            timer->SetOnTimer([](TObject*) {
                Trace::Step(QStringLiteral("tick"), QStringLiteral("startup"));
                broken->Poke();
            });
            Application->CreateForm(broken);
            return Application->Run(); // never reached
        });
        // Run as the program runs: after the main screen's first paint the
        // other screens' widgets are made ahead, and B's cannot be. Once the
        // box is dismissed the main screen is closed.
        RegisterScenario(QStringLiteral("failure-made-ahead"), [] {
            Application->Initialize();
            Application->SetTitle(QStringLiteral("Quib"));
            Screen* a = nullptr;
            WidgetlessScreen* b = nullptr;
            Screen* c = nullptr;
            Application->CreateForm(a);
            Application->CreateForm(b);
            Application->CreateForm(c);
            TraceToStdout([a](const QString& step, const QString&) {
                if (step == QLatin1String("dismiss"))
                    QTimer::singleShot(0, [a] { a->Close(); });
            });
            BoxDismisser boxes;
            return Application->Run();
        });
    }

private slots:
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
        button->OnClick = [](TObject*) {
            Trace::Step(QStringLiteral("step"), QStringLiteral("1"));
            throw Exception(QStringLiteral("Файл s_ys2.rlk не найден"));
            Trace::Step(QStringLiteral("step"), QStringLiteral("2"));
        };
        s->Show();
        QString text;
        DismissNextBox(Qt::Key_Return, &text);
        button->Click();
        QCOMPARE(text, QStringLiteral("Файл s_ys2.rlk не найден."));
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
        const QStringList kinds{"show", "ahead", "exception", "dismiss", "destroy", "exit"};
        QStringList steps;
        for (const QString& s : r.steps)
            if (kinds.contains(s.section(QLatin1Char(' '), 0, 0)))
                steps << s;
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
        other->Show();
        s->Show();
        QString caption;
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
            clicksWhileUp = clicks;
            box->button(QMessageBox::Ok)->click();
        });
        poll.start();
        ShowMessage(QStringLiteral("Привет"));
        QCOMPARE(caption, QStringLiteral("Quib"));
        QCOMPARE(clicksWhileUp, 0);
        // Afterwards the same click goes through.
        UserClick(button);
        QCOMPARE(clicks, 1);
    }

    void startupFailureShowsItsBoxAndEndsWithCodeOne_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("text");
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
        const ChildResult r = RunChild(QStringLiteral("startup-failure"), {"QUIB_FAILURE=" + failure});
        QVERIFY2(r.exitCode == 1, qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.stderrText)));
        const QStringList failures = r.steps.filter(QRegularExpression(QStringLiteral("^startup-failure ")));
        QCOMPARE(failures.size(), 1);
        QVERIFY2(failures.first().contains(QRegularExpression(text)), qPrintable(failures.first()));
        // No handler runs while the box is up; the screen that failed is not
        // registered; the one built before it is destroyed.
        COMPARE_STEPS(r.steps.mid(r.steps.indexOf(failures.first()) + 1),
                      (QStringList{"icon critical", "destroy A", "exit 1"}));
        QVERIFY(r.steps.filter(QStringLiteral("show")).isEmpty());
    }
};

QUIB_TEST_MAIN(BoxesTest)
#include "tst_boxes.moc"
