#pragma once
// What every fuzz target shares: a Qt platform to load pictures and reach the
// audio server with (offscreen, once per process), and a way to say that an
// input broke one of our own promises, which libFuzzer then keeps as a crash.

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

namespace Fuzz {

inline void StartPlatform(int* argc, char*** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt must not see libFuzzer's flags; it gets the program name alone.
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    static QGuiApplication app(qtArgc, qtArgv);
}

[[noreturn]] inline void Broken(const char* promise)
{
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

} // namespace Fuzz

#define FUZZ_EXPECT(condition)                                                                                         \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            Fuzz::Broken(#condition);                                                                                  \
    } while (false)
