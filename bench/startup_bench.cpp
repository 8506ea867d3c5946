// Start to first splash paint: the program's own start-up (the thirteen
// screens built, the splash shown by the run loop, its JPEG decoded in the
// first paint) against two references. The bare Qt program of the same
// shape: thirteen hidden windows of ten children each, one borderless window
// of the splash's size shown. And the floor, the least a program can do to
// show the splash: one borderless 399 x 397 window that reads the same JPEG
// from the same resources and decodes it in its first paint with libjpeg
// directly, with the settings the program uses, into the same 24-bit image.
// The English start-up (its translator installed, its twins of the texts and
// pictures picked) against the floor that shows the splash the English
// edition shows. All of them are this executable, so they load the same libraries. Each run
// is a fresh process; the clock runs from starting it until it reports that
// its first paint is done. Also its peak memory.
//
// On the platform the children inherit (QT_QPA_PLATFORM): offscreen, or an X
// server (xcb). On X a paint is only done once the server has it: after the
// first paint the child asks the server for its window's attributes, a round
// trip that returns only when every request before it (the map, the image
// put) has been handled, and reports only if the server says the window is
// viewable.
//
// Every child runs on the same one processor. On a shared machine the
// processors need not run at one speed: on the two-processor virtual machine
// these figures come from, one ran the same start-up 20% slower than the
// other, and which one was slower changed over a minute. A child left to the
// scheduler lands on either, and the goals' 10 and 15% margins measured that
// placement rather than the program. On one processor the three compare like
// with like; the thread pool Qt converts images with shares it, alike in all.

#include "BareProgram.h"
#include "PlainJpeg.h"
#include "screens/Screens.h"
#include "shell/Accessibility.h"
#include "shell/Application.h"
#include "shell/Language.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QProcess>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sched.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

#include "screens/Unit1.h"

