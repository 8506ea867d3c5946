#pragma once
// What every fuzz target shares: a Qt platform to load pictures and reach the
// audio server with (offscreen, started once per process by the one
// LLVMFuzzerInitialize in FuzzSupport.cpp), the input as bytes, and a way to
// say that an input broke one of our own promises, which libFuzzer then keeps
// as a crash.

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace Fuzz {

// The input, not copied: valid only during the call.
inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

[[noreturn]] void Broken(const char* promise);

} // namespace Fuzz

#define FUZZ_EXPECT(condition)                                                                                         \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            Fuzz::Broken(#condition);                                                                                  \
    } while (false)
