// Decode time of each shipped JPEG picture: the program's TJPEGImage against
// a plain libjpeg decode of the same bytes with the same settings into a
// plain buffer. The ratio shows what our wrapping (error manager, QImage
// target, row loop) costs on top of the library.

#include "PlainJpeg.h"
#include "shell/JPEGImage.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Into a plain buffer, the bytes of each row after the last.
void PlainLibjpeg(const QByteArray& bytes, int colours, std::vector<unsigned char>& out)
{
    Plain::DecodeJpeg(bytes, colours, [&out](int width, int height, int components) {
        const size_t stride = size_t(width) * size_t(components);
        out.resize(stride * size_t(height));
        return [&out, stride](int y) { return out.data() + stride * size_t(y); };
    });
}

void Ours(benchmark::State& state, const QByteArray& bytes, int bits)
{
    SetDisplayBitsPerPixel(bits);
    for (auto _ : state) {
        state.PauseTiming();
        auto jpeg = std::make_unique<TJPEGImage>(bytes); // the header, read at load
        state.ResumeTiming();
        jpeg->Decode();
        benchmark::DoNotOptimize(jpeg->Bitmap().constBits());
        state.PauseTiming();
        jpeg.reset();
        state.ResumeTiming();
    }
    SetDisplayBitsPerPixel(0);
}

void Libjpeg(benchmark::State& state, const QByteArray& bytes, int colours)
{
    std::vector<unsigned char> out;
    for (auto _ : state) {
        PlainLibjpeg(bytes, colours, out);
        benchmark::DoNotOptimize(out.data());
    }
}

// Prints the usual table, then ours over libjpeg per picture and mode.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter()
        : ConsoleReporter(::isatty(1) ? OO_Defaults : OO_None)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                times_[r.benchmark_name()] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // CPU time is the fairer figure on a machine shared with other work.
        std::printf("\n%-18s %14s %14s %10s %10s\n", "picture", "ours cpu (ms)", "libjpeg (ms)", "cpu ratio",
                    "wall ratio");
        for (const auto& [name, ours] : times_) {
            if (name.rfind("ours/", 0) != 0)
                continue;
            const std::string rest = name.substr(5);
            auto lib = times_.find("libjpeg/" + rest);
            if (lib == times_.end())
                continue;
            std::printf("%-18s %14.3f %14.3f %10.3f %10.3f\n", rest.c_str(), ours.cpu, lib->second.cpu,
                        ours.cpu / lib->second.cpu, ours.wall / lib->second.wall);
        }
    }

private:
    struct Times {
        double wall;
        double cpu;
    };
    std::map<std::string, Times> times_; // in the benchmarks' unit, ms
};

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::vector<std::pair<std::string, QByteArray>> pictures;
    for (const QString& name : QDir(QStringLiteral(":/pictures")).entryList({QStringLiteral("*.jpg")})) {
        QFile f(QStringLiteral(":/pictures/") + name);
        f.open(QIODevice::ReadOnly);
        pictures.emplace_back(name.toStdString(), f.readAll());
    }
    for (const auto& [name, bytes] : pictures) {
        const QByteArray b = bytes;
        benchmark::RegisterBenchmark(("ours/" + name + " rgb").c_str(), [b](benchmark::State& s) {
            Ours(s, b, 32);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("libjpeg/" + name + " rgb").c_str(), [b](benchmark::State& s) {
            Libjpeg(s, b, 0);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ours/" + name + " 236").c_str(), [b](benchmark::State& s) {
            Ours(s, b, 8);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("libjpeg/" + name + " 236").c_str(), [b](benchmark::State& s) {
            Libjpeg(s, b, 236);
        })->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
