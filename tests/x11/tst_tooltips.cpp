// Tool tips on a real X server, the pointer moved as the user moves it: a tip
// waits 500 ms, stays 2500 ms, and moving onto another control with a hint
// while a tip is up shows the new tip at once.

#include "support/Support.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QToolTip>

namespace {

// The tool-tip window's showing and hiding, timed on one clock. A tip's life
// is counted from the moment the control was asked for its tip: Qt arms the
// tip's expiry there, and the tip window is shown only after it has been
// placed, which on a loaded machine can come some milliseconds later.
class TipWatch : public QObject {
public:
    TipWatch() { qApp->installEventFilter(this); }
    ~TipWatch() override { qApp->removeEventFilter(this); }
    qint64 Now() const { return clock_.elapsed(); }
    qint64 asked = -1;
    qint64 shown = -1;
    qint64 hidden = -1;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip && shown < 0)
            asked = Now();
        if (object->objectName() == QLatin1String("qtooltip_label")) {
            if (event->type() == QEvent::Show)
                shown = Now();
            else if (event->type() == QEvent::Hide)
                hidden = Now();
        }
        return false;
    }

private:
    QElapsedTimer clock_ = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
};

// A coarse Qt timer may fire up to 5% early.
constexpr qint64 WakeUp = 500 * 95 / 100;
constexpr qint64 Life = 2500 * 95 / 100;

class Screen : public TForm {
public:
    Screen()
        : TForm({.Name = QStringLiteral("S"),
                 .Caption = QStringLiteral("S"),
                 .BorderStyle = bsDialog,
                 .Left = 100,
                 .Top = 100,
                 .ClientWidth = 300,
                 .ClientHeight = 120})
    {
    }
};

QPoint CentreOf(TControl* control)
{
    auto* w = static_cast<TWinControl*>(control)->Widget();
    return w->mapToGlobal(w->rect().center());
}

} // namespace

class ToolTipTest : public QObject {
    Q_OBJECT

private slots:
    void init() { Application->Initialize(); }
    void cleanup() { Application->ResetForTesting(); }

    void tipsFollowTheirTimings()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs a real X server (run through tests/x11/with-x.sh)");
        Screen* s = nullptr;
        Application->CreateForm(s);
        auto* a = new TButton(s, s,
                              {.Name = QStringLiteral("A"),
                               .Left = 10,
                               .Top = 10,
                               .Width = 80,
                               .Height = 25,
                               .Caption = QStringLiteral("A"),
                               .Hint = QStringLiteral("Первая "),
                               .ShowHint = true});
        auto* b = new TButton(s, s,
                              {.Name = QStringLiteral("B"),
                               .Left = 90,
                               .Top = 10,
                               .Width = 80,
                               .Height = 25,
                               .Caption = QStringLiteral("B"),
                               .Hint = QStringLiteral("Вторая"),
                               .ShowHint = true});
        auto* none = new TButton(s, s,
                                 {.Name = QStringLiteral("None"),
                                  .Left = 10,
                                  .Top = 80,
                                  .Width = 80,
                                  .Height = 25,
                                  .Caption = QStringLiteral("C")});
        QCursor::setPos(CentreOf(none));
        s->Show();
        QVERIFY(QTest::qWaitForWindowActive(s->Window()));
        TipWatch tips;

        // Resting on a control: its tip after the wake-up delay, not before.
        const qint64 arrived = tips.Now();
        QCursor::setPos(CentreOf(a));
        QTRY_VERIFY_WITH_TIMEOUT(tips.shown >= 0, 5000);
        QCOMPARE(QToolTip::text(), QStringLiteral("Первая "));
        QVERIFY2(tips.shown - arrived >= WakeUp, qPrintable(QString::number(tips.shown - arrived)));
        QVERIFY2(tips.shown - arrived < 2000, qPrintable(QString::number(tips.shown - arrived)));

        // Left alone, it goes after its 2500 ms.
        QTRY_VERIFY_WITH_TIMEOUT(tips.hidden >= 0, 6000);
        QVERIFY(tips.asked >= 0 && tips.asked <= tips.shown);
        QVERIFY2(tips.hidden - tips.asked >= Life, qPrintable(QString::number(tips.hidden - tips.asked)));
        QVERIFY2(tips.hidden - tips.shown < 4000, qPrintable(QString::number(tips.hidden - tips.shown)));

        // Back onto it, and while its tip is up onto the next control: the
        // next tip comes without the wake-up delay.
        QCursor::setPos(CentreOf(none));
        QTRY_VERIFY(none->Widget()->underMouse());
        QCursor::setPos(CentreOf(a) + QPoint(5, 2));
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible() && QToolTip::text() == QStringLiteral("Первая "), 5000);
        const qint64 moved = tips.Now();
        QCursor::setPos(CentreOf(b));
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible() && QToolTip::text() == QStringLiteral("Вторая"), 5000);
        const qint64 next = tips.Now() - moved;
        QVERIFY2(next < WakeUp, qPrintable(QString::number(next)));
    }
};

QUIB_TEST_MAIN(ToolTipTest)
#include "tst_tooltips.moc"
