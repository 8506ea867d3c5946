// The welcome hall: its layout, the Forward button, keys on the read-only
// memo, a missing cue, and closing the hall.

#include "EntryFixture.h"

#include "screens/Unit3.h"
#include "screens/Unit4.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The Forward button: the cue first, then the gallery shown, the hall hidden.
const QStringList Forward{"open Player3", "play Player3", "show Form4", "activate Form4", "hide Form3"};

// The cast gives null for any other widget type, and the tests use the result unchecked, so Memo1
// has to be backed by a QPlainTextEdit.
QPlainTextEdit* MemoWidget()
{
    return qobject_cast<QPlainTextEdit*>(Form3->Memo1->Widget());
}

// The hall as the gate leaves it: shown, active, the gate already gone.
bool ToTheHall()
{
    Form3->Show();
    // Waits for activation because the focus and Tab checks need an active window; a time-out
    // returns false.
    return QTest::qWaitForWindowActive(Form3->Window());
}

} // namespace

// Every test function, and every data row, starts from a new tour already standing in the hall.
// Only the cue folder is shared between them, which is why init() restores it each time. Closing
// the hall is tested through a scenario run in a child process.
class HallTest : public QObject {
    Q_OBJECT
public:
    HallTest()
    {
        // The name must match the one closingTheHallEndsTheProgram passes to RunChild. The lambda
        // captures nothing, so it does not depend on the fixture's cues_.
        RegisterScenario(QStringLiteral("hall-closed"), [] {
            StartTour();
            ToTheHall();
            // Divides the trace: the test drops everything up to this step, so start-up steps do
            // not count as part of the exit.
            Trace::Step(QStringLiteral("mark"), QStringLiteral("close"));
            Form3->Close();
            // Reached only if Close() returns, while the test expects exit code 0.
            return 42;
        });
    }

private slots:
    void initTestCase() { cues_ = std::make_unique<CueFolder>(); }

    void init()
    {
        // Comes before the tour starts, so the file missingCueKeepsTheHall removes is not missing
        // for the next test.
        cues_->Restore();
        StartTour();
        QVERIFY(ToTheHall());
    }

    void cleanup() { EndTour(); }

    // Bounds, captions, the hint, fonts and colours are held by the golden
    // layout dump (tests/layout); here, what the widgets make of them.
    void controlsFollowTheLayout()
    {
        // Compared exactly, with spelling and trailing spaces, so tidying a line here makes the
        // test fail.
        QCOMPARE(Form3->Memo1->Lines(),
                 (QStringList{"Привет!", "Наконец то Ты пройдя все ", "препятствия прорвался к ", "программе!",
                              "Это программа создана просто ", "так ради прикола!", "Сдесь можно посмотреть ",
                              "прикольные картинки и ", "прочитать смешные рассказы!"}));
        QCOMPARE(MemoWidget()->palette().color(QPalette::Base), QColor(159, 255, 236));
        QVERIFY(MemoWidget()->isReadOnly());
        QCOMPARE(MemoWidget()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

        QCOMPARE(Form3->Button1->Widget()->toolTip(), Form3->Button1->Hint());
        const QFont shown = Form3->Button1->Widget()->font();
        QVERIFY(shown.bold() && shown.italic());
        QCOMPARE(shown.pixelSize(), 19);
        auto* button = qobject_cast<QPushButton*>(Form3->Button1->Widget());
        QVERIFY(!button->isDefault() && !button->autoDefault());

        QCOMPARE(Form3->Player3->FileName(), QStringLiteral("s_ys3.rlk"));
        QVERIFY(!Form3->Window()->findChild<QWidget*>(QStringLiteral("Player3")));
    }

    void memoHasTheFocusAndTabWalksToForwardAndBack()
    {
        QCOMPARE(FocusName(), QStringLiteral("Memo1"));
        // Two Tabs show both the order and the wrap: Memo1 to Button1, then back to Memo1. Each
        // key goes to whichever widget has the focus by then.
        QStringList walk;
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walk << FocusName();
        }
        QCOMPARE(walk, (QStringList{"Button1", "Memo1"}));
    }

