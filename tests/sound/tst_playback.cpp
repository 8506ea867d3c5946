// What the cues actually sound like over time: cut and restart on a second
// trigger, two cues overlapping, silence when a player is destroyed.
//
// A null sink cannot show timing, so each case starts its own PulseAudio
// server whose only sink is a pipe sink clocked by the system clock, records
// everything it plays from the pipe, and runs the scenario in a child test
// process whose environment names that server.
// The recording is then compared sample by sample with the cue files: the
// server passes a lone stream at full volume through unchanged, so where one
// cue plays alone the recording equals the file.

#include "sound/MediaPlayer.h"
#include "support/RecordingServer.h"
#include "support/Support.h"

#include <QThread>
#include <algorithm>
#include <initializer_list>

#include <cstdlib>
#include <vector>

namespace {

using Recording::Extent;
using Recording::Find;
using Recording::LoadCue;
using Recording::Mismatches;
using Recording::Rate;
using Recording::RecordingServer;

QString CuePath(const QString& name)
{
    return QStringLiteral(QUIB_SOURCE_DIR "/assets/sounds/") + name;
}

// How many samples from `at` on equal the cue from its start, before the
// first that differs.
qsizetype MatchingPrefix(const std::vector<qint16>& rec, qsizetype at, const std::vector<qint16>& cue,
                         int tolerance = 2)
{
    qsizetype n = 0;
    while (n < qsizetype(cue.size()) && at + n < qsizetype(rec.size()) && std::abs(rec[at + n] - cue[n]) <= tolerance)
        ++n;
    return n;
}

double Seconds(qsizetype samples)
{
    return double(samples) / Rate;
}

// ---- child scenarios: they only play; the parent listens.

TMediaPlayerProps Cue(const char* name, const QString& file)
{
    TMediaPlayerProps p;
    p.Name = QString::fromLatin1(name);
    p.FileName = file;
    return p;
}

void OpenAndPlay(TMediaPlayer& player)
{
    player.Open();
    player.Play();
}

// Waits for every player's notice that its cue played to the end.
bool PlayedToTheEnd(std::initializer_list<const TMediaPlayer*> players)
{
    return QTest::qWaitFor(
        [&] {
            return std::all_of(players.begin(), players.end(), [](const TMediaPlayer* p) {
                return p->LastNotify() == WaveAudio::Completion::Successful;
            });
        },
        10000);
}

int Retrigger()
{
    TMediaPlayer player(nullptr, Cue("MediaPlayer1", CuePath("s_ys3.rlk")));
    OpenAndPlay(player);
    QTest::qWait(500); // the time between the two triggers is what is heard
    OpenAndPlay(player);
    return PlayedToTheEnd({&player}) ? 0 : 3;
}

int Overlap()
{
    TMediaPlayer march(nullptr, Cue("MediaPlayer1", CuePath("s_ys3.rlk")));
    TMediaPlayer bells(nullptr, Cue("MediaPlayer2", CuePath("s_ys4.rlk")));
    OpenAndPlay(march);
    QTest::qWait(400); // how far into the march the bells come in
    OpenAndPlay(bells);
    return PlayedToTheEnd({&march, &bells}) ? 0 : 3;
}

int DestroyWhilePlaying()
{
    auto* player = new TMediaPlayer(nullptr, Cue("MediaPlayer1", CuePath("s_ys3.rlk")));
    OpenAndPlay(*player);
    QTest::qWait(500); // how much of the cue is heard before the player goes
    delete player;
    // Listening on for longer than the rest of the cue: nothing may sound.
    QTest::qWait(1800);
    return 0;
}

} // namespace

class PlaybackTest : public QObject {
    Q_OBJECT

public:
    PlaybackTest()
    {
        RegisterScenario(QStringLiteral("retrigger"), Retrigger);
        RegisterScenario(QStringLiteral("overlap"), Overlap);
        RegisterScenario(QStringLiteral("destroy"), DestroyWhilePlaying);
    }

private:
    // Runs a scenario against a fresh recording server; returns what it played.
    std::vector<qint16> Record(const QString& scenario)
    {
        RecordingServer server;
        QString why;
        if (!server.Start(&why)) {
            QTest::qFail(qPrintable(why), __FILE__, __LINE__);
            return {};
        }
        QThread::msleep(200); // a stretch of silence before anything plays
        const ChildResult r = RunChild(scenario, server.ClientEnvironment(), 60000);
        QThread::msleep(200); // and after: no sound may follow the end
        server.Stop();
        if (r.exitCode != 0) {
            QTest::qFail(
                qPrintable(
                    QStringLiteral("scenario %1 ended with %2: %3").arg(scenario).arg(r.exitCode).arg(r.stderrText)),
                __FILE__, __LINE__);
            return {};
        }
        return server.Recording();
    }

private slots:
    void initTestCase()
    {
        march_ = LoadCue(QStringLiteral("s_ys3.rlk"));
        bells_ = LoadCue(QStringLiteral("s_ys4.rlk"));
        QVERIFY(march_.size() > size_t(Rate));
        QVERIFY(bells_.size() > size_t(Rate));
    }

