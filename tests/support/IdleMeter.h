#pragma once
// What the program costs while nobody does anything, as the machine sees it:
// the processor time of the whole process, how often the main thread slept
// and was woken (its voluntary context switches), and how many turns the run
// loop took, over a span of time measured beside them. Counting timer events
// would miss a function that posts itself again with no delay: that is no
// timer, yet it keeps a core busy.

#include <QObject>
#include <QString>

class IdleMeter {
public:
    // Counts from now, on the thread that makes it (the run loop's thread).
    IdleMeter();
    ~IdleMeter();
    IdleMeter(const IdleMeter&) = delete;
    IdleMeter& operator=(const IdleMeter&) = delete;

    struct Figures {
        double seconds = 0; // the span, by the monotonic clock
        double cpuSeconds = 0; // the whole process's processor time in it
        long wakeups = 0; // times the main thread slept and was woken
        long turns = 0; // the run loop's turns that could have slept

        // "2.00 s: 3.1 ms of processor time, 4 wake-ups, 7 turns of the loop"
        QString Text() const;
    };

    // The figures from the start until now.
    Figures Read() const;

private:
    long tid_ = 0;
    qint64 startNs_ = 0;
    qint64 startCpuNs_ = 0;
    long startWakeups_ = 0;
    long turns_ = 0;
    QMetaObject::Connection hook_;
};
