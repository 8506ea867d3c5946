// The splash screen: its picture exactly placed and clipped, decoded once at
// its first paint, a press that drags instead of clicking, the one hand-over
// to the gate after 3000 ms, and a close request before it.

#include "support/Support.h"

#include "shell/ApplicationWindow.h"

#include "screens/Unit1.h"
#include "screens/Unit2.h"
#include "shell/JPEGImage.h"
#include "support/ShippedWord.h"

#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>

namespace {

QImage SplashPicture()
{
    QFile f(QStringLiteral(":/pictures/splash.jpg"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("the splash picture is missing from the resources");
    TJPEGImage jpeg(f.readAll());
    jpeg.Decode();
    return jpeg.Bitmap().convertToFormat(QImage::Format_RGB32);
}

void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

bool Forbidden()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::ForbiddenCursor;
}

// Sees the splash's first paint and names every widget that is there and
// belongs neither to the splash nor to the taskbar entry.
class FirstPaintCensus : public QObject {
public:
    FirstPaintCensus() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Paint || !o->isWidgetType() || !Form1 || !Form1->HandleAllocated())
            return false;
        QWidget* splash = Form1->Window();
        if (o != splash && !splash->isAncestorOf(static_cast<QWidget*>(o)))
            return false;
        qApp->removeEventFilter(this);
        Trace::Step(QStringLiteral("painted"), Form1->Name());
        for (QWidget* w : QApplication::allWidgets())
            if (w != splash && !splash->isAncestorOf(w) && w != Application->AppWindow())
                Trace::Step(
                    QStringLiteral("stray"),
                    QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName()));
        return false;
    }
};

const QStringList kScreenSteps{QStringLiteral("show"), QStringLiteral("hide"),    QStringLiteral("decode"),
                               QStringLiteral("drag"), QStringLiteral("enddrag"), QStringLiteral("exit")};

} // namespace

class SplashTest : public QObject {
    Q_OBJECT
public:
    SplashTest()
    {
        // Started as the program starts; a close request (Alt+F4 on the
        // borderless splash) arrives well before the tick.
        RegisterScenario(QStringLiteral("close-before-tick"), [] {
            StartTour();
            QTimer::singleShot(300, [] { Form1->Window()->close(); });
            return Application->Run();
        });
        // The program as main() runs it. At the splash's first tick, which
        // screens have their widgets; or, with QUIB_END_AT naming a step
        // ("ahead Form7"), the program ends there, by QUIB_END: "close" (a
        // close request on the splash, the orderly end) or "log-off" (the
        // end at once).
        RegisterScenario(QStringLiteral("run"), [] {
            const QString endAt = qEnvironmentVariable("QUIB_END_AT");
            const QString how = qEnvironmentVariable("QUIB_END");
            TraceToStdout([endAt, how](const QString& step, const QString& target) {
                if (endAt.isEmpty() || step + QLatin1Char(' ') + target != endAt)
                    return;
                // As the user's request comes: between two turns of the loop.
                QTimer::singleShot(0, [how] {
                    Trace::Step(QStringLiteral("mark"), QStringLiteral("end"));
                    if (how == QLatin1String("close"))
                        Form1->Close();
                    else
                        std::raise(SIGTERM);
                });
            });
            BoxDismisser boxes; // the start-up failure box, when the setting is wrong
            FirstPaintCensus census;
            StartTour();
            Form1->startup->SetOnTimer([](TObject*) {
                Trace::Step(QStringLiteral("tick"), Form1->startup->Name());
                for (TForm* f : Application->Forms())
                    if (f->HandleAllocated())
                        Trace::Step(QStringLiteral("made"), f->Name());
                Application->EndAtOnce(0);
            });
            return Application->Run();
        });
    }

private slots:
    void cleanup() { EndTour(); }

