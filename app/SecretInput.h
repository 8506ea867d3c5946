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

    Secret();
    ~Secret();
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;

    // Reads one line from `fd` without its line end, with the prompt on
    // standard error and echo off when `fd` is a terminal. False when it
    // could not be read.
    bool ReadLine(int fd, const char* prompt);

    const char* Data() const { return data_; }
    std::size_t Size() const { return size_; }
    // The line was longer than Capacity; Data holds its beginning.
    bool Overflowed() const { return overflowed_; }
    bool Equals(const Secret& other) const;

private:
    char* data_;
    std::size_t size_ = 0;
    bool overflowed_ = false;
};
