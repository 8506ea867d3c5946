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
        return QDir(Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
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

Result Run(const Home& home, const QStringList& args, const QByteArray& input, const QString& program = Quib)
{
    QProcess p;
    p.setProcessEnvironment(Environment(home));
    p.start(program, args);
    p.write(input);
    p.closeWriteChannel();
    Result r;
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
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
    explicit Terminal(const Home& home, const QStringList& args)
    {
        int slave = -1;
        if (::openpty(&master_, &slave, nullptr, nullptr, nullptr) != 0)
            return;
        process_.setProcessEnvironment(Environment(home));
        process_.setChildProcessModifier([slave] {
            // Its own session, the terminal its controlling one, so that
            // Ctrl+C there reaches it.
            ::setsid();
            ::dup2(slave, STDIN_FILENO);
            ::ioctl(STDIN_FILENO, TIOCSCTTY, 0);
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
    Result Finish()
    {
        Result r;
        if (!process_.waitForFinished(60000))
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
        QTest::newRow("no file yet") << QByteArray("Tr4mpel!") << QByteArray();
        QTest::newRow("20 Cyrillic characters, 37 bytes")
            << QByteArray("Снежная королева 202") << QByteArray("[General]\nVolume=3\n");
        QTest::newRow("spaces kept, last line without its end")
            << QByteArray(" two words ") << QByteArray("[Sound]\nMuted=true");
        QTest::newRow("replacing a word, beside other settings") << QByteArray("ёлка") << Neighbours;
        QTest::newRow("CR LF file") << QByteArray("Zq9-crlf") << QByteArray("[General]\r\nVolume=3\r\n");
    }
    void wordFromAPipeOpensTheGate()
    {
        QFETCH(QByteArray, word);
        QFETCH(QByteArray, ini);
        Home home;
        if (!ini.isNull())
            home.Write(ini);
        const Result r = Run(home, {"--set-password"}, word + '\n');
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
