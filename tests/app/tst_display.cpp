// The real program started where there is no graphical session: no display
// set, a display nobody runs, an X server that refuses the program or never
// answers it, a platform that cannot start. Each time it says so plainly on
// standard error, naming the display it tried, and ends with exit code 1: no
// abort, no core, nothing written. A platform that needs no display still
// starts.
//
// The X servers here are stand-ins on the loopback network (display
// 127.0.0.1:N is TCP port 6000 + N): the test's own socket, which refuses
// the connection, takes it and turns the client away in an X server's words,
// or takes it and says nothing at all.

#include "support/Support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <arpa/inet.h>
#include <csignal>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

const QString Quib = QStringLiteral(QUIB_BUILD_DIR "/quib");
const QString Needs = QStringLiteral("quib: Quib needs a graphical session (a desktop), but ");

// How a stand-in X server meets a new client.
enum class Server {
    None, // nothing listens on the display's port
    Silent, // the connection is taken, and nothing ever answers
    Refusing, // the server's "failed" answer to the connection set-up
};

// The set-up reply of an X server that turns the client away, with its reason.
QByteArray FailedSetup(const QByteArray& reason)
{
    QByteArray padded = reason;
    padded.append((4 - reason.size() % 4) % 4, '\0');
    QByteArray reply(8, '\0');
    reply[0] = 0; // failed
    reply[1] = char(reason.size());
    // Protocol 11.0 and the reason's length in words, in the client's byte
    // order (this machine's).
    qToLittleEndian<quint16>(11, reply.data() + 2);
    qToLittleEndian<quint16>(quint16(padded.size() / 4), reply.data() + 6);
    return reply + padded;
}

// A stand-in X server on the first free display from 127.0.0.1:100 on. Its
// port stays taken while it lives: with Server::None it is bound but does
// not listen, so a connection there is refused.
class StandIn {
public:
    explicit StandIn(Server how)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        for (int n = 100; fd_ >= 0 && n < 1000 && display_.isEmpty(); ++n) {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(quint16(6000 + n));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
                display_ = QStringLiteral("127.0.0.1:%1").arg(n);
        }
        if (how == Server::None || display_.isEmpty())
            return;
        ::listen(fd_, 8); // the system takes the connections, answering nothing
        if (how == Server::Refusing) {
            notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
            QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
                const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
                if (client < 0)
                    return;
                clients_.push_back(client);
                const QByteArray reply = FailedSetup("No protocol specified");
                [[maybe_unused]] auto n = ::write(client, reply.constData(), size_t(reply.size()));
            });
        }
    }
    ~StandIn()
    {
        notifier_.reset();
        for (int client : clients_)
            ::close(client);
        if (fd_ >= 0)
            ::close(fd_);
    }
    const QString& Display() const { return display_; }

private:
    int fd_ = -1;
    QString display_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::vector<int> clients_;
};

// A local display (its socket in /tmp/.X11-unix) that no server runs.
QString UnusedLocalDisplay()
{
    for (int n = 500; n < 1000; ++n)
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))
            && !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return QStringLiteral(":%1").arg(n);
    return QString();
}

QProcessEnvironment Environment(const QString& configHome, const QStringList& settings)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    for (const QString& setting : settings)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    return env;
}


} // namespace

Q_DECLARE_METATYPE(Server)

