#include "app/SecretInput.h"

#include <cerrno>
#include <csignal>
#include <iterator>
#include <cstdio>
#include <cstring>
#include <new>
#include <poll.h>
#include <sodium.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The terminal as the user had it, for the signal handlers to give back.
volatile sig_atomic_t terminalFd = -1;
termios userModes;
// Set when the process was stopped (Ctrl+Z) and has been continued.
volatile sig_atomic_t resumed = 0;

constexpr int EndSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
constexpr int StopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

sigset_t Stops()
{
    sigset_t set;
    sigemptyset(&set);
    for (int sig : StopSignals)
        sigaddset(&set, sig);
    return set;
}

void GiveTerminalBack()
{
    if (terminalFd >= 0)
        tcsetattr(terminalFd, TCSAFLUSH, &userModes);
}

// Takes `sig` as if no handler were there: ends or stops the process. A
// stop returns here once the process is continued.
void TakeAsDefault(int sig)
{
    struct sigaction plain { };
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(sig, &plain, nullptr);
    raise(sig);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    sigprocmask(SIG_BLOCK, &only, nullptr);
}

// Ctrl+C (or any end by signal) while echo is off must not leave the
// user's terminal without echo.
void EndHere(int sig)
{
    GiveTerminalBack();
    TakeAsDefault(sig);
}

void Install(int sig, void (*handler)(int))
{
    struct sigaction ours { };
    ours.sa_handler = handler;
    // No stop in the middle of another's handler; no SA_RESTART, so that a
    // wait for input ends with EINTR when a handler ran.
    ours.sa_mask = Stops();
    sigaction(sig, &ours, nullptr);
}

// Ctrl+Z: the shell that takes the terminal back restores its own modes, and
// gives the job nothing back when it continues; so the terminal is given
// back as the user had it, the process stops, and once continued it turns
// echo off again and asks anew.
void StopHere(int sig)
{
    const int saved = errno;
    GiveTerminalBack();
    TakeAsDefault(sig);
    Install(sig, StopHere);
    resumed = 1;
    errno = saved;
}

// Echo off on a terminal for as long as it lives, with the signals that
// end or stop the process handled; what was there before comes back.
class QuietTerminal {
public:
    explicit QuietTerminal(int fd)
        : fd_(fd)
    {
        if (tcgetattr(fd, &userModes) != 0)
            return;
        terminalFd = fd;
        held_ = true;
        int i = 0;
        for (int sig : EndSignals)
            Take(i++, sig, EndHere);
        for (int sig : StopSignals)
            Take(i++, sig, StopHere);
    }
    ~QuietTerminal()
    {
        if (!held_)
            return;
        GiveTerminalBack();
        terminalFd = -1;
        for (std::size_t i = 0; i < std::size(previous_); ++i)
            if (taken_[i])
                sigaction(Signal(i), &previous_[i], nullptr);
    }
    QuietTerminal(const QuietTerminal&) = delete;
    QuietTerminal& operator=(const QuietTerminal&) = delete;

    bool Held() const { return held_; }

    // Turns echo off; false when the terminal still echoes.
    bool EchoOff()
    {
        termios quiet = userModes;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // Flushed: what was typed before the prompt is not taken for the word.
        int done;
        do
            done = tcsetattr(fd_, TCSAFLUSH, &quiet);
        while (done != 0 && errno == EINTR);
        // tcsetattr succeeds when any one change could be made: ask.
        termios now;
        return done == 0 && tcgetattr(fd_, &now) == 0 && !(now.c_lflag & ECHO);
    }

private:
    static int Signal(std::size_t i)
    {
        return i < std::size(EndSignals) ? EndSignals[i] : StopSignals[i - std::size(EndSignals)];
    }
    // A signal the process ignores (SIGHUP under nohup) stays ignored.
    void Take(int i, int sig, void (*handler)(int))
    {
        if (sigaction(sig, nullptr, &previous_[i]) != 0 || previous_[i].sa_handler == SIG_IGN)
            return;
        Install(sig, handler);
        taken_[i] = true;
    }

    int fd_;
    bool held_ = false;
    struct sigaction previous_[std::size(EndSignals) + std::size(StopSignals)] = {};
    bool taken_[std::size(EndSignals) + std::size(StopSignals)] = {};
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

void Secret::Clear()
{
    sodium_memzero(data_, Capacity);
    size_ = 0;
    overflowed_ = false;
}

bool Secret::Take(char c)
{
    if (size_ == Capacity) {
        overflowed_ = true;
        return false;
    }
    data_[size_++] = c;
    return true;
}

Secret::Outcome Secret::ReadLine(int fd, const char* prompt)
{
    Clear();
    return isatty(fd) ? ReadFromTerminal(fd, prompt) : ReadFromPipe(fd);
}

// Byte by byte with read(2): the C library's buffered input would keep a
// copy of the word that nothing wipes, and a pipe keeps what follows the
// line for whoever reads next.
Secret::Outcome Secret::ReadFromPipe(int fd)
{
    for (;;) {
        char c;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Unreadable;
        // An over-long line ends here: `yes | tr -d '\n'` would never end.
        const bool more = n == 1 && c != '\n' && Take(c);
        sodium_memzero(&c, sizeof c);
        if (!more)
            break;
    }
    // A text editor's byte-order mark, which no one can type into the field.
    if (size_ >= 3 && std::memcmp(data_, "\xEF\xBB\xBF", 3) == 0) {
        std::memmove(data_, data_ + 3, size_ - 3);
        size_ -= 3;
        sodium_memzero(data_ + size_, Capacity - size_);
    }
    return Read;
}

Secret::Outcome Secret::ReadFromTerminal(int fd, const char* prompt)
{
    QuietTerminal quiet(fd);
    if (!quiet.Held())
        return Unreadable;
    const sigset_t stops = Stops();
    for (;;) {
        Clear();
        // Started in the background, turning echo off stops the process
        // until it is in the foreground: then echo is turned off anew.
        do {
            resumed = 0;
            if (!quiet.EchoOff())
                return EchoStaysOn;
        } while (resumed);
        std::fputs(prompt, stderr);
        std::fflush(stderr);
        bool again = false;
        while (!again) {
            // The stop keys are held back while this waits for input and
            // reads it, and taken between bytes: a stop that came before a
            // byte was read is always seen after it.
            sigset_t open;
            sigprocmask(SIG_BLOCK, &stops, &open);
            if (resumed) {
                sigprocmask(SIG_SETMASK, &open, nullptr);
                again = true;
                break;
            }
            pollfd input{fd, POLLIN, 0};
            const int ready = ::ppoll(&input, 1, nullptr, &open);
            int error = errno;
            char c = 0;
            ssize_t n = -1;
            if (ready > 0) {
                n = ::read(fd, &c, 1);
                error = errno;
            }
            sigprocmask(SIG_SETMASK, &open, nullptr);
            if (resumed) {
                // Typed before the stop: the line starts again.
                sodium_memzero(&c, sizeof c);
                again = true;
            } else if (n < 0) {
                if (error != EINTR)
                    return Unreadable;
            } else {
                const bool more = n == 1 && c != '\n' && Take(c);
                sodium_memzero(&c, sizeof c);
                if (!more) {
                    std::fputc('\n', stderr); // the Enter that was not echoed
                    return Read;
                }
            }
        }
    }
}

bool Secret::Equals(const Secret& other) const
{
    return size_ == other.size_ && overflowed_ == other.overflowed_ && sodium_memcmp(data_, other.data_, size_) == 0;
}
