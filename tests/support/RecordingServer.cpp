#include "RecordingServer.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <sndfile.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace Recording {

namespace {

// Gone, or gone but for its entry in the process table: a daemon is not our
// child, and whoever reaps it may take its time.
bool Ended(qint64 pid)
{
    if (::kill(pid_t(pid), 0) != 0)
        return errno == ESRCH;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) == "Z";
}

} // namespace

bool RecordingServer::Start(QString* why)
{
    if (!dir_.isValid()) {
        *why = QStringLiteral("no temporary folder");
        return false;
    }
    End(SIGTERM);
    const QString root = dir_.path();
    // A pipe of its own for each run: a killed server leaves its pipe behind.
    const QString fifo = root + QStringLiteral("/played-%1.pcm").arg(++runs_);
    QFile config(root + QStringLiteral("/server.pa"));
    config.open(QIODevice::WriteOnly | QIODevice::Truncate);
    config.write(QStringLiteral("load-module module-native-protocol-unix socket=%1/native auth-anonymous=1\n"
                                "load-module module-pipe-sink file=%2 sink_name=quib_pipe format=s16le "
                                "rate=%3 channels=1 use_system_clock_for_timing=yes\n"
                                "set-default-sink quib_pipe\n")
                     .arg(root, fifo)
                     .arg(Rate)
                     .toUtf8());
    config.close();

    QProcess server;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root);
    env.remove(QStringLiteral("PULSE_SERVER"));
    server.setProcessEnvironment(env);
    server.start(QStringLiteral("pulseaudio"),
                 {QStringLiteral("--daemonize=yes"), QStringLiteral("--exit-idle-time=-1"),
                  QStringLiteral("--system=false"), QStringLiteral("--disallow-exit"),
                  QStringLiteral("--use-pid-file=yes"), QStringLiteral("-n"), QStringLiteral("-F"), config.fileName(),
                  QStringLiteral("--log-target=file:") + root + QStringLiteral("/log")});
    if (!server.waitForFinished(15000) || server.exitCode() != 0) {
        *why = QStringLiteral("pulseaudio did not start: ") + server.errorString()
            + QString::fromLocal8Bit(server.readAllStandardError());
        return false;
    }
    QFile pidFile(root + QStringLiteral("/pulse/pid"));
    if (pidFile.open(QIODevice::ReadOnly))
        pid_ = pidFile.readAll().trimmed().toInt();

    for (int i = 0; i < 100 && !QFile::exists(fifo); ++i)
        QThread::msleep(20);
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        *why = QStringLiteral("the pipe sink made no pipe at ") + fifo;
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        bytes_.clear();
    }
    stop_ = false;
    reader_ = std::thread([this, fd] { Read(fd); });
    if (pid_ <= 0)
        *why = QStringLiteral("pulseaudio left no pid file");
    return pid_ > 0;
}

QString RecordingServer::Address() const
{
    return QStringLiteral("unix:") + dir_.path() + QStringLiteral("/native");
}

QStringList RecordingServer::ClientEnvironment() const
{
    return {QStringLiteral("PULSE_SERVER=") + Address(), QStringLiteral("XDG_RUNTIME_DIR=") + dir_.path()};
}

std::vector<qint16> RecordingServer::Recording()
{
    std::lock_guard lock(mutex_);
    std::vector<qint16> out(bytes_.size() / 2);
    std::memcpy(out.data(), bytes_.data(), out.size() * 2);
    return out;
}

void RecordingServer::End(int signal)
{
    stop_ = true;
    if (reader_.joinable())
        reader_.join();
    if (pid_ > 0) {
        ::kill(pid_t(pid_), signal);
        ::kill(pid_t(pid_), SIGCONT);
        for (int i = 0; i < 250 && !Ended(pid_); ++i)
            QThread::msleep(20);
        pid_ = 0;
        // A killed server leaves its pid file behind, and while nobody has
        // reaped it the next start would take it for a running daemon.
        QFile::remove(dir_.path() + QStringLiteral("/pulse/pid"));
    }
}

void RecordingServer::Freeze()
{
    if (pid_ > 0)
        ::kill(pid_t(pid_), SIGSTOP);
}

void RecordingServer::Thaw()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_t(pid_), SIGCONT);
    // A server woken from a stop first works through what piled up and
    // catches its sink's clock up with the time it lost; a stream begun
    // meanwhile can come out with a gap. It is back once it answers: the
    // question waits in its connection until the server has worked through
    // what came before it.
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("-s"), Address(), QStringLiteral("info")});
    pactl.waitForFinished(10000);
}

void RecordingServer::Read(int fd)
{
    char chunk[4096];
    while (!stop_) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            std::lock_guard lock(mutex_);
            bytes_.insert(bytes_.end(), chunk, chunk + n);
        } else if (n == 0) {
            // The server has gone and the pipe is empty.
            QThread::msleep(20);
        }
    }
    ::close(fd);
}

std::vector<qint16> LoadCue(const QString& name)
{
    SF_INFO info{};
    const QString path = QStringLiteral(QUIB_SOURCE_DIR "/assets/sounds/") + name;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!f)
        return {};
    std::vector<qint16> pcm(size_t(info.frames) * size_t(info.channels));
    sf_readf_short(f, pcm.data(), info.frames);
    sf_close(f);
    return pcm;
}

std::vector<qsizetype> Find(const std::vector<qint16>& rec, const std::vector<qint16>& cue, qsizetype from,
                            qsizetype window, int tolerance)
{
    std::vector<qsizetype> hits;
    for (qsizetype p = 0; p + window <= qsizetype(rec.size()); ++p) {
        bool same = true;
        for (qsizetype i = 0; i < window && same; ++i)
            same = std::abs(rec[p + i] - cue[from + i]) <= tolerance;
        if (same) {
            hits.push_back(p - from); // where the cue's first sample lies
            p += window;
        }
    }
    return hits;
}

qsizetype Mismatches(const std::vector<qint16>& rec, qsizetype at, const std::vector<qint16>& cue, qsizetype count,
                     int tolerance)
{
    if (count < 0)
        count = qsizetype(cue.size());
    qsizetype bad = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype r = at + i;
        const int got = r >= 0 && r < qsizetype(rec.size()) ? rec[r] : 99999;
        bad += std::abs(got - cue[i]) > tolerance;
    }
    return bad;
}

std::pair<qsizetype, qsizetype> Extent(const std::vector<qint16>& rec, int level)
{
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < qsizetype(rec.size()); ++i)
        if (std::abs(rec[i]) > level) {
            if (first < 0)
                first = i;
            last = i;
        }
    return {first, last};
}

} // namespace Recording