    // The second trigger cuts the first sound and plays the cue again from
    // its first sample; after the cut only the new sound is heard.
    void retriggerCutsAndRestarts()
    {
        const std::vector<qint16> rec = Record(QStringLiteral("retrigger"));
        if (QTest::currentTestFailed())
            return;
        // A stretch early in the cue, found once per start.
        const auto starts = Find(rec, march_, Rate / 10, 1024);
        QCOMPARE(starts.size(), size_t(2));
        const double gap = Seconds(starts[1] - starts[0]);
        QVERIFY2(gap > 0.35 && gap < 1.2, qPrintable(QString::number(gap)));
        // The first start plays unchanged up to the cut, then silence (while
        // the file is opened again) until the restart...
        const qsizetype heard = MatchingPrefix(rec, starts[0], march_);
        QVERIFY2(heard > Rate / 5 && starts[0] + heard <= starts[1],
                 qPrintable(
                     QStringLiteral("heard %1 s of the first start, restart after %2 s").arg(Seconds(heard)).arg(gap)));
        for (qsizetype i = starts[0] + heard; i < starts[1]; ++i)
            QVERIFY2(std::abs(rec[i]) <= 2, qPrintable(QStringLiteral("sound at %1 s").arg(Seconds(i))));
        // ...and from the restart to the end the recording is the cue alone.
        QCOMPARE(Mismatches(rec, starts[1], march_), 0);
        const auto [first, last] = Extent(rec);
        QVERIFY(first >= starts[0]);
        QVERIFY2(last < starts[1] + qsizetype(march_.size()) + Rate / 20, "sound after the restarted cue ended");
    }

    // A second player's cue starts while the first still plays; both play to
    // their ends, mixed.
    void twoPlayersOverlap()
    {
        const std::vector<qint16> rec = Record(QStringLiteral("overlap"));
        if (QTest::currentTestFailed())
            return;
        const auto marchAt = Find(rec, march_, Rate / 10, 1024);
        QCOMPARE(marchAt.size(), size_t(1));
        QVERIFY(marchAt[0] >= 0 && marchAt[0] + march_.size() <= rec.size());
        // Take the march away; what is left is the bells alone (but for the
        // samples where the mix clipped).
        std::vector<qint16> rest(rec);
        for (qsizetype i = 0; i < qsizetype(march_.size()); ++i)
            rest[marchAt[0] + i] = qint16(qBound(-32768, rest[marchAt[0] + i] - march_[i], 32767));
        const auto bellsAt = Find(rest, bells_, Rate / 20, 1024);
        QCOMPARE(bellsAt.size(), size_t(1));
        QVERIFY(bellsAt[0] >= 0 && bellsAt[0] + bells_.size() <= rec.size());
        const double offset = Seconds(bellsAt[0] - marchAt[0]);
        QVERIFY2(offset > 0.25 && offset < 1.2, qPrintable(QString::number(offset)));
        QVERIFY2(bellsAt[0] < marchAt[0] + qsizetype(march_.size()), "the cues did not overlap");
        // The whole recording is the two cues mixed with clipping, and
        // nothing else.
        std::vector<qint16> mix(rec.size(), 0);
        std::vector<int> sum(rec.size(), 0);
        for (qsizetype i = 0; i < qsizetype(march_.size()); ++i)
            sum[marchAt[0] + i] += march_[i];
        for (qsizetype i = 0; i < qsizetype(bells_.size()); ++i)
            sum[bellsAt[0] + i] += bells_[i];
        for (size_t i = 0; i < sum.size(); ++i)
            mix[i] = qint16(qBound(-32768, sum[i], 32767));
        QCOMPARE(Mismatches(rec, 0, mix), 0);
    }

    // Destroying the player silences its cue at once.
    void destroyingThePlayerStopsItsSound()
    {
        const std::vector<qint16> rec = Record(QStringLiteral("destroy"));
        if (QTest::currentTestFailed())
            return;
        const auto starts = Find(rec, march_, Rate / 10, 1024);
        QCOMPARE(starts.size(), size_t(1));
        // The cue plays unchanged until the player goes, then silence.
        const qsizetype heard = MatchingPrefix(rec, starts[0], march_);
        QVERIFY2(Seconds(heard) > 0.35 && Seconds(heard) < 1.2, qPrintable(QString::number(Seconds(heard))));
        for (qsizetype i = starts[0] + heard; i < qsizetype(rec.size()); ++i)
            QVERIFY2(std::abs(rec[i]) <= 2, qPrintable(QStringLiteral("sound at %1 s").arg(Seconds(i))));
    }

private:
    std::vector<qint16> march_, bells_;
};

QUIB_TEST_MAIN(PlaybackTest)
#include "tst_playback.moc"