class DisplayTest : public QObject {
    Q_OBJECT

private slots:
    // In the arguments and the settings, $X stands for the stand-in server's
    // display and $LOCAL for a local display nobody runs. `said` is the end
    // of the standard error; Qt's own notes may come before it.
    void saysWhatIsMissingAndEndsWithOne_data()
    {
        QTest::addColumn<Server>("server");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QString>("said");

        const QString noDisplay = Needs + "no X display is set (DISPLAY is empty).\n";
        const QString unreachable = Needs + "the X display '$X' cannot be reached.\n";
        QTest::newRow("no display set") << Server::None << QStringList() << QStringList() << noDisplay;
        QTest::newRow("an empty display") << Server::None << QStringList() << QStringList{"DISPLAY="} << noDisplay;
        QTest::newRow("X11 asked for, no display set")
            << Server::None << QStringList() << QStringList{"QT_QPA_PLATFORM=xcb"} << noDisplay;
        QTest::newRow("X11 asked for on the command line over the environment's choice")
            << Server::None << QStringList{"-platform", "xcb"} << QStringList{"QT_QPA_PLATFORM=offscreen"}
            << noDisplay;
        QTest::newRow("a local display nobody runs")
            << Server::None << QStringList() << QStringList{"DISPLAY=$LOCAL"}
            << Needs + "the X display '$LOCAL' cannot be reached.\n";
        QTest::newRow("nothing at the display's address")
            << Server::None << QStringList() << QStringList{"DISPLAY=$X"} << unreachable;
        QTest::newRow("the server refuses")
            << Server::Refusing << QStringList{"--maximized"} << QStringList{"DISPLAY=$X"}
            << "No protocol specified\n" + unreachable;
        QTest::newRow("the server does not answer")
            << Server::Silent << QStringList() << QStringList{"DISPLAY=$X"}
            << Needs + "the X display '$X' does not answer.\n";
        QTest::newRow("-display is the display tried")
            << Server::Silent << QStringList{"-display", "$X"} << QStringList{"DISPLAY=$LOCAL"}
            << Needs + "the X display '$X' does not answer.\n";
        QTest::newRow("--display, the last one given")
            << Server::None << QStringList{"--display", "$LOCAL", "--display", "$X", "--minimized"}
            << QStringList{"DISPLAY=$LOCAL"} << unreachable;
        // On a Wayland session the program asks for XWayland.
        QTest::newRow("Wayland session, its X display gone")
            << Server::None << QStringList() << QStringList{"WAYLAND_DISPLAY=wayland-quib-test", "DISPLAY=$X"}
            << unreachable;
        // Platforms the program does not try itself: Qt's failure is reported.
        QTest::newRow("Wayland session without X")
            << Server::None << QStringList() << QStringList{"WAYLAND_DISPLAY=wayland-quib-test"}
            << Needs
                + "Qt could not open one (platform 'wayland;xcb', Wayland display 'wayland-quib-test', X display not "
                  "set).\n";
        QTest::newRow("a platform that cannot start")
            << Server::None << QStringList() << QStringList{"QT_QPA_PLATFORM=quib-test-no-such-platform"}
            << Needs + "Qt could not open one (platform 'quib-test-no-such-platform').\n";
    }
    void saysWhatIsMissingAndEndsWithOne()
    {
        QFETCH(Server, server);
        QFETCH(QStringList, args);
        QFETCH(QStringList, settings);
        QFETCH(QString, said);

        const StandIn stand(server);
        const QString x = stand.Display();
        QVERIFY(!x.isEmpty());
        const QString local = UnusedLocalDisplay();
        QVERIFY(!local.isEmpty());
        const auto place = [&](QString s) { return s.replace("$X", x).replace("$LOCAL", local); };
        for (QString& a : args)
            a = place(a);
        for (QString& s : settings)
            s = place(s);

        QTemporaryDir config;
        QProcess quib;
        quib.setProcessEnvironment(Environment(config.path(), settings));
        quib.start(Quib, args);
        QVERIFY(quib.waitForStarted());
        // (The stand-in server needs the loop to answer.)
        QTRY_VERIFY_WITH_TIMEOUT(quib.state() == QProcess::NotRunning, 60000);
        const QString err = QString::fromLocal8Bit(quib.readAllStandardError());
        QVERIFY2(err.endsWith(place(said)), qPrintable(err));
        QVERIFY2(!err.contains(QLatin1String("Reinstalling")), qPrintable(err));
        QCOMPARE(quib.exitStatus(), QProcess::NormalExit); // not stopped by a signal
        QCOMPARE(quib.exitCode(), 1);
        QCOMPARE(quib.readAllStandardOutput(), QByteArray());
        QVERIFY(QDir(config.path()).isEmpty());
    }

    // Told a platform that needs no display, the program starts without one,
    // and ends as at log-off.
    void startsWhereNoDisplayIsNeeded_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("settings");
        QTest::newRow("QT_QPA_PLATFORM") << QStringList() << QStringList{"QT_QPA_PLATFORM=offscreen"};
        QTest::newRow("-platform over the environment's choice")
            << QStringList{"-platform", "offscreen"} << QStringList{"QT_QPA_PLATFORM=xcb"};
        QTest::newRow("-platform, a display named that nobody runs")
            << QStringList{"-platform", "offscreen", "-display", ":999"} << QStringList{"DISPLAY=:998"};
    }
    void startsWhereNoDisplayIsNeeded()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, settings);
        QTemporaryDir config;
        QProcess quib;
        quib.setProcessEnvironment(Environment(config.path(), settings));
        quib.setWorkingDirectory(QStringLiteral(QUIB_BUILD_DIR));
        quib.start(Quib, args);
        QVERIFY(quib.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(ProgramStarted(quib.processId()) || quib.state() == QProcess::NotRunning, 30000);
        QVERIFY2(quib.state() == QProcess::Running, quib.readAllStandardError().constData());
        ::kill(pid_t(quib.processId()), SIGTERM);
        QVERIFY(quib.waitForFinished(30000));
        QCOMPARE(quib.exitStatus(), QProcess::NormalExit);
        QCOMPARE(quib.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(DisplayTest)
#include "tst_display.moc"
