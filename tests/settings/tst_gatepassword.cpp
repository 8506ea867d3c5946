// The GatePassword setting: which values serve as the gate's hash, what the
// user is told about those that do not, and that the pass word itself is
// nowhere in the program.

#include "settings/GatePassword.h"
#include "support/ShippedWord.h"
#include "support/Support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sodium.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QString Argon2iHashOf(const QByteArray& word)
{
    char out[crypto_pwhash_argon2i_STRBYTES];
    if (sodium_init() < 0 || crypto_pwhash_argon2i_str(out, word.constData(), word.size(), 3, 8 * 1024 * 1024) != 0)
        return {};
    return QString::fromLatin1(out);
}

QString Argon2idHashOf(const QByteArray& word, std::size_t memory = 8 * 1024 * 1024)
{
    char out[crypto_pwhash_argon2id_STRBYTES];
    if (sodium_init() < 0 || crypto_pwhash_argon2id_str(out, word.constData(), word.size(), 2, memory) != 0)
        return {};
    return QString::fromLatin1(out);
}

// The address space this process has mapped, in bytes.
rlim_t MappedBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return rlim_t(statm.readAll().split(' ').value(0).toULongLong()) * rlim_t(sysconf(_SC_PAGESIZE));
}

// The word the next two hashes were made from by other tools (the shipped
// word when they were made; they need not follow it).
const char OtherToolsWord[] = "trampel";

// That word under four lanes, as the reference argon2 command line tool
// writes it (-id -t 2 -k 19456 -p 4).
const QByteArray FourLanes =
    "$argon2id$v=19$m=19456,t=2,p=4$c2FsdHNhbHRzYWx0$ayQWJnAMaFYR7qI1ef4jWCXb4af1D6/8BizTU5qVW4Q";

// The same as Debian 12's python3-argon2 writes it with its defaults
// (PasswordHasher(): 100 MiB, two passes, eight lanes, a 16-byte tag).
const QByteArray EightLanes = "$argon2id$v=19$m=102400,t=2,p=8$/yhQXLHNt32wx6XvzZYksg$yNg3RJWPSmAcryMlvlQsUg";

} // namespace

class GatePasswordTest : public QObject {
    Q_OBJECT
public:
    // Before anything reads settings: Qt fixes its settings folders at the
    // first use, and the user's own are none of these tests' business.
    GatePasswordTest()
    {
        qputenv("XDG_CONFIG_HOME", home_.path().toLocal8Bit());
        // The right word checked against a hash of QUIB_HASH_MIB MiB (the
        // shipped one, 19 MiB, when unset) with only QUIB_LEFT_MIB MiB of
        // address space left: exit code 3 when the check raised, 4 when it
        // said "another word", 5 when it let the word in.
        RegisterScenario(QStringLiteral("check-without-memory"), [] {
            const int hashMiB = qEnvironmentVariableIntValue("QUIB_HASH_MIB");
            const TGatePassword gate =
                TGatePassword::FromHash(hashMiB > 0 ? Argon2idHashOf(ShippedWordUtf8, std::size_t(hashMiB) << 20)
                                                    : TGatePassword::ShippedHash(),
                                        QStringLiteral("configured"));
            const rlimit limit{MappedBytes() + (rlim_t(qEnvironmentVariableIntValue("QUIB_LEFT_MIB")) << 20),
                               RLIM_INFINITY};
            if (setrlimit(RLIMIT_AS, &limit) != 0)
                return 99;
            try {
                const bool matched = gate.Matches(ShippedWord());
                return matched ? 5 : 4;
            } catch (const Exception& e) {
                std::printf("TRACE raised %s\n", qPrintable(e.Message()));
                return 3;
            }
        });
        // The setting read as the gate reads it at start-up, from the
        // configuration home QUIB_SETTINGS_HOME: exit code 3 and the message
        // as the step "refused" when it was refused, 0 when it was taken.
        RegisterScenario(QStringLiteral("read-user-settings"), [] {
            qputenv("XDG_CONFIG_HOME", qgetenv("QUIB_SETTINGS_HOME"));
            try {
                TGatePassword::FromUserSettings();
                return 0;
            } catch (const EGatePasswordError& e) {
                Trace::Step(QStringLiteral("refused"), e.Message());
                return 3;
            }
        });
        // The setting read as the gate reads it at start-up, the shipped
        // hash among the values: exit code 10 when libsodium was still to be
        // initialised afterwards (sodium_init answers 0 then, 1 when done).
        RegisterScenario(QStringLiteral("read-setting"), [] {
            TGatePassword::FromUserSettings();
            TGatePassword::FromHash(QString::fromLatin1(FourLanes), QStringLiteral("four lanes"));
            return 10 + sodium_init();
        });
    }

private slots:
    void shippedHashIsArgon2idAtTheChosenCost()
    {
        const QString shipped = TGatePassword::ShippedHash();
        QVERIFY(shipped.startsWith(QLatin1String("$argon2id$v=19$m=19456,t=2,p=1$")));
        // The cost named in the header (and in the README's command) is the
        // shipped hash's own.
        QCOMPARE(crypto_pwhash_str_needs_rehash(shipped.toLatin1().constData(), TGatePassword::Passes,
                                                std::size_t(TGatePassword::MemoryKiB) * 1024),
                 0);
        const TGatePassword gate = TGatePassword::FromHash(shipped, QStringLiteral("shipped"));
        QCOMPARE(gate.Hash(), shipped);
        QVERIFY(gate.Matches(ShippedWord()));
        QVERIFY(!gate.Matches(ShippedWord().chopped(1) + ShippedWord().right(1).toUpper()));
        QVERIFY(!gate.Matches(QString()));
    }

