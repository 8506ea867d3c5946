#include "sound/WaveAudio.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMediaDevices>
#include <QPointer>

#include <sndfile.h>

#include <map>
#include <memory>
#include <new>

namespace WaveAudio {

QStringList SearchPlaces()
{
    QStringList places{QDir::currentPath()};
    if (QCoreApplication::instance())
        places << QCoreApplication::applicationDirPath();
    places << QDir::cleanPath(QStringLiteral(QUIB_DATADIR));
    places.removeDuplicates();
    return places;
}

namespace {

QString Quoted(const QString& s) { return QStringLiteral("«%1»").arg(s); }

// libsndfile's own reason, trimmed of its full stop so it reads inside our
// parentheses. Must run on the main thread: with no handle it reads a global.
QString SndfileReason(SNDFILE* file)
{
    QString reason = QString::fromLocal8Bit(sf_strerror(file)).trimmed();
    while (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    return reason;
}

// The coding tag of a RIFF WAVE file's fmt chunk, read by hand: libsndfile
// calls a tag it does not know a malformed chunk, which would blame the file
// for our decoder's limits. None when there is no readable fmt chunk.
std::optional<quint16> WaveCodingTag(QFile& file)
{
    if (!file.seek(12))
        return std::nullopt;
    for (;;) {
        const QByteArray header = file.read(8);
        if (header.size() < 8)
            return std::nullopt;
        const quint32 size = quint8(header[4]) | quint8(header[5]) << 8 | quint8(header[6]) << 16
                             | quint32(quint8(header[7])) << 24;
        if (header.left(4) == "fmt ") {
            const QByteArray fmt = file.read(qMin<quint32>(size, 26));
            if (fmt.size() < 2)
                return std::nullopt;
            quint16 tag = quint8(fmt[0]) | quint8(fmt[1]) << 8;
            // The extensible form keeps the real tag at the start of its GUID.
            if (tag == 0xFFFE && fmt.size() >= 26)
                tag = quint8(fmt[24]) | quint8(fmt[25]) << 8;
            return tag;
        }
        if (!file.seek(file.pos() + size + (size & 1)))
            return std::nullopt;
    }
}

// Tags of the codings libsndfile decodes inside WAVE: PCM, MS ADPCM, float,
// A-law, mu-law, IMA ADPCM, GSM 6.10, G.721 ADPCM, MPEG layer 3.
bool IsKnownCoding(quint16 tag)
{
    for (quint16 known : {0x0001, 0x0002, 0x0003, 0x0006, 0x0007, 0x0011, 0x0031, 0x0040, 0x0055})
        if (tag == known)
            return true;
    return false;
}

struct Decoded {
    QAudioFormat format;
    QByteArray pcm; // interleaved Int16
    std::int64_t frames = 0;
};

// One open device instance: the decoded sound, where playing stands, and the
// sink while it plays (or has just played to its end).
struct Device {
    QString path;
    QAudioDevice output;
    Decoded sound;
    std::int64_t position = 0;  // frame where the current or next play starts
    QAudioSink* sink = nullptr; // owned
    QBuffer* buffer = nullptr;  // owned, feeds the sink
    bool playing = false;
    CompletionHandler pending;  // the notice still owed for the current play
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

private:
    unsigned Fail(unsigned code, const QString& text)
    {
        texts_[code] = text;
        return code;
    }
    Device* Find(DeviceId id)
    {
        auto it = devices_.find(id);
        return it == devices_.end() ? nullptr : it->second.get();
    }
    unsigned Decode(const QString& path, Decoded& out);
    void OnSinkState(DeviceId id, QAudioSink* sink, QAudio::State state);
    static void Notify(CompletionHandler& handler, Completion how);
    static void StopPlaying(Device& device, Completion how);
    static void ReleaseSink(Device& device);
    static std::int64_t PlayedFrames(const Device& device);

    std::map<DeviceId, std::unique_ptr<Device>> devices_;
    DeviceId nextId_ = 1;
    QHash<unsigned, QString> texts_;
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

// Stop before delete: deleting a running sink has crashed inside the audio
// client library. Deletion is deferred because the sink may be the sender of
// the signal being handled; the stream itself is gone once stop() returns.
void RealService::ReleaseSink(Device& device)
{
    if (device.sink) {
        QObject::disconnect(device.sink, &QAudioSink::stateChanged, nullptr, nullptr);
        device.sink->stop();
        device.sink->deleteLater();
        device.sink = nullptr;
    }
    if (device.buffer) {
        device.buffer->deleteLater();
        device.buffer = nullptr;
    }
}

std::int64_t RealService::PlayedFrames(const Device& device)
{
    if (!device.sink)
        return 0;
    const qint64 usecs = device.sink->processedUSecs();
    return usecs * device.sound.format.sampleRate() / 1000000;
}

void RealService::StopPlaying(Device& device, Completion how)
{
    if (device.playing) {
        device.position =
            std::min(device.sound.frames, device.position + PlayedFrames(device));
        device.playing = false;
    }
    ReleaseSink(device);
    Notify(device.pending, how);
}

unsigned RealService::Decode(const QString& path, Decoded& out)
{
    const QString& shownName = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(UnreadableFile, QStringLiteral("Не удаётся прочитать звуковой файл %1 (%2)")
                                        .arg(Quoted(shownName), file.errorString()));
    if (file.size() == 0)
        return Fail(NotWaveAudio,
                    QStringLiteral("Файл %1 пуст: в нём нет звука").arg(Quoted(shownName)));
    const QByteArray head = file.read(12);
    const QByteArray riff = head.left(4);
    const bool looksLikeWave = (riff == "RIFF" || riff == "RIFX" || riff == "RF64")
                               && (head.size() < 12 || head.mid(8, 4) == "WAVE");
    const std::optional<quint16> tag =
        looksLikeWave && riff == "RIFF" ? WaveCodingTag(file) : std::nullopt;
    file.close();

    SF_INFO info{};
    SNDFILE* sf = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!sf) {
        const int error = sf_error(nullptr);
        const QString reason = SndfileReason(nullptr);
        if (!looksLikeWave)
            return Fail(NotWaveAudio, QStringLiteral("Файл %1 не является звуком в формате WAVE")
                                          .arg(Quoted(shownName)));
        if (tag && !IsKnownCoding(*tag))
            return Fail(UnsupportedCoding,
                        QStringLiteral("Звук в файле %1 записан в неизвестной кодировке "
                                       "(код формата 0x%2)")
                            .arg(Quoted(shownName))
                            .arg(*tag, 4, 16, QLatin1Char('0')));
        if (error == SF_ERR_UNSUPPORTED_ENCODING)
            return Fail(UnsupportedCoding,
                        QStringLiteral("Звук в файле %1 записан в неизвестной кодировке (%2)")
                            .arg(Quoted(shownName), reason));
        return Fail(DamagedFile, QStringLiteral("Звуковой файл %1 повреждён (%2)")
                                     .arg(Quoted(shownName), reason));
    }
    std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> closer(sf, sf_close);

    const int major = info.format & SF_FORMAT_TYPEMASK;
    if (major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX && major != SF_FORMAT_RF64) {
        SF_FORMAT_INFO kind{};
        kind.format = major;
        QString name;
        if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &kind, sizeof kind) == 0 && kind.name)
            name = QString::fromLatin1(kind.name).section(QStringLiteral(" ("), 0, 0);
        if (name.isEmpty())
            return Fail(NotWaveAudio, QStringLiteral("Файл %1 не является звуком в формате WAVE")
                                          .arg(Quoted(shownName)));
        return Fail(NotWaveAudio,
                    QStringLiteral("Файл %1 не является звуком в формате WAVE (это %2)")
                        .arg(Quoted(shownName), name));
    }
    if (info.channels <= 0 || info.samplerate <= 0)
        return Fail(DamagedFile,
                    QStringLiteral("Звуковой файл %1 повреждён (%2 кан., %3 Гц)")
                        .arg(Quoted(shownName))
                        .arg(info.channels)
                        .arg(info.samplerate));

