#include "sound/WaveFile.h"

#include "shell/Quoted.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sndfile.h>

#include <memory>
#include <new>
#include <optional>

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

unsigned Fail(QString& why, unsigned code, const QString& text)
{
    why = text;
    return code;
}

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
        const quint32 size =
            quint8(header[4]) | quint8(header[5]) << 8 | quint8(header[6]) << 16 | quint32(quint8(header[7])) << 24;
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

} // namespace

unsigned FindWaveFile(const QString& fileName, QString& path, QString& why)
{
    path.clear();
    if (fileName.contains(QLatin1Char('/'))) {
        QFileInfo fi(fileName);
        if (fi.isDir())
            return Fail(why, NotWaveAudio, QCoreApplication::translate("WaveFile", "%1 — это папка, а не звуковой файл").arg(Quoted(fileName)));
        if (!fi.exists())
            return Fail(why, FileNotFound, QCoreApplication::translate("WaveFile", "Звуковой файл %1 не найден").arg(Quoted(fileName)));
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
            return Fail(why, NotWaveAudio, QCoreApplication::translate("WaveFile", "%1 — это папка, а не звуковой файл").arg(Quoted(folderHit)));
        if (path.isEmpty())
            return Fail(why, FileNotFound,
                        QCoreApplication::translate("WaveFile", "Звуковой файл %1 не найден (искали в папках: %2)")
                            .arg(Quoted(fileName), places.join(QStringLiteral(", "))));
    }
    return Ok;
}

unsigned DecodeWaveFile(const QString& path, Decoded& out, QString& why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(why, UnreadableFile,
                    QCoreApplication::translate("WaveFile", "Не удаётся прочитать звуковой файл %1 (%2)").arg(Quoted(path), file.errorString()));
    if (file.size() == 0)
        return Fail(why, NotWaveAudio, QCoreApplication::translate("WaveFile", "Файл %1 пуст: в нём нет звука").arg(Quoted(path)));
    const QByteArray head = file.read(12);
    const QByteArray riff = head.left(4);
    const bool looksLikeWave =
        (riff == "RIFF" || riff == "RIFX" || riff == "RF64") && (head.size() < 12 || head.mid(8, 4) == "WAVE");
    const std::optional<quint16> tag = looksLikeWave && riff == "RIFF" ? WaveCodingTag(file) : std::nullopt;
    file.close();

    SF_INFO info{};
    SNDFILE* sf = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!sf) {
        const int error = sf_error(nullptr);
        const QString reason = SndfileReason(nullptr);
        if (!looksLikeWave)
            return Fail(why, NotWaveAudio,
                        QCoreApplication::translate("WaveFile", "Файл %1 не является звуком в формате WAVE").arg(Quoted(path)));
        if (tag && !IsKnownCoding(*tag))
            return Fail(why, UnsupportedCoding,
                        QCoreApplication::translate("WaveFile", "Звук в файле %1 записан в неизвестной кодировке "
                                       "(код формата 0x%2)")
                            .arg(Quoted(path))
                            .arg(*tag, 4, 16, QLatin1Char('0')));
        if (error == SF_ERR_UNSUPPORTED_ENCODING)
            return Fail(
                why, UnsupportedCoding,
                QCoreApplication::translate("WaveFile", "Звук в файле %1 записан в неизвестной кодировке (%2)").arg(Quoted(path), reason));
        return Fail(why, DamagedFile, QCoreApplication::translate("WaveFile", "Звуковой файл %1 повреждён (%2)").arg(Quoted(path), reason));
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
            return Fail(why, NotWaveAudio,
                        QCoreApplication::translate("WaveFile", "Файл %1 не является звуком в формате WAVE").arg(Quoted(path)));
        return Fail(why, NotWaveAudio,
                    QCoreApplication::translate("WaveFile", "Файл %1 не является звуком в формате WAVE (это %2)").arg(Quoted(path), name));
    }
    if (info.channels <= 0 || info.samplerate <= 0)
        return Fail(why, DamagedFile,
                    QCoreApplication::translate("WaveFile", "Звуковой файл %1 повреждён (%2 кан., %3 Гц)")
                        .arg(Quoted(path))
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
            const sf_count_t got =
                sf_readf_short(sf, reinterpret_cast<short*>(out.pcm.data()) + total * channels, chunk);
            if (got <= 0)
                break;
            total += got;
        }
        out.pcm.resize(total * bytesPerFrame);
        // The cue stays open for as long as its screen lives: without the
        // read-ahead room of the last chunk.
        out.pcm.squeeze();
        out.frames = total;
    } catch (const std::bad_alloc&) {
        out.pcm.clear();
        return Fail(why, OutOfMemory, QCoreApplication::translate("WaveFile", "Не хватает памяти, чтобы загрузить звук %1").arg(Quoted(path)));
    }

    out.rate = info.samplerate;
    out.channels = channels;
    return Ok;
}

} // namespace WaveAudio
