#include "sound/WaveAudio.h"

#include "sound/WaveFile.h"

#include "shell/Quoted.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>

#include <pulse/pulseaudio.h>

#include <map>
#include <memory>

namespace WaveAudio {

namespace {

// How long a request to the sound server may take before we call the server
// unreachable: a stopped or wedged server accepts a connection and then never
// answers, and a cue must not freeze the program for good.
constexpr pa_usec_t ServerTimeout = 5 * PA_USEC_PER_SEC;

class RealService;

// One play request's stream on the server. The server's thread reads it while
// it feeds the stream, so it is only touched with the loop's lock held, and
// it is detached from the stream before it goes.
struct Playback {
    RealService* service = nullptr;
    DeviceId id = 0;
    quint64 serial = 0; // tells this play request from later ones
    QByteArray pcm; // from the play position to the end
    qsizetype fed = 0; // bytes handed to the server so far
    qsizetype bytesPerFrame = 0;
    int rate = 0;
    pa_stream* stream = nullptr; // owned (one reference)
    pa_operation* drain = nullptr; // owned, once all is fed
};

// One open device instance: the decoded sound, where playing stands, and the
// stream while it plays.
struct Device {
    QString path;
    Decoded sound;
    std::int64_t position = 0; // frame where the current or next play starts
    std::unique_ptr<Playback> playback;
    bool playing = false;
    CompletionHandler pending; // the notice still owed for the current play
};

// Holds the loop's lock for a scope; the server's thread holds it whenever it
// runs one of our callbacks.
class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop* loop)
        : loop_(loop)
    {
        pa_threaded_mainloop_lock(loop_);
    }
    ~LoopLock() { pa_threaded_mainloop_unlock(loop_); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

class RealService final : public Service {
public:
    unsigned Open(const QString& fileName, DeviceId& id) override;
    unsigned Close(DeviceId id) override;
    unsigned Position(DeviceId id, std::int64_t& frames) override;
    unsigned Length(DeviceId id, std::int64_t& frames) override;
    unsigned SeekToStart(DeviceId id) override;
    unsigned Play(DeviceId id, CompletionHandler done) override;
    std::optional<QString> ErrorText(unsigned code) override;

    // Main thread: a stream ended by itself (played out, or the server let
    // it down).
    void OnStreamEnded(DeviceId id, quint64 serial, Completion how);

private:
    unsigned Fail(unsigned code, const QString& text)
    {
        texts_[code] = text;
        return code;
    }
    // The answer to a request on a device that is not (or no longer) open.
    unsigned NotOpen(DeviceId id)
    {
        return Fail(InvalidDevice, QCoreApplication::translate("WaveAudio", "Звуковое устройство %1 не открыто").arg(id));
    }
    Device* Find(DeviceId id)
    {
        auto it = devices_.find(id);
        return it == devices_.end() ? nullptr : it->second.get();
    }
    static void Notify(CompletionHandler& handler, Completion how);
    void StopPlaying(Device& device, Completion how);
    void ReleasePlayback(Device& device);
    std::int64_t PlayedFrames(const Device& device);
    std::int64_t HeardPosition(const Device& device);

    // The connection to the sound server. All of these run with the loop's
    // lock held.
    enum class Reach { Ready, NoServer, NoOutput };
    Reach ReachOutput(QString& sinkDescription);
    bool Connect();
    void DropContext();
    template <typename Done>
    bool WaitFor(Done done);
    QString StartStream(const Device& device, Playback& playback);

    std::map<DeviceId, std::unique_ptr<Device>> devices_;
    DeviceId nextId_ = 1;
    quint64 nextSerial_ = 1;
    QHash<unsigned, QString> texts_;
    // Made on the first Open and kept for the life of the process; the
    // context is made again whenever an Open finds the server gone.
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
};

// Hands a notice to the event loop; the request that caused it has returned
// by the time it arrives.
void RealService::Notify(CompletionHandler& handler, Completion how)
{
    if (!handler || !QCoreApplication::instance())
        return;
    CompletionHandler h = std::move(handler);
    handler = nullptr;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [h, how] { h(how); }, Qt::QueuedConnection);
}

// ---- callbacks on the server's thread (the loop's lock is held)

// Brings a stream's end to the main thread, where the devices live.
void PostEnd(const Playback& p, Completion how)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    RealService* service = p.service;
    const DeviceId id = p.id;
    const quint64 serial = p.serial;
    QMetaObject::invokeMethod(
        app, [service, id, serial, how] { service->OnStreamEnded(id, serial, how); }, Qt::QueuedConnection);
}

