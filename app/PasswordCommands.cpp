/*
 * Stores the hash of a new pass word in the settings file, or removes that entry so that the
 * shipped word counts again. A new word moves one way: read into a Secret, checked by Untypable,
 * hashed, the hash tried, then written. The checking helpers return a message or nothing, and
 * SetPassword stops at the first message with exit code 1. Faults and waiting notices go to
 * standard error, the result to standard output.
 */
#include "app/PasswordCommands.h"

#include "app/SecretInput.h"
#include "settings/GatePassword.h"
#include "settings/SettingsFile.h"

#include <cstdio>
#include <optional>
#include <sodium.h>
#include <unistd.h>

namespace {

int Failed(const QString& why)
{
    std::fprintf(stderr, "quib: %s\n", why.toLocal8Bit().constData());
    return 1;
}

void Waiting(const QString& what)
{
    std::fprintf(stderr, "quib: %s\n", what.toLocal8Bit().constData());
}

// Why a line could not be had, or nothing.
std::optional<QString> NotRead(Secret::Outcome outcome)
{
    switch (outcome) {
    case Secret::Read: return std::nullopt;
    case Secret::Unreadable: return QStringLiteral("the pass word could not be read; nothing was changed");
    case Secret::EchoStaysOn:
        return QStringLiteral("the terminal would not turn its echo off, so the pass word was not asked for; "
                              "nothing was changed");
    }
    return std::nullopt;
}

// What is wrong with the word as the gate's field would see it, or nothing.
// The field holds Unicode text and the gate hashes it as UTF-8, so the word
// must be UTF-8 text; it counts UTF-16 code units; and it takes no control
// characters, so a word with a tab or a carriage return could never be
// typed, any more than a long one.
std::optional<QString> Untypable(const Secret& word)
{
    // An empty line and an input that ends at once both arrive here as Read with size 0.
    if (word.Size() == 0)
        return QStringLiteral("an empty pass word is refused: the gate never opens to an empty field");
    // Tested before decoding: the buffer was cut when full, perhaps inside a character, which
    // would be misreported as bad UTF-8.
    if (word.Overflowed())
        return QStringLiteral("the pass word is longer than the %1 characters the gate's field takes")
            .arg(TGatePassword::MaxLength);
    // Unsigned, since with a signed char every byte from 0x80 up would pass for ASCII below.
    const auto* s = reinterpret_cast<const unsigned char*>(word.Data());
    std::size_t at = 0;
    int units = 0;
    bool control = false;
    while (at < word.Size()) {
        const unsigned char lead = s[at];
        const int length = lead < 0x80 ? 1
            : (lead >> 5) == 0x6       ? 2
            : (lead >> 4) == 0xE       ? 3
            : (lead >> 3) == 0x1E      ? 4
                                       : 0;
        if (length == 0 || at + std::size_t(length) > word.Size())
            return QStringLiteral("the pass word is not UTF-8 text (is the terminal set to another encoding?)");
        // Keeps the lead's payload bits: for D1 8F, 0xD1 & 0x1F is 0x11, and the loop makes it
        // 0x11 << 6 | 0x0F = U+044F.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int i = 1; i < length; ++i) {
            if ((s[at + i] & 0xC0) != 0x80)
                return QStringLiteral("the pass word is not UTF-8 text (is the terminal set to another encoding?)");
            c = (c << 6) | (s[at + i] & 0x3F);
        }
        // The smallest code point for each length, which refuses overlong forms: C0 AF decodes to
        // 0x2F, below the 0x80 that two bytes must reach.
        static constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < Least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return QStringLiteral("the pass word is not UTF-8 text (is the terminal set to another encoding?)");
        // Only noted here, so that bad encoding further on or too great a length is reported
        // first.
        control = control || c < 0x20 || (c >= 0x7F && c < 0xA0);
        // U+1F600 is four bytes but two units, a Cyrillic letter two bytes but one unit.
        units += c >= 0x10000 ? 2 : 1;
        at += std::size_t(length);
    }
    if (units > TGatePassword::MaxLength)
        return QStringLiteral("the pass word is longer than the %1 characters the gate's field takes")
            .arg(TGatePassword::MaxLength);
    if (control)
        return QStringLiteral("the pass word holds a control character (a tab, a carriage return...), which the "
                              "gate's field does not take");
    return std::nullopt;
}

} // namespace

int SetPassword()
{
    // Must precede any Secret, whose memory comes from sodium_malloc. A repeated call returns 1,
    // so only a negative result is a failure.
    if (sodium_init() < 0)
        return Failed(QStringLiteral("libsodium could not be initialised; nothing was changed"));
    const QString file = TGatePassword::SettingsFile();
    // A file that could not be written is said before the word is typed.
    try {
        SettingsFile::Check(file);
    } catch (const Exception& e) {
        return Failed(e.Message());
    }
    // Declared outside the block so that both Secrets are wiped and freed before the settings file
    // is written.
    QString hash;
    try {
        Secret word;
        if (const std::optional<QString> fault = NotRead(word.ReadLine(STDIN_FILENO, "New pass word: ")))
            return Failed(*fault);
        if (const std::optional<QString> fault = Untypable(word))
            return Failed(*fault + QStringLiteral("; nothing was changed"));
        // With echo off a typing slip goes unseen, so a terminal is asked twice; piped input gives
        // its one line.
        if (isatty(STDIN_FILENO)) {
            Secret again;
            if (const std::optional<QString> fault =
                    NotRead(again.ReadLine(STDIN_FILENO, "Repeat the new pass word: ")))
                return Failed(*fault);
            if (!again.Equals(word))
                return Failed(QStringLiteral("the two entries differ; nothing was changed"));
        }
        hash = TGatePassword::NewHash(word.Data(), word.Size());
    } catch (const Exception& e) {
        return Failed(e.Message() + QStringLiteral("; nothing was changed"));
    } catch (const std::bad_alloc&) {
        // Secret's constructor throws this when sodium_malloc returns null.
        return Failed(QStringLiteral("not enough memory; nothing was changed"));
    }
    try {
        // The hash as the gate takes it, before it goes anywhere.
        TGatePassword::FromHash(hash, file);
        SettingsFile::Set(file, QLatin1String(TGatePassword::Key), hash.toLatin1(), Waiting);
    } catch (const Exception& e) {
        return Failed(e.Message());
    }
    std::printf("The gate's new pass word is set: its hash is written to '%s'.\n", file.toLocal8Bit().constData());
    // Output may be buffered, so a failed write can first show here; the hash is already stored by
    // then.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// Handles no word and no hash, so it needs no sodium_init. Finding no entry to remove is also a
// success and changes only the message.
int ResetPassword()
{
    const QString file = TGatePassword::SettingsFile();
    bool removed = false;
    try {
        removed = SettingsFile::Remove(file, QLatin1String(TGatePassword::Key), Waiting);
    } catch (const Exception& e) {
        return Failed(e.Message());
    }
    if (removed)
        std::printf("The gate's pass word is the shipped one again: GatePassword is removed from '%s'.\n",
                    file.toLocal8Bit().constData());
    else
        std::printf("No pass word of your own is set in '%s'; the shipped one opens the gate already.\n",
                    file.toLocal8Bit().constData());
    return std::fflush(stdout) == 0 ? 0 : 1;
}
