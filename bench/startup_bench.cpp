// Start to first splash paint: the program's own start-up (the thirteen
// screens built, the splash shown by the run loop, its JPEG decoded in the
// first paint) against a bare Qt program of the same shape: thirteen hidden
// windows of ten children each, one borderless window of the splash's size
// shown. Each run is a fresh process; the clock runs from starting it until
// it reports that its first paint is done. Also its peak memory.

#include "BareProgram.h"
#include "screens/Screens.h"
#include "shell/Application.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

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

// Reports once the first paint of the watched widget has finished.
class PaintWatch : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [] {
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

int RunProgram(int argc, char** argv)
{
    QApplication platform(argc, argv);
    Application->Initialize();
    Application->SetTitle(QStringLiteral("Quib"));
    CreateForms();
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

struct Sample {
    double ms = 0;
    long peakKb = 0;
};

Sample RunOnce(const char* mode)
{
    QProcess p;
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
    if (argc >= 3 && QByteArray(argv[1]) == "--child")
        return QByteArray(argv[2]) == "quib" ? RunProgram(argc, argv) : RunBare(argc, argv);

    QCoreApplication app(argc, argv);
    const int runs = argc >= 2 ? std::max(1, atoi(argv[1])) : 11;
    std::vector<double> quibMs, bareMs;
    std::vector<long> quibKb, bareKb;
    for (int i = 0; i < runs; ++i) {
        // Interleaved, so a busy moment of the machine hurts both alike.
        const Sample q = RunOnce("quib");
        const Sample b = RunOnce("bare");
        quibMs.push_back(q.ms);
        quibKb.push_back(q.peakKb);
        bareMs.push_back(b.ms);
        bareKb.push_back(b.peakKb);
    }
    const double q = Median(quibMs);
    const double b = Median(bareMs);
    std::printf("%-34s %10s %14s\n", "", "ms (median)", "peak RSS (MB)");
    std::printf("%-34s %10.1f %14.1f\n", "quib: start -> splash painted", q, Median(quibKb) / 1024.0);
    std::printf("%-34s %10.1f %14.1f\n", "bare Qt, 13 windows x 10 children", b, Median(bareKb) / 1024.0);
    std::printf("%-34s %10.2f\n", "ratio", q / b);
    return 0;
}
