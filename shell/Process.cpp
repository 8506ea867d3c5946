#include "shell/Process.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cstdio>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define QUIB_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUIB_LEAK_CHECK 1
#endif
#endif
#ifdef QUIB_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// A self-pipe turns a signal into an event on the loop.
int signalPipe[2] = {-1, -1};

void OnSignal(int)
{
    const char c = 1;
    [[maybe_unused]] auto n = ::write(signalPipe[1], &c, 1);
}

} // namespace

void KeepLargeBuffersOutOfTheHeap()
{
#if defined(__GLIBC__)
    // glibc maps a block of 128 KiB or more apart, but raises that threshold
    // to the size of each such block freed. Screens hidden and shown free
    // window buffers of a megabyte, so before long every picture and buffer
    // would land in the heap, where the holes they leave between smaller
    // objects are never returned. Setting the threshold (to its own default)
    // keeps it where it is.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void InstallShutdownNotice(std::function<void()> onShutdown)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [onShutdown = std::move(onShutdown)] {
        char c;
        [[maybe_unused]] auto n = ::read(signalPipe[0], &c, 1);
        onShutdown();
    });
    struct sigaction sa { };
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
}

void EndProcess(int exitCode)
{
    std::fflush(stdout);
    std::fflush(stderr);
#ifdef QUIB_LEAK_CHECK
    // What a normal exit would check; ends the process itself on a leak.
    __lsan_do_leak_check();
#endif
    std::_Exit(exitCode);
}