void OnDrained(pa_stream*, int success, void* userdata)
{
    PostEnd(*static_cast<Playback*>(userdata), success ? Completion::Successful : Completion::Failed);
}

// Feeds what the server asks for; once everything is handed over, asks to be
// told when it has been heard. A sound shorter than the server's start
// threshold is started by hand.
void OnWritable(pa_stream* stream, size_t wanted, void* userdata)
{
    auto* p = static_cast<Playback*>(userdata);
    const qsizetype left = p->pcm.size() - p->fed;
    qsizetype n = qMin(qsizetype(wanted), left);
    n -= n % p->bytesPerFrame;
    if (n > 0 && pa_stream_write(stream, p->pcm.constData() + p->fed, size_t(n), nullptr, 0, PA_SEEK_RELATIVE) == 0)
        p->fed += n;
    if (p->fed >= p->pcm.size() && !p->drain) {
        if (pa_operation* trigger = pa_stream_trigger(stream, nullptr, nullptr))
            pa_operation_unref(trigger);
        p->drain = pa_stream_drain(stream, OnDrained, p);
        if (!p->drain)
            PostEnd(*p, Completion::Failed);
    }
}

// A stream fails when the server goes away or removes it; either way the
// play request has ended.
void OnStreamState(pa_stream* stream, void* userdata)
{
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED)
        PostEnd(*static_cast<Playback*>(userdata), Completion::Failed);
}

void OnContextState(pa_context*, void* userdata)
{
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(userdata), 0);
}

struct SinkQuery {
    pa_threaded_mainloop* loop = nullptr;
    bool done = false;
    bool found = false;
    QString description;
};

void OnSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* userdata)
{
    auto* q = static_cast<SinkQuery*>(userdata);
    if (info && !q->found) {
        q->found = true;
        q->description = QString::fromUtf8(info->description ? info->description : info->name);
    }
    if (eol != 0) {
        q->done = true;
        pa_threaded_mainloop_signal(q->loop, 0);
    }
}

struct Deadline {
    pa_threaded_mainloop* loop = nullptr;
    bool passed = false;
};

void OnDeadline(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* userdata)
{
    auto* d = static_cast<Deadline*>(userdata);
    d->passed = true;
    pa_threaded_mainloop_signal(d->loop, 0);
}

// ---- the connection (main thread, the loop's lock held)

// Waits, with the lock let go meanwhile, until `done` holds or the server
// has had its time.
template <typename Done>
bool RealService::WaitFor(Done done)
{
    Deadline deadline{loop_};
    pa_time_event* timer = pa_context_rttime_new(context_, pa_rtclock_now() + ServerTimeout, OnDeadline, &deadline);
    while (!done() && !deadline.passed)
        pa_threaded_mainloop_wait(loop_);
    if (timer)
        pa_threaded_mainloop_get_api(loop_)->time_free(timer);
    return done();
}

void RealService::DropContext()
{
    if (!context_)
        return;
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    // Streams still held by devices keep their own reference; they failed
    // with the connection and are let go when their devices are.
    pa_context_unref(context_);
    context_ = nullptr;
}

bool RealService::Connect()
{
    // Never start a server of our own: a desktop that has none means it.
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Quib");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ID, "org.example.quib");
    context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), "Quib", props);
    pa_proplist_free(props);
    if (!context_)
        return false;
    pa_context_set_state_callback(context_, OnContextState, loop_);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        DropContext();
        return false;
    }
    const bool ready = WaitFor([this] {
        const pa_context_state_t state = pa_context_get_state(context_);
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    });
    if (!ready || pa_context_get_state(context_) != PA_CONTEXT_READY) {
        DropContext();
        return false;
    }
    return true;
}

