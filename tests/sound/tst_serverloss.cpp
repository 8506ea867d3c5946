// The sound server goes away and comes back while the program runs: a server
// that dies under a playing cue ends that cue quietly; a cue triggered while
// it is away gives the box and the tour stays where it was (the hall, its
// Forward refused); once it is back the next trigger is heard, and so it is
// when the program was started before any server. Nothing is restarted but
// the server.
//
// The real screens run in this process against a PulseAudio server of the
// fixture's own, ended and started again at one address, so the rest of the
// test run keeps its shared server. Its only sink is a pipe sink whose
// recording is compared sample by sample with the cue file.

#include "screens/EntryFixture.h"
#include "support/RecordingServer.h"

#include "screens/Unit1.h"
#include "screens/Unit2.h"
#include "screens/Unit3.h"
#include "screens/Unit4.h"
#include "support/ShippedWord.h"

#include <QProcess>

#include <csignal>

using WaveAudio::Completion;

namespace {

const QString HallCue = QStringLiteral("s_ys3.rlk");
const QStringList Forward{"open Player3", "play Player3", "show Form4", "activate Form4", "hide Form3"};
const QStringList Refused{"exception s_ys3.rlk", "dismiss ExceptionBox"};

bool ToTheHall()
{
    Form3->Show();
    return QTest::qWaitForWindowActive(Form3->Window());
}

void ClickForward()
{
    QTest::mouseClick(Form3->Button1->Widget(), Qt::LeftButton);
}

// The cue once, whole and unchanged, somewhere in the recording.
bool HeardOnce(const std::vector<qint16>& rec, const std::vector<qint16>& cue)
{
    const auto at = Recording::Find(rec, cue, Recording::Rate / 10, 1024);
    return at.size() == 1 && Recording::Mismatches(rec, at[0], cue) == 0;
}

} // namespace

class ServerLossTest : public QObject {
    Q_OBJECT

private:
    bool StartServer()
    {
        QString why;
        const bool up = server_.Start(&why);
        if (!up)
            QTest::qFail(qPrintable(why), __FILE__, __LINE__);
        return up;
    }

    // The Forward button while no server answers: the box says why, and the
    // user stays in the hall.
    void ForwardIsRefused()
    {
        BoxDismisser boxes;
        TraceRecorder trace;
        ClickForward();
        COMPARE_STEPS(Entry::WithExceptionsNamed(trace.Steps(), HallCue), Refused);
        QCOMPARE(boxes.Texts().size(), 1);
        QVERIFY2(boxes.Texts()[0].contains(QStringLiteral("устройство вывода звука"))
                     && boxes.Texts()[0].contains(QStringLiteral("PulseAudio")),
                 qPrintable(boxes.Texts()[0]));
        QVERIFY(Form3->Window()->isVisible());
        QVERIFY(!Form4->Window()->isVisible());
        QVERIFY(!Form3->Player3->IsOpen());
    }

    // The Forward button with the server there: the gallery opens and the
    // hall's cue plays to its end, heard on the server as it is in the file.
    void ForwardIsHeard()
    {
        BoxDismisser boxes;
        TraceRecorder trace;
        const int before = Form3->Player3->NotifyCount();
        ClickForward();
        COMPARE_STEPS(trace.Steps(), Forward);
        QTRY_COMPARE_WITH_TIMEOUT(Form3->Player3->NotifyCount(), before + 1, 10000);
        QCOMPARE(*Form3->Player3->LastNotify(), Completion::Successful);
        // The notice comes once the server has played it; the pipe may still
        // hold the last of it.
        QTRY_VERIFY_WITH_TIMEOUT(HeardOnce(server_.Recording(), hall_), 5000);
        QVERIFY(boxes.Texts().isEmpty());
    }

private slots:
    void initTestCase()
    {
        hall_ = Recording::LoadCue(HallCue);
        QVERIFY(hall_.size() > size_t(Recording::Rate));
        // From here on this process knows only the fixture's server.
        qputenv("PULSE_SERVER", server_.Address().toLocal8Bit());
        cues_.Restore();
    }