    // Floating-point samples beyond full scale are clipped, not wrapped.
    sf_command(sf, SFC_SET_CLIPPING, nullptr, SF_TRUE);

    const int channels = info.channels;
    const qsizetype bytesPerFrame = qsizetype(channels) * qsizetype(sizeof(short));
    try {
        // The header's frame count is a hint only: a file cut short has
        // fewer, so read until the decoder runs dry.
        const sf_count_t chunk = 16384;
        sf_count_t total = 0;
        if (info.frames > 0 && info.frames < (sf_count_t(1) << 28))
            out.pcm.reserve(qsizetype(info.frames) * bytesPerFrame);
        for (;;) {
            out.pcm.resize((total + chunk) * bytesPerFrame);
            const sf_count_t got = sf_readf_short(
                sf, reinterpret_cast<short*>(out.pcm.data()) + total * channels, chunk);
            if (got <= 0)
                break;
            total += got;
        }
        out.pcm.resize(total * bytesPerFrame);
        out.frames = total;
    } catch (const std::bad_alloc&) {
        out.pcm.clear();
        return Fail(OutOfMemory,
                    QStringLiteral("Не хватает памяти, чтобы загрузить звук %1")
                        .arg(Quoted(shownName)));
    }

    out.format.setSampleRate(info.samplerate);
    out.format.setChannelCount(channels);
    out.format.setSampleFormat(QAudioFormat::Int16);
    return Ok;
}

unsigned RealService::Open(const QString& fileName, DeviceId& id)
{
    id = 0;

    // A bare name is looked for in the places the program keeps its sounds;
    // a name with a folder is taken as it is.
    QString path;
    if (fileName.contains(QLatin1Char('/'))) {
        QFileInfo fi(fileName);
        if (fi.isDir())
            return Fail(NotWaveAudio, QStringLiteral("%1 — это папка, а не звуковой файл")
                                          .arg(Quoted(fileName)));
        if (!fi.exists())
            return Fail(FileNotFound,
                        QStringLiteral("Звуковой файл %1 не найден").arg(Quoted(fileName)));
        path = fi.absoluteFilePath();
    } else {
        const QStringList places = SearchPlaces();
        QString folderHit;
        for (const QString& place : fileName.isEmpty() ? QStringList() : places) {
            QFileInfo fi(QDir(place).filePath(fileName));
            if (fi.isFile()) {
                path = fi.absoluteFilePath();
                break;
            }
            if (fi.isDir() && folderHit.isEmpty())
                folderHit = fi.absoluteFilePath();
        }
        if (path.isEmpty() && !folderHit.isEmpty())
            return Fail(NotWaveAudio, QStringLiteral("%1 — это папка, а не звуковой файл")
                                          .arg(Quoted(folderHit)));
        if (path.isEmpty())
            return Fail(FileNotFound,
                        QStringLiteral("Звуковой файл %1 не найден (искали в папках: %2)")
                            .arg(Quoted(fileName), places.join(QStringLiteral(", "))));
    }

    Decoded sound;
    if (const unsigned code = Decode(path, sound))
        return code;

    // Qt finds no outputs when it could not reach an audio server.
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull())
        return Fail(NoOutputDevice,
                    QStringLiteral("Нельзя воспроизвести звук %1: не найдено устройство вывода "
                                   "звука (звуковой сервер PulseAudio или PipeWire не запущен "
                                   "или не отвечает)")
                        .arg(Quoted(path)));
    if (!output.isFormatSupported(sound.format))
        return Fail(UnsuitableOutput,
                    QStringLiteral("Устройство вывода звука «%1» не может воспроизвести %2 "
                                   "(%3 Гц, каналов: %4)")
                        .arg(output.description(), Quoted(path))
                        .arg(sound.format.sampleRate())
                        .arg(sound.format.channelCount()));

