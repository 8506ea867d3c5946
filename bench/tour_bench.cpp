// A whole visit, measured in a fresh process as the program runs: every
// screen change from the start of its handler to the end of the first paint
// of the screen it leads to (p50, p99, worst), peak memory once every
// picture has been decoded (the gate's Argon2 check, which takes 19 MiB for
// a moment by design, measured apart), and what the program costs while the
// user does nothing after the splash: processor time, main-thread wake-ups
// and turns of the run loop. References, from the same run: a bare Qt
// program of the program's shape (thirteen windows of ten children, one
// shown, a line edit focused as at the gate) for memory and idle costs;
// one frame at 60 Hz for a screen change. Between steps the run loop runs,
// as between a user's clicks.
//   tour_bench [rounds]     rounds through the six viewers (default 20)

#include "BareProgram.h"
#include "screens/Screens.h"
#include "screens/Unit2.h"
#include "screens/Unit3.h"
#include "screens/Unit4.h"
#include "screens/Unit5.h"
#include "screens/Unit12.h"
#include "screens/Unit13.h"
#include "shell/Accessibility.h"
#include "shell/Application.h"
#include "support/IdleMeter.h"
#include "support/ShippedWord.h"
#include "support/Support.h"
#include "support/TextPanels.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "shell/BitBtn.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

long StatusField(const QString& file, const char* key)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLong();
    return -1;
}

long PeakKilobytes()
{
    return StatusField(QStringLiteral("/proc/self/status"), "VmHWM:");
}

// Starts the peak afresh from the present footprint (Linux 4.0 and later).
bool ResetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

struct Idle {
    double cpuMsPerSecond = 0;
    double wakeupsPerSecond = 0;
    double turnsPerSecond = 0;
};

// Measures `ms` of doing nothing in the run loop, then calls `done`. The one
// timer that ends the wait (a wake-up and a turn of the loop) is the bench's
// own and is left out; no other timer of the bench is armed meanwhile.
void MeasureIdle(int ms, std::function<void(Idle)> done)
{
    auto* meter = new IdleMeter;
    // Precise: a coarse timer may end the wait up to 5% early.
    QTimer::singleShot(ms, Qt::PreciseTimer, [meter, done] {
        const IdleMeter::Figures f = meter->Read();
        delete meter;
        Idle idle;
        idle.cpuMsPerSecond = f.cpuSeconds * 1000 / f.seconds;
        idle.wakeupsPerSecond = double(std::max(0L, f.wakeups - 1)) / f.seconds;
        idle.turnsPerSecond = double(std::max(0L, f.turns - 1)) / f.seconds;
        done(idle);
    });
}

// ---------------------------------------------------------------- program

TForm* Find(const char* name)
{
    return Application->FindForm(QString::fromLatin1(name));
}

TButton* OkOf(TForm* viewer)
{
    return FindControl<TButton>(viewer, u"Button1");
}

