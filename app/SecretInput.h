#pragma once
// A secret typed by the user (the new pass word), read as one line from a
// terminal with echo off, or from standard input when that is a pipe. It
// lives only in memory that libsodium guards (kept out of swap and core
// dumps) and is wiped when the Secret goes.

#include <cstddef>

class Secret {
public:
    // Far more bytes than the gate's 20 characters can take in any script.
    static constexpr std::size_t Capacity = 256;

    enum Outcome {
        Read,
        Unreadable, // reading failed
        EchoStaysOn, // the terminal would not turn its echo off
    };

    Secret();
    ~Secret();
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;

    // Reads one line from `fd` without its line end. On a terminal the
    // prompt goes to standard error and echo is off while the line is typed;
    // stopped there (Ctrl+Z) and resumed, the terminal is given back as it
    // was meanwhile, and the line is asked for afresh. From a pipe, a UTF-8
    // byte-order mark at the start is dropped, and reading stops once the
    // line is longer than Capacity.
    Outcome ReadLine(int fd, const char* prompt);

    const char* Data() const { return data_; }
    std::size_t Size() const { return size_; }
    // The line was longer than Capacity; Data holds its beginning.
    bool Overflowed() const { return overflowed_; }
    bool Equals(const Secret& other) const;

private:
    Outcome ReadFromTerminal(int fd, const char* prompt);
    Outcome ReadFromPipe(int fd);
    // Takes one byte of the line; false once the line is over-long.
    bool Take(char c);
    void Clear();

    char* data_;
    std::size_t size_ = 0;
    bool overflowed_ = false;
};