    auto device = std::make_unique<Device>();
    device->path = path;
    device->output = output;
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
        return Fail(InvalidDevice, QStringLiteral("Звуковое устройство %1 не открыто").arg(id));
    // Out of the table first: stopping a sink may run queued events, which
    // must not find a half-closed device.
    std::unique_ptr<Device> device = std::move(it->second);
    devices_.erase(it);
    StopPlaying(*device, Completion::Aborted);
    return Ok;
}

unsigned RealService::Position(DeviceId id, std::int64_t& frames)
{
    Device* device = Find(id);
    if (!device)
        return Fail(InvalidDevice, QStringLiteral("Звуковое устройство %1 не открыто").arg(id));
    frames = device->playing
                 ? std::min(device->sound.frames, device->position + PlayedFrames(*device))
                 : device->position;
    return Ok;
}

unsigned RealService::Length(DeviceId id, std::int64_t& frames)
{
    Device* device = Find(id);
    if (!device)
        return Fail(InvalidDevice, QStringLiteral("Звуковое устройство %1 не открыто").arg(id));
    frames = device->sound.frames;
    return Ok;
}

unsigned RealService::SeekToStart(DeviceId id)
{
    Device* device = Find(id);
    if (!device)
        return Fail(InvalidDevice, QStringLiteral("Звуковое устройство %1 не открыто").arg(id));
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
        return Fail(InvalidDevice, QStringLiteral("Звуковое устройство %1 не открыто").arg(id));
    }

    // Already playing: it plays on, and the new request takes over the notice.
    if (device->playing) {
        Notify(device->pending, Completion::Superseded);
        device->pending = std::move(done);
        return Ok;
    }

    ReleaseSink(*device);
    device->pending = std::move(done);
    const qsizetype bytesPerFrame = device->sound.format.bytesPerFrame();
    const qsizetype from = qsizetype(device->position) * bytesPerFrame;
    if (from >= device->sound.pcm.size()) {
        // Nothing left to play: done at once.
        device->position = device->sound.frames;
        Notify(device->pending, Completion::Successful);
        return Ok;
    }

    device->buffer = new QBuffer;
    device->buffer->setData(device->sound.pcm.mid(from));
    device->buffer->open(QIODevice::ReadOnly);
    device->sink = new QAudioSink(device->output, device->sound.format);
    QAudioSink* sink = device->sink;
    // The audio client reports the end from its own thread; the sink as
    // context object brings the report to the main thread.
    QObject::connect(sink, &QAudioSink::stateChanged, sink,
                     [this, id, sink](QAudio::State state) { OnSinkState(id, sink, state); });
    device->playing = true;
    sink->start(device->buffer);
    if (sink->error() != QAudio::NoError || sink->state() == QAudio::StoppedState) {
        const QAudio::Error error = sink->error();
        device->playing = false;
        ReleaseSink(*device);
        Notify(device->pending, Completion::Failed);
        return Fail(PlaybackFailed,
                    QStringLiteral("Устройство вывода звука не начало играть %1 (ошибка Qt %2)")
                        .arg(Quoted(device->path))
                        .arg(int(error)));
    }
    return Ok;
}

