// A whole visit, scripted, in a child process started as the program starts:
// splash, a wrong pass word and its greeting, the gate, the hall, every text
// panel opened and closed, Help and About, every viewer (each picture decoded)
// and back, and the end. Two endings: through Ok (the splash screen
// destroyed), Exit ends at once; through Enter, the taskbar's Close ends in
// order. The same scenarios run under valgrind's memcheck (make leakcheck)
// and, in the sanitizer build, under LeakSanitizer, which checks at either
// end; here they must reach every screen and end with 0.

#include "support/Support.h"
#include "support/TextPanels.h"

#include "screens/Unit2.h"
#include "screens/Unit3.h"
#include "screens/Unit4.h"
#include "screens/Unit5.h"
#include "screens/Unit12.h"
#include "screens/Unit13.h"
#include "sound/MediaPlayer.h"
#include "support/ShippedWord.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <QWindow>

namespace {

// Under valgrind everything runs many times slower: generous waits.
constexpr int Patience = 120000;

void Fail(const char* what)
{
    Trace::Step(QStringLiteral("stuck"), QString::fromUtf8(what));
    std::fflush(stdout);
    std::_Exit(3);
}

void WaitFor(const std::function<bool()>& condition, const char* what)
{
    if (!QTest::qWaitFor(condition, Patience))
        Fail(what);
}

bool Shown(TForm* form)
{
    return form && form->Window()->isVisible();
}

// Shows a screen through `step` and waits until it is painted.
void ShowAndPaint(TForm* form, const std::function<void()>& step, const char* what)
{
    step();
    WaitFor([form] { return Shown(form) && form->Window()->windowHandle()->isExposed(); }, what);
    form->Window()->repaint();
}

// Every cue that started has played to its end and sent its notice.
bool CuesPlayedOut()
{
    WaveAudio::Service& audio = WaveAudio::Current();
    for (TForm* f : Application->Forms())
        for (TComponent* c : f->Components()) {
            auto* player = dynamic_cast<TMediaPlayer*>(c);
            if (!player || !player->IsOpen() || player->LastResult() != WaveAudio::Ok)
                continue;
            std::int64_t at = -1, length = -2;
            audio.Position(player->DeviceId(), at);
            audio.Length(player->DeviceId(), length);
            if (at != length || !player->LastNotify())
                return false;
        }
    return true;
}

void Visit(bool throughOk)
{
    WaitFor([] { return Shown(Form2); }, "the gate after the splash");

    // A wrong word first: the greeting box, dismissed with Enter.
    TypeText(Form2->Edit1->Widget(), ShippedWord().toUpper());
    DismissNextBox(Qt::Key_Return);
    QTest::keyClick(Form2->Edit1->Widget(), Qt::Key_Return);
    WaitFor([] { return !QApplication::activeModalWidget(); }, "the greeting box to go");

    QTest::keyClick(Form2->Edit1->Widget(), Qt::Key_A, Qt::ControlModifier);
    TypeText(Form2->Edit1->Widget(), ShippedWord());
    if (throughOk)
        ShowAndPaint(
            Form3, [] { Form2->Button2->Click(); }, "the hall through Ok");
    else
        ShowAndPaint(
            Form3, [] { QTest::keyClick(Form2->Edit1->Widget(), Qt::Key_Return); }, "the hall through Enter");

    ShowAndPaint(
        Form4, [] { Form3->Button1->Click(); }, "the gallery");
    for (const TextPanel& t : TextPanels())
        t.Item()->Click();
    Form4->Window()->repaint();
    for (int n : PanelsFromTheTop())
        TextPanels()[n - 1].Button()->Click();
    ShowAndPaint(
        Form13, [] { Form4->N9->Click(); }, "Help");
    ShowAndPaint(
        Form12, [] { Form4->N7->Click(); }, "About");
    Form13->Button1->Click();
    Form12->Button1->Click();

    ShowAndPaint(
        Form5, [] { Form4->N6->Click(); }, "the picture menu");
    for (TBitBtn* thumbnail :
         {Form5->BitBtn1, Form5->BitBtn2, Form5->BitBtn3, Form5->BitBtn5, Form5->BitBtn4, Form5->BitBtn6}) {
        thumbnail->Click();
        TForm* viewer = Application->ActiveForm();
        WaitFor([viewer] { return viewer != Form5 && Shown(viewer) && viewer->Window()->windowHandle()->isExposed(); },
                "a viewer");
        viewer->Window()->repaint();
        TButton* ok = FindControl<TButton>(viewer, u"Button1");
        if (!ok)
            Fail("the viewer's Ok button");
        ShowAndPaint(
            Form5, [ok] { ok->Click(); }, "the picture menu again");
    }
    ShowAndPaint(
        Form4, [] { Form5->Button1->Click(); }, "the gallery again");

    // Let the cues play out, so their sinks have come and gone.
    WaitFor(CuesPlayedOut, "the cues to play out");
    if (throughOk)
        Form4->N5->Click(); // Exit: the end at once
    else
        Application->Close(); // the taskbar's Close reaches the splash screen
}

// From the build folder, where the cues sit beside the program.
int RunVisit(bool throughOk)
{
    QDir::setCurrent(QStringLiteral(QUIB_BUILD_DIR));
    StartTour();
    QTimer::singleShot(0, [throughOk] { Visit(throughOk); });
    return Application->Run();
}

} // namespace

class TourTest : public QObject {
    Q_OBJECT
public:
    TourTest()
    {
        RegisterScenario(QStringLiteral("tour-ok"), [] { return RunVisit(true); });
        RegisterScenario(QStringLiteral("tour-enter"), [] { return RunVisit(false); });
    }

private slots:
    void aWholeVisitReachesEveryScreenAndEnds_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("ending");
        QTest::newRow("through Ok, Exit at once") << "tour-ok"
                                                  << "destroy Form2";
        QTest::newRow("through Enter, taskbar Close in order") << "tour-enter"
                                                               << "destroy Form1";
    }
    void aWholeVisitReachesEveryScreenAndEnds()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, ending);
        const ChildResult r = RunChild(scenario, {}, Patience * 3);
        QVERIFY2(!r.steps.join(QLatin1Char('\n')).contains(QLatin1String("stuck ")),
                 qPrintable(r.steps.join(QLatin1Char('\n'))));
        QCOMPARE(r.exitCode, 0);
        for (int n = 2; n <= 13; ++n)
            QVERIFY2(r.steps.contains(QStringLiteral("show Form%1").arg(n)),
                     qPrintable(QStringLiteral("Form%1 never shown").arg(n)));
        for (const char* jpeg : {"Form1", "Form7", "Form8", "Form9", "Form10", "Form11"})
            QVERIFY(r.steps.contains(QStringLiteral("decode %1.Image1").arg(QLatin1String(jpeg))));
        QVERIFY(r.steps.contains(QStringLiteral("box С Новым годом!!!")));
        QVERIFY(!r.steps.join(QLatin1Char('\n')).contains(QLatin1String("exception ")));
        // The exit path ran to its last screen.
        QCOMPARE(r.steps.last(), QStringLiteral("exit 0"));
        const QStringList destroyed = r.steps.filter(QRegularExpression(QStringLiteral("^destroy ")));
        QVERIFY(!destroyed.isEmpty());
        QCOMPARE(destroyed.last(), ending);
    }
};

QUIB_TEST_MAIN(TourTest)
#include "tst_tour.moc"
