#pragma once
// A PulseAudio server of a test's own whose only sink is a pipe sink clocked
// by the system clock, and a reader that keeps the pipe drained into memory:
// what the cues really sounded like, sample by sample, silence included, so
// a sample's index is its time. The server can be ended (in order or killed)
// and started again at the same address, as a desktop's sound server
// restarts; each start begins a new recording.
//
// Also the cue files as samples and the comparisons the sound tests make.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace Recording {

constexpr int Rate = 22050; // the cues' rate; the pipe sink runs at it too

class RecordingServer {
public:
    RecordingServer() = default;
    ~RecordingServer() { Stop(); }
    RecordingServer(const RecordingServer&) = delete;
    RecordingServer& operator=(const RecordingServer&) = delete;

    // Starts the server, or starts it again after Stop or Kill, and begins a
    // new recording. False with the reason when it does not come up.
    bool Start(QString* why);
    // Ends the server with SIGTERM and waits until it has gone; the
    // recording so far stays readable.
    void Stop() { End(15); }
    // Ends the server with `signal` and waits until it has gone.
    void Kill(int signal) { End(signal); }
    // Stops the server where it stands (it keeps its connections and answers
    // nothing), and lets it go on, returning once it answers again.
    void Freeze();
    void Thaw();

    // Where a client finds the server; the same across restarts.
    QString Address() const;
    QStringList ClientEnvironment() const;

    // Everything played since the latest Start, in order; silence included.
    std::vector<qint16> Recording();

private:
    void End(int signal);
    void Read(int fd);

    QTemporaryDir dir_;
    int runs_ = 0;
    qint64 pid_ = 0;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<char> bytes_;
};

// A cue from the source tree's sound folder, as 16-bit samples.
std::vector<qint16> LoadCue(const QString& name);

// Where `cue` (from sample `from`, `window` samples long) appears in `rec`
// within `tolerance`, one hit per appearance.
std::vector<qsizetype> Find(const std::vector<qint16>& rec, const std::vector<qint16>& cue, qsizetype from,
                            qsizetype window, int tolerance = 2);

// How many samples of `rec` from `at` on differ from `cue` by more than the
// tolerance, over `count` samples (or the cue's length).
qsizetype Mismatches(const std::vector<qint16>& rec, qsizetype at, const std::vector<qint16>& cue, qsizetype count = -1,
                     int tolerance = 2);

// First and last sample louder than `level`.
std::pair<qsizetype, qsizetype> Extent(const std::vector<qint16>& rec, int level = 64);

} // namespace Recording
