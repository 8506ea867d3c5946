// The media player and the wave-audio service behind it, against the real
// PulseAudio server the test run provides (a null sink): the shipped cues,
// every coding the decoder takes, files it must refuse and what it says about
// them, the player's steps, many re-triggers, and the machine without sound.
// One double stands in for the service where a working server cannot be
// made to fail (a refused start, a code without text).

#include "sound/MediaPlayer.h"
#include "sound/WaveFile.h"
#include "support/Support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <sndfile.h>

#include <cmath>
#include <memory>

using WaveAudio::Completion;

namespace {

TMediaPlayerProps Cue(const QString& name, const QString& file)
{
    TMediaPlayerProps p;
    p.Name = name;
    p.FileName = file;
    return p;
}

std::int64_t LengthOf(const TMediaPlayer& player)
{
    std::int64_t frames = -1;
    WaveAudio::Current().Length(player.DeviceId(), frames);
    return frames;
}

// ---- fixtures: small files made on the spot

QByteArray Le16(quint16 v)
{
    QByteArray b(2, 0);
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray Le32(quint32 v)
{
    QByteArray b(4, 0);
    qToLittleEndian(v, b.data());
    return b;
}

struct WaveLayout {
    quint16 tag = 1; // PCM
    quint16 channels = 1;
    quint32 rate = 22050;
    quint16 bits = 16;
    bool withData = true;
    qint64 dataSizeInHeader = -1; // -1: the true size
};

// A RIFF WAVE file written by hand, so its header can be made wrong.
QByteArray Wave(const QByteArray& data, const WaveLayout& l = {})
{
    const quint16 align = quint16(l.channels * l.bits / 8);
    QByteArray fmt = Le16(l.tag) + Le16(l.channels) + Le32(l.rate) + Le32(l.rate * align) + Le16(align) + Le16(l.bits);
    if (l.tag != 1)
        fmt += Le16(0); // no extra format bytes
    QByteArray body = "WAVE" + QByteArray("fmt ") + Le32(quint32(fmt.size())) + fmt;
    if (l.withData)
        body += "data" + Le32(quint32(l.dataSizeInHeader >= 0 ? l.dataSizeInHeader : data.size())) + data;
    return "RIFF" + Le32(quint32(body.size())) + body;
}

QByteArray Tone(int frames, int channels = 1)
{
    QByteArray pcm(frames * channels * 2, 0);
    auto* s = reinterpret_cast<qint16*>(pcm.data());
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[i * channels + c] = qint16(8000 * std::sin(i * 0.06));
    return pcm;
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file in another format through libsndfile: `frames` of a quiet tone.
bool WriteWithSndfile(const QString& path, int format, int rate, int channels, int frames)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!f)
        return false;
    const QByteArray pcm = Tone(frames, channels);
    sf_writef_short(f, reinterpret_cast<const short*>(pcm.constData()), frames);
    sf_close(f);
    return true;
}

// ---- the double, for what a working server cannot show

// Records each request and answers as told.
class RecordingAudioDouble final : public WaveAudio::Service {
public:
    QStringList requests;
    unsigned openResult = WaveAudio::Ok;
    unsigned playResult = WaveAudio::Ok;
    std::optional<QString> text;
    std::int64_t position = 0, length = 100;
    WaveAudio::CompletionHandler pending;