// The visit as a queue of steps; each step starts when the run loop has
// finished with the one before.
class Visit : public QObject {
public:
    explicit Visit(int rounds)
    {
        // A change that paints nothing is a fault of the bench or of the
        // program: say so and stop. One watchdog, armed for each change and
        // stopped by its paint, so none is left to wake an idle measure.
        watchdog_.setSingleShot(true);
        connect(&watchdog_, &QTimer::timeout, this, [this] {
            std::fprintf(stderr, "%s: no paint within 10 s\n", qPrintable(watchedLabel_));
            ::_exit(3);
        });

        // Idle after the splash, at the gate, then the pass word: the
        // gate's change is measured apart, and the peak starts afresh.
        Wait([] { return Find("Form2")->Window()->isVisible(); });
        Pause(300);
        Idling(&idleGate_);
        Do([] { TypeText(Form2->Edit1->Widget(), ShippedWord()); });
        Do([this] { beforeGate_ = PeakKilobytes(); });
        Change(
            "gate -> hall", [] { Form2->Button2->Click(); }, "Form3", &gateMs_);
        Do([this] {
            gatePeak_ = PeakKilobytes();
            ResetPeak();
        });
        CountNotices(Form3->Player3, &hallCue_);
        Change(
            "hall -> gallery", [] { Form3->Button1->Click(); }, "Form4");
        for (const TextPanel& t : TextPanels()) {
            TMenuItem* item = t.Item();
            TPanel* panel = t.Panel();
            TButton* read = t.Button();
            Change(
                "text panel opened", [item] { item->Click(); }, panel->Widget());
            Change(
                "text panel closed", [read] { read->Click(); }, Form4->ClientWidget());
        }
        Change(
            "Help", [] { Form4->N9->Click(); }, "Form13");
        Change(
            "About", [] { Form4->N7->Click(); }, "Form12");
        // Closing a box beside the gallery paints nothing of ours.
        Do([] { Form13->Button1->Click(); });
        Do([] { Form12->Button1->Click(); });
        PlayedOut(Form3->Player3, &hallCue_);
        Idling(&idleGallery_);

        const std::vector<std::pair<TBitBtn*, const char*>> thumbnails{
            {Form5->BitBtn1, "Form6"}, {Form5->BitBtn2, "Form7"},  {Form5->BitBtn3, "Form8"},
            {Form5->BitBtn5, "Form9"}, {Form5->BitBtn4, "Form10"}, {Form5->BitBtn6, "Form11"}};
        for (int r = 0; r < rounds; ++r) {
            // Each return to the picture menu restarts its cue; the last one plays out.
            if (r == rounds - 1)
                CountNotices(Form5->Player1, &menuCue_);
            Change(
                "gallery -> picture menu", [] { Form4->N6->Click(); }, "Form5");
            for (const auto& [button, viewer] : thumbnails) {
                Change(
                    QStringLiteral("picture menu -> %1%2").arg(QLatin1String(viewer), r ? "" : " (decode)"),
                    [button] { button->Click(); }, viewer);
                Change(
                    "viewer -> picture menu", [viewer] { OkOf(Find(viewer))->Click(); }, "Form5");
            }
            Change(
                "picture menu -> gallery", [] { Form5->Button1->Click(); }, "Form4");
            if (r == 0)
                Do([this] { firstRoundPeak_ = PeakKilobytes(); });
        }
        PlayedOut(Form5->Player1, &menuCue_);
        Idling(&idleEnd_);
        Do([this] { Report(); });
    }

    void Start()
    {
        QTimer::singleShot(0, this, [this] { Next(); });
    }

private:
    using Step = std::function<void(std::function<void()> next)>;

    void Do(std::function<void()> f)
    {
        steps_.push_back([f](std::function<void()> next) {
            f();
            next();
        });
    }
    void Pause(int ms)
    {
        steps_.push_back([ms](std::function<void()> next) { QTimer::singleShot(ms, next); });
    }
    void Wait(std::function<bool()> condition)
    {
        steps_.push_back([this, condition](std::function<void()> next) { Poll(condition, next); });
    }
    void Poll(std::function<bool()> condition, std::function<void()> next)
    {
        if (condition())
            next();
        else
            QTimer::singleShot(20, this, [this, condition, next] { Poll(condition, next); });
    }
    // Notes how many completion notices the player has had so far.
    void CountNotices(TMediaPlayer* player, int* into)
    {
        Do([player, into] { *into = player->NotifyCount(); });
    }
    // Waits until a cue started after CountNotices has played to its end and
    // the sound server has let go of it.
    void PlayedOut(TMediaPlayer* player, const int* before)
    {
        Wait([player, before] {
            return player->NotifyCount() > *before && player->LastNotify() == WaveAudio::Completion::Successful;
        });
        Pause(1500);
    }
    void Idling(Idle* out)
    {
        steps_.push_back([out](std::function<void()> next) {
            MeasureIdle(5000, [out, next](Idle idle) {
                *out = idle;
                next();
            });
        });
    }
    // A screen change: the clock runs from the handler's start until the
    // target's first paint has been handled, back in the run loop.
    void Change(const QString& label, std::function<void()> handler, const char* target,
                std::vector<double>* into = nullptr)
    {
        Change(
            label, std::move(handler), [target] { return Find(target)->ClientWidget(); }, into);
    }
    void Change(const QString& label, std::function<void()> handler, QWidget* target)
    {
        Change(
            label, std::move(handler), [target] { return target; }, nullptr);
    }
    void Change(const QString& label, std::function<void()> handler, std::function<QWidget*()> target,
                std::vector<double>* into)
    {
        steps_.push_back([=, this](std::function<void()> next) {
            watched_ = target();
            watched_->installEventFilter(this);
            painted_ = false;
            watchedLabel_ = label;
            onPainted_ = [=, this] {
                const double ms = double(clock_.nsecsElapsed()) / 1e6;
                watched_->removeEventFilter(this);
                (into ? *into : changes_).push_back(ms);
                if (!into)
                    labelled_.emplace_back(ms, label);
                next();
            };
            watchdog_.start(10000);
            clock_.start();
            handler();
        });
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Paint is being handled now; the step ends when the loop is back.
        if (o == watched_ && e->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            watchdog_.stop();
            QMetaObject::invokeMethod(
                this, [this] { onPainted_(); }, Qt::QueuedConnection);
        }
        return false;
    }

