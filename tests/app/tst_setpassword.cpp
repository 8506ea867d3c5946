// --set-password and --reset-password of the real program, run as a child
// process the way a user runs them: from a pipe, and from a terminal (a
// pseudo-terminal the test types into). What they write is read back with
// the gate's own reader; what they refuse or cannot do leaves the settings
// file byte for byte as it was; the word never appears in what they print.

#include "settings/GatePassword.h"
#include "support/ShippedWord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

const QString Quib = QStringLiteral(QUIB_BUILD_DIR "/quib");

// Other settings, a comment and another group, which must all stay (the
// shipped hash stands for a configured one).
const QByteArray Neighbours = "; the user's own note\n[General]\nVolume=3\nGatePassword=\""
    + TGatePassword::ShippedHash().toLatin1() + "\"\n\n[Sound]\nMuted=true\n";

struct Result {
    int exitCode = -1;
    QByteArray out, err;
    QByteArray Printed() const { return out + err; }
};

// A configuration home of its own, which another user may pass through
// (the read-only folder is tried as one when the tests run as root).
class Home {
public:
    Home()
    {
        QFile::setPermissions(dir_.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                  | QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup
                                  | QFileDevice::ExeGroup);
    }
    QString Path() const { return dir_.path(); }
    QString Folder() const { return dir_.filePath(QStringLiteral("Quib")); }
    QString File() const { return dir_.filePath(QStringLiteral("Quib/Quib.ini")); }
    void Write(const QByteArray& ini) const
    {
        QDir().mkpath(Folder());
        QFile f(File());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
    }
    QByteArray Read() const
    {
        QFile f(File());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The names in the settings folder: no temporary file stays behind.
    QStringList Listing() const
    {
        return QDir(Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

private:
    QTemporaryDir dir_;
};

QProcessEnvironment Environment(const Home& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.Path());
    return env;
}

Result Run(const Home& home, const QStringList& args, const QByteArray& input, const QString& program = Quib,
           int ms = 60000)
{
    QProcess p;
    p.setProcessEnvironment(Environment(home));
    p.start(program, args);
    p.write(input);
    p.closeWriteChannel();
    Result r;
    if (!p.waitForFinished(ms))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Whom the tests hand a file to, to see it is not the user's (nobody).
constexpr uid_t AnotherUser()
{
    return 65534;
}

bool Opens(const QString& file, const QByteArray& word)
{
    QSettings settings(file, QSettings::IniFormat);
    return TGatePassword::FromSettings(settings).Matches(QString::fromUtf8(word));
}

QByteArray WithoutGatePassword(const QByteArray& ini)
{
    QByteArray out;
    for (const QByteArray& line : ini.split('\n'))
        if (!line.startsWith("GatePassword="))
            out += line + '\n';
    return out;
}

// The program on a pseudo-terminal as its standard input, as when a user
// runs it in a terminal; its standard output and error go to the test.
class Terminal {
public:
    // `ignoreHangUp`: started as under nohup, SIGHUP ignored.
    explicit Terminal(const Home& home, const QStringList& args, bool ignoreHangUp = false)
    {
        int slave = -1;
        if (::openpty(&master_, &slave, nullptr, nullptr, nullptr) != 0)
            return;
        process_.setProcessEnvironment(Environment(home));
        process_.setChildProcessModifier([slave, ignoreHangUp] {
            // Its own session, the terminal its controlling one, so that
            // Ctrl+C there reaches it.
            ::setsid();
            ::dup2(slave, STDIN_FILENO);
            ::ioctl(STDIN_FILENO, TIOCSCTTY, 0);
            if (ignoreHangUp)
                ::signal(SIGHUP, SIG_IGN);
        });
        process_.start(Quib, args);
        ::close(slave);
    }
    ~Terminal()
    {
        process_.kill();
        process_.waitForFinished();
        if (master_ >= 0)
            ::close(master_);
    }
    bool Echoes() const
    {
        termios t{};
        return ::tcgetattr(master_, &t) == 0 && (t.c_lflag & ECHO);
    }
    bool Signal(int sig) const { return ::kill(pid_t(process_.processId()), sig) == 0; }
    // Waits for the prompt on standard error and for echo to be off, then
    // types the line.
    bool TypeAtPrompt(const QByteArray& prompt, const QByteArray& line)
    {
        if (!QTest::qWaitFor(
                [&] {
                    err_ += process_.readAllStandardError();
                    return err_.count(prompt) > prompts_[prompt] && !Echoes();
                },
                30000))
            return false;
        ++prompts_[prompt];
        return Type(line);
    }
    bool Type(const QByteArray& bytes) { return ::write(master_, bytes.constData(), bytes.size()) == bytes.size(); }
    Result Finish(int ms = 60000)
    {
        Result r;
        if (!process_.waitForFinished(ms))
            return r;
        r.exitCode = process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
        r.out = process_.readAllStandardOutput();
        r.err = err_ + process_.readAllStandardError();
        return r;
    }
    // What the terminal shows: anything echoed.
    QByteArray Shown()
    {
        QByteArray shown;
        ::fcntl(master_, F_SETFL, O_NONBLOCK);
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(master_, buffer, sizeof buffer)) > 0)
            shown.append(buffer, n);
        return shown;
    }

private:
    int master_ = -1;
    QProcess process_;
    QByteArray err_;
    std::map<QByteArray, qsizetype> prompts_;
};

// An interactive bash with job control on a pseudo-terminal, as a user's
// terminal window runs it: the commands are typed at its prompt, and
// everything shows on the terminal.
class Shell {
public:
    explicit Shell(const Home& home)
    {
        int slave = -1;
        if (::openpty(&master_, &slave, nullptr, nullptr, nullptr) != 0)
            return;
        ::fcntl(master_, F_SETFL, O_NONBLOCK);
        QProcessEnvironment env = Environment(home);
        env.insert(QStringLiteral("PS1"), QString::fromLatin1(Prompt));
        env.insert(QStringLiteral("TERM"), QStringLiteral("dumb"));
        process_.setProcessEnvironment(env);
        process_.setChildProcessModifier([slave] {
            ::setsid();
            for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
                ::dup2(slave, fd);
            ::ioctl(STDIN_FILENO, TIOCSCTTY, 0);
        });
        process_.start(QStringLiteral("bash"), {"--norc", "--noprofile", "--noediting", "-i"});
        ::close(slave);
    }
    ~Shell()
    {
        process_.kill();
        process_.waitForFinished();
        if (master_ >= 0)
            ::close(master_);
    }
    // Waits until the terminal has shown `text` `times` times in all, and
    // echo is as asked.
    bool WaitFor(const QByteArray& text, qsizetype times, bool echo)
    {
        return QTest::qWaitFor(
            [&] {
                Drain();
                return shown_.count(text) >= times && Echoes() == echo;
            },
            20000);
    }
    bool Type(const QByteArray& bytes) { return ::write(master_, bytes.constData(), bytes.size()) == bytes.size(); }
    const QByteArray& Shown()
    {
        Drain();
        return shown_;
    }