namespace {

long PeakKilobytes()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// For bench/profile.sh: what is resident, mapping by mapping, into the file
// QUIB_BENCH_SMAPS names.
void DumpMappings()
{
    const QString path = qEnvironmentVariable("QUIB_BENCH_SMAPS");
    QFile in(QStringLiteral("/proc/self/smaps"));
    QFile to(path);
    if (!path.isEmpty() && in.open(QIODevice::ReadOnly) && to.open(QIODevice::WriteOnly))
        to.write(in.readAll());
}

// On an X server: whether the server, having handled everything sent to it
// so far, shows `window`. Elsewhere there is no server to ask.
bool ServerShows(QWidget* window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The offscreen platform answers to the X11 interface too, with no connection.
    xcb_connection_t* c = x11 && QGuiApplication::platformName() == QLatin1String("xcb") ? x11->connection() : nullptr;
    if (!c)
        return true;
    const xcb_get_window_attributes_cookie_t cookie = xcb_get_window_attributes(c, xcb_window_t(window->winId()));
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(c, cookie, nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

// Reports once the first paint of the watched widget has finished (and, on
// X, reached the server).
class PaintWatch : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // After the paint, once the backing store has been flushed to the window.
            QWidget* window = static_cast<QWidget*>(watched)->window();
            QTimer::singleShot(0, [window] {
                if (!ServerShows(window)) {
                    std::printf("not shown\n");
                    std::fflush(stdout);
                    ::_exit(1);
                }
                DumpMappings();
                std::printf("painted %ld\n", PeakKilobytes());
                std::fflush(stdout);
                ::_exit(0);
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

int RunProgram(int argc, char** argv, const QString& language)
{
    QApplication platform(argc, argv);
    Language::Use(language);
    // A translation missing from the resources would measure the Russian
    // start-up under the English line's name.
    if (language != Language::Russian && !Language::Translating()) {
        std::fprintf(stderr, "no translator for %s\n", qPrintable(language));
        return 1;
    }
    Application->Initialize();
    InstallAccessibility();
    Application->SetTitle(QStringLiteral("Quib"));
    CreateForms();
    // Under a profiler start-up takes longer than the splash is up, and the
    // splash would be gone before its first paint.
    if (qEnvironmentVariableIsSet("QUIB_BENCH_PROFILING"))
        Form1->startup->SetEnabled(false);
    PaintWatch watch;
    Form1->ClientWidget()->installEventFilter(&watch);
    return Application->Run();
}

int RunBare(int argc, char** argv)
{
    QApplication platform(argc, argv);
    QWidget* splash = Bare::Windows().front();
    splash->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    QWidget* surface = Bare::Cover(splash, QSize(399, 397));
    PaintWatch watch;
    surface->installEventFilter(&watch);
    splash->show();
    return platform.exec();
}

// The splash's JPEG as libjpeg's own example reads it, whole rows into a
// 24-bit image.
QImage DecodeSplash()
{
    QFile file(QStringLiteral(":/pictures/splash.jpg"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QImage image;
    Plain::DecodeJpeg(file.readAll(), 0, [&image](int width, int height, int) {
        image = QImage(width, height, QImage::Format_RGB888);
        return [&image](int y) { return image.scanLine(y); };
    });
    return image;
}

// The floor's one window: the splash decoded at its first paint and drawn
// where the program draws it.
class FloorSplash : public QWidget {
public:
    FloorSplash()
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        resize(399, 397);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (picture_.isNull())
            picture_ = DecodeSplash();
        QPainter p(this);
        p.drawImage(QPoint(-1, -3), picture_);
    }

private:
    QImage picture_;
};

// In `language`'s edition the splash is its twin for that language, which
// the resources hand out by the default locale; no translator, as a program
// with no words of its own needs none.
int RunFloor(int argc, char** argv, const QString& language)
{
    QApplication platform(argc, argv);
    QLocale::setDefault(QLocale(language));
    FloorSplash splash;
    PaintWatch watch;
    splash.installEventFilter(&watch);
    splash.show();
    return platform.exec();
}

struct Sample {
    double ms = 0;
    long peakKb = 0;
};

// The last processor this process may run on: the first is where a machine
// tends to do its own work.
int BenchProcessor()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return -1;
    for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu)
        if (CPU_ISSET(cpu, &allowed))
            return cpu;
    return -1;
}

Sample RunOnce(const char* mode, int processor)
{
    QProcess p;
    if (processor >= 0)
        p.setChildProcessModifier([processor] {
            cpu_set_t only;
            CPU_ZERO(&only);
            CPU_SET(processor, &only);
            sched_setaffinity(0, sizeof only, &only);
        });
    QElapsedTimer clock;
    clock.start();
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), QString::fromLatin1(mode)});
    Sample s;
    while (p.waitForReadyRead(30000)) {
        const QByteArray line = p.readLine();
        if (line.startsWith("painted")) {
            s.ms = double(clock.nsecsElapsed()) / 1e6;
            s.peakKb = line.mid(8).trimmed().toLong();
            break;
        }
    }
    p.waitForFinished(30000);
    return s;
}

template <class T>
T Median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && QByteArray(argv[1]) == "--child") {
        const QByteArray who = argv[2];
        const QString english = QStringLiteral("en");
        if (who == "quib")
            return RunProgram(argc, argv, Language::Russian);
        if (who == "quib-en")
            return RunProgram(argc, argv, english);
        if (who == "floor")
            return RunFloor(argc, argv, Language::Russian);
        if (who == "floor-en")
            return RunFloor(argc, argv, english);
        return RunBare(argc, argv);
    }

    QCoreApplication app(argc, argv);
    const int runs = argc >= 2 ? std::max(1, atoi(argv[1])) : 11;
    const QByteArray platform =
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? QByteArray("default") : qgetenv("QT_QPA_PLATFORM");
    const char* const who[] = {"quib", "bare", "floor", "quib-en", "floor-en"};
    constexpr int kinds = std::size(who);
    const int processor = BenchProcessor();
    std::vector<double> ms[kinds];
    std::vector<long> kb[kinds];
    for (int i = 0; i < runs; ++i) {
        // Interleaved, so a busy moment of the machine hurts all alike, and
        // each round starts with another, so none always follows the same.
        for (int k = 0; k < kinds; ++k) {
            const int w = (i + k) % kinds;
            const Sample s = RunOnce(who[w], processor);
            if (s.peakKb == 0) {
                std::fprintf(stderr, "a child did not report its first paint (%s)\n", who[w]);
                return 1;
            }
            ms[w].push_back(s.ms);
            kb[w].push_back(s.peakKb);
        }
    }
    const double q = Median(ms[0]), b = Median(ms[1]), f = Median(ms[2]);
    const double qEn = Median(ms[3]), fEn = Median(ms[4]);
    const double qMb = Median(kb[0]) / 1024.0, bMb = Median(kb[1]) / 1024.0, fMb = Median(kb[2]) / 1024.0;
    const auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    std::printf("platform: %s; references: the bare Qt program, 13 windows x 10 children; the one-window floor, "
                "the splash's JPEG decoded with libjpeg; every child on processor %d\n",
                platform.constData(), processor);
    std::printf("%-54s %11s %12s   %s\n", "", "quib", "reference", "goal");
    std::printf("%-54s %8.1f ms %9.1f ms   %.2fx: %s (bare x 1.15)\n", "start -> splash painted (median)", q, b, q / b,
                verdict(q / b <= 1.15));
    std::printf("%-54s %8.1f MB %9.1f MB   %+.1f MB: %s (bare + 3 MB)\n", "peak RSS at that paint (median)", qMb, bMb,
                qMb - bMb, verdict(qMb - bMb <= 3.0));
    std::printf("%-54s %8.1f ms %9.1f ms   %.2fx: %s (floor x 1.1)\n",
                "start -> splash painted, against the one-window floor", q, f, q / f, verdict(q / f <= 1.1));
    std::printf("%-54s %8.1f MB %9.1f MB   %+.1f MB: %s (floor + 3 MB)\n",
                "peak RSS at that paint, against the one-window floor", qMb, fMb, qMb - fMb, verdict(qMb - fMb <= 3.0));
    std::printf("%-54s %8.1f ms %9.1f ms   %.2fx: %s (floor x 1.1)\n",
                "English: start -> splash painted, against its floor", qEn, fEn, qEn / fEn,
                verdict(qEn / fEn <= 1.1));
    return 0;
}
