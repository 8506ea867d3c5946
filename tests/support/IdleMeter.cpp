#include "support/IdleMeter.h"

#include <QAbstractEventDispatcher>
#include <QFile>
#include <ctime>
#include <unistd.h>

namespace {

qint64 Nanoseconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Every time the thread slept until something woke it. The times the
// machine took the processor from it while it ran are left out: on a busy
// machine they come with every wake-up, and what they would show, a thread
// that never sleeps, the processor time shows already.
long Wakeups(long tid)
{
    QFile f(QStringLiteral("/proc/self/task/%1/status").arg(tid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("voluntary_ctxt_switches:"))
            return line.mid(line.indexOf(':') + 1).trimmed().toLong();
    return -1;
}

} // namespace

IdleMeter::IdleMeter()
    : tid_(long(gettid()))
{
    // The dispatcher announces every turn after which the loop may sleep,
    // whether or not it then has to.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        hook_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] { ++turns_; });
    startWakeups_ = Wakeups(tid_);
    startCpuNs_ = Nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
    startNs_ = Nanoseconds(CLOCK_MONOTONIC);
}

IdleMeter::~IdleMeter()
{
    QObject::disconnect(hook_);
}

IdleMeter::Figures IdleMeter::Read() const
{
    Figures f;
    f.seconds = double(Nanoseconds(CLOCK_MONOTONIC) - startNs_) / 1e9;
    f.cpuSeconds = double(Nanoseconds(CLOCK_PROCESS_CPUTIME_ID) - startCpuNs_) / 1e9;
    f.wakeups = Wakeups(tid_) - startWakeups_;
    f.turns = turns_;
    return f;
}

QString IdleMeter::Figures::Text() const
{
    return QStringLiteral("%1 s: %2 ms of processor time, %3 wake-ups, %4 turns of the loop")
        .arg(seconds, 0, 'f', 2)
        .arg(cpuSeconds * 1000, 0, 'f', 1)
        .arg(wakeups)
        .arg(turns);
}