    // Through the real run loop: at the splash's first paint no widget but
    // its own and the taskbar entry's exists; the other twelve screens'
    // widgets are made after it, one screen per turn of the loop, all before
    // the splash's tick.
    void otherScreensMakeTheirWidgetsAfterTheSplashIsPaintedAndBeforeItsTick()
    {
        const ChildResult r = RunChild(QStringLiteral("run"));
        QVERIFY2(r.exitCode == 0, qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.stderrText)));
        QCOMPARE(r.steps.filter(QRegularExpression(QStringLiteral("^stray "))), QStringList());
        const qsizetype painted = r.steps.indexOf(QStringLiteral("painted Form1"));
        const qsizetype tick = r.steps.indexOf(QStringLiteral("tick startup"));
        QVERIFY2(painted >= 0 && tick > painted, qPrintable(r.steps.join(u'\n')));
        QStringList ahead;
        QStringList made;
        for (int n = 2; n <= 13; ++n)
            ahead << QStringLiteral("ahead Form%1").arg(n);
        for (int n = 1; n <= 13; ++n)
            made << QStringLiteral("made Form%1").arg(n);
        COMPARE_STEPS(r.steps.mid(painted, tick - painted).filter(QRegularExpression(QStringLiteral("^ahead "))),
                      ahead);
        COMPARE_STEPS(r.steps.mid(tick + 1, 13), made);
    }

    // Ended half-way through the making ahead, the program stops making: at
    // most the turn already queued when the end was asked for still runs
    // (the orderly end waits for the loop to take its request; a log-off is
    // noticed when the loop reads its signal), nothing once the exit path
    // has begun, and that path destroys every screen.
    void makingAheadStopsWhenTheProgramEnds_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("turnsAfter"); // screens still made after the end was asked for, at most
        QTest::newRow("a close request on the splash") << "close" << 1;
        QTest::newRow("log-off") << "log-off" << 3;
    }
    void makingAheadStopsWhenTheProgramEnds()
    {
        QFETCH(QString, how);
        QFETCH(int, turnsAfter);
        const ChildResult r = RunChild(QStringLiteral("run"),
                                       {QStringLiteral("QUIB_END_AT=ahead Form7"), QStringLiteral("QUIB_END=") + how});
        QVERIFY2(r.exitCode == 0, qPrintable(QStringLiteral("exit %1: %2").arg(r.exitCode).arg(r.stderrText)));
        const qsizetype mark = r.steps.indexOf(QStringLiteral("mark end"));
        const qsizetype exitPath = r.steps.indexOf(QStringLiteral("destroy Form13"));
        QVERIFY2(mark > 0 && exitPath > mark, qPrintable(r.steps.join(u'\n')));
        QVERIFY(!r.steps.contains(QStringLiteral("tick startup")));
        const qsizetype after =
            r.steps.mid(mark, exitPath - mark).filter(QRegularExpression(QStringLiteral("^ahead "))).size();
        QVERIFY2(after <= turnsAfter, qPrintable(r.steps.join(u'\n')));
        QStringList expected;
        for (int n = 13; n >= 1; --n)
            expected << QStringLiteral("destroy Form%1").arg(n);
        COMPARE_STEPS(r.steps.mid(exitPath), expected << QStringLiteral("exit 0"));
    }

    // A setting that stops start-up: its box, the screens built so far
    // destroyed, and the loop never runs.
    void failedStartUpNeverRunsTheLoop()
    {
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Quib")));
        QFile ini(home.filePath(QStringLiteral("Quib/Quib.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[General]\nGatePassword=" + QByteArray(ShippedWordUtf8) + "\n");
        ini.close();
        const ChildResult r = RunChild(QStringLiteral("run"), {QStringLiteral("XDG_CONFIG_HOME=") + home.path()});
        QCOMPARE(r.exitCode, 1);
        const QStringList failures = r.steps.filter(QRegularExpression(QStringLiteral("^startup-failure ")));
        QCOMPARE(failures.size(), 1);
        COMPARE_STEPS(r.steps.mid(r.steps.indexOf(failures.first()) + 1), (QStringList{"destroy Form1", "exit 1"}));
        QVERIFY(r.steps.filter(QRegularExpression(QStringLiteral("^(show|ahead|painted|tick) "))).isEmpty());
    }

    // Every screen is built at start-up, but only the splash makes its
    // widgets before its first paint.
    void onlyTheSplashHasWidgetsWhenItShows()
    {
        StartTour();
        Form1->Show(); // as the run loop does
        QCOMPARE(Application->Forms().size(), size_t(13));
        for (TForm* f : Application->Forms())
            QVERIFY2(f->HandleAllocated() == (f == Form1), qPrintable(f->Name()));
    }

    void shouldHandOverToTheGateOnceAfterThreeSeconds()
    {
        TraceRecorder trace;
        QElapsedTimer clock;
        clock.start();
        StartTour(); // the timer is armed while Form1 is built
        QVERIFY(Form1->startup->Armed());
        QCOMPARE(Form1->startup->Interval(), 3000);
        Form1->Show(); // as the run loop does
        QTRY_VERIFY_WITH_TIMEOUT(Form2->Window()->isVisible(), 8000);
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(elapsed >= 3000 && elapsed < 4000, qPrintable(QString::number(elapsed)));
        QVERIFY(!Form1->Window()->isVisible());
        // Stopped by its handler: there is no second tick to come.
        QVERIFY(!Form1->startup->Enabled());
        QVERIFY(!Form1->startup->Armed());
        // Show the gate, then hide the splash, in the one handler.
        const QStringList expected{QStringLiteral("show Form1"), QStringLiteral("decode Form1.Image1"),
                                   QStringLiteral("show Form2"), QStringLiteral("hide Form1")};
        COMPARE_STEPS(trace.Only(kScreenSteps), expected);
    }

    void shouldShowPictureColumns1To399AndRows3To399WithoutScrollBars()
    {
        StartTour();
        Form1->Show();
        QWidget* window = Form1->Window();
        QCOMPARE(window->size(), QSize(399, 397));
        QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(Form1->ClientWidget()->size(), QSize(399, 397));
        QVERIFY(!Form1->ScrollArea());
        for (QScrollBar* bar : window->findChildren<QScrollBar*>())
            QVERIFY(!bar->isVisible());

        const QImage shot = Form1->ClientWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot.size(), QSize(399, 397));
        const QImage picture = SplashPicture();
        QCOMPARE(picture.size(), QSize(400, 400));
        // Client (x, y) shows picture (x + 1, y + 3): column 0 and rows 0-2
        // lie outside, and the control's own overhang is never seen.
        QCOMPARE(shot, picture.copy(1, 3, 399, 397));
    }

    void shouldDecodeTheSplashOnlyAtItsFirstPaintAndOnce()
    {
        TraceRecorder trace;
        StartTour();
        auto* jpeg = dynamic_cast<TJPEGImage*>(Form1->Image1->Picture()->Graphic());
        QVERIFY(jpeg);
        QVERIFY(jpeg->ProgressiveEncoding());
        QVERIFY(!jpeg->Decoded()); // all screens built, nothing drawn yet
        Form1->Show();
        QTRY_VERIFY(jpeg->Decoded());
        Form1->Hide();
        Form1->Show();
        Form1->ClientWidget()->repaint();
        QCOMPARE(trace.Only({QStringLiteral("decode")}), QStringList{QStringLiteral("decode Form1.Image1")});
    }

    void shouldDragAndNeverClickOnAPressOnTheSplashPicture_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("end"); // what ends the drag: a release or Esc
        QTest::newRow("press, release") << int(QEvent::MouseButtonPress) << int(Qt::LeftButton);
        QTest::newRow("press, Esc") << int(QEvent::MouseButtonPress) << int(Qt::Key_Escape);
        QTest::newRow("double click, release") << int(QEvent::MouseButtonDblClick) << int(Qt::LeftButton);
    }

    void shouldDragAndNeverClickOnAPressOnTheSplashPicture()
    {
        QFETCH(int, type);
        QFETCH(int, end);
        StartTour();
        Form1->Show();
        TraceRecorder trace;
        QWidget* surface = Form1->ClientWidget();
        SendMouse(surface, QEvent::Type(type), Qt::LeftButton, {200, 150});
        QVERIFY(Form1->Image1->Dragging());
        QVERIFY(Forbidden());
        SendMouse(surface, QEvent::MouseMove, Qt::NoButton, {600, 500}); // off the screen: still no drop
        QVERIFY(Forbidden());
        if (end == Qt::Key_Escape)
            QTest::keyClick(Form1->Window(), Qt::Key_Escape);
        else
            SendMouse(surface, QEvent::MouseButtonRelease, Qt::LeftButton, {600, 500});
        QVERIFY(!Form1->Image1->Dragging());
        QVERIFY(!Forbidden());
        // Nothing else happened: the splash stays, the hand-over is still due.
        const QStringList expected{QStringLiteral("drag Image1"), QStringLiteral("enddrag Image1")};
        COMPARE_STEPS(trace.Only(kScreenSteps), expected);
        QVERIFY(Form1->Window()->isVisible());
        QVERIFY(!Form2->Window()->isVisible());
        QVERIFY(Form1->startup->Armed());
    }

    void shouldEndTheProgramOnACloseRequestBeforeTheTick()
    {
        const ChildResult r = RunChild(QStringLiteral("close-before-tick"));
        QCOMPARE(r.exitCode, 0);
        const QStringList expected{QStringLiteral("show Form1"), QStringLiteral("exit 0")};
        COMPARE_STEPS(QStringList(r.steps.filter(QRegularExpression(QStringLiteral("^(show|hide|exit) ")))), expected);
        QVERIFY(!r.steps.contains(QStringLiteral("show Form2")));
        QVERIFY(r.steps.contains(QStringLiteral("destroy Form1")));
    }
};

QUIB_TEST_MAIN(SplashTest)
#include "tst_splash.moc"