// Finds out whether the server answers now and has an output to play on.
// A connection that worked before may have died unnoticed (the server
// restarted while nothing played): the question sent on it then fails, and
// one fresh connection is tried before giving up.
RealService::Reach RealService::ReachOutput(QString& sinkDescription)
{
    if (!loop_) {
        loop_ = pa_threaded_mainloop_new();
        if (!loop_)
            return Reach::NoServer;
        pa_threaded_mainloop_set_name(loop_, "quib-sound");
        if (pa_threaded_mainloop_start(loop_) < 0) {
            pa_threaded_mainloop_free(loop_);
            loop_ = nullptr;
            return Reach::NoServer;
        }
    }
    LoopLock lock(loop_);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool reused = context_ && pa_context_get_state(context_) == PA_CONTEXT_READY;
        if (!reused) {
            DropContext();
            if (!Connect())
                return Reach::NoServer;
        }
        SinkQuery query{loop_};
        pa_operation* op = pa_context_get_sink_info_by_name(context_, "@DEFAULT_SINK@", OnSinkInfo, &query);
        if (op) {
            WaitFor([&] { return query.done || !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)); });
            // The callback must not outlive `query`.
            if (!query.done)
                pa_operation_cancel(op);
            pa_operation_unref(op);
        }
        const bool alive = PA_CONTEXT_IS_GOOD(pa_context_get_state(context_));
        if (query.done && alive) {
            if (!query.found)
                return Reach::NoOutput;
            sinkDescription = query.description;
            return Reach::Ready;
        }
        DropContext();
        // A server that keeps the connection but does not answer is wedged:
        // asking it again would only wait as long once more.
        if (!reused || alive)
            return Reach::NoServer;
    }
    return Reach::NoServer;
}

// ---- devices (main thread)

// Stop before delete: the stream is cut loose from its callbacks under the
// lock, so nothing on the server's thread reads the playback once this
// returns, and the server is told to drop what it still holds of it.
void RealService::ReleasePlayback(Device& device)
{
    if (!device.playback)
        return;
    std::unique_ptr<Playback> p = std::move(device.playback);
    LoopLock lock(loop_);
    if (p->drain) {
        pa_operation_cancel(p->drain);
        pa_operation_unref(p->drain);
    }
    if (p->stream) {
        pa_stream_set_state_callback(p->stream, nullptr, nullptr);
        pa_stream_set_write_callback(p->stream, nullptr, nullptr);
        if (PA_STREAM_IS_GOOD(pa_stream_get_state(p->stream)))
            pa_stream_disconnect(p->stream);
        pa_stream_unref(p->stream);
    }
}

// Frames of the current play request that have been heard, as far as the
// server's clock tells, and never more than it was given.
std::int64_t RealService::PlayedFrames(const Device& device)
{
    const Playback* p = device.playback.get();
    if (!p || !p->stream)
        return 0;
    LoopLock lock(loop_);
    pa_usec_t usec = 0;
    if (pa_stream_get_time(p->stream, &usec) < 0)
        return 0;
    const std::int64_t fed = p->fed / p->bytesPerFrame;
    return std::min<std::int64_t>(fed, std::int64_t(usec * pa_usec_t(p->rate) / PA_USEC_PER_SEC));
}

// Where a playing device stands: its play's start, moved on by what has been
// heard, never beyond the end.
std::int64_t RealService::HeardPosition(const Device& device)
{
    return std::min(device.sound.frames, device.position + PlayedFrames(device));
}

void RealService::StopPlaying(Device& device, Completion how)
{
    if (device.playing) {
        device.position = HeardPosition(device);
        device.playing = false;
    }
    ReleasePlayback(device);
    Notify(device.pending, how);
}

