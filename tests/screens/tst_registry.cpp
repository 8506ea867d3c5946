// The thirteen screens as a registry: creation order, the main screen, each
// screen's close policy, the exit path, and log-off.

#include "support/Support.h"

#include "screens/Unit1.h"
#include "screens/Unit5.h"

#include <QFile>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <csignal>
#include <map>

class RegistryTest : public QObject {
    Q_OBJECT
public:
    RegistryTest()
    {
        // Shows the screen named in QUIB_FORM and sends it a close request;
        // if the program survives, reports which screens are visible.
        RegisterScenario(QStringLiteral("close"), [] {
            BoxDismisser boxes; // a cue that cannot play is boxed; dismiss it
            StartTour();
            TForm* form = Application->FindForm(qEnvironmentVariable("QUIB_FORM"));
            form->Show();
            Trace::Step(QStringLiteral("request"), form->Name());
            form->Close();
            for (const QString& name : VisibleForms())
                Trace::Step(QStringLiteral("visible"), name);
            return 42;
        });
        RegisterScenario(QStringLiteral("close-splash"), [] {
            StartTour();
            QTimer::singleShot(200, [] { Form1->Close(); });
            return Application->Run();
        });
        // The taskbar entry's Close after the splash, its screen hidden.
        RegisterScenario(QStringLiteral("app-close-hidden-main"), [] {
            StartTour();
            QTimer::singleShot(0, [] {
                Form1->startupTimer(Form1->startup);
                Trace::Step(QStringLiteral("mark"), QStringLiteral("app-close"));
                Application->Close();
                Trace::Step(QStringLiteral("mark"), QStringLiteral("handler-end"));
            });
            return Application->Run();
        });
        RegisterScenario(QStringLiteral("log-off"), [] {
            StartTour();
            for (TForm* f : Application->Forms())
                f->OnClose = [](TObject*, TCloseAction&) { Trace::Step(QStringLiteral("onclose"), {}); };
            QTimer::singleShot(200, [] { std::raise(SIGTERM); });
            return Application->Run();
        });
    }

private slots:
    void cleanup() { EndTour(); }

    void screensAreCreatedInOrderAndOnlyTheMainOneShows()
    {
        TraceRecorder trace;
        StartTour();
        QStringList names;
        for (TForm* f : Application->Forms())
            names << f->Name();
        QCOMPARE(names,
                 (QStringList{"Form1", "Form2", "Form3", "Form4", "Form5", "Form6", "Form7", "Form8", "Form9", "Form10",
                              "Form11", "Form12", "Form13"}));
        QCOMPARE(Application->MainForm(), Form1);
        QVERIFY(VisibleForms().isEmpty());
        QVERIFY(Form1->startup->Armed()); // counting since Form1 was built
        Application->MainForm()->Show();
        QCOMPARE(VisibleForms(), QStringList{"Form1"});
    }

