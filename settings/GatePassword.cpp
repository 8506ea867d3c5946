#include "settings/GatePassword.h"

#include "shell/Quoted.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <cerrno>
#include <optional>
#include <cstring>
#include <sodium.h>
#include <sys/mman.h>
#include <sys/stat.h>

namespace {

// The shipped pass word, as crypto_pwhash_str made it with the parameters in
// the header. The word itself appears nowhere in the program.
const char ShippedArgon2id[] =
    "$argon2id$v=19$m=19456,t=2,p=1$dUPNJmPeHlI7T8fzNcNsAg$3gkuBC69560NJkswiV1oAoA/2iP+kiVOhwgXLUWD/ok";

// Called at the first check, not when the setting is read: reading it runs
// while the screens are built at start-up, and only decodes the hash, which
// libsodium does without its initialisation (CPU feature probes, the random
// source, the guarded allocator).
void InitSodium()
{
    // Idempotent and thread-safe; failing only when the system has no
    // source of randomness, which verification does not need.
    static const int once = sodium_init();
    (void)once;
}

// What to do about any wrong value: put a proper hash there, or remove the
// line and be back to the shipped word.
QString HowToFix()
{
    return QCoreApplication::translate("GatePassword", " Задайте пароль заново командой\nquib --set-password\nили удалите строку GatePassword (команда "
        "quib --reset-password), чтобы вернуть пароль, заданный при поставке");
}

[[noreturn]] void WrongValue(const QString& file, const QString& what)
{
    throw EGatePasswordError(QCoreApplication::translate("GatePassword", "Настройка GatePassword в файле %1 %2.").arg(Quoted(file), what)
                             + HowToFix());
}

EGatePasswordError Unreadable(const QString& file)
{
    return EGatePasswordError(QCoreApplication::translate("GatePassword", "Файл настроек %1 не удаётся прочитать. Дайте программе право читать "
                                             "его или удалите его, чтобы вернуть пароль, заданный при поставке")
                                  .arg(Quoted(file)));
}

// QSettings opens its file as soon as it is made and reads it to the end: a
// named pipe there would keep start-up waiting for a writer for ever, and a
// device or a socket holds no settings either. So the file is looked at first
// (through a link, as QSettings would follow it). A regular file, a folder
// (which the reading finds unreadable, as it always has) and a file that is
// not there or cannot be looked at are left to the reading.
void RefuseWhatIsNoFile(const QString& file)
{
    struct stat st { };
    if (::stat(QFile::encodeName(file).constData(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
        return;
    const QString kind = S_ISFIFO(st.st_mode) ? QCoreApplication::translate("GatePassword", "именованный канал")
        : S_ISSOCK(st.st_mode)                ? QCoreApplication::translate("GatePassword", "сокет")
                                              : QCoreApplication::translate("GatePassword", "устройство");
    throw EGatePasswordError(QCoreApplication::translate("GatePassword",
                                                         "Файл настроек %1 — это не обычный файл, а %2. "
                                                         "Удалите его, чтобы вернуть пароль, заданный "
                                                         "при поставке")
                                 .arg(Quoted(file), kind));
}

bool IsAsciiAlnum(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

struct EncodedCost {
    long long memoryKiB, passes, lanes;
};

// The cost of an encoded Argon2id hash, "$argon2id$v=19$m=M,t=T,p=P$salt$hash"
// with a non-empty base-64 salt and hash, or nothing when it has another
// form. Parsed by hand: a regular expression engine would be loaded and
// compiled at start-up for this one look.
std::optional<EncodedCost> ParseEncoded(QStringView s)
{
    auto take = [&s](QStringView expected) {
        if (!s.startsWith(expected))
            return false;
        s = s.mid(expected.size());
        return true;
    };
    auto number = [&s](int maxDigits, long long* value) {
        qsizetype n = 0;
        *value = 0;
        while (n < s.size() && n < maxDigits && s[n] >= u'0' && s[n] <= u'9')
            *value = *value * 10 + (s[n++].unicode() - u'0');
        s = s.mid(n);
        return n > 0;
    };
    auto base64 = [&s](bool last) {
        qsizetype n = 0;
        while (n < s.size() && (IsAsciiAlnum(s[n]) || s[n] == u'+' || s[n] == u'/'))
            ++n;
        if (n == 0 || (last ? n != s.size() : n == s.size() || s[n] != u'$'))
            return false;
        s = s.mid(last ? n : n + 1);
        return true;
    };
    EncodedCost cost{};
    if (take(u"$argon2id$v=19$m=") && number(10, &cost.memoryKiB) && take(u",t=") && number(10, &cost.passes)
        && take(u",p=") && number(4, &cost.lanes) && take(u"$") && base64(false) && base64(true))
        return cost;
    return std::nullopt;
}

} // namespace

TGatePassword TGatePassword::FromUserSettings()
{
    RefuseWhatIsNoFile(SettingsFile());
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quib"), QStringLiteral("Quib"));
    // Only the one file the README and every message name: Qt would also
    // read an organisation-wide file beside it and the system's files, and a
    // value from there would be reported as coming from the user's file.
    settings.setFallbacksEnabled(false);
    return FromSettings(settings);
}

TGatePassword TGatePassword::FromSettings(QSettings& settings)
{
    const QString file = settings.fileName();
    // Read before the status is asked: Qt may parse the file only then.
    const QVariant value = settings.value(QLatin1String(Key));
    // A file that is there but cannot be read might hold the user's own
    // hash: falling back to the shipped word would open the gate to it.
    if (settings.status() == QSettings::AccessError)
        throw Unreadable(file);
    if (settings.status() == QSettings::FormatError)
        throw EGatePasswordError(
            QCoreApplication::translate("GatePassword", "Файл настроек %1 повреждён: это не INI-файл. Исправьте его (строка вида "
                           "GatePassword=\"$argon2id$...\") или удалите его, чтобы вернуть пароль, заданный "
                           "при поставке")
                .arg(Quoted(file)));

    if (!value.isValid()) {
        // Qt takes a file it cannot open for an empty one: a link that leads
        // nowhere, or a file without read permission, ends up here.
        const QFileInfo where(file);
        if (where.exists() || where.isSymLink()) {
            QFile probe(file);
            if (!probe.open(QIODevice::ReadOnly))
                throw Unreadable(file);
        }
        return FromHash(ShippedHash(), file);
    }
    // Unquoted, the hash's "m=...,t=...,p=..." makes the INI reader split
    // the value at its commas; joined again it is the hash as written.
    const QString hash =
        value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(',')) : value.toString();
    return FromHash(hash, file);
}

TGatePassword TGatePassword::FromHash(const QString& hash, const QString& file)
{
    if (hash.isEmpty())
        WrongValue(file, QCoreApplication::translate("GatePassword", "пуста"));
    if (!hash.startsWith(QLatin1Char('$')))
        WrongValue(file,
                   QCoreApplication::translate("GatePassword", "не является хешем пароля: похоже, в ней записан сам пароль, а "
                                  "открытым текстом его хранить нельзя"));
    // Argon2id alone, as documented: libsodium would verify Argon2i too.
    if (!hash.startsWith(QLatin1String("$argon2id$")))
        WrongValue(file, QCoreApplication::translate("GatePassword", "содержит хеш неизвестного вида, а нужен хеш Argon2id"));

    const std::optional<EncodedCost> cost = ParseEncoded(hash);
    // libsodium takes the encoded hash as a buffer of crypto_pwhash_STRBYTES
    // holding a NUL-terminated string; kept that way, it never reads past it.
    const QByteArray bytes = hash.toLatin1().leftJustified(crypto_pwhash_STRBYTES, '\0');
    // libsodium decodes the whole string here, salt and hash included, and
    // refuses what its verification would refuse.
    if (!cost || hash.size() >= qsizetype(crypto_pwhash_STRBYTES)
        || crypto_pwhash_str_needs_rehash(bytes.constData(), Passes, std::size_t(MemoryKiB) * 1024) < 0)
        WrongValue(file, QCoreApplication::translate("GatePassword", "содержит повреждённый или неполный хеш Argon2"));

    const auto [memoryKiB, passes, lanes] = *cost;
    if (CheckCost(memoryKiB, passes, lanes) > MaxCostKiBPasses)
        WrongValue(file,
                   QCoreApplication::translate("GatePassword", "содержит хеш Argon2 со слишком дорогой проверкой (m=%1 КиБ, t=%2, p=%3; "
                                  "величина t × (m + %4 × p) должна быть не больше %5), и каждая попытка "
                                  "входа длилась бы секунды")
                       .arg(memoryKiB)
                       .arg(passes)
                       .arg(lanes)
                       .arg(LaneCostKiB)
                       .arg(MaxCostKiBPasses));
    return TGatePassword(bytes, memoryKiB);
}

QString TGatePassword::Hash() const
{
    return QString::fromLatin1(hash_.constData());
}

QString TGatePassword::ShippedHash()
{
    return QString::fromLatin1(ShippedArgon2id);
}

QString TGatePassword::SettingsFile()
{
    // Where QSettings keeps the user's INI file of "Quib"/"Quib", found as
    // Qt finds it but without a QSettings, which would read the file at
    // once (and wait for ever on a named pipe).
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Quib/Quib.ini");
}

QString TGatePassword::NewHash(const char* word, std::size_t size)
{
    // Unlike a check, a new hash needs libsodium's source of randomness.
    if (sodium_init() < 0)
        throw Exception(QStringLiteral("libsodium could not be initialised"));
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, word, size, Passes, std::size_t(MemoryKiB) * 1024, crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw Exception(QStringLiteral("the pass word could not be hashed: not enough memory"));
    return QString::fromLatin1(hash);
}

long long TGatePassword::CheckCost(long long memoryKiB, long long passes, long long lanes)
{
    return passes * (memoryKiB + LaneCostKiB * lanes);
}

bool TGatePassword::Matches(const QString& typed) const
{
    if (typed.isEmpty())
        return false;
    InitSodium();
    const QByteArray utf8 = typed.toUtf8();
    // libsodium answers -1 with EINVAL both for another word and for a check
    // it could not make because the hash's memory was not to be had. A check
    // that failed must not greet the user as if the word were wrong: when
    // that memory cannot be had now either, the answer is not to be trusted.
    if (crypto_pwhash_str_verify(hash_.constData(), utf8.constData(), std::size_t(utf8.size())) == 0)
        return true;
    const std::size_t bytes = std::size_t(memoryKiB_) * 1024;
    void* probe = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe != MAP_FAILED) {
        ::munmap(probe, bytes);
        return false;
    }
    const int error = errno;
    if (error == ENOMEM)
        throw Exception(QCoreApplication::translate("GatePassword", "Пароль не удалось проверить: не хватило памяти"));
    throw Exception(
        QCoreApplication::translate("GatePassword", "Пароль не удалось проверить: %1").arg(QString::fromLocal8Bit(std::strerror(error))));
}
