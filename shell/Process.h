#pragma once
// The process around the program: how it takes memory, the desktop's log-off
// and shutdown notices (POSIX signals) and the end of the process.

#include <functional>

// Large buffers (decoded pictures, window buffers) get memory of their own
// from the system and give it back when freed. With glibc; elsewhere the
// allocator's own policy stands.
void KeepLargeBuffersOutOfTheHeap();

// Log-off and system shutdown reach a Linux program as SIGTERM or SIGHUP;
// `onShutdown` then runs on the event loop, not inside the signal handler.
void InstallShutdownNotice(std::function<void()> onShutdown);

// Ends the process with `exitCode` without running static destructors.
// The sound server's connection keeps a thread of its own to the end, and
// static destruction while it still runs could pull libraries out from under
// it, turning a clean end into a crash. Everything of the program's own is
// gone before this is called. In a sanitizer build the leak check of a
// normal exit runs first.
[[noreturn]] void EndProcess(int exitCode);