    void Next()
    {
        if (steps_.empty())
            return;
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step([this] { QTimer::singleShot(0, this, [this] { Next(); }); });
    }

    void Report()
    {
        std::vector<double> sorted = changes_;
        std::sort(sorted.begin(), sorted.end());
        auto at = [&](double p) { return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size())))]; };
        std::printf("tour %ld %ld %ld %ld %zu %.2f %.2f %.2f %.2f\n", beforeGate_, gatePeak_, firstRoundPeak_,
                    PeakKilobytes(), sorted.size(), at(0.5), at(0.99), sorted.back(), gateMs_.front());
        for (const auto& [name, idle] : {std::pair{"gate", idleGate_}, {"gallery", idleGallery_}, {"end", idleEnd_}})
            std::printf("idle %s %.2f %.2f %.2f\n", name, idle.cpuMsPerSecond, idle.wakeupsPerSecond,
                        idle.turnsPerSecond);
        std::sort(labelled_.rbegin(), labelled_.rend());
        QString slowest;
        for (size_t i = 0; i < std::min<size_t>(6, labelled_.size()); ++i)
            slowest += QStringLiteral("%1 %2 ms, ").arg(labelled_[i].second).arg(labelled_[i].first, 0, 'f', 1);
        std::printf("slowest %s\n", qPrintable(slowest));
        std::fflush(stdout);
        ::_exit(0);
    }

    std::deque<Step> steps_;
    QElapsedTimer clock_;
    QWidget* watched_ = nullptr;
    bool painted_ = false;
    QTimer watchdog_;
    QString watchedLabel_;
    std::function<void()> onPainted_;
    std::vector<double> changes_, gateMs_;
    std::vector<std::pair<double, QString>> labelled_;
    long beforeGate_ = 0, gatePeak_ = 0, firstRoundPeak_ = 0;
    int hallCue_ = 0, menuCue_ = 0;
    Idle idleGate_, idleGallery_, idleEnd_;
};

int RunProgram(int argc, char** argv, int rounds)
{
    QApplication platform(argc, argv);
    // The shipped cues, where the players look first.
    QDir::setCurrent(ShippedCues());
    Application->Initialize();
    InstallAccessibility();
    Application->SetTitle(QStringLiteral("Quib"));
    CreateForms();
    Visit visit(rounds);
    visit.Start();
    return Application->Run();
}

// ------------------------------------------------------------ bare Qt

int RunBare(int argc, char** argv)
{
    QApplication platform(argc, argv);
    // Shown as the gate is, its line edit focused.
    QWidget* shown = Bare::Windows()[1];
    Bare::Cover(shown, QSize(249, 116));
    shown->show();
    shown->findChild<QLineEdit*>()->setFocus();
    QTimer::singleShot(300, [] {
        MeasureIdle(5000, [](Idle idle) {
            std::printf("bare %ld %.2f %.2f %.2f\n", PeakKilobytes(), idle.cpuMsPerSecond, idle.wakeupsPerSecond,
                        idle.turnsPerSecond);
            std::fflush(stdout);
            ::_exit(0);
        });
    });
    return platform.exec();
}

