#pragma once
// The pass word the program ships with: the word whose hash the program
// carries (TGatePassword::ShippedHash(), settings/GatePassword.cpp), which
// tests/settings/tst_gatepassword.cpp checks against it. Every test,
// benchmark and fuzz target that types or seeds the shipped word takes it
// from here; the end-to-end scripts and fuzz/run.sh read it from the line
// below, so it stays one line with the word in double quotes.

#include <QString>

inline constexpr char ShippedWordUtf8[] = "trampel";

inline QString ShippedWord()
{
    return QString::fromUtf8(ShippedWordUtf8);
}
