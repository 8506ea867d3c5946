#pragma once
// The wave-audio service the media player talks to. Its requests are the
// player's steps, one for one: open a new device instance on a file, close
// it, ask its position and length, seek to the start, play to the end with a
// completion notice, and turn a result code into text. Every request answers
// with a result code, 0 meaning success.
//
// The real service decodes the whole file with libsndfile at open time and
// plays it from memory through one PulseAudio stream per play request, so two
// instances sound at the same time and closing one silences only that one.
// Every open asks the sound server afresh whether it answers and has an
// output, so sound comes back by itself after the server restarts. Requests
// are made on the main thread; completion notices are posted to the event
// loop, never delivered from inside a request.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace WaveAudio {

using DeviceId = unsigned; // 0 is never a device

// Result codes. The values are our own; only 0 has a fixed meaning.
enum Result : unsigned {
    Ok = 0,
    InvalidDevice = 1, // no such device instance (closed or never opened)
    FileNotFound = 2, // the name resolves to no file in any searched place
    NotWaveAudio = 3, // a file, but not RIFF WAVE (or not a file at all)
    DamagedFile = 4, // RIFF WAVE whose headers cannot be read
    UnsupportedCoding = 5, // RIFF WAVE in a coding we cannot decode
    NoOutputDevice = 6, // no audio server or no output on it
    UnsuitableOutput = 7, // the output cannot take the file's format
    PlaybackFailed = 8, // the output refused to start
    OutOfMemory = 9,
    UnreadableFile = 10, // found, but the system refuses to read it
};

// How a play request ended, as told by its completion notice.
enum class Completion {
    Successful, // played to the end
    Superseded, // another play request on the device took over its notice
    Aborted, // stopped by close or seek before the end
    Failed, // the output failed to play it
};

using CompletionHandler = std::function<void(Completion)>;

class Service {
public:
    virtual ~Service() = default;

    // Opens a new, unshared device instance of the wave-audio type on
    // `fileName` and sets `id`. Returns once the file is open or the open has
    // failed (then `id` is 0).
    virtual unsigned Open(const QString& fileName, DeviceId& id) = 0;
    // Stops the device if it is playing and releases it; returns when done.
    virtual unsigned Close(DeviceId id) = 0;
    // Position and length in sample frames.
    virtual unsigned Position(DeviceId id, std::int64_t& frames) = 0;
    virtual unsigned Length(DeviceId id, std::int64_t& frames) = 0;
    // Stops playing, if it plays, and moves to the first frame.
    virtual unsigned SeekToStart(DeviceId id) = 0;
    // Starts playing from the current position to the end and returns at
    // once; `done` is posted to the event loop when playing ends.
    virtual unsigned Play(DeviceId id, CompletionHandler done) = 0;
    // The text for a result code, naming the file and the reason of the
    // latest failure with that code; none for a code it does not know.
    virtual std::optional<QString> ErrorText(unsigned code) = 0;
};

// The service the program's players use: the real one unless a test has put
// a double in its place (nullptr restores the real one).
Service& Current();
void SetCurrentForTesting(Service* service);

} // namespace WaveAudio