    unsigned Open(const QString& fileName, WaveAudio::DeviceId& id) override
    {
        requests << QStringLiteral("open ") + fileName;
        id = openResult == WaveAudio::Ok ? ++lastId_ : 0;
        return openResult;
    }
    unsigned Close(WaveAudio::DeviceId id) override
    {
        requests << QStringLiteral("close %1").arg(id);
        return WaveAudio::Ok;
    }
    unsigned Position(WaveAudio::DeviceId, std::int64_t& frames) override
    {
        requests << QStringLiteral("position");
        frames = position;
        return WaveAudio::Ok;
    }
    unsigned Length(WaveAudio::DeviceId, std::int64_t& frames) override
    {
        requests << QStringLiteral("length");
        frames = length;
        return WaveAudio::Ok;
    }
    unsigned SeekToStart(WaveAudio::DeviceId) override
    {
        requests << QStringLiteral("seek start");
        position = 0;
        return WaveAudio::Ok;
    }
    unsigned Play(WaveAudio::DeviceId id, WaveAudio::CompletionHandler done) override
    {
        requests << QStringLiteral("play %1").arg(id);
        pending = std::move(done);
        return playResult;
    }
    std::optional<QString> ErrorText(unsigned) override { return text; }

private:
    WaveAudio::DeviceId lastId_ = 0;
};

class DoubleInPlace {
public:
    explicit DoubleInPlace(WaveAudio::Service* s) { WaveAudio::SetCurrentForTesting(s); }
    ~DoubleInPlace() { WaveAudio::SetCurrentForTesting(nullptr); }
};

// Keeps the working directory of a case from leaking into the next.
class InFolder {
public:
    explicit InFolder(const QString& dir)
        : saved_(QDir::currentPath())
    {
        QDir::setCurrent(dir);
    }
    ~InFolder() { QDir::setCurrent(saved_); }

private:
    QString saved_;
};

// ---- child scenario: a machine where no audio server answers

int NoOutputDevice()
{
    TMediaPlayer player(nullptr, Cue(QStringLiteral("MediaPlayer1"), ShippedCues() + "/s_ys1.rlk"));
    try {
        player.Open();
        Trace::Step(QStringLiteral("opened"), player.Name());
    } catch (const EMCIDeviceError& e) {
        Trace::Step(QStringLiteral("error"), e.Message());
    }
    Trace::Step(
        QStringLiteral("state"),
        QStringLiteral("open=%1 id=%2 result=%3").arg(player.IsOpen()).arg(player.DeviceId()).arg(player.LastResult()));
    try {
        player.Play();
        Trace::Step(QStringLiteral("played"), player.Name());
    } catch (const EMCIDeviceError& e) {
        Trace::Step(QStringLiteral("error"), e.Message());
    }
    return 0;
}

} // namespace

