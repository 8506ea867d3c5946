// The cost of one gate check: verifying a typed text against the shipped
// Argon2id hash (19 MiB, two passes, one lane), right and wrong alike, next
// to neighbouring parameter choices, so the figures show what the chosen
// cost buys and what a step up would add. The check runs on the program's
// thread while the user waits, so it must stay well under 100 ms; its memory
// comes and goes with each check, and the peak it adds is reported too.

#include "settings/GatePassword.h"
#include "tests/support/ShippedWord.h"

#include <benchmark/benchmark.h>
#include <sodium.h>
#include <sys/resource.h>

namespace {

long PeakRssKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The process's peak before its first check: what the checks add on top.
const long PeakBeforeChecks = PeakRssKiB();

void GateCheck(benchmark::State& state, const char* typed)
{
    const TGatePassword gate = TGatePassword::FromHash(TGatePassword::ShippedHash(), QStringLiteral("shipped"));
    const QString text = QString::fromUtf8(typed);
    for (auto _ : state)
        benchmark::DoNotOptimize(gate.Matches(text));
    state.counters["peak_rss_added_MiB"] = double(PeakRssKiB() - PeakBeforeChecks) / 1024.0;
}

// The same verification at other costs: memory in KiB, passes.
void OtherCost(benchmark::State& state)
{
    const std::size_t memoryKiB = std::size_t(state.range(0));
    const unsigned long long passes = static_cast<unsigned long long>(state.range(1));
    char hash[crypto_pwhash_STRBYTES];
    if (sodium_init() < 0 || crypto_pwhash_str(hash, "word", 4, passes, memoryKiB * 1024) != 0) {
        state.SkipWithError("could not make the hash");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(crypto_pwhash_str_verify(hash, "word", 4));
}

} // namespace

BENCHMARK_CAPTURE(GateCheck, right_word, ShippedWordUtf8)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_CAPTURE(GateCheck, wrong_word, "wrong")->Unit(benchmark::kMillisecond)->MinTime(1.0);
// Empty field: refused without running the hash.
BENCHMARK_CAPTURE(GateCheck, empty_field, "")->Unit(benchmark::kMicrosecond);
BENCHMARK(OtherCost)
    ->ArgNames({"m_KiB", "t"})
    ->Args({12288, 3})
    ->Args({19456, 2})
    ->Args({47104, 1})
    ->Args({65536, 2})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

BENCHMARK_MAIN();