    void emptyTextNeverMatches()
    {
        // Even a hash of the empty word lets no empty field in.
        char out[crypto_pwhash_STRBYTES];
        QVERIFY(sodium_init() >= 0);
        QCOMPARE(crypto_pwhash_str(out, "", 0, 1, 8 * 1024 * 1024), 0);
        const TGatePassword gate = TGatePassword::FromHash(QString::fromLatin1(out), QStringLiteral("test"));
        QVERIFY(!gate.Matches(QString()));
    }

    // What a configuration file may hold, read as the program reads it.
    void valuesFromTheFile_data()
    {
        QTest::addColumn<QByteArray>("ini"); // null: no file at all
        QTest::addColumn<QString>("opens"); // the word let in, when the value serves (empty: not checked)
        QTest::addColumn<QString>("complaint"); // otherwise, what the user is told is wrong
        const QByteArray shipped = TGatePassword::ShippedHash().toLatin1();
        const QByteArray argon2i = Argon2iHashOf("Пароль").toLatin1();
        const QByteArray argon2id = Argon2idHashOf("Пароль").toLatin1();
        QVERIFY(!argon2i.isEmpty() && !argon2id.isEmpty());

        QTest::newRow("no file") << QByteArray() << ShippedWord() << QString();
        QTest::newRow("other settings only") << QByteArray("[General]\nVolume=3\n") << ShippedWord() << QString();
        QTest::newRow("in quotes") << "[General]\nGatePassword=\"" + shipped + "\"\n" << ShippedWord() << QString();
        QTest::newRow("without quotes") << "GatePassword=" + shipped + "\n" << ShippedWord() << QString();
        QTest::newRow("spaces around") << "GatePassword =   " + shipped + "  \n" << ShippedWord() << QString();
        QTest::newRow("as Qt writes it, CR LF") << "[General]\r\nGatePassword=\"" + shipped + "\"\r\n"
                                                << ShippedWord() << QString();
        QTest::newRow("Cyrillic word") << "GatePassword=\"" + argon2id + "\"\n"
                                       << "Пароль" << QString();
        QTest::newRow("four lanes, argon2 tool") << "GatePassword=" + FourLanes + "\n" << OtherToolsWord << QString();
        QTest::newRow("eight lanes, 16-byte tag, argon2-cffi") << "GatePassword=" + EightLanes + "\n"
                                                               << OtherToolsWord << QString();

        QTest::newRow("plain text") << "GatePassword=" + QByteArray(ShippedWordUtf8) + "\n"
                                    << QString() << "открытым текстом";
        QTest::newRow("plain text in quotes") << "GatePassword=\"" + QByteArray(ShippedWordUtf8) + "\"\n"
                                              << QString() << "открытым текстом";
        QTest::newRow("empty") << QByteArray("GatePassword=\n") << QString() << "пуста";
        QTest::newRow("bcrypt") << QByteArray(
            "GatePassword=\"$2y$10$QeT9zTl1d7gSxvzqK8CEUeWbGJcl6kXgVb3XvQf0hRZJz5Tq5hD6y\"\n")
                                << QString() << "неизвестного вида";
        QTest::newRow("scrypt via crypt(3)")
            << QByteArray("GatePassword=\"$7$C6..../....SodiumChloride$kBGj9fHznVYFQMEn/qDCfrDevf9YDtcDdKvEqHJLV8D\"\n")
            << QString() << "неизвестного вида";
        // libsodium verifies Argon2i as well; the program takes what it says.
        QTest::newRow("Argon2i") << "GatePassword=\"" + argon2i + "\"\n" << QString() << "неизвестного вида";
        QTest::newRow("Argon2d") << QByteArray(shipped).replace("$argon2id$", "$argon2d$").prepend("GatePassword=")
                                 << QString() << "неизвестного вида";
        QTest::newRow("tag lost") << "GatePassword=" + shipped.left(shipped.lastIndexOf('$')) << QString()
                                  << "повреждённый";
        // Two characters off leave bits no base64 text can end in. (One off
        // still decodes, to a shorter tag that matches nothing; tags of 16
        // bytes are common, so length alone proves no damage.)
        QTest::newRow("tag cut short") << "GatePassword=" + shipped.chopped(2) << QString() << "повреждённый";
        QTest::newRow("salt too short") << QByteArray(
            "GatePassword=$argon2id$v=19$m=19456,t=2,p=1$c2FsdA$3gkuBC69560NJkswiV1oAoA/2iP+kiVOhwgXLUWD/ok")
                                        << QString() << "повреждённый";
        QTest::newRow("not base64") << "GatePassword=" + QByteArray(shipped).replace('3', '*') << QString()
                                    << "повреждённый";
        QTest::newRow("old version 16") << "GatePassword=" + QByteArray(shipped).replace("v=19", "v=16") << QString()
                                        << "повреждённый";
        QTest::newRow("no salt") << "GatePassword=" + QByteArray(shipped).replace("$dUPNJmPeHlI7T8fzNcNsAg$", "$$")
                                 << QString() << "повреждённый";
        QTest::newRow("parameters reordered")
            << "GatePassword=" + QByteArray(shipped).replace("m=19456,t=2", "t=2,m=19456") << QString()
            << "повреждённый";
        QTest::newRow("eleven-digit memory")
            << "GatePassword=" + QByteArray(shipped).replace("m=19456", "m=19456000000") << QString() << "повреждённый";
        QTest::newRow("memory below minimum")
            << "GatePassword=" + QByteArray(shipped).replace("m=19456", "m=4") << QString() << "повреждённый";
        QTest::newRow("far too long") << "GatePassword=" + shipped + QByteArray(80, 'A') << QString() << "повреждённый";
        QTest::newRow("4 GiB of memory") << "GatePassword=" + QByteArray(shipped).replace("m=19456", "m=4194304")
                                         << QString() << "слишком дорогой";
        QTest::newRow("a thousand passes")
            << "GatePassword=" + QByteArray(shipped).replace("t=2", "t=1000") << QString() << "слишком дорогой";
        // The cap itself is allowed; just past it is not. Hashes with these
        // costs are judged on their parameters: the tag is no word's.
        auto withCost = [&shipped](const char* parameters) {
            return "GatePassword=" + QByteArray(shipped).replace("m=19456,t=2,p=1", parameters);
        };
        QTest::newRow("cost at the cap") << withCost("m=1048560,t=1,p=1") << QString() << QString();
        QTest::newRow("cost one over the cap") << withCost("m=1048561,t=1,p=1") << QString() << "слишком дорогой";
        QTest::newRow("lanes bring it to the cap") << withCost("m=507904,t=2,p=1024") << QString() << QString();
        QTest::newRow("lanes take it just over") << withCost("m=507905,t=2,p=1024") << QString() << "слишком дорогой";
        // Under the cap by memory times passes alone; the lanes take it over.
        QTest::newRow("many lanes") << "GatePassword="
                + QByteArray(shipped).replace("m=19456,t=2,p=1", "m=500000,t=2,p=2000")
                                    << QString() << "слишком дорогой";
    }

