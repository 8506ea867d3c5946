// While the user does nothing after the splash, the program sleeps: no timer
// of ours runs (the splash timer has stopped), a cue that has played out
// leaves nothing ticking behind, and the only wake-ups left are the text
// caret's blinking, where a text field has the focus.

#include "support/Support.h"

#include "screens/Unit1.h"
#include "screens/Unit2.h"
#include "screens/Unit3.h"
#include "screens/Unit4.h"
#include "screens/Unit5.h"

#include <map>

namespace {

// Timer events delivered anywhere in the program, by receiver class.
class TimerCount : public QObject {
public:
    TimerCount() { qApp->installEventFilter(this); }
    ~TimerCount() override { qApp->removeEventFilter(this); }

    std::map<QByteArray, int> byClass;

    QString Text() const
    {
        QStringList out;
        for (const auto& [cls, n] : byClass)
            out << QStringLiteral("%1 x%2").arg(QString::fromLatin1(cls)).arg(n);
        return out.join(QStringLiteral(", "));
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Timer)
            ++byClass[o->metaObject()->className()];
        return false;
    }
};

// Waits until `cue` has played to its end and the server has played out
// what it held, then counts the timers of two idle seconds. qWait sleeps in
// the event loop without a timer of its own.
QString TimersOnceIdle(TMediaPlayer* cue)
{
    if (!QTest::qWaitFor([cue] { return cue->NotifyCount() > 0; }, 10000))
        return QStringLiteral("the cue never ended");
    QTest::qWait(1500);
    TimerCount count;
    QTest::qWait(2000);
    return count.Text();
}

} // namespace

class IdleTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { EndTour(); }

    void nothingTicksWhileTheUserDoesNothing()
    {
        StartTour();
        Form1->Show();
        QTRY_VERIFY_WITH_TIMEOUT(Form2->Window()->isVisible(), 10000);
        QVERIFY(!Form1->startup->Armed());

        // At the gate: the caret of the focused pass-word field, and nothing else.
        QTest::qWait(300); // the gate's showing settles before the count
        {
            TimerCount count;
            QTest::qWait(2000);
            QVERIFY2(count.byClass.size() == 1 && count.byClass.count("QWidgetLineControl"), qPrintable(count.Text()));
        }

        TypeText(Form2->Edit1->Widget(), QStringLiteral("trampel"));
        QTest::keyClick(Form2->Edit1->Widget(), Qt::Key_Return);
        QVERIFY(Form3->Window()->isVisible());

        // The hall's cue has played out in the gallery: its sink is gone.
        Form3->Button1->Click();
        QVERIFY(Form4->Window()->isVisible());
        QCOMPARE(TimersOnceIdle(Form3->Player3), QString());

        // The picture menu's cue, idle in the menu.
        Form4->N6->Click();
        QVERIFY(Form5->Window()->isVisible());
        QCOMPARE(TimersOnceIdle(Form5->Player1), QString());
    }
};

QUIB_TEST_MAIN(IdleTest)
#include "tst_idle.moc"
