// What small screens of the test's own show: controls stacked over one
// another, a hidden screen's pixel buffer, and the automatic scroll bars.

#include "support/SmallScreens.h"
#include "support/Support.h"

#include <QBackingStore>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Renders w and its children afresh into an image, so the answer tells how the controls are
// stacked, not what the window system holds. The coordinates count from w's own corner, and the
// point must lie inside it.
QColor PixelAt(QWidget* w, int x, int y)
{
    return w->grab().toImage().pixelColor(x, y);
}

} // namespace

// Builds a small screen in each slot, shows or hides its controls, then reads pixels or scroll bar
// state back. The QTRY_ checks spin the event loop until layout and painting have caught up; a
// plain compare in their place could read too early. Q_OBJECT in a source file is why the .moc is
// included at the end.
class PaintingTest : public SmallScreensFixture {
    Q_OBJECT
private slots:
    void laterWindowedSiblingsLieAboveAndShowingDoesNotRaise()
    {
        Screen* s = nullptr;
        Application->CreateForm(s);
        // Lower covers x 10 to 109 and Upper x 60 to 159, both y 10 to 109. So (80, 50) lies in
        // both, while (30, 50) lies in Lower and its memo alone.
        auto* lower = new TPanel(
            s, s,
            {.Name = QStringLiteral("Lower"), .Left = 10, .Top = 10, .Width = 100, .Height = 100, .Visible = false});
        new TMemo(
            s, lower,
            {.Name = QStringLiteral("LowerMemo"), .Left = 5, .Top = 5, .Width = 90, .Height = 90, .Color = clRed});
        auto* upper = new TPanel(
            s, s,
            {.Name = QStringLiteral("Upper"), .Left = 60, .Top = 10, .Width = 100, .Height = 100, .Visible = false});
        auto* label = new TLabel(
            s, s, {.Name = QStringLiteral("Label1"), .Left = 20, .Top = 120, .Caption = QStringLiteral("Метка")});
        Q_UNUSED(label);
        s->Show();
        upper->Show();
        lower->Show(); // opened last, still beneath
        // Where they overlap, the upper panel's face shows, not the red memo.
        QCOMPARE(PixelAt(s->ClientWidget(), 80, 50), ToQColor(clBtnFace));
        QCOMPARE(PixelAt(s->ClientWidget(), 30, 50), ToQColor(clRed));
        upper->Hide();
        QCOMPARE(PixelAt(s->ClientWidget(), 80, 50), ToQColor(clRed));
    }

    // What the window system is shown, read from the window's own pixel
    // buffer (grab() would paint afresh and hide a stale or empty buffer).
    void hiddenScreenGivesBackItsPixelBufferAndRepaintsInFullWhenShownAgain()
    {
        Screen* s = nullptr;
        Application->CreateForm(s);
        new TMemo(s, s,
                  {.Name = QStringLiteral("Memo"), .Left = 20, .Top = 20, .Width = 60, .Height = 40, .Color = clRed});
        QWidget* window = s->Window();
        auto onScreen = [window](int x, int y) {
            return window->screen()->grabWindow(window->winId()).toImage().pixelColor(x, y);
        };
        // Control places count from the client area, the grabbed image from the window's corner,
        // hence mapTo. (50, 40) is inside the memo, which spans x 20 to 79 and y 20 to 59; (150,
        // 100) is outside it, on the bare screen.
        const QPoint memo = s->ClientWidget()->mapTo(window, QPoint(50, 40));
        const QPoint face = s->ClientWidget()->mapTo(window, QPoint(150, 100));
        // The second round shows the screen again after its buffer shrank to 1 by 1, so both
        // colours must have been painted anew.
        for (int round = 0; round < 2; ++round) {
            s->Show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QTRY_COMPARE(onScreen(memo.x(), memo.y()), ToQColor(clRed));
            QCOMPARE(onScreen(face.x(), face.y()), ToQColor(clBtnFace));
            s->Hide();
            QCOMPARE(window->backingStore()->size(), QSize(1, 1));
        }
    }

    void graphicControlsLieBelowWindowedOnes()
    {
        Screen* s = nullptr;
        Application->CreateForm(s);
        new TMemo(s, s,
                  {.Name = QStringLiteral("Memo"), .Left = 0, .Top = 0, .Width = 60, .Height = 40, .Color = clRed});
        auto* label = new TLabel(
            s, s,
            {.Name = QStringLiteral("Label1"), .Left = 10, .Top = 10, .Caption = QStringLiteral("ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ")});
        s->Show();
        // The label starts at x 10, so a width above 60 puts x 30 inside it and carries it past
        // the memo's right edge.
        QVERIFY(label->Width() > 60);
        QCOMPARE(PixelAt(s->ClientWidget(), 30, 20), ToQColor(clRed)); // the memo covers the label
    }

    void autoScrollBarsFollowTheVisibleControls()
    {
        // Outer 642 × 383 with the classic metrics: a 634 × 356 client.
        Screen* s = new Screen(QStringLiteral("S"), bsSizeable, 634, 356);
        QCOMPARE(s->ClientWidth(), 634);
        QCOMPARE(s->ClientHeight(), 356);
        auto* tall =
            new TPanel(s, s, {.Name = QStringLiteral("Tall"), .Left = 0, .Top = 0, .Width = 602, .Height = 738});
        auto* wide = new TPanel(
            s, s, {.Name = QStringLiteral("Wide"), .Left = 0, .Top = 0, .Width = 900, .Height = 20, .Visible = false});
        s->Show();
        QScrollArea* area = s->ScrollArea();
        QTRY_VERIFY(area->verticalScrollBar()->isVisible());
        QVERIFY(!area->horizontalScrollBar()->isVisible()); // 602 fits beside the bar
        // The range is what does not fit: with a viewport 356 high, 738 - 356 = 382.
        QCOMPARE(area->verticalScrollBar()->maximum(), 738 - area->viewport()->height());
        QCOMPARE(area->verticalScrollBar()->singleStep(), 8);
        QCOMPARE(area->verticalScrollBar()->pageStep(), area->viewport()->height());
        QVERIFY(!area->verticalScrollBar()->hasTracking());
        wide->Show();
        QTRY_VERIFY(area->horizontalScrollBar()->isVisible());
        wide->Hide();
        tall->Hide();
        QTRY_VERIFY(!area->verticalScrollBar()->isVisible());
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        tall->Show();
        s->Window()->resize(634, 800);
        QTRY_VERIFY(!area->verticalScrollBar()->isVisible());
        // Neither the wheel nor the keyboard scrolls.
        s->Window()->resize(634, 356);
        QTRY_VERIFY(area->verticalScrollBar()->isVisible());
        // An angle of -120 is one notch down, sent straight to the viewport. At value 0 the bar
        // has room to move down, so a value still 0 shows that the notch and the page key were
        // ignored.
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(area->viewport(), &wheel);
        QTest::keyClick(area, Qt::Key_PageDown);
        QCOMPARE(area->verticalScrollBar()->value(), 0);
    }

    void dialogAndBorderlessScreensNeverScroll()
    {
        Screen* s = nullptr;
        Application->CreateForm(s);
        // The panel reaches x 895 and y 895, far beyond a 200 by 150 screen, so a screen that
        // could scroll would need its bars here.
        new TPanel(s, s, {.Name = QStringLiteral("Big"), .Left = -5, .Top = -5, .Width = 900, .Height = 900});
        s->Show();
        QVERIFY(!s->ScrollArea());
        QCOMPARE(s->Window()->size(), QSize(200, 150));
    }
};

QUIB_TEST_MAIN(PaintingTest)
#include "tst_painting.moc"