    void valuesFromTheFile()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, opens);
        QFETCH(QString, complaint);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Quib.ini"));
        if (!ini.isNull()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ini);
        }
        QSettings settings(path, QSettings::IniFormat);

        if (complaint.isEmpty()) {
            std::optional<TGatePassword> gate;
            try {
                gate.emplace(TGatePassword::FromSettings(settings));
            } catch (const EGatePasswordError& e) {
                QFAIL(qPrintable(QStringLiteral("refused: ") + e.Message()));
            }
            if (opens.isEmpty())
                return;
            QVERIFY(gate->Matches(opens));
            QVERIFY(!gate->Matches(opens + QLatin1Char(' ')));
            return;
        }
        QElapsedTimer clock;
        clock.start();
        try {
            TGatePassword::FromSettings(settings);
            QFAIL("the value was taken");
        } catch (const EGatePasswordError& e) {
            const QString& text = e.Message();
            QVERIFY2(text.contains(complaint), qPrintable(text));
            // Where, and how to put it right.
            QVERIFY2(text.contains(QStringLiteral("«%1»").arg(path)), qPrintable(text));
            QVERIFY2(text.contains(QLatin1String("\nquib --set-password\n")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("удалите строку GatePassword (команда quib --reset-password)")),
                     qPrintable(text));
            // Never the value itself, which may be somebody's pass word.
            QVERIFY2(!text.contains(ShippedWord()), qPrintable(text));
            QCOMPARE(e.ClassName(), QStringLiteral("EGatePasswordError"));
        }
        // Judged without running the hash: a costly one is refused at once.
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    }

    // A file that is there but cannot be taken in might hold the user's own
    // hash: falling back to the shipped word would open the gate to it. One
    // that is no file at all (a named pipe, a device, a socket), itself or
    // where its link leads, is refused before it is opened: a named pipe
    // would keep start-up waiting for a writer for ever.
    void fileThatCannotBeReadIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("complaint");
        // Root reads whatever the permissions say; a folder in the file's
        // place, or a link that leads round to itself, is unreadable for
        // everyone.
        QTest::newRow("a folder in its place") << "folder" << QByteArray() << "не удаётся прочитать";
        QTest::newRow("a link to a folder") << "link to folder" << QByteArray() << "не удаётся прочитать";
        QTest::newRow("a link to itself") << "loop" << QByteArray() << "не удаётся прочитать";
        QTest::newRow("section never closed") << "file" << QByteArray("[General\nGatePassword=x\n") << "не INI-файл";
        QTest::newRow("line without =") << "file" << QByteArray("GatePassword\n") << "не INI-файл";
        QTest::newRow("a named pipe") << "pipe" << QByteArray() << "не обычный файл, а именованный канал";
        QTest::newRow("a link to a named pipe")
            << "link to pipe" << QByteArray() << "не обычный файл, а именованный канал";
        QTest::newRow("a link to a device") << "link to device" << QByteArray() << "не обычный файл, а устройство";
        QTest::newRow("a socket") << "socket" << QByteArray() << "не обычный файл, а сокет";
    }

    void fileThatCannotBeReadIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, ini);
        QFETCH(QString, complaint);
        QTemporaryDir home;
        const QString path = home.filePath(QStringLiteral("Quib/Quib.ini"));
        const QString elsewhere = home.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("Quib"))));
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == QLatin1String("link to folder")) {
            QVERIFY(QDir().mkdir(elsewhere) && QFile::link(elsewhere, path));
        } else if (kind == QLatin1String("loop")) {
            QVERIFY(QFile::link(path, path));
        } else if (kind == QLatin1String("pipe")) {
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else if (kind == QLatin1String("link to pipe")) {
            QVERIFY(::mkfifo(QFile::encodeName(elsewhere).constData(), 0600) == 0 && QFile::link(elsewhere, path));
        } else if (kind == QLatin1String("link to device")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
        } else if (kind == QLatin1String("socket")) {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray name = QFile::encodeName(path);
            QVERIFY(std::size_t(name.size()) < sizeof address.sun_path);
            std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(fd >= 0);
            const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
            ::close(fd); // the socket's file stays
            QVERIFY(bound);
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ini);
        }
        // Read in a child with a bound: were a named pipe opened, the reading
        // would wait for a writer for ever, and the child is stopped and
        // reported ("child timed out") instead of this test hanging.
        const ChildResult r =
            RunChild(QStringLiteral("read-user-settings"), {"QUIB_SETTINGS_HOME=" + home.path()}, 20000);
        QVERIFY2(r.exitCode == 3,
                 qPrintable(QStringLiteral("exit %1 %2 %3").arg(r.exitCode).arg(r.steps.join(u'\n'), r.stderrText)));
        QCOMPARE(r.steps.size(), 1);
        const QString message = r.steps.first().section(QLatin1Char(' '), 1);
        QVERIFY2(r.steps.first().startsWith(QLatin1String("refused ")), qPrintable(r.steps.first()));
        QVERIFY2(message.contains(complaint), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("«%1»").arg(path)), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("удалите его"), Qt::CaseInsensitive), qPrintable(message));
    }

    void userSettingsLiveInTheConfigurationFolder()
    {
        QCOMPARE(TGatePassword::SettingsFile(), home_.path() + QStringLiteral("/Quib/Quib.ini"));
        // A file one folder up is what Qt reads for a whole organisation;
        // every message names the user's file alone, so nothing else is read.
        QFile beside(home_.filePath(QStringLiteral("Quib.ini")));
        QVERIFY(beside.open(QIODevice::WriteOnly));
        beside.write("[General]\nGatePassword=" + QByteArray(ShippedWordUtf8) + "\n");
        beside.close();
        // Nothing configured in the user's file: the shipped word.
        QVERIFY(TGatePassword::FromUserSettings().Matches(ShippedWord()));
    }

    // libsodium's initialisation is the first check's cost, not start-up's.
    void readingTheSettingLeavesLibsodiumForTheFirstCheck()
    {
        const ChildResult r = RunChild(QStringLiteral("read-setting"));
        QVERIFY2(r.exitCode == 10, qPrintable(QStringLiteral("exit %1 %2").arg(r.exitCode).arg(r.stderrText)));
    }

    // A check that cannot be made is a failure, not another word: whatever
    // memory the hash in force needs, the shipped hash's or a heavier one's
    // (with enough left for the shipped hash's 19 MiB, not for its own).
    void checkWithoutMemoryRaises_data()
    {
        QTest::addColumn<int>("hashMiB");
        QTest::addColumn<int>("leftMiB");
        QTest::newRow("the shipped hash") << 0 << 8;
        QTest::newRow("a heavier configured hash") << 64 << 40;
    }
    void checkWithoutMemoryRaises()
    {
        QFETCH(int, hashMiB);
        QFETCH(int, leftMiB);
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves more address space than any limit leaves");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
        QSKIP("AddressSanitizer reserves more address space than any limit leaves");
#endif
#endif
        const ChildResult r = RunChild(
            QStringLiteral("check-without-memory"),
            {QStringLiteral("QUIB_HASH_MIB=%1").arg(hashMiB), QStringLiteral("QUIB_LEFT_MIB=%1").arg(leftMiB)});
        QVERIFY2(r.exitCode == 3, qPrintable(QStringLiteral("exit %1 %2").arg(r.exitCode).arg(r.stderrText)));
        QCOMPARE(r.steps, QStringList{QStringLiteral("raised Пароль не удалось проверить: не хватило памяти")});
    }

    // The program holds the pass word only as its hash: the word appears in
    // neither the executable nor the library it is made from, in any of the
    // forms a string takes in the binary.
    void programHoldsNoPassWordInTheClear()
    {
        const QString word = ShippedWord();
        const QByteArray forms[] = {word.toUtf8(),
                                    QByteArray(reinterpret_cast<const char*>(word.utf16()), word.size() * 2)};
        int looked = 0;
        for (const char* name : {"/quib", "/libquibcore.a"}) {
            QFile f(QStringLiteral(QUIB_BUILD_DIR) + QLatin1String(name));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            ++looked;
            const QByteArray bytes = f.readAll();
            for (const QByteArray& form : forms)
                QVERIFY2(!bytes.contains(form), name);
        }
        if (looked == 0)
            QSKIP("the program is not built in this build folder");
    }

private:
    QTemporaryDir home_;
};

QUIB_TEST_MAIN(GatePasswordTest)
#include "tst_gatepassword.moc"