    void init()
    {
        StartTour();
        // Waiting on a silent server outlasts the splash, whose timer would
        // bring the gate up in the middle of a case.
        Form1->startup->SetEnabled(false);
    }
    void cleanup() { EndTour(); }

    // Started while there was no server at all (this runs first, before
    // this process has ever reached one): the box; then a server comes and
    // the same click plays the cue.
    void startedBeforeTheServer()
    {
        QVERIFY(ToTheHall());
        ForwardIsRefused();
        if (QTest::currentTestFailed())
            return;
        ForwardIsRefused(); // and again, the same way
        if (QTest::currentTestFailed() || !StartServer())
            return;
        ForwardIsHeard();
    }

    void serverDiesUnderACue_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("killed") << int(SIGKILL);
        QTest::newRow("ended in order") << int(SIGTERM);
    }

    // The gate's cue plays on in the hall when its server dies: the cue ends
    // with a failed notice and nothing else. With the server away the
    // hall's Forward gives the box; with it back, Forward plays its cue.
    void serverDiesUnderACue()
    {
        QFETCH(int, signal);
        if (!StartServer())
            return;
        Form2->Show();
        QVERIFY(QTest::qWaitForWindowActive(Form2->Window()));
        {
            BoxDismisser boxes;
            TraceRecorder trace;
            TypeText(Form2->Edit1->Widget(), ShippedWord());
            QTest::keyClick(Form2->Edit1->Widget(), Qt::Key_Return);
            QVERIFY(Form3->Window()->isVisible());

            // Ended while the cue is heard.
            QTRY_VERIFY_WITH_TIMEOUT(Recording::Extent(server_.Recording()).first >= 0, 10000);
            QCOMPARE(Form2->Player1->NotifyCount(), 0);
            server_.Kill(signal);
            QTRY_COMPARE_WITH_TIMEOUT(Form2->Player1->NotifyCount(), 1, 10000);
            QCOMPARE(*Form2->Player1->LastNotify(), Completion::Failed);
            QVERIFY(boxes.Texts().isEmpty());
            QCOMPARE(trace.Only({"exception", "box"}), QStringList());
            QVERIFY(Form3->Window()->isVisible());
        }

        QVERIFY(QTest::qWaitForWindowActive(Form3->Window()));
        ForwardIsRefused();
        if (QTest::currentTestFailed() || !StartServer())
            return;
        ForwardIsHeard();
    }

    // A server that keeps its connections but answers nothing is given a few
    // seconds, then the box says no server answers; once it goes on, so do
    // the cues.
    void serverThatDoesNotAnswer()
    {
        if (!StartServer())
            return;
        QVERIFY(ToTheHall());
        server_.Freeze();
        ForwardIsRefused();
        server_.Thaw();
        if (QTest::currentTestFailed())
            return;
        ForwardIsHeard();
    }

    // A server that answers but has nothing to play on is no usable output
    // either, and the box says which of the two it is.
    void serverWithoutAnOutput()
    {
        if (!StartServer())
            return;
        QProcess pactl;
        pactl.start(QStringLiteral("pactl"),
                    {QStringLiteral("-s"), server_.Address(), QStringLiteral("unload-module"),
                     QStringLiteral("module-pipe-sink")});
        QVERIFY(pactl.waitForFinished(10000) && pactl.exitCode() == 0);
        QVERIFY(ToTheHall());
        BoxDismisser boxes;
        TraceRecorder trace;
        ClickForward();
        COMPARE_STEPS(Entry::WithExceptionsNamed(trace.Steps(), HallCue), Refused);
        QCOMPARE(boxes.Texts().size(), 1);
        QVERIFY2(boxes.Texts()[0].contains(QStringLiteral("нет ни одного выхода")), qPrintable(boxes.Texts()[0]));
        QVERIFY(Form3->Window()->isVisible());
    }

private:
    CueFolder cues_;
    Recording::RecordingServer server_;
    std::vector<qint16> hall_;
};

QUIB_TEST_MAIN(ServerLossTest)
#include "tst_serverloss.moc"
