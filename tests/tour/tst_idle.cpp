// While the user does nothing after the splash, the program sleeps: no timer
// of ours runs (the splash timer has stopped), the widgets made ahead after
// the splash's first paint are made once and that is all, a cue that has
// played out leaves nothing ticking behind, and the only wake-ups left are
// the text caret's blinking, where a text field has the focus.
//
// Measured in a child through the real run loop, as the program runs, and
// as the machine sees it: the process's processor time and the main
// thread's wake-ups and loop turns over a measured span. Timer events alone
// would not do: a function that posts itself again with no delay is no
// timer, yet it keeps a core busy.

#include "support/IdleMeter.h"
#include "support/Support.h"

#include "screens/Unit1.h"
#include "screens/Unit2.h"
#include "screens/Unit3.h"
#include "screens/Unit4.h"
#include "screens/Unit5.h"
#include "support/ShippedWord.h"

#include <QDir>
#include <QTimer>
#include <functional>
#include <map>

namespace {

// Each place is left alone this long (by the monotonic clock; the figures
// are taken over the span as measured).
constexpr int SpanMs = 2000;

// Looks every 20 ms from the run loop until `ready`, then goes on with `next`.
void When(std::function<bool()> ready, std::function<void()> next)
{
    if (ready())
        next();
    else
        QTimer::singleShot(20, [ready, next] { When(ready, next); });
}

// The cue has played to its end and the server has let go of it.
std::function<bool()> PlayedOut(TMediaPlayer* cue)
{
    return [cue] { return cue->NotifyCount() > 0 && cue->LastNotify() == WaveAudio::Completion::Successful; };
}

// Leaves the run loop alone for a span, reports what it cost, then `next`.
// The one timer that ends the span is the measurement's own.
void Measure(const QString& where, std::function<void()> next)
{
    auto* meter = new IdleMeter;
    QTimer::singleShot(SpanMs, Qt::PreciseTimer, [meter, where, next] {
        const IdleMeter::Figures f = meter->Read();
        delete meter;
        Trace::Step(QStringLiteral("idle"),
                    QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(where)
                        .arg(f.seconds, 0, 'f', 4)
                        .arg(f.cpuSeconds, 0, 'f', 4)
                        .arg(f.wakeups)
                        .arg(f.turns));
        next();
    });
}

// A visit as the program runs it, from the cue folder: idle at the gate,
// in the gallery once the cues of the gate and the hall have played out,
// and in the picture menu once its cue has.
void AtThePictureMenu()
{
    Measure(QStringLiteral("picture-menu"), [] { Application->EndAtOnce(0); });
}

void InTheGallery()
{
    Measure(QStringLiteral("gallery"), [] {
        Form4->N6->Click();
        When([] { return Form5->Showing() && PlayedOut(Form5->Player1)(); }, AtThePictureMenu);
    });
}

void AtTheGate()
{
    Trace::Step(QStringLiteral("splash-timer"),
                Form1->startup->Armed() ? QStringLiteral("armed") : QStringLiteral("stopped"));
    Measure(QStringLiteral("gate"), [] {
        TypeText(Form2->Edit1->Widget(), ShippedWord());
        QTest::keyClick(Form2->Edit1->Widget(), Qt::Key_Return);
        Form3->Button1->Click();
        When([] { return Form4->Showing() && PlayedOut(Form2->Player1)() && PlayedOut(Form3->Player3)(); },
             InTheGallery);
    });
}

int IdleVisit()
{
    QDir::setCurrent(QStringLiteral(QUIB_BUILD_DIR));
    StartTour();
    When([] { return Form2->Showing() && !Form1->Showing(); }, AtTheGate);
    return Application->Run();
}

// The child's figures by place.
std::map<QString, IdleMeter::Figures> IdleFigures(const QStringList& steps)
{
    std::map<QString, IdleMeter::Figures> out;
    for (const QString& s : steps) {
        const QStringList f = s.split(QLatin1Char(' '));
        if (f.size() == 6 && f[0] == QLatin1String("idle"))
            out[f[1]] = {f[2].toDouble(), f[3].toDouble(), f[4].toLong(), f[5].toLong()};
    }
    return out;
}

} // namespace

class IdleTest : public QObject {
    Q_OBJECT
public:
    IdleTest() { RegisterScenario(QStringLiteral("idle"), IdleVisit); }

private slots:
    void theProgramSleepsWhileTheUserDoesNothing()
    {
        const ChildResult r = RunChild(QStringLiteral("idle"), {}, 90000);
        QVERIFY2(r.exitCode == 0, qPrintable(r.stderrText));
        QVERIFY(r.steps.contains(QStringLiteral("splash-timer stopped")));
        const std::map<QString, IdleMeter::Figures> idle = IdleFigures(r.steps);

        // Where the caret blinks, twice a second (a wake-up for the blink,
        // a turn more for its repaint), and where nothing should wake the
        // program at all. Allowed: that twice over, two a second more for
        // whatever else the machine brings, and two for the timer that ends
        // the span. A ticking timer or a function that posts itself again
        // on every turn goes far beyond.
        struct Place {
            const char* where;
            double caretPerSecond;
        };
        for (const Place& place : {Place{"gate", 2}, Place{"gallery", 0}, Place{"picture-menu", 0}}) {
            const auto it = idle.find(QString::fromLatin1(place.where));
            QVERIFY2(it != idle.end(), place.where);
            const IdleMeter::Figures& i = it->second;
            const QString what = QStringLiteral("%1: %2").arg(QLatin1String(place.where), i.Text());
            QVERIFY2(i.seconds >= SpanMs / 1000.0, qPrintable(what));
            // A busy program takes a whole core; a sleeping one next to
            // nothing, however loaded the machine.
            QVERIFY2(i.cpuSeconds < i.seconds / 10, qPrintable(what));
            const double allowed = (place.caretPerSecond * 2 + 2) * i.seconds + 2;
            QVERIFY2(i.wakeups <= allowed, qPrintable(what));
            QVERIFY2(i.turns <= allowed, qPrintable(what));
        }
    }
};

QUIB_TEST_MAIN(IdleTest)
#include "tst_idle.moc"