void RealService::OnSinkState(DeviceId id, QAudioSink* sink, QAudio::State state)
{
    Device* device = Find(id);
    if (!device || device->sink != sink || !device->playing)
        return;
    if (state == QAudio::IdleState) {
        // Idle before the buffer is used up is a hiccup, not the end.
        if (!device->buffer || !device->buffer->atEnd())
            return;
        device->playing = false;
        device->position = device->sound.frames;
        Notify(device->pending, Completion::Successful);
    } else if (state == QAudio::StoppedState && sink->error() != QAudio::NoError) {
        device->position =
            std::min(device->sound.frames, device->position + PlayedFrames(*device));
        device->playing = false;
        Notify(device->pending, Completion::Failed);
    }
}

std::optional<QString> RealService::ErrorText(unsigned code)
{
    if (auto it = texts_.constFind(code); it != texts_.constEnd())
        return *it;
    switch (code) {
    case Ok:
        return QStringLiteral("Ошибки нет");
    case InvalidDevice:
        return QStringLiteral("Звуковое устройство не открыто");
    case FileNotFound:
        return QStringLiteral("Звуковой файл не найден");
    case NotWaveAudio:
        return QStringLiteral("Файл не является звуком в формате WAVE");
    case DamagedFile:
        return QStringLiteral("Звуковой файл повреждён");
    case UnsupportedCoding:
        return QStringLiteral("Звук записан в неизвестной кодировке");
    case NoOutputDevice:
        return QStringLiteral("Не найдено устройство вывода звука");
    case UnsuitableOutput:
        return QStringLiteral("Устройство вывода звука не может воспроизвести этот звук");
    case PlaybackFailed:
        return QStringLiteral("Устройство вывода звука не начало играть");
    case OutOfMemory:
        return QStringLiteral("Не хватает памяти для звука");
    case UnreadableFile:
        return QStringLiteral("Не удаётся прочитать звуковой файл");
    default:
        return std::nullopt;
    }
}

Service* g_override = nullptr;

} // namespace

Service& Current()
{
    if (g_override)
        return *g_override;
    // Never destroyed: players close their devices when the screens go, and
    // by the time static objects die the audio client may be gone already.
    static RealService* real = new RealService;
    return *real;
}

void SetCurrentForTesting(Service* service) { g_override = service; }

} // namespace WaveAudio