unsigned RealService::Open(const QString& fileName, DeviceId& id)
{
    id = 0;

    QString path, why;
    if (const unsigned code = FindWaveFile(fileName, path, why))
        return Fail(code, why);
    Decoded sound;
    if (const unsigned code = DecodeWaveFile(path, sound, why))
        return Fail(code, why);

    // Asked afresh on every open: a server that has gone away since the last
    // cue must show here, and one that has come back must be used again.
    QString output;
    switch (ReachOutput(output)) {
    case Reach::Ready: break;
    case Reach::NoServer:
        return Fail(NoOutputDevice,
                    QCoreApplication::translate("WaveAudio", "Нельзя воспроизвести звук %1: не найдено устройство вывода "
                                   "звука (звуковой сервер PulseAudio или PipeWire не запущен "
                                   "или не отвечает)")
                        .arg(Quoted(path)));
    case Reach::NoOutput:
        return Fail(NoOutputDevice,
                    QCoreApplication::translate("WaveAudio", "Нельзя воспроизвести звук %1: не найдено устройство вывода "
                                   "звука (у звукового сервера нет ни одного выхода)")
                        .arg(Quoted(path)));
    }
    const pa_sample_spec sampleFormat{PA_SAMPLE_S16NE, quint32(sound.rate), quint8(qMin(sound.channels, 255))};
    if (sound.channels > PA_CHANNELS_MAX || !pa_sample_spec_valid(&sampleFormat))
        return Fail(UnsuitableOutput,
                    QCoreApplication::translate("WaveAudio", "Устройство вывода звука «%1» не может воспроизвести %2 "
                                   "(%3 Гц, каналов: %4)")
                        .arg(output, Quoted(path))
                        .arg(sound.rate)
                        .arg(sound.channels));

    auto device = std::make_unique<Device>();
    device->path = path;
    device->sound = std::move(sound);
    id = nextId_++;
    if (nextId_ == 0)
        nextId_ = 1;
    devices_.emplace(id, std::move(device));
    return Ok;
}

unsigned RealService::Close(DeviceId id)
{
    auto it = devices_.find(id);
    if (it == devices_.end())
        return NotOpen(id);
    // Out of the table first: a stream's end already on its way to the
    // event loop must not find a half-closed device.
    std::unique_ptr<Device> device = std::move(it->second);
    devices_.erase(it);
    StopPlaying(*device, Completion::Aborted);
    return Ok;
}

unsigned RealService::Position(DeviceId id, std::int64_t& frames)
{
    Device* device = Find(id);
    if (!device)
        return NotOpen(id);
    frames = device->playing ? HeardPosition(*device) : device->position;
    return Ok;
}

unsigned RealService::Length(DeviceId id, std::int64_t& frames)
{
    Device* device = Find(id);
    if (!device)
        return NotOpen(id);
    frames = device->sound.frames;
    return Ok;
}

unsigned RealService::SeekToStart(DeviceId id)
{
    Device* device = Find(id);
    if (!device)
        return NotOpen(id);
    StopPlaying(*device, Completion::Aborted);
    device->position = 0;
    return Ok;
}

unsigned RealService::Play(DeviceId id, CompletionHandler done)
{
    Device* device = Find(id);
    if (!device) {
        if (done)
            Notify(done, Completion::Failed);
        return NotOpen(id);
    }

    // Already playing: it plays on, and the new request takes over the notice.
    if (device->playing) {
        Notify(device->pending, Completion::Superseded);
        device->pending = std::move(done);
        return Ok;
    }

    ReleasePlayback(*device);
    device->pending = std::move(done);
    const qsizetype bytesPerFrame = qsizetype(device->sound.channels) * qsizetype(sizeof(qint16));
    const qsizetype from = qsizetype(device->position) * bytesPerFrame;
    if (from >= device->sound.pcm.size()) {
        // Nothing left to play: done at once.
        device->position = device->sound.frames;
        Notify(device->pending, Completion::Successful);
        return Ok;
    }

    const auto refused = [&](const QString& reason) {
        ReleasePlayback(*device);
        Notify(device->pending, Completion::Failed);
        return Fail(
            PlaybackFailed,
            QCoreApplication::translate("WaveAudio", "Устройство вывода звука не начало играть %1 (%2)").arg(Quoted(device->path), reason));
    };

    auto p = std::make_unique<Playback>();
    p->service = this;
    p->id = id;
    p->serial = nextSerial_++;
    p->pcm = device->sound.pcm.mid(from);
    p->bytesPerFrame = bytesPerFrame;
    p->rate = device->sound.rate;
    Playback* playback = p.get();
    device->playback = std::move(p);

    QString why;
    {
        LoopLock lock(loop_);
        why = StartStream(*device, *playback);
    }
    if (!why.isEmpty())
        return refused(why);
    device->playing = true;
    return Ok;
}