    void forwardPlaysShowsTheGalleryAndHidesTheHall_data()
    {
        QTest::addColumn<int>("press");
        // Zero stands for the mouse; any other value is the key to press.
        QTest::newRow("mouse click") << 0;
        QTest::newRow("Space while Forward has the focus") << int(Qt::Key_Space);
        QTest::newRow("Enter while Forward has the focus") << int(Qt::Key_Return);
    }

    void forwardPlaysShowsTheGalleryAndHidesTheHall()
    {
        QFETCH(int, press);
        TraceRecorder trace;
        if (press == 0) {
            QTest::mouseClick(Form3->Button1->Widget(), Qt::LeftButton);
        } else {
            Form3->Button1->SetFocus();
            QTest::keyClick(Form3->Button1->Widget(), Qt::Key(press));
        }
        // One list serves all three rows, so mouse, Space and Enter must leave the same steps in
        // the same order.
        COMPARE_STEPS(trace.Steps(), Forward);
        QVERIFY(Form4->Window()->isVisible());
        QVERIFY(!Form3->Window()->isVisible());
        QVERIFY(Form3->Player3->IsOpen()); // the cue plays on behind the gallery
    }

    // The memo takes the caret and keys, yet nothing changes and nothing
    // is pressed: Forward is no default button.
    void keysOnTheMemoChangeNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("Enter") << int(Qt::Key_Return) << QString();
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << QString();
        QTest::newRow("Esc") << int(Qt::Key_Escape) << QString();
        QTest::newRow("Delete") << int(Qt::Key_Delete) << QString();
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << QString();
        // Key 0 selects the typing branch, the only one that uses the text column.
        QTest::newRow("typing") << 0 << QStringLiteral("Пока!");
    }

    void keysOnTheMemoChangeNothing()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        const QString before = MemoWidget()->toPlainText();
        // At the very start Backspace would have nothing to remove even in an editable memo, and
        // the row would prove nothing.
        QTest::keyClick(MemoWidget(), Qt::Key_Down); // the caret inside the text
        TraceRecorder trace;
        if (key)
            QTest::keyClick(MemoWidget(), Qt::Key(key));
        else
            TypeText(MemoWidget(), text);
        COMPARE_STEPS(trace.Steps(), QStringList{});
        QCOMPARE(MemoWidget()->toPlainText(), before);
        QVERIFY(Form3->Window()->isVisible());
        QVERIFY(!Form4->Window()->isVisible());
    }

    void missingCueKeepsTheHall()
    {
        cues_->Remove(QStringLiteral("s_ys3.rlk"));
        const QStringList failed{"exception s_ys3.rlk", "dismiss ExceptionBox"};
        // The second click must fail just as the first did, with the hall still shown and the
        // player still not open.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Set up before the click, since the error box comes up in response to it.
            BoxDismisser boxes;
            TraceRecorder trace;
            QTest::mouseClick(Form3->Button1->Widget(), Qt::LeftButton);
            COMPARE_STEPS(Entry::WithExceptionsNamed(trace.Steps(), QStringLiteral("s_ys3.rlk")), failed);
            QVERIFY(Form3->Window()->isVisible());
            QVERIFY(!Form4->Window()->isVisible());
            QVERIFY(!Form3->Player3->IsOpen());
        }
    }

    void closingTheHallEndsTheProgram()
    {
        const ChildResult r = RunChild(QStringLiteral("hall-closed"));
        QCOMPARE(r.exitCode, 0);
        const qsizetype mark = r.steps.indexOf(QStringLiteral("mark close"));
        // indexOf gives -1 when the child never reached the mark; its error output then explains
        // the failure.
        QVERIFY2(mark >= 0, qPrintable(r.stderrText));
        QStringList exitPath;
        // Counts down, so the expected steps run from "destroy Form13" to "destroy Form1"; with
        // "exit 0" that makes 14, and an extra or swapped step fails.
        for (int n = 13; n >= 1; --n)
            exitPath << QStringLiteral("destroy Form%1").arg(n);
        COMPARE_STEPS(r.steps.mid(mark + 1), exitPath + QStringList{"exit 0"});
    }

private:
    std::unique_ptr<CueFolder> cues_;
};

QUIB_TEST_MAIN(HallTest)
#include "tst_hall.moc"