    static constexpr const char* Prompt = "shell> ";

private:
    bool Echoes() const
    {
        termios t{};
        return ::tcgetattr(master_, &t) == 0 && (t.c_lflag & ECHO);
    }
    void Drain()
    {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(master_, buffer, sizeof buffer)) > 0)
            shown_.append(buffer, n);
    }

    int master_ = -1;
    QProcess process_;
    QByteArray shown_;
};

const QByteArray FirstPrompt = "New pass word: ";
const QByteArray SecondPrompt = "Repeat the new pass word: ";

} // namespace

class SetPasswordTest : public QObject {
    Q_OBJECT

private slots:
    void wordFromAPipeOpensTheGate_data()
    {
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<QByteArray>("ini"); // null: no settings file yet
        QTest::addColumn<QByteArray>("before");
        QTest::newRow("no file yet") << QByteArray("Tr4mpel!") << QByteArray() << QByteArray();
        QTest::newRow("20 Cyrillic characters, 37 bytes")
            << QByteArray("Снежная королева 202") << QByteArray("[General]\nVolume=3\n") << QByteArray();
        QTest::newRow("spaces kept, last line without its end")
            << QByteArray(" two words ") << QByteArray("[Sound]\nMuted=true") << QByteArray();
        QTest::newRow("replacing a word, beside other settings") << QByteArray("ёлка") << Neighbours << QByteArray();
        QTest::newRow("CR LF file") << QByteArray("Zq9-crlf") << QByteArray("[General]\r\nVolume=3\r\n")
                                    << QByteArray();
        // As an editor saves a file: the mark is not part of the word.
        QTest::newRow("after a UTF-8 byte-order mark")
            << QByteArray("Пароль") << QByteArray() << QByteArray("\xEF\xBB\xBF");
    }
    void wordFromAPipeOpensTheGate()
    {
        QFETCH(QByteArray, word);
        QFETCH(QByteArray, ini);
        Home home;
        if (!ini.isNull())
            home.Write(ini);
        QFETCH(QByteArray, before); // what comes before the word on the line
        const Result r = Run(home, {"--set-password"}, before + word + '\n');
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QCOMPARE(r.err, QByteArray());
        QVERIFY2(r.out.contains(home.File().toUtf8()), r.out.constData());
        QVERIFY(!r.Printed().contains(word));
        QVERIFY(Opens(home.File(), word));
        QVERIFY(!Opens(home.File(), ShippedWordUtf8));
        QCOMPARE(QFileInfo(home.File()).permissions() & 0x7777,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
        // Every other line as it was, in the same order.
        const QByteArray now = home.Read();
        QCOMPARE(now.count("GatePassword="), 1);
        const QByteArray others = WithoutGatePassword(ini).trimmed();
        QVERIFY2(WithoutGatePassword(now).contains(others), now.constData());
        QCOMPARE(home.Listing(), QStringList{"Quib.ini"});
    }

    // Words the gate's field could never take, refused before anything is
    // written.
    void untypableWordsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("complaint");
        QTest::newRow("empty line") << QByteArray("\n") << QByteArray("empty pass word");
        QTest::newRow("nothing at all") << QByteArray() << QByteArray("empty pass word");
        QTest::newRow("21 Latin characters")
            << QByteArray("abcdefghijklmnopqrstu\n") << QByteArray("longer than the 20");
        QTest::newRow("21 Cyrillic characters, 42 bytes")
            << QByteArray("абвгдеёжзийклмнопрсту\n") << QByteArray("longer than the 20");
        QTest::newRow("20 characters, one outside the BMP, 21 units")
            << QByteArray("abcdefghijklmnopqrs\xF0\x9F\x8E\x84\n") << QByteArray("longer than the 20");
        QTest::newRow("far longer than any buffer") << QByteArray(5000, 'x') + '\n' << QByteArray("longer than the 20");
        QTest::newRow("a tab") << QByteArray("two\twords\n") << QByteArray("control character");
        QTest::newRow("DEL") << QByteArray("rub\x7Fout\n") << QByteArray("control character");
        QTest::newRow("a C1 control (NEL)") << QByteArray("next\xC2\x85line\n") << QByteArray("control character");
        QTest::newRow("the last C1 control (APC)") << QByteArray("apc\xC2\x9F\n") << QByteArray("control character");
        QTest::newRow("CR LF line end") << QByteArray("windows\r\n") << QByteArray("control character");
        QTest::newRow("not UTF-8 (KOI8-R)") << QByteArray("\xF0\xC1\xD2\xCF\xCC\xD8\n") << QByteArray("not UTF-8");
    }
    void untypableWordsAreRefused()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, complaint);
        Home home;
        home.Write(Neighbours);
        const Result r = Run(home, {"--set-password"}, input);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QByteArray());
        QVERIFY2(r.err.contains(complaint) && r.err.contains("nothing was changed"), r.err.constData());
        if (input.size() > 2)
            QVERIFY(!r.Printed().contains(input.left(input.size() - 2)));
        QCOMPARE(home.Read(), Neighbours);
        QCOMPARE(home.Listing(), QStringList{"Quib.ini"});
    }

    // From a terminal the word is asked for twice, with echo off, and echo
    // comes back whatever happens.
    void fromATerminal_data()
    {
        QTest::addColumn<QByteArray>("again"); // the second entry
        QTest::addColumn<int>("exitCode");
        QTest::newRow("the same twice") << QByteArray("Секрет 1") << 0;
        QTest::newRow("two entries that differ") << QByteArray("Секрет 2") << 1;
        QTest::newRow("the second a beginning of the first") << QByteArray("Секрет") << 1;
        QTest::newRow("the second longer") << QByteArray("Секрет 10") << 1;
    }
    void fromATerminal()
    {
        QFETCH(QByteArray, again);
        QFETCH(int, exitCode);
        const QByteArray word = "Секрет 1";
        Home home;
        home.Write(Neighbours);
        Terminal terminal(home, {"--set-password"});
        QVERIFY(terminal.TypeAtPrompt(FirstPrompt, word + '\n'));
        QVERIFY(terminal.TypeAtPrompt(SecondPrompt, again + '\n'));
        const Result r = terminal.Finish();
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY(terminal.Echoes());
        const QByteArray shown = terminal.Shown();
        QVERIFY2(!shown.contains(word) && !shown.contains(again), shown.constData());
        QVERIFY(!r.Printed().contains(word) && !r.Printed().contains(again));
        if (exitCode == 0) {
            QVERIFY(Opens(home.File(), word));
        } else {
            QVERIFY2(r.err.contains("the two entries differ; nothing was changed"), r.err.constData());
            QCOMPARE(home.Read(), Neighbours);
        }
        QCOMPARE(home.Listing(), QStringList{"Quib.ini"});
    }

    void ctrlCAtThePromptGivesEchoBack()
    {
        Home home;
        Terminal terminal(home, {"--set-password"});
        QVERIFY(terminal.TypeAtPrompt(FirstPrompt, "half a wo"));
        QVERIFY(terminal.Type("\x03"));
        const Result r = terminal.Finish();
        QCOMPARE(r.exitCode, -1); // ended by the signal
        QVERIFY(terminal.Echoes());
        QVERIFY(!QFileInfo::exists(home.Folder()));
    }

    // Ctrl+Z halfway through the word, then fg: the shell takes the terminal
    // back with its own modes (echo on) and gives the job nothing back, so
    // the program must turn echo off again itself, and ask anew.
    void stopKeyMidWordAsksAgainWithoutEcho()
    {
        const QByteArray word = "Zq7Xk9Wj";
        Home home;
        Shell shell(home);
        QVERIFY2(shell.WaitFor(Shell::Prompt, 1, true), shell.Shown().constData());
        QVERIFY(shell.Type(Quib.toUtf8() + " --set-password\n"));
        QVERIFY2(shell.WaitFor(FirstPrompt, 1, false), shell.Shown().constData());
        QVERIFY(shell.Type(word.left(3)));
        QVERIFY(shell.Type("\x1a")); // Ctrl+Z
        QVERIFY2(shell.WaitFor(Shell::Prompt, 2, true), shell.Shown().constData());
        QVERIFY2(shell.Shown().contains("Stopped"), shell.Shown().constData());
        QVERIFY(shell.Type("fg\n"));
        QVERIFY2(shell.WaitFor(FirstPrompt, 2, false), shell.Shown().constData());
        QVERIFY(shell.Type(word.mid(3, 2))); // the rest, typed after the resume...
        QVERIFY(shell.Type("\x15")); // ...and erased again (Ctrl+U)
        QVERIFY(shell.Type(word + '\n'));
        QVERIFY2(shell.WaitFor(SecondPrompt, 1, false), shell.Shown().constData());
        QVERIFY(shell.Type(word + '\n'));
        QVERIFY2(shell.WaitFor(Shell::Prompt, 3, true), shell.Shown().constData());
        QVERIFY(shell.Type("echo status=$?\n"));
        QVERIFY2(shell.WaitFor("status=0", 1, true), shell.Shown().constData());
        const QByteArray shown = shell.Shown();
        QVERIFY2(!shown.contains(word.left(3)) && !shown.contains(word.mid(3, 2)), shown.constData());
        QVERIFY(Opens(home.File(), word));
    }

    // Started under nohup, a hang-up at either prompt is ignored, as the
    // user asked: the first prompt gives SIGHUP back as it found it.
    void ignoredHangUpStaysIgnored()
    {
        const QByteArray word = "nohup-word";
        Home home;
        Terminal terminal(home, {"--set-password"}, true);
        QVERIFY(terminal.TypeAtPrompt(FirstPrompt, {}));
        QVERIFY(terminal.Signal(SIGHUP));
        QVERIFY(terminal.Type(word + '\n'));
        QVERIFY(terminal.TypeAtPrompt(SecondPrompt, {}));
        QVERIFY(terminal.Signal(SIGHUP));
        QVERIFY(terminal.Type(word + '\n'));
        const Result r = terminal.Finish();
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QVERIFY(Opens(home.File(), word));
    }

    // A file that cannot be written is named before the word is typed.
    void aBadFileIsNamedBeforeTheWordIsAskedFor()
    {
        Home home;
        QVERIFY(QDir().mkpath(home.File()));
        Terminal terminal(home, {"--set-password"});
        const Result r = terminal.Finish(20000);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("is a folder, not a settings file"), r.err.constData());
        QVERIFY2(!r.err.contains(FirstPrompt), r.err.constData());
    }

    // A line without an end (from /dev/zero here) is refused once it is
    // longer than any word, instead of being read for ever.
    void anEndlessLineEnds()
    {
        Home home;
        QProcess p;
        p.setProcessEnvironment(Environment(home));
        p.setStandardInputFile(QStringLiteral("/dev/zero"));
        p.start(Quib, {"--set-password"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(p.readAllStandardError().contains("longer than the 20"));
        QVERIFY(!QFileInfo::exists(home.Folder()));
    }

    // Folders that do not exist yet are made for the user alone, whatever
    // the umask.
    void missingFoldersAreTheUsersAlone()
    {
        Home home;
        const QString config = home.Path() + QStringLiteral("/config");
        QProcess p;
        QProcessEnvironment env = Environment(home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("bash"), {"-c", "umask 0; exec \"$0\" \"$@\"", Quib, "--set-password"});
        p.write("folders\n");
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
        QCOMPARE(QFileInfo(config).permissions(), owner);
        QCOMPARE(QFileInfo(config + QStringLiteral("/Quib")).permissions(), owner);
        QVERIFY(Opens(config + QStringLiteral("/Quib/Quib.ini"), "folders"));
    }

    // While another writer holds the lock file Qt's settings writer takes,
    // the command says so and waits; what that writer wrote stays.
    void waitsForAnotherWriter_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("--set-password") << "--set-password";
        QTest::newRow("--reset-password") << "--reset-password";
    }
    void waitsForAnotherWriter()
    {
        QFETCH(QString, command);
        Home home;
        home.Write(Neighbours);
        QLockFile lock(home.File() + QStringLiteral(".lock"));
        QVERIFY(lock.tryLock(0));
        QProcess p;
        p.setProcessEnvironment(Environment(home));
        p.start(Quib, {command});
        p.write("after the other\n");
        p.closeWriteChannel();
        QByteArray err;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         err += p.readAllStandardError();
                         return err.contains("is being written by") || p.state() == QProcess::NotRunning;
                     },
                     30000),
                 err.constData());
        QVERIFY2(err.contains("is being written by"), err.constData());
        // The other writer's change, made while it holds the lock.
        QByteArray changed = Neighbours;
        changed.replace("Volume=3", "Volume=4");
        home.Write(changed);
        lock.unlock();
        QVERIFY(p.waitForFinished(60000));
        err += p.readAllStandardError();
        QVERIFY2(p.exitCode() == 0, err.constData());
        QVERIFY2(home.Read().contains("Volume=4\n"), home.Read().constData());
        QVERIFY(Opens(home.File(), command == QLatin1String("--set-password") ? "after the other" : "trampel"));
        QCOMPARE(home.Listing(), QStringList{"Quib.ini"});
    }

    // A link is followed only where the link, what it leads to and their
    // folders are the user's alone; both commands treat it alike, and a
    // link followed stays a link.
    void linksAreFollowedOnlyWhereTheyAreTheUsers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("complaint"); // empty: followed
        const QList<std::pair<const char*, QByteArray>> kinds{
            {"own link and target", {}},
            {"relative link", {}},
            {"link's folder writable by others", "is not yours alone"},
            {"target's folder writable by its group", "is not yours alone"},
            {"link of another user", "is not yours"},
            {"target of another user", "is not yours"},
            {"link to nothing", "which does not exist"},
        };
        for (const auto& [kind, complaint] : kinds)
            for (const char* command : {"--set-password", "--reset-password"})
                QTest::newRow(
                    qPrintable(QStringLiteral("%1, %2").arg(QString::fromLatin1(command), QString::fromLatin1(kind))))
                    << QString::fromLatin1(kind) << QString::fromLatin1(command) << complaint;
    }
    void linksAreFollowedOnlyWhereTheyAreTheUsers()
    {
        QFETCH(QString, kind);
        QFETCH(QString, command);
        QFETCH(QByteArray, complaint);
        Home home;
        QVERIFY(QDir().mkpath(home.Folder()));
        const QString elsewhere = home.Path() + QStringLiteral("/elsewhere");
        QVERIFY(QDir().mkpath(elsewhere));
        const QString target = elsewhere + QStringLiteral("/Quib.ini");
        if (kind != QLatin1String("link to nothing")) {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(Neighbours);
        }
        const QString to = kind == QLatin1String("relative link") ? QStringLiteral("../elsewhere/Quib.ini") : target;
        QVERIFY(::symlink(QFile::encodeName(to).constData(), QFile::encodeName(home.File()).constData()) == 0);
        if (kind == QLatin1String("link's folder writable by others"))
            QVERIFY(::chmod(QFile::encodeName(home.Folder()).constData(), 0777) == 0);
        else if (kind == QLatin1String("target's folder writable by its group"))
            QVERIFY(::chmod(QFile::encodeName(elsewhere).constData(), 0775) == 0);
        else if (kind == QLatin1String("link of another user"))
            QVERIFY(::lchown(QFile::encodeName(home.File()).constData(), AnotherUser(), AnotherUser()) == 0);
        else if (kind == QLatin1String("target of another user"))
            QVERIFY(::chown(QFile::encodeName(target).constData(), AnotherUser(), AnotherUser()) == 0);

        if (kind.endsWith(QLatin1String("of another user")) && ::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        const QByteArray word = "linked";
        const Result r = Run(home, {command}, word + '\n');
        QVERIFY(QFileInfo(home.File()).isSymLink());
        QCOMPARE(QFileInfo(home.File()).symLinkTarget(), QFileInfo(target).absoluteFilePath());
        if (complaint.isEmpty()) {
            QVERIFY2(r.exitCode == 0, r.err.constData());
            QVERIFY(Opens(target, command == QLatin1String("--set-password") ? word : "trampel"));
            QVERIFY(Read(target).contains("Volume=3\n"));
        } else {
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.err.contains(complaint) && r.err.contains("nothing was changed"), r.err.constData());
            QVERIFY2(r.err.contains("'" + home.File().toUtf8() + "'"), r.err.constData());
            if (QFileInfo::exists(target))
                QCOMPARE(Read(target), Neighbours);
        }
        QCOMPARE(home.Listing(), QStringList{"Quib.ini"});
    }

    // Anything but a regular file is refused at once: a named pipe is not
    // opened to wait for a writer.
    void aNamedPipeIsRefused_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("--set-password") << "--set-password";
        QTest::newRow("--reset-password") << "--reset-password";
    }
    void aNamedPipeIsRefused()
    {
        QFETCH(QString, command);
        Home home;
        QVERIFY(QDir().mkpath(home.Folder()));
        QVERIFY(::mkfifo(QFile::encodeName(home.File()).constData(), 0600) == 0);
        const Result r = Run(home, {command}, "piped\n", Quib, 20000);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("is not a regular file; nothing was changed"), r.err.constData());
        struct stat st { };
        QVERIFY(::lstat(QFile::encodeName(home.File()).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    }

    // Qt reads "Gate%50assword" as GatePassword too. The line edit cannot
    // take that spelling out, and the check of what Qt reads back sees it:
    // nothing is written, and the command does not claim it was done.
    void aKeyQtReadsUnderAnotherSpellingIsNotClaimedRemoved()
    {
        Home home;
        const QByteArray ini = "[General]\nGate%50assword=\"$argon2id$v=19$m=19456,t=2,p=1$dUPNJmPeHlI7T8fzNcNsAg$"
                               "3gkuBC69560NJkswiV1oAoA/2iP+kiVOhwgXLUWD/ok\"\n";
        home.Write(ini);
        const Result r = Run(home, {"--reset-password"}, {});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("could not be changed without changing other settings"), r.err.constData());
        QVERIFY(!r.out.contains("removed"));
        QCOMPARE(home.Read(), ini);
        QCOMPARE(home.Listing(), QStringList{"Quib.ini"});
    }

    // The rename reaches the disk only with its folder; a folder that
    // cannot be flushed (here: one its owner may write in but not read)
    // is a failure, not a success.
    void aFolderThatCannotBeFlushedIsAFailure_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("--set-password") << "--set-password";
        QTest::newRow("--reset-password") << "--reset-password";
    }
    void aFolderThatCannotBeFlushedIsAFailure()
    {
        QFETCH(QString, command);
        Home home;
        home.Write(Neighbours);
        QString program = Quib;
        QStringList args{command};
        if (::geteuid() == 0) {
            // Permissions do not stop root: the folder and file are another
            // user's, who runs the command.
            for (const QString& path : {home.Folder(), home.File()})
                QVERIFY(::chown(QFile::encodeName(path).constData(), AnotherUser(), AnotherUser()) == 0);
            program = QStringLiteral("setpriv");
            args = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", Quib, command};
        }
        QVERIFY(::chmod(QFile::encodeName(home.Folder()).constData(), 0300) == 0);
        const Result r = Run(home, args, "unflushed\n", program);
        ::chmod(QFile::encodeName(home.Folder()).constData(), 0700);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("could not be flushed to the disk") && r.err.contains(home.Folder().toUtf8()),
                 r.err.constData());
        QVERIFY(!r.out.contains("set") && !r.out.contains("removed"));
    }

    void resetRemovesTheSettingOnly()
    {
        Home home;
        home.Write(Neighbours);
        const Result r = Run(home, {"--reset-password"}, {});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QVERIFY2(r.out.contains("is removed from '" + home.File().toUtf8() + "'"), r.out.constData());
        QCOMPARE(home.Read(), WithoutGatePassword(Neighbours).chopped(1));
        QVERIFY(Opens(home.File(), ShippedWordUtf8));
        QCOMPARE(QFileInfo(home.File()).permissions() & 0x7777,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);

        // Again: there is none now, and the file is not written.
        const QDateTime written = QFileInfo(home.File()).lastModified();
        const Result twice = Run(home, {"--reset-password"}, {});
        QCOMPARE(twice.exitCode, 0);
        QVERIFY2(twice.out.contains("No pass word of your own is set"), twice.out.constData());
        QCOMPARE(QFileInfo(home.File()).lastModified(), written);

        // Nor is a missing file made.
        Home empty;
        QCOMPARE(Run(empty, {"--reset-password"}, {}).exitCode, 0);
        QVERIFY(!QFileInfo::exists(empty.Folder()));
    }

    // What cannot be written leaves the file byte for byte, with a message
    // that names it. A folder that cannot be written is tried as another
    // user when the tests run as root, whom permissions do not stop; a full
    // disk as a file size limit (RLIMIT_FSIZE), under which a write fails
    // midway as it does on a full disk.
    void failuresLeaveTheFileAsItWas_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("complaint");
        for (const char* command : {"--set-password", "--reset-password"}) {
            const QString c = QString::fromLatin1(command);
            QTest::newRow(qPrintable(c + QStringLiteral(", read-only folder")))
                << "read-only" << c << QByteArray("Permission denied; it is left as it was");
            QTest::newRow(qPrintable(c + QStringLiteral(", full disk")))
                << "full" << c << QByteArray("File too large; it is left as it was");
            QTest::newRow(qPrintable(c + QStringLiteral(", the file is a folder")))
                << "folder" << c << QByteArray("is a folder, not a settings file; nothing was changed");
        }
        QTest::newRow("--set-password, the folder is a file")
            << "folder-is-file"
            << "--set-password" << QByteArray("cannot make the folder");
    }
    void failuresLeaveTheFileAsItWas()
    {
        QFETCH(QString, kind);
        QFETCH(QString, command);
        QFETCH(QByteArray, complaint);
        const QByteArray word = "Ёжик";
        Home home;
        QString program = Quib;
        QStringList args{command};
        QByteArray before;
        QString named = home.File();
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(home.File()));
            QFile inside(home.File() + QStringLiteral("/keep"));
            QVERIFY(inside.open(QIODevice::WriteOnly));
        } else if (kind == QLatin1String("folder-is-file")) {
            QFile file(home.Folder());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a folder");
            named = home.Folder();
        } else {
            // A long comment, so the new text is larger than the limit.
            home.Write("; " + QByteArray(3000, '-') + "\n" + Neighbours);
            before = home.Read();
        }
        if (kind == QLatin1String("read-only")) {
            QFile::setPermissions(home.Folder(),
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                      | QFileDevice::ExeOther);
            if (::geteuid() == 0) {
                program = QStringLiteral("setpriv");
                args = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", Quib, command};
            }
        } else if (kind == QLatin1String("full")) {
            program = QStringLiteral("bash");
            args = QStringList{"-c", "trap '' XFSZ; ulimit -f 2; exec \"$0\" \"$@\"", Quib, command};
        }
        const Result r = Run(home, args, word + '\n', program);
        QFile::setPermissions(home.Folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(complaint), r.err.constData());
        QVERIFY2(r.err.contains("'" + named.toUtf8() + "'"), r.err.constData());
        QVERIFY(!r.Printed().contains(word));
        if (kind == QLatin1String("folder")) {
            QVERIFY(QFileInfo(home.File()).isDir());
            QVERIFY(QFileInfo::exists(home.File() + QStringLiteral("/keep")));
        } else if (kind == QLatin1String("folder-is-file")) {
            QFile file(home.Folder());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("not a folder"));
        } else {
            QCOMPARE(home.Read(), before);
            QCOMPARE(home.Listing(), QStringList{"Quib.ini"});
        }
    }
};

QTEST_GUILESS_MAIN(SetPasswordTest)
#include "tst_setpassword.moc"
