// A sound file opened through the wave-audio service, as a player opens its
// cue: the bytes are written to a file, which the service decodes whole with
// libsndfile and checks against the audio output. Whatever the bytes, the
// answer is a result code we know, with a text to show for it, and an open
// device has a length and closes cleanly. Run with an audio server (the
// fuzz script starts a private one), so the output checks are reached too.

#include "FuzzSupport.h"

#include "sound/WaveAudio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The file every input is written to, in a memory-backed folder where there
// is one.
const QString& Path()
{
    static const QString base =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static QTemporaryDir dir(base + QStringLiteral("/quib-fuzz-wave-XXXXXX"));
    static const QString path = dir.filePath(QStringLiteral("cue.rlk"));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        QFile f(Path());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    WaveAudio::Service& audio = WaveAudio::Current();
    WaveAudio::DeviceId id = 99;
    const unsigned result = audio.Open(Path(), id);
    FUZZ_EXPECT(result <= WaveAudio::UnreadableFile);
    if (result != WaveAudio::Ok) {
        FUZZ_EXPECT(id == 0);
        const std::optional<QString> text = audio.ErrorText(result);
        FUZZ_EXPECT(text && !text->isEmpty());
        return 0;
    }
    FUZZ_EXPECT(id != 0);
    std::int64_t frames = -1, position = -1;
    FUZZ_EXPECT(audio.Length(id, frames) == WaveAudio::Ok && frames >= 0);
    FUZZ_EXPECT(audio.Position(id, position) == WaveAudio::Ok && position == 0);
    FUZZ_EXPECT(audio.Close(id) == WaveAudio::Ok);
    FUZZ_EXPECT(audio.Close(id) == WaveAudio::InvalidDevice);
    return 0;
}
