// The command line of the real program, run as a child process on a machine
// without a display (no DISPLAY, no WAYLAND_DISPLAY, no QT_QPA_PLATFORM): what
// it prints, where, and its exit code. Had it made its platform for any of
// the answers, Qt would have stopped it for want of a display.

#include "support/Support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {

// Joined by the preprocessor from the build directory, so the freshly built binary runs, whatever
// the PATH holds.
const QString Quib = QStringLiteral(QUIB_BUILD_DIR "/quib");

// Starts from the inherited environment and changes only what matters here. An inherited
// QT_QPA_PLATFORM=offscreen would let the program make its platform unnoticed, so that variable
// goes along with the two display names.
QProcessEnvironment WithoutDisplay(const QString& configHome)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    // Replaces an inherited value too, so settings written under XDG_CONFIG_HOME would land in the
    // test's own folder, where the emptiness check finds them.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    return env;
}


} // namespace

// Qt Test runs each slot once per row of the slot of the same name ending in _data. Each row gets
// its own child process and configuration folder, so rows share no state and their order doesn't
// matter.
class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void answersWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out"); // the standard output starts with it
        QTest::addColumn<QString>("err"); // the whole standard error

        // Only the first line of the help: standard output is matched by its beginning, so the
        // text after it may change freely.
        const QString usage = QStringLiteral("Usage: quib [OPTION]... [QT-OPTION]...\n");
        const QString version = QStringLiteral("Quib 1.0.0\n");
        // Builds the whole of standard error, since that is compared exactly. "unrecognized option
        // '-x'" becomes "quib: unrecognized option '-x'", a newline, then the hint line. The fault
        // is read as UTF-8 because one row holds Cyrillic letters.
        const auto wrong = [](const char* fault) {
            return QStringLiteral("quib: %1\nTry 'quib --help' for more information.\n").arg(QString::fromUtf8(fault));
        };
        QTest::newRow("--help") << QStringList{"--help"} << 0 << usage << QString();
        QTest::newRow("-h") << QStringList{"-h"} << 0 << usage << QString();
        QTest::newRow("--version") << QStringList{"--version"} << 0 << version << QString();
        QTest::newRow("-v") << QStringList{"-v"} << 0 << version << QString();
        // Qt options that take a value must be skipped together with it: if "xcb" or "q.png" were
        // left over, it would count as an extra operand and the exit code would be 2.
        QTest::newRow("help after Qt's options")
            << QStringList{"-platform", "xcb", "--stylesheet=a.qss", "-icon", "q.png", "-reverse", "--help"} << 0
            << usage << QString();
        QTest::newRow("help after a launch state") << QStringList{"--maximized", "--help"} << 0 << usage << QString();
        // Together with "wrong option before help" this fixes the order of reading: whichever
        // comes first, the help or the fault, decides the answer.
        QTest::newRow("help before a wrong option") << QStringList{"--help", "--bogus"} << 0 << usage << QString();
        // The same option twice asks for the same thing twice.
        QTest::newRow("a launch state twice")
            << QStringList{"--minimized", "--minimized", "--help"} << 0 << usage << QString();
        QTest::newRow("a pass-word command twice")
            << QStringList{"--reset-password", "--reset-password", "--help"} << 0 << usage << QString();

        QTest::newRow("unknown long option")
            << QStringList{"--bogus"} << 2 << QString() << wrong("unrecognized option '--bogus'");
        QTest::newRow("unknown short option")
            << QStringList{"-x"} << 2 << QString() << wrong("unrecognized option '-x'");
        QTest::newRow("wrong option before help")
            << QStringList{"--bogus", "--help"} << 2 << QString() << wrong("unrecognized option '--bogus'");
        // The help takes no value, so the joined form is a different, unknown option, and the
        // message quotes the argument whole.
        QTest::newRow("an option of ours with a value")
            << QStringList{"--help=all"} << 2 << QString() << wrong("unrecognized option '--help=all'");
        QTest::newRow("stray argument") << QStringList{"picture.jpg"} << 2 << QString()
                                        << wrong("extra operand 'picture.jpg'");
        // After "--" even "--help" is an operand, so it is refused and no help is printed.
        QTest::newRow("after the end of options")
            << QStringList{"--", "--help"} << 2 << QString() << wrong("extra operand '--help'");
        QTest::newRow("Qt option without its value")
            << QStringList{"-display"} << 2 << QString() << wrong("option '-display' requires an argument");
        // The program draws in a style of its own: -style is refused, not
        // silently overridden.
        QTest::newRow("-style")
            << QStringList{"-style", "Fusion"} << 2 << QString()
            << wrong("option '-style' is not taken: Quib draws its screens in a classic style of its own");
        QTest::newRow("--style=")
            << QStringList{"--style=Fusion"} << 2 << QString()
            << wrong("option '--style=Fusion' is not taken: Quib draws its screens in a classic style of its own");
        // What an argument holds reaches the terminal only as text.
        QTest::newRow("escape sequence in an option") << QStringList{"--bo\x1b]0;owned\x07gus"} << 2 << QString()
                                                      << wrong("unrecognized option '--bo\\x1B]0;owned\\x07gus'");
        // U+009B is two bytes in UTF-8, C2 9B, and each is shown as its own escape; DEL is the
        // single byte 7F. The printable "31mb" between them stays as it is.
        QTest::newRow("C1 control and DEL in an operand")
            << QStringList{"a\u009B31mb\x7F"} << 2 << QString() << wrong("extra operand 'a\\xC2\\x9B31mb\\x7F'");
        // The argument holds a literal backslash followed by x41. The message doubles the
        // backslash, so typed text can't be mistaken for an escaped byte, while the Cyrillic
        // letters pass unchanged.
        QTest::newRow("a backslash, and letters of any script")
            << QStringList{"--пароль\\x41"} << 2 << QString() << wrong("unrecognized option '--пароль\\\\x41'");
        QTest::newRow("both launch states") << QStringList{"--minimized", "--maximized"} << 2 << QString()
                                            << wrong("options '--minimized' and '--maximized' exclude each other");
        QTest::newRow("both pass-word commands")
            << QStringList{"--set-password", "--reset-password"} << 2 << QString()
            << wrong("options '--set-password' and '--reset-password' exclude each other");
        // "en" has to be taken as the option's value; otherwise it would be refused as an extra
        // operand before the help is reached.
        QTest::newRow("help after a language") << QStringList{"--language", "en", "--help"} << 0 << usage << QString();
        QTest::newRow("unknown language")
            << QStringList{"--language", "de"} << 2 << QString()
            << wrong("unknown language 'de' for '--language'; the languages are: ru, en");
        // Language names are case-sensitive: "EN" is refused although "en" is in the list.
        QTest::newRow("unknown language, joined")
            << QStringList{"--language=EN"} << 2 << QString()
            << wrong("unknown language 'EN' for '--language'; the languages are: ru, en");
        // A joined empty value counts as given and fails as an unknown language; the bare option
        // in the next row fails for lack of an argument.
        QTest::newRow("empty language")
            << QStringList{"--language="} << 2 << QString()
            << wrong("unknown language '' for '--language'; the languages are: ru, en");
        QTest::newRow("language without its value")
            << QStringList{"--language"} << 2 << QString() << wrong("option '--language' requires an argument");
        // The message names the command first, although the launch state comes first on the
        // command line.
        QTest::newRow("a command and a launch state")
            << QStringList{"--minimized", "--reset-password"} << 2 << QString()
            << wrong("options '--reset-password' and '--minimized' exclude each other");
    }
    void answersWithoutADisplay()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        // Declared before the process, so destroyed after it: when a check fails and returns
        // early, QProcess kills a child still running before its folder is removed.
        QTemporaryDir config;
        QProcess quib;
        quib.setProcessEnvironment(WithoutDisplay(config.path()));
        quib.start(Quib, args);
        QVERIFY(quib.waitForFinished(30000));
        const QString stdoutText = QString::fromUtf8(quib.readAllStandardOutput());
        // Compared whole, so a stray Qt warning fails the row as well. Coming before the exit
        // code, a mismatch shows what the program said.
        QCOMPARE(QString::fromUtf8(quib.readAllStandardError()), err);
        // An abort inside Qt would show here as CrashExit; the exit code means something only
        // after a normal exit.
        QCOMPARE(quib.exitStatus(), QProcess::NormalExit);
        QCOMPARE(quib.exitCode(), exitCode);
        // Any text starts with an empty string, so rows that expect no output need an exact
        // comparison.
        if (out.isEmpty())
            QCOMPARE(stdoutText, QString());
        else
            QVERIFY2(stdoutText.startsWith(out), qPrintable(stdoutText));
        // Nothing was written, not even the settings folder.
        QVERIFY(QDir(config.path()).isEmpty());
    }

    // The help and the version promise exit code 1 when they could not be
    // written.
    void answersThatCannotBeWrittenFail_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("what");
        // The second column is the wording inside the error message: "quib: cannot write the help:
        // No space left on device".
        QTest::newRow("--help") << "--help"
                                << "the help";
        QTest::newRow("--version") << "--version"
                                   << "the version";
    }
    void answersThatCannotBeWrittenFail()
    {
        QFETCH(QString, option);
        QFETCH(QString, what);
        QTemporaryDir config;
        QProcess quib;
        quib.setProcessEnvironment(WithoutDisplay(config.path()));
        // On Linux /dev/full opens normally but fails each write with ENOSPC, so the program must
        // notice the failed write itself to end with 1.
        quib.setStandardOutputFile(QStringLiteral("/dev/full"));
        quib.start(Quib, {option});
        QVERIFY(quib.waitForFinished(30000));
        QCOMPARE(quib.exitStatus(), QProcess::NormalExit);
        QCOMPARE(quib.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(quib.readAllStandardError()),
                 QStringLiteral("quib: cannot write %1: No space left on device\n").arg(what));
    }

    // Qt's own options still reach Qt: told its platform on the command line,
    // the program starts without a display, and ends as at log-off.
    void qtOptionsReachQt_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("-platform") << QStringList{"-platform", "offscreen"};
        QTest::newRow("--platform, a window title and a launch state")
            << QStringList{"--minimized", "--platform", "offscreen", "-qwindowtitle", "Fusion", "-reverse"};
        // "-stylesheet=" carries an empty value, which still counts as given: the program must
        // start, not complain of a missing argument.
        QTest::newRow("joined value, maximised")
            << QStringList{"-stylesheet=", "--maximized", "-platform", "offscreen"};
        QTest::newRow("a launch state twice") << QStringList{"--maximized", "-platform", "offscreen", "--maximized"};
        QTest::newRow("English") << QStringList{"--language", "en", "-platform", "offscreen"};
        QTest::newRow("Russian, joined") << QStringList{"-platform", "offscreen", "--language=ru"};
    }
    void qtOptionsReachQt()
    {
        QFETCH(QStringList, args);
        QTemporaryDir config;
        QProcess quib;
        quib.setProcessEnvironment(WithoutDisplay(config.path()));
        quib.setWorkingDirectory(QStringLiteral(QUIB_BUILD_DIR));
        quib.start(Quib, args);
        QVERIFY(quib.waitForStarted());
        // Also stops waiting when the child has ended, so an early exit is reported at once by the
        // next check, with its standard error, and not after 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(ProgramStarted(quib.processId()) || quib.state() == QProcess::NotRunning, 30000);
        QVERIFY2(quib.state() == QProcess::Running, quib.readAllStandardError().constData());
        ::kill(pid_t(quib.processId()), SIGTERM);
        QVERIFY(quib.waitForFinished(30000));
        // A SIGTERM left to its default action would give CrashExit. A normal exit with code 0
        // shows that the program caught the signal and shut down by itself.
        QCOMPARE(quib.exitStatus(), QProcess::NormalExit);
        QCOMPARE(quib.exitCode(), 0);
        QVERIFY(QDir(config.path()).isEmpty());
    }
};

// Makes a QCoreApplication only, so the test itself needs no display either.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