class MediaPlayerTest : public QObject {
    Q_OBJECT

public:
    MediaPlayerTest() { RegisterScenario(QStringLiteral("no-output"), NoOutputDevice); }

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("PULSE_SERVER"),
                 "run under scripts/with-pulse.sh: these tests need an audio server");
        QVERIFY(dir_.isValid());
    }

    void cleanup() { WaveAudio::SetCurrentForTesting(nullptr); }

    // ---- the shipped cues

    void shippedCueOpensAndPlays_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("accept") << "s_ys1.rlk";
        QTest::newRow("refuse") << "s_ys2.rlk";
        QTest::newRow("hall") << "s_ys3.rlk";
        QTest::newRow("picture menu") << "s_ys4.rlk";
    }

    // Looked up by bare name from the working directory, opened, and played
    // without Play waiting for the sound; the end notice comes once the
    // sound has had its time on the sink.
    void shippedCueOpensAndPlays()
    {
        QFETCH(QString, file);
        InFolder in(ShippedCues());
        TMediaPlayer player(nullptr, Cue(QStringLiteral("MediaPlayer1"), file));
        player.Open();
        QVERIFY(player.IsOpen());
        QCOMPARE(player.LastResult(), 0u);

        SF_INFO info{};
        SNDFILE* sf = sf_open(QFile::encodeName(ShippedCues() + "/" + file).constData(), SFM_READ, &info);
        QVERIFY(sf);
        sf_close(sf);
        QCOMPARE(LengthOf(player), std::int64_t(info.frames));
        const qint64 soundMs = info.frames * 1000 / info.samplerate;
        QVERIFY(soundMs >= 1000 && soundMs <= 3000);

        QElapsedTimer clock;
        clock.start();
        player.Play();
        QVERIFY2(clock.elapsed() < 150, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(player.LastResult(), 0u);
        QVERIFY(!player.LastNotify());
        QTRY_VERIFY_WITH_TIMEOUT(player.LastNotify().has_value(), int(soundMs) + 5000);
        QCOMPARE(*player.LastNotify(), Completion::Successful);
        QVERIFY2(clock.elapsed() >= soundMs * 8 / 10, qPrintable(QString::number(clock.elapsed())));
        // The device stays open after the sound has ended.
        QVERIFY(player.IsOpen());
        std::int64_t position = -1;
        WaveAudio::Current().Position(player.DeviceId(), position);
        QCOMPARE(position, std::int64_t(info.frames));
    }

    // ---- what the decoder takes

    void codingOpensAndPlays_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::newRow("PCM 8-bit") << (SF_FORMAT_WAV | SF_FORMAT_PCM_U8) << 11025 << 1;
        QTest::newRow("PCM 16-bit stereo") << (SF_FORMAT_WAV | SF_FORMAT_PCM_16) << 44100 << 2;
        QTest::newRow("PCM 24-bit") << (SF_FORMAT_WAV | SF_FORMAT_PCM_24) << 48000 << 1;
        QTest::newRow("PCM 32-bit") << (SF_FORMAT_WAV | SF_FORMAT_PCM_32) << 22050 << 1;
        QTest::newRow("float") << (SF_FORMAT_WAV | SF_FORMAT_FLOAT) << 22050 << 1;
        QTest::newRow("MS ADPCM") << (SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM) << 22050 << 1;
        QTest::newRow("IMA ADPCM") << (SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM) << 22050 << 2;
        QTest::newRow("mu-law") << (SF_FORMAT_WAV | SF_FORMAT_ULAW) << 8000 << 1;
        QTest::newRow("A-law") << (SF_FORMAT_WAV | SF_FORMAT_ALAW) << 8000 << 1;
        QTest::newRow("GSM 6.10") << (SF_FORMAT_WAV | SF_FORMAT_GSM610) << 8000 << 1;
        QTest::newRow("WAVE extensible") << (SF_FORMAT_WAVEX | SF_FORMAT_PCM_16) << 22050 << 1;
        QTest::newRow("RF64") << (SF_FORMAT_RF64 | SF_FORMAT_PCM_16) << 22050 << 1;
    }

    void codingOpensAndPlays()
    {
        QFETCH(int, format);
        QFETCH(int, rate);
        QFETCH(int, channels);
        const int frames = rate / 5;
        const QString path = dir_.filePath(QStringLiteral("coding-%1.rlk").arg(format, 0, 16));
        QVERIFY(WriteWithSndfile(path, format, rate, channels, frames));
        TMediaPlayer player(nullptr, Cue(QStringLiteral("MediaPlayer1"), path));
        player.Open();
        // Block codings round the length up to whole blocks.
        QVERIFY2(LengthOf(player) >= frames && LengthOf(player) < frames + 2048,
                 qPrintable(QString::number(LengthOf(player))));
        player.Play();
        QCOMPARE(player.LastResult(), 0u);
        QTRY_VERIFY_WITH_TIMEOUT(player.LastNotify().has_value(), 5000);
        QCOMPARE(*player.LastNotify(), Completion::Successful);
    }

    // A data chunk cut short plays what is there; a WAVE with no frames opens
    // and its play request ends at once.
    void shortAndEmptyWavesPlay_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("frames");
        WaveLayout claimsMore;
        claimsMore.dataSizeInHeader = 22050 * 2;
        QTest::newRow("data cut short") << Wave(Tone(2205), claimsMore) << 2205;
        QTest::newRow("no frames") << Wave(QByteArray()) << 0;
    }

    void shortAndEmptyWavesPlay()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, frames);
        const QString path = dir_.filePath(QStringLiteral("short-%1.rlk").arg(frames));
        QVERIFY(WriteFile(path, bytes));
        TMediaPlayer player(nullptr, Cue(QStringLiteral("MediaPlayer1"), path));
        player.Open();
        QCOMPARE(LengthOf(player), std::int64_t(frames));
        player.Play();
        QCOMPARE(player.LastResult(), 0u);
        QVERIFY(!player.LastNotify()); // even "at once" arrives through the event loop
        QTRY_VERIFY_WITH_TIMEOUT(player.LastNotify().has_value(), 5000);
        QCOMPARE(*player.LastNotify(), Completion::Successful);
        // And again: played to its end, it rewinds before playing.
        player.Play();
        QTRY_COMPARE_WITH_TIMEOUT(player.NotifyCount(), 2, 5000);
        QCOMPARE(*player.LastNotify(), Completion::Successful);
    }

    // ---- what it refuses, and what it says

    void badFileIsRefused_data()
    {
        QTest::addColumn<QString>("name"); // as the player is given it
        QTest::addColumn<QByteArray>("bytes"); // written to the folder unless "missing"
        QTest::addColumn<unsigned>("code");
        QTest::addColumn<QString>("reason"); // a part of the message

        WaveLayout noData;
        noData.withData = false;
        WaveLayout strangeCodec;
        strangeCodec.tag = 0x1234;
        const QByteArray good = Wave(Tone(1000));
        const QByteArray missing("missing");
        const QByteArray folder("folder");

        QTest::newRow("missing") << "missing.rlk" << missing << unsigned(WaveAudio::FileNotFound) << "не найден";
        QTest::newRow("empty") << "empty.rlk" << QByteArray() << unsigned(WaveAudio::NotWaveAudio) << "пуст";
        QTest::newRow("text") << "text.rlk" << QByteArray("Это не звук, а текст.\r\n")
                              << unsigned(WaveAudio::NotWaveAudio) << "не является звуком";
        QTest::newRow("AIFF") << "aiff.rlk" << QByteArray("aiff") << unsigned(WaveAudio::NotWaveAudio) << "AIFF";
        QTest::newRow("FLAC") << "flac.rlk" << QByteArray("flac") << unsigned(WaveAudio::NotWaveAudio) << "FLAC";
        QTest::newRow("RIFF but not WAVE")
            << "avi.rlk" << QByteArray("RIFF\x04\0\0\0AVI ", 12) << unsigned(WaveAudio::NotWaveAudio) << "WAVE";
        QTest::newRow("header cut short")
            << "cut-header.rlk" << good.left(26) << unsigned(WaveAudio::DamagedFile) << "повреждён";
        QTest::newRow("no data chunk") << "no-data.rlk" << Wave(QByteArray(), noData)
                                       << unsigned(WaveAudio::DamagedFile) << "повреждён";
        QTest::newRow("unknown codec tag")
            << "codec.rlk" << Wave(Tone(1000), strangeCodec) << unsigned(WaveAudio::UnsupportedCoding) << "0x1234";
        QTest::newRow("a folder") << "folder.rlk" << folder << unsigned(WaveAudio::NotWaveAudio) << "папка";
    }

    // Each gives EMCIDeviceError naming the file; the player stays closed
    // and keeps the code.
    void badFileIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(unsigned, code);
        QFETCH(QString, reason);

        QTemporaryDir here;
        const QString path = here.filePath(name);
        if (bytes == "aiff")
            QVERIFY(WriteWithSndfile(path, SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 22050, 1, 1000));
        else if (bytes == "flac")
            QVERIFY(WriteWithSndfile(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 22050, 1, 1000));
        else if (bytes == "folder")
            QVERIFY(QDir(here.path()).mkdir(name));
        else if (bytes != "missing")
            QVERIFY(WriteFile(path, bytes));

        InFolder in(here.path());
        TMediaPlayer player(nullptr, Cue(QStringLiteral("MediaPlayer1"), name));
        QString message;
        try {
            player.Open();
            QFAIL("Open did not raise");
        } catch (const EMCIDeviceError& e) {
            QCOMPARE(e.ClassName(), QStringLiteral("EMCIDeviceError"));
            message = e.Message();
        }
        QVERIFY2(message.contains(name), qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
        QVERIFY(!player.IsOpen());
        QCOMPARE(player.DeviceId(), 0u);
        QCOMPARE(player.LastResult(), code);
    }

    // A name not found lists every place it was looked for, in order; the
    // message ends so that the box's full stop reads naturally.
    void notFoundListsThePlacesSearched()
    {
        InFolder in(dir_.path());
        TMediaPlayer player(nullptr, Cue(QStringLiteral("MediaPlayer1"), "s_ys9.rlk"));
        QString message;
        try {
            player.Open();
        } catch (const EMCIDeviceError& e) {
            message = e.Message();
        }
        const QStringList places = WaveAudio::SearchPlaces();
        QCOMPARE(places.first(), QDir::currentPath());
        QVERIFY(places.contains(QCoreApplication::applicationDirPath()));
        QCOMPARE(places.last(), QDir::cleanPath(QStringLiteral(QUIB_DATADIR)));
        qsizetype at = 0;
        for (const QString& place : places) {
            const qsizetype found = message.indexOf(place, at);
            QVERIFY2(found >= at, qPrintable(message));
            at = found + place.size();
        }
        QCOMPARE(WithFullStop(message), message); // it ends in ")"
    }

    // A name with a folder in it is taken as it is, not searched for.
    void nameWithFolderIsTakenAsItIs()
    {
        QTemporaryDir here;
        QVERIFY(QDir(here.path()).mkdir("sub"));
        QVERIFY(WriteFile(here.filePath("sub/cue.rlk"), Wave(Tone(100))));
        QVERIFY(WriteFile(here.filePath("cue.rlk"), QByteArray("not a sound")));
        InFolder in(here.path());
        TMediaPlayer player(nullptr, Cue(QStringLiteral("MediaPlayer1"), "sub/cue.rlk"));
        player.Open();
        QCOMPARE(LengthOf(player), std::int64_t(100));

        InFolder elsewhere(dir_.path());
        player.SetFileName(here.filePath("sub/cue.rlk"));
        player.Open();
        QCOMPARE(LengthOf(player), std::int64_t(100));
    }

    // ---- the player's steps

    // Open closes first and opens a new instance; a failed Open leaves the
    // player closed; Play on a closed player raises; destruction closes.
    void stepsAreTraced()
    {
        InFolder in(ShippedCues());
        TraceRecorder trace;
        auto player = std::make_unique<TMediaPlayer>(nullptr, Cue(QStringLiteral("MediaPlayer2"), "s_ys2.rlk"));
        player->Open();
        const WaveAudio::DeviceId first = player->DeviceId();
        player->Play();
        player->Open();
        QVERIFY(player->DeviceId() != first);
        std::int64_t position = -1;
        QCOMPARE(WaveAudio::Current().Position(first, position), unsigned(WaveAudio::InvalidDevice));
        player->Play();
        COMPARE_STEPS(trace.Steps(),
                      (QStringList{"open MediaPlayer2", "play MediaPlayer2", "close MediaPlayer2", "open MediaPlayer2",
                                   "play MediaPlayer2"}));
        // The cut play's notice says so; the new one is still playing.
        QTRY_VERIFY(player->LastNotify().has_value());
        QCOMPARE(*player->LastNotify(), Completion::Aborted);
        QCOMPARE(player->NotifyCount(), 1);

        trace.Clear();
        player->SetFileName(QStringLiteral("s_ys0.rlk"));
        QVERIFY_THROWS_EXCEPTION(EMCIDeviceError, player->Open());
        QVERIFY(!player->IsOpen());
        QCOMPARE(player->DeviceId(), 0u);
        QCOMPARE(player->LastResult(), unsigned(WaveAudio::FileNotFound));
        try {
            player->Play();
            QFAIL("Play on a closed player did not raise");
        } catch (const EMCIDeviceError& e) {
            QCOMPARE(e.Message(), QStringLiteral("No MCI device open"));
        }
        QCOMPARE(player->LastResult(), unsigned(WaveAudio::FileNotFound));
        COMPARE_STEPS(trace.Steps(), QStringList{"close MediaPlayer2"});

        trace.Clear();
        player->SetFileName(QStringLiteral("s_ys2.rlk"));
        player->Open();
        player.reset();
        COMPARE_STEPS(trace.Steps(), (QStringList{"open MediaPlayer2", "close MediaPlayer2"}));
    }

    // The player is a component without a window: it adds no widget to its
    // screen and no stop to its tab order, whatever the layout says, and
    // keeps the designer's values as they were given.
    void playerHasNoWindow()
    {
        TForm form(TFormProps{.Name = QStringLiteral("Form1")});
        TMediaPlayerProps props = Cue(QStringLiteral("MediaPlayer1"), QStringLiteral("s_ys1.rlk"));
        props.Left = 8;
        props.Top = 16;
        props.TabOrder = 3;
        props.Visible = true;
        auto* player = new TMediaPlayer(&form, props);
        QVERIFY(form.Controls().empty());
        QVERIFY(!form.Window()->findChild<QWidget*>(QStringLiteral("MediaPlayer1")));
        QCOMPARE(form.FindComponent(u"MediaPlayer1"), player);
        QCOMPARE(player->TabOrder(), 3);
        QCOMPARE(player->DesignBounds(), QRect(8, 16, 253, 30));
        QCOMPARE(player->FileName(), QStringLiteral("s_ys1.rlk"));
        QCOMPARE(player->Owner(), &form);
    }

    // Different players have their own device instances: the second does not
    // stop the first, and both play to the end.
    void playersHaveTheirOwnDevices()
    {
        InFolder in(ShippedCues());
        TMediaPlayer a(nullptr, Cue(QStringLiteral("MediaPlayer1"), "s_ys1.rlk"));
        TMediaPlayer b(nullptr, Cue(QStringLiteral("MediaPlayer2"), "s_ys1.rlk"));
        a.Open();
        a.Play();
        b.Open();
        b.Play();
        QVERIFY(a.DeviceId() != b.DeviceId());
        QTRY_VERIFY_WITH_TIMEOUT(a.LastNotify() && b.LastNotify(), 8000);
        QCOMPARE(*a.LastNotify(), Completion::Successful);
        QCOMPARE(*b.LastNotify(), Completion::Successful);
    }

    // Two hundred quick re-triggers: each cuts the one before (its notice
    // says aborted), nothing crashes, and the last plays to its end.
    void manyRetriggers()
    {
        InFolder in(ShippedCues());
        TMediaPlayer player(nullptr, Cue(QStringLiteral("MediaPlayer1"), "s_ys1.rlk"));
        QList<Completion> seen;
        player.OnNotify = [&](TObject*) { seen << *player.LastNotify(); };
        constexpr int Times = 200;
        for (int i = 0; i < Times; ++i) {
            player.Open();
            player.Play();
            QCOMPARE(player.LastResult(), 0u);
            if (i % 3 == 0)
                QTest::qWait(i % 2 ? 1 : 15); // let some of them really start
        }
        QTRY_COMPARE_WITH_TIMEOUT(seen.size(), Times, 10000);
        QCOMPARE(seen.count(Completion::Aborted), Times - 1);
        QCOMPARE(seen.last(), Completion::Successful);
    }

    // ---- with the double: the player's side of each request

    void playRewindsOnlyAtTheEnd_data()
    {
        QTest::addColumn<bool>("autoRewind");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("at the start") << true << qint64(0) << QStringList{"position", "length", "play 1"};
        QTest::newRow("at the end") << true << qint64(100) << QStringList{"position", "length", "seek start", "play 1"};
        QTest::newRow("at the end, no rewind") << false << qint64(100) << QStringList{"play 1"};
    }

    void playRewindsOnlyAtTheEnd()
    {
        QFETCH(bool, autoRewind);
        QFETCH(qint64, position);
        QFETCH(QStringList, requests);
        RecordingAudioDouble audio;
        DoubleInPlace swap(&audio);
        TMediaPlayer player(nullptr, Cue(QStringLiteral("MediaPlayer1"), "s_ys1.rlk"));
        player.SetAutoRewind(autoRewind);
        player.Open();
        audio.requests.clear();
        audio.position = position;
        player.Play();
        QCOMPARE(audio.requests, requests);
    }

    // The file name goes to the service exactly as stored; reopening closes
    // the old instance first.
    void openClosesTheOldInstanceFirst()
    {
        RecordingAudioDouble audio;
        DoubleInPlace swap(&audio);
        TMediaPlayer player(nullptr, Cue(QStringLiteral("MediaPlayer1"), " S_YS1.rlk"));
        player.Open();
        player.Open();
        QCOMPARE(audio.requests, (QStringList{"open  S_YS1.rlk", "close 1", "open  S_YS1.rlk"}));
        QCOMPARE(player.DeviceId(), 2u);
    }

    // A play the output refuses keeps its code and raises nothing; a failed
    // notice is recorded when it comes.
    void refusedPlayIsKeptQuietly()
    {
        RecordingAudioDouble audio;
        DoubleInPlace swap(&audio);
        TMediaPlayer player(nullptr, Cue(QStringLiteral("MediaPlayer1"), "s_ys1.rlk"));
        player.Open();
        audio.playResult = WaveAudio::PlaybackFailed;
        player.Play();
        QCOMPARE(player.LastResult(), unsigned(WaveAudio::PlaybackFailed));
        QVERIFY(audio.pending);
        audio.pending(Completion::Failed);
        QCOMPARE(player.LastNotify(), std::optional(Completion::Failed));
        QVERIFY(player.IsOpen());
    }

    // A code the service has no text for still gives a message.
    void codeWithoutTextIsUnknown()
    {
        RecordingAudioDouble audio;
        DoubleInPlace swap(&audio);
        audio.openResult = 4242;
        TMediaPlayer player(nullptr, Cue(QStringLiteral("MediaPlayer1"), "s_ys1.rlk"));
        try {
            player.Open();
            QFAIL("Open did not raise");
        } catch (const EMCIDeviceError& e) {
            QCOMPARE(e.Message(), QStringLiteral("Unknown error code"));
        }
        QCOMPARE(player.LastResult(), 4242u);
        QVERIFY(!player.IsOpen());
    }

    // A notice arriving after its player is gone is dropped.
    void noticeAfterDestructionIsDropped()
    {
        RecordingAudioDouble audio;
        DoubleInPlace swap(&audio);
        auto player = std::make_unique<TMediaPlayer>(nullptr, Cue(QStringLiteral("MediaPlayer1"), "s_ys1.rlk"));
        player->Open();
        player->Play();
        WaveAudio::CompletionHandler late = audio.pending;
        player.reset();
        late(Completion::Aborted); // must not touch the destroyed player
    }

    // ---- no sound output at all

    void noOutputDevice()
    {
        QTemporaryDir conf;
        QVERIFY(WriteFile(conf.filePath("client.conf"), "autospawn = no\n"));
        const ChildResult r = RunChild(QStringLiteral("no-output"),
                                       {QStringLiteral("PULSE_SERVER=unix:") + conf.filePath("no-server/native"),
                                        QStringLiteral("PULSE_CLIENTCONFIG=") + conf.filePath("client.conf")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.steps.size(), 3);
        QVERIFY2(r.steps[0].startsWith("error ") && r.steps[0].contains("s_ys1.rlk")
                     && r.steps[0].contains("устройство вывода звука") && r.steps[0].contains("PulseAudio"),
                 qPrintable(r.steps.join('\n')));
        QCOMPARE(r.steps[1], QStringLiteral("state open=0 id=0 result=%1").arg(WaveAudio::NoOutputDevice));
        QCOMPARE(r.steps[2], QStringLiteral("error No MCI device open"));
    }

private:
    QTemporaryDir dir_;
};

QUIB_TEST_MAIN(MediaPlayerTest)
#include "tst_mediaplayer.moc"
