#pragma once
// The gate's pass word. It is never kept in the clear: the GatePassword
// setting holds a salted, deliberately slow Argon2 hash in its standard
// encoded form ("$argon2id$v=19$m=...,t=...,p=...$salt$hash"), and a typed
// text is let in when libsodium verifies it against that hash. Without a
// configured value the shipped hash applies.

#include "shell/Exception.h"

#include <QByteArray>
#include <QString>
#include <cstddef>

class QSettings;

// A GatePassword value that cannot serve as the gate's hash. Raised while the
// gate is built, it stops start-up with the failure box.
class EGatePasswordError : public Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EGatePasswordError"); }
};

class TGatePassword {
public:
    static constexpr const char* Key = "GatePassword";

    // The cost parameters of the shipped hash and of the hashes the README
    // tells users to make: Argon2id, 19 MiB, two passes, one lane.
    static constexpr int MemoryKiB = 19456;
    static constexpr int Passes = 2;
    // A configured hash may cost more, up to this many KiB of memory times
    // passes (libsodium's "moderate" preset, 256 MiB x 3, fits); beyond it
    // every try would keep the user waiting for seconds.
    static constexpr long long MaxCostKiBPasses = 1024LL * 1024;
    // Lanes cost time of their own: libsodium works them one after another,
    // and 2432 lanes over 19 MiB took 2.2 times as long as one lane (the
    // most lanes that memory allows, since each needs 8 KiB). Each lane is
    // counted as this much more memory in every pass.
    static constexpr long long LaneCostKiB = 16;
    // What a check costs, in KiB of memory times passes.
    static long long CheckCost(long long memoryKiB, long long passes, long long lanes);
    // The gate's field takes no more characters (UTF-16 code units, as the
    // field counts them): a longer pass word could never be typed.
    static constexpr int MaxLength = 20;

    // A new hash of the pass word (UTF-8) at the shipped cost, with a fresh
    // random salt, in the form the gate takes. The word is read in place and
    // copied nowhere. Raises Exception when no hash can be made (no source
    // of randomness, memory running out).
    static QString NewHash(const char* word, std::size_t size);

    // The user's setting, from the program's configuration file (see
    // SettingsFile), or the shipped hash when none is configured. Raises
    // EGatePasswordError when the file is no regular file (a named pipe, a
    // device, a socket) or cannot be read, or the value is not a usable hash,
    // saying what is wrong and how to put it right.
    static TGatePassword FromUserSettings();
    // The same from any settings store.
    static TGatePassword FromSettings(QSettings& settings);
    // Checks `hash` as an encoded Argon2 hash; `file` names where it came
    // from in the message of the EGatePasswordError raised when it is not.
    static TGatePassword FromHash(const QString& hash, const QString& file);

    static QString ShippedHash();
    // Where the user's setting lives: $XDG_CONFIG_HOME/Quib/Quib.ini, that
    // is ~/.config/Quib/Quib.ini on most desktops.
    static QString SettingsFile();

    // Exact equality with the pass word: same characters in the same order,
    // case significant, nothing trimmed. The typed text is hashed as UTF-8,
    // which gives two different texts different bytes, so a match means the
    // same characters, whatever script they are in. An empty text never
    // matches. Raises Exception when the check cannot be made (memory runs
    // out).
    bool Matches(const QString& typed) const;

    // The encoded hash in force.
    QString Hash() const;

private:
    TGatePassword(QByteArray hash, long long memoryKiB)
        : hash_(std::move(hash))
        , memoryKiB_(memoryKiB)
    {
    }
    QByteArray hash_; // NUL-padded to the size libsodium reads
    long long memoryKiB_; // what one check needs
};