// Makes the play request's stream and sets it going; the reason it could not,
// if it could not. The loop's lock is held.
QString RealService::StartStream(const Device& device, Playback& playback)
{
    // The server may have gone since the open; the cue is then not heard,
    // and its notice says so.
    if (!context_ || pa_context_get_state(context_) != PA_CONTEXT_READY)
        return QCoreApplication::translate("WaveAudio", "звуковой сервер не отвечает");
    const pa_sample_spec sampleFormat{PA_SAMPLE_S16NE, quint32(device.sound.rate), quint8(device.sound.channels)};
    // A wave file's channels come in the order its format defines.
    pa_channel_map map;
    pa_channel_map_init_extend(&map, sampleFormat.channels, PA_CHANNEL_MAP_WAVEEX);
    const QByteArray name = QFileInfo(device.path).fileName().toUtf8();
    playback.stream = pa_stream_new(context_, name.constData(), &sampleFormat, &map);
    if (!playback.stream)
        return QString::fromLocal8Bit(pa_strerror(pa_context_errno(context_)));
    pa_stream_set_state_callback(playback.stream, OnStreamState, &playback);
    pa_stream_set_write_callback(playback.stream, OnWritable, &playback);
    // The server's own buffer size (about two seconds): a busy machine that
    // is late to refill a short one would put gaps into the cue. A cut sound
    // still stops at once, as the server drops what a removed stream held.
    const auto flags = pa_stream_flags_t(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
    if (pa_stream_connect_playback(playback.stream, nullptr, nullptr, flags, nullptr, nullptr) < 0)
        return QString::fromLocal8Bit(pa_strerror(pa_context_errno(context_)));
    return QString();
}

void RealService::OnStreamEnded(DeviceId id, quint64 serial, Completion how)
{
    Device* device = Find(id);
    if (!device || !device->playing || !device->playback || device->playback->serial != serial)
        return;
    if (how == Completion::Successful)
        device->position = device->sound.frames;
    else
        device->position = HeardPosition(*device);
    device->playing = false;
    ReleasePlayback(*device);
    Notify(device->pending, how);
}

std::optional<QString> RealService::ErrorText(unsigned code)
{
    if (auto it = texts_.constFind(code); it != texts_.constEnd())
        return *it;
    switch (code) {
    case Ok: return QCoreApplication::translate("WaveAudio", "Ошибки нет");
    case InvalidDevice: return QCoreApplication::translate("WaveAudio", "Звуковое устройство не открыто");
    case FileNotFound: return QCoreApplication::translate("WaveAudio", "Звуковой файл не найден");
    case NotWaveAudio: return QCoreApplication::translate("WaveAudio", "Файл не является звуком в формате WAVE");
    case DamagedFile: return QCoreApplication::translate("WaveAudio", "Звуковой файл повреждён");
    case UnsupportedCoding: return QCoreApplication::translate("WaveAudio", "Звук записан в неизвестной кодировке");
    case NoOutputDevice: return QCoreApplication::translate("WaveAudio", "Не найдено устройство вывода звука");
    case UnsuitableOutput: return QCoreApplication::translate("WaveAudio", "Устройство вывода звука не может воспроизвести этот звук");
    case PlaybackFailed: return QCoreApplication::translate("WaveAudio", "Устройство вывода звука не начало играть");
    case OutOfMemory: return QCoreApplication::translate("WaveAudio", "Не хватает памяти для звука");
    case UnreadableFile: return QCoreApplication::translate("WaveAudio", "Не удаётся прочитать звуковой файл");
    default: return std::nullopt;
    }
}

Service* g_override = nullptr;

} // namespace

Service& Current()
{
    if (g_override)
        return *g_override;
    // Never destroyed: players close their devices when the screens go, and
    // the connection's thread must not be torn down under a static
    // destructor that may still run while it delivers.
    static RealService* real = new RealService;
    return *real;
}

void SetCurrentForTesting(Service* service)
{
    g_override = service;
}

} // namespace WaveAudio