QStringList RunChild(const char* mode, int rounds)
{
    // A configuration folder of its own: the visit types the shipped word.
    QTemporaryDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--child"), QString::fromLatin1(mode), QString::number(rounds)});
    p.waitForFinished(600000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList Line(const QStringList& lines, const QString& head)
{
    for (const QString& l : lines)
        if (l.startsWith(head + QLatin1Char(' ')))
            return l.split(QLatin1Char(' '));
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && QByteArray(argv[1]) == "--child") {
        const int rounds = atoi(argv[3]);
        return QByteArray(argv[2]) == "quib" ? RunProgram(argc, argv, rounds) : RunBare(argc, argv);
    }
    QCoreApplication app(argc, argv);
    const int rounds = argc >= 2 ? std::max(1, atoi(argv[1])) : 20;
    const QStringList bareOut = RunChild("bare", rounds);
    const QStringList quibOut = RunChild("quib", rounds);
    const QStringList b = Line(bareOut, QStringLiteral("bare"));
    const QStringList q = Line(quibOut, QStringLiteral("tour"));
    if (b.size() < 5 || q.size() < 10) {
        std::fprintf(stderr, "a run failed:\n%s\n%s\n", qPrintable(bareOut.join('\n')), qPrintable(quibOut.join('\n')));
        return 1;
    }
    auto mb = [](const QString& kb) { return kb.toDouble() / 1024.0; };
    const double bare = mb(b[1]);
    const double firstRound = mb(q[3]), tour = mb(q[4]);
    auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    std::printf("%-52s %11s %12s   %s\n", "", "measured", "reference", "goal");
    std::printf("%-52s %8.1f MB %9.1f MB   %s (bare + 12 MB)\n", "peak RSS, every picture decoded (first round)",
                firstRound, bare, verdict(firstRound <= bare + 12));
    std::printf("%-52s %8.1f MB %9.1f MB   %s\n", QStringLiteral("  after %1 rounds").arg(rounds).toUtf8().constData(),
                tour, bare, verdict(tour <= bare + 12));
    std::printf("%-52s %8.1f MB %12s\n", "  the gate's Argon2 check, apart: added at its peak", mb(q[2]) - mb(q[1]),
                "19 MiB");
    std::printf("%-52s %8s ms\n", QStringLiteral("screen changes: %1, p50").arg(q[5]).toUtf8().constData(),
                qPrintable(q[6]));
    std::printf("%-52s %8s ms %9.1f ms   %s\n", "  p99", qPrintable(q[7]), 16.0, verdict(q[7].toDouble() < 16.0));
    std::printf("%-52s %8s ms\n", "  worst", qPrintable(q[8]));
    std::printf("%-52s %8s ms\n", "  the gate's change (Argon2 check included)", qPrintable(q[9]));
    // Idle: processor time under a hundredth of a core; the main thread woken
    // no more than the bare program at the gate (its caret blinks there
    // too), and hardly at all where no field has the focus.
    for (const QString& where : {QStringLiteral("gate"), QStringLiteral("gallery"), QStringLiteral("end")}) {
        const QStringList i = Line(quibOut, QStringLiteral("idle ") + where).mid(1);
        const bool atGate = where == QLatin1String("gate");
        const double cpu = i.value(1).toDouble(), wakeups = i.value(2).toDouble(), turns = i.value(3).toDouble();
        const double wakeupsGoal = atGate ? b[3].toDouble() + 1 : 1;
        const QString label = atGate            ? QStringLiteral("idle at the gate: processor time")
            : where == QLatin1String("gallery") ? QStringLiteral("idle in the gallery: processor time")
                                                : QStringLiteral("idle at the end: processor time");
        // The bare program's figure where it has one (its shown window is the gate's shape).
        const auto bare = [&](int field, const char* unit) {
            return atGate ? QStringLiteral("%1 %2").arg(b[field].toDouble(), 6, 'f', 2).arg(QLatin1String(unit))
                          : QString();
        };
        std::printf("%-52s %6.2f ms/s %12s   %s (under 10 ms/s)\n", label.toUtf8().constData(), cpu,
                    qPrintable(bare(2, "ms/s")), verdict(cpu < 10));
        std::printf("%-52s %8.2f /s %12s   %s (%s)\n", "  main-thread wake-ups", wakeups, qPrintable(bare(3, "/s")),
                    verdict(wakeups <= wakeupsGoal), atGate ? "bare + 1/s" : "at most 1/s");
        std::printf("%-52s %8.2f /s %12s\n", "  turns of the run loop", turns, qPrintable(bare(4, "/s")));
    }
    std::printf("slowest changes: %s\n", qPrintable(Line(quibOut, QStringLiteral("slowest")).mid(1).join(' ')));
    return 0;
}