    // The frame kind and client size of every screen are those of the golden
    // layout dump (tests/layout checks the screens' own data against it);
    // here, what each frame kind makes of the window.
    void windowSettingsMatchTheLayouts_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("border");
        QTest::addColumn<QSize>("client");
        QFile dump(QStringLiteral(QUIB_SOURCE_DIR "/tests/fixtures/layouts.txt"));
        QVERIFY(dump.open(QIODevice::ReadOnly | QIODevice::Text));
        // "Form4 TForm4 frame=sizeable at=143,49 client=578,452 ..."
        static const QRegularExpression screen(
            QStringLiteral("^(Form\\d+) TForm\\d+ frame=(\\w+) at=\\S+ client=(\\d+),(\\d+) "));
        const std::map<QString, TBorderStyle> frames{{"none", bsNone}, {"dialog", bsDialog}, {"sizeable", bsSizeable}};
        int screens = 0;
        while (!dump.atEnd()) {
            const QRegularExpressionMatch m = screen.match(QString::fromUtf8(dump.readLine()));
            if (!m.hasMatch())
                continue;
            QVERIFY2(frames.count(m.captured(2)), qPrintable(m.captured(0)));
            QTest::newRow(qPrintable(m.captured(1))) << m.captured(1) << int(frames.at(m.captured(2)))
                                                     << QSize(m.captured(3).toInt(), m.captured(4).toInt());
            ++screens;
        }
        QCOMPARE(screens, 13);
    }
    void windowSettingsMatchTheLayouts()
    {
        QFETCH(QString, form);
        QFETCH(int, border);
        QFETCH(QSize, client);
        BoxDismisser boxes; // the picture menu's cue, should it be unable to play
        StartTour();
        TForm* f = Application->FindForm(form);
        QVERIFY(f);
        QCOMPARE(int(f->BorderStyle()), border);
        QCOMPARE(QSize(f->ClientWidth(), f->ClientHeight()), client);
        QCOMPARE(f->AutoScroll(), border == bsSizeable);
        QCOMPARE(bool(f->Window()->windowFlags() & Qt::FramelessWindowHint), border == bsNone);
        QCOMPARE(f->Color(), clBtnFace);
        f->Show();
        const QWidget* client_area = f->ScrollArea() ? static_cast<QWidget*>(f->ScrollArea()) : f->ClientWidget();
        QCOMPARE(client_area->size(), client);
    }

    void closePolicyOfEveryScreen_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("visibleAfter");
        const QStringList none;
        for (int n = 2; n <= 9; ++n)
            QTest::newRow(qPrintable(QStringLiteral("Form%1 ends at once").arg(n)))
                << QStringLiteral("Form%1").arg(n) << 0 << none;
        QTest::newRow("Form10 returns to the picture menu") << "Form10" << 42 << QStringList{"Form5"};
        // Closing Form11 would otherwise leave the program running with no
        // screen at all; it returns to the picture menu like Form10.
        QTest::newRow("Form11 returns to the picture menu") << "Form11" << 42 << QStringList{"Form5"};
        QTest::newRow("Form12 hides") << "Form12" << 42 << none;
        QTest::newRow("Form13 hides") << "Form13" << 42 << none;
    }
    void closePolicyOfEveryScreen()
    {
        QFETCH(QString, form);
        QFETCH(int, exitCode);
        QFETCH(QStringList, visibleAfter);
        const ChildResult r = RunChild(QStringLiteral("close"), {QStringLiteral("QUIB_FORM=") + form});
        QCOMPARE(r.exitCode, exitCode);
        const QStringList after = r.steps.mid(r.steps.indexOf(QStringLiteral("request ") + form) + 1);
        QStringList visible;
        for (const QString& s : after)
            if (s.startsWith(QLatin1String("visible ")))
                visible << s.mid(8);
        QCOMPARE(visible, visibleAfter);
        if (exitCode == 0) {
            // The exit path: every screen destroyed, newest first, no close handler.
            QStringList destroys = r.steps.filter(QRegularExpression(QStringLiteral("^destroy ")));
            QCOMPARE(destroys.first(), QStringLiteral("destroy Form13"));
            QCOMPARE(destroys.last(), QStringLiteral("destroy Form1"));
            QCOMPARE(destroys.size(), 13);
            QCOMPARE(r.steps.last(), QStringLiteral("exit 0"));
        }
    }

    void closingTheSplashBeforeItsTickEndsTheProgramInOrder()
    {
        const ChildResult r = RunChild(QStringLiteral("close-splash"));
        QCOMPARE(r.exitCode, 0);
        QVERIFY(!r.steps.contains(QStringLiteral("show Form2")));
        QCOMPARE(r.steps.first(), QStringLiteral("show Form1"));
        QCOMPARE(r.steps.last(), QStringLiteral("exit 0"));
    }

    void logOffEndsAtOnceWithoutCloseHandlers()
    {
        const ChildResult r = RunChild(QStringLiteral("log-off"));
        QCOMPARE(r.exitCode, 0);
        QVERIFY(!r.steps.contains(QStringLiteral("onclose ")));
        QCOMPARE(r.steps.filter(QStringLiteral("destroy")).size(), 13);
    }

    void applicationCloseGoesToTheHiddenMainScreen()
    {
        ChildResult r = RunChild(QStringLiteral("app-close-hidden-main"));
        QCOMPARE(r.exitCode, 0);
        // (The splash, gone before its first paint, lets the other screens'
        // widgets be made ahead in the idle time: no part of the close.)
        r.steps.removeIf([](const QString& s) { return s.startsWith(QLatin1String("ahead ")); });
        const qsizetype mark = r.steps.indexOf(QStringLiteral("mark app-close"));
        QVERIFY2(mark > 0, qPrintable(r.stderrText));
        QCOMPARE(r.steps.mid(mark - 3, 3), (QStringList{"show Form2", "activate Form2", "hide Form1"}));
        // The hidden splash screen takes the close request: the orderly end,
        // after the running handler has finished, and nothing shown or hidden.
        QStringList expected{"mark handler-end"};
        for (int n = 13; n >= 1; --n)
            expected << QStringLiteral("destroy Form%1").arg(n);
        COMPARE_STEPS(r.steps.mid(mark + 1), expected << QStringLiteral("exit 0"));
    }
};

QUIB_TEST_MAIN(RegistryTest)
#include "tst_registry.moc"
