#include "app/SecretInput.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <sodium.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The terminal as it was before echo went off, for the signal handler.
int echoFd = -1;
termios echoSaved;

// Ctrl+C (or any end by signal) while echo is off must not leave the
// user's terminal without echo.
void RestoreEchoAndDie(int sig)
{
    if (echoFd >= 0)
        tcsetattr(echoFd, TCSAFLUSH, &echoSaved);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

class EchoOff {
public:
    explicit EchoOff(int fd)
    {
        if (tcgetattr(fd, &echoSaved) != 0)
            return;
        termios quiet = echoSaved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        echoFd = fd;
        for (int sig : Signals)
            std::signal(sig, RestoreEchoAndDie);
        // Flushed: what was typed before the prompt is not taken for the word.
        tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    ~EchoOff()
    {
        if (echoFd < 0)
            return;
        tcsetattr(echoFd, TCSAFLUSH, &echoSaved);
        echoFd = -1;
        for (int sig : Signals)
            std::signal(sig, SIG_DFL);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    static constexpr int Signals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
};

} // namespace

Secret::Secret()
    : data_(static_cast<char*>(sodium_malloc(Capacity)))
{
    if (!data_)
        throw std::bad_alloc();
}

Secret::~Secret()
{
    sodium_free(data_); // wipes it
}

bool Secret::ReadLine(int fd, const char* prompt)
{
    size_ = 0;
    overflowed_ = false;
    const bool terminal = isatty(fd);
    if (terminal) {
        std::fputs(prompt, stderr);
        std::fflush(stderr);
    }
    {
        EchoOff quiet(terminal ? fd : -1);
        // Byte by byte with read(2): the C library's buffered input would
        // keep a copy of the word that nothing wipes, and a pipe keeps what
        // follows the line for whoever reads next.
        for (;;) {
            char c;
            const ssize_t n = ::read(fd, &c, 1);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                sodium_memzero(&c, sizeof c);
                return false;
            }
            if (n == 0 || c == '\n')
                break;
            if (size_ < Capacity)
                data_[size_++] = c;
            else
                overflowed_ = true;
            sodium_memzero(&c, sizeof c);
        }
    }
    if (terminal)
        std::fputc('\n', stderr); // the Enter that was not echoed
    return true;
}

bool Secret::Equals(const Secret& other) const
{
    return size_ == other.size_ && overflowed_ == other.overflowed_ && sodium_memcmp(data_, other.data_, size_) == 0;
}
