// The six picture viewers: each picture placed and cut exactly as laid out,
// the framed viewer's scroll bars and what they reach, and the way back to
// the picture menu.

#include "support/Support.h"

#include "screens/Unit10.h"
#include "screens/Unit4.h"
#include "screens/Unit5.h"
#include "shell/Bitmap.h"
#include "shell/Image.h"
#include "shell/JPEGImage.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QWheelEvent>

namespace {

// Drives the viewers as a user would and checks what they show against exact numbers. Each test
// starts a fresh tour, opens a viewer through gallery, menu and thumbnail, then compares grabbed
// pixels, scroll bar values or traced steps with the expected ones. The helpers find a viewer's
// image and Ok button, read back its decoded picture and work out where to click on the scroll
// bar. Form10 alone has its scroll bars tested, so the bar helpers are tied to it. A picture's
// pixels may be read only once its viewer has been painted.
const QRgb kFace = ToQColor(clBtnFace).rgb();

// Looks the control up by name, so one helper serves every viewer class without knowing its type.
TImage* ImageOf(TForm* form)
{
    return FindControl<TImage>(form, u"Image1");
}

QPushButton* OkOf(TForm* form)
{
    return form->Window()->findChild<QPushButton*>(QStringLiteral("Button1"));
}

// The picture's pixels as decoded for the screen (after its first paint).
QImage PicturePixels(TImage* image)
{
    // The graphic's real type decides where the decoded pixels are. Both branches convert to
    // RGB32, so pixels compare the same way for JPEG and bitmap; any other graphic gives a null
    // image, which the callers' size checks reject.
    TGraphic* g = image->Picture()->Graphic();
    if (auto* jpeg = dynamic_cast<TJPEGImage*>(g))
        return jpeg->Bitmap().convertToFormat(QImage::Format_RGB32);
    if (auto* bmp = dynamic_cast<TBitmap*>(g))
        return bmp->Image().convertToFormat(QImage::Format_RGB32);
    return {};
}

// The thumbnail button that opens each viewer.
TBitBtn* ThumbnailFor(const QString& viewer)
{
    // The button numbers do not follow the form numbers: Form9 is opened by BitBtn5 and Form10 by
    // BitBtn4. Any name not listed falls through to BitBtn6, which is Form11's button.
    if (viewer == QLatin1String("Form6"))
        return Form5->BitBtn1;
    if (viewer == QLatin1String("Form7"))
        return Form5->BitBtn2;
    if (viewer == QLatin1String("Form8"))
        return Form5->BitBtn3;
    if (viewer == QLatin1String("Form9"))
        return Form5->BitBtn5;
    if (viewer == QLatin1String("Form10"))
        return Form5->BitBtn4;
    return Form5->BitBtn6;
}

// Opens a viewer the way the user does: gallery, picture menu, thumbnail.
TForm* Open(const QString& viewer)
{
    // Has to be alive before the clicks, since the box would come up in the middle of them.
    BoxDismisser boxes; // where the menu's cue cannot play, its box is not the point here
    Form4->Show();
    Form4->N6->Click();
    ThumbnailFor(viewer)->Click();
    return Application->FindForm(viewer);
}

QScrollBar* VBar()
{
    return Form10->ScrollArea()->verticalScrollBar();
}
QScrollBar* HBar()
{
    return Form10->ScrollArea()->horizontalScrollBar();
}

// Finds the middle of an arrow, trough or thumb by asking the style. The option is filled in by
// hand because QScrollBar's own initStyleOption is protected. The result holds for the bar's
// present value and range only, so ask again after each move.
QPoint CentreOf(QScrollBar* bar, QStyle::SubControl part)
{
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar).center();
}

// Where the content is: 0 at the top, growing as the view moves down.
int ContentOffset()
{
    // Read from the content widget and not from the bar, so a test can tell a bar that has moved
    // from a view that has followed it.
    return -Form10->ClientWidget()->y();
}

// Opens the tall chart and waits for its scroll bar.
bool OpenTheChart()
{
    // The bar appears only after events have been processed, hence the wait. The result is
    // returned because a QVERIFY in here would leave only this helper, not the test that called
    // it.
    Open(QStringLiteral("Form10"));
    return QTest::qWaitFor([] { return VBar()->isVisible(); });
}

} // namespace

// Qt Test runs a slot once for each row its _data partner adds, and runs init and cleanup around
// every row, so no scroll offset or window size carries over to the next one.
class ViewersTest : public QObject {
    Q_OBJECT

private slots:
    void init() { StartTour(); }
    void cleanup() { EndTour(); }

    // Bounds and captions are held by the golden layout dump (tests/layout);
    // here, the pictures the images carry and the one control taking focus.
    void layoutOfEachViewer_data()
    {
        QTest::addColumn<QString>("viewer");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("picture");
        QTest::newRow("Form6") << "Form6"
                               << "TBitmap" << QSize(387, 512);
        QTest::newRow("Form7") << "Form7"
                               << "TJPEGImage" << QSize(525, 400);
        QTest::newRow("Form8") << "Form8"
                               << "TJPEGImage" << QSize(526, 480);
        QTest::newRow("Form9") << "Form9"
                               << "TJPEGImage" << QSize(417, 606);
        QTest::newRow("Form10") << "Form10"
                                << "TJPEGImage" << QSize(600, 733);
        QTest::newRow("Form11") << "Form11"
                                << "TJPEGImage" << QSize(600, 450);
    }
    void layoutOfEachViewer()
    {
        QFETCH(QString, viewer);
        QFETCH(QString, kind);
        QFETCH(QSize, picture);
        TForm* f = Application->FindForm(viewer);
        TImage* img = ImageOf(f);
        QVERIFY(img);
        QCOMPARE(img->Picture()->Graphic()->ClassName(), kind);
        // The picture's own size, not the part the viewer shows: Form6's 512 rows are all counted
        // here, though 23 of them are cut on screen.
        QCOMPARE(QSize(img->Picture()->Width(), img->Picture()->Height()), picture);
        QPushButton* b = OkOf(f);
        QVERIFY(b);
        QCOMPARE(b->text(), QStringLiteral("Ok"));
        QCOMPARE(b->font().pixelSize(), 11); // the screen's font
        // Ok is the viewer's only control that takes the focus.
        QCOMPARE(f->Window()->findChildren<QPushButton*>().size(), 1);
    }

    // What a borderless viewer shows, pixel for pixel: the picture where it
    // is drawn (bar the Ok button lying on it), the screen colour everywhere
    // else, including the rows that were cut.
    void borderlessViewersClipAsLaidOut_data()
    {
        QTest::addColumn<QString>("viewer");
        QTest::addColumn<QRect>("drawn");
        QTest::addColumn<int>("rowsCut");
        QTest::addColumn<QMargins>("border");
        // QRect built from two points includes both corners. For Form6, columns 4 to 390 make 387
        // and rows 2 to 490 make 489, so 512 - 489 = 23 rows are cut; with the border the client
        // area is 394 by 494.
        QTest::newRow("Form6") << "Form6" << QRect(QPoint(4, 2), QPoint(390, 490)) << 23 << QMargins(4, 2, 3, 3);
        QTest::newRow("Form7") << "Form7" << QRect(QPoint(2, 3), QPoint(526, 402)) << 0 << QMargins(2, 3, 5, 4);
        QTest::newRow("Form8") << "Form8" << QRect(QPoint(6, 4), QPoint(531, 483)) << 0 << QMargins(6, 4, 7, 4);
        QTest::newRow("Form9") << "Form9" << QRect(QPoint(0, 0), QPoint(416, 536)) << 69 << QMargins(0, 0, 1, 7);
        QTest::newRow("Form11") << "Form11" << QRect(QPoint(9, 2), QPoint(608, 450)) << 1 << QMargins(9, 2, 7, 6);
    }
    void borderlessViewersClipAsLaidOut()
    {
        QFETCH(QString, viewer);
        QFETCH(QRect, drawn);
        QFETCH(int, rowsCut);
        QFETCH(QMargins, border);
        TForm* f = Open(viewer);
        QCOMPARE(VisibleForms(), QStringList{viewer});
        QVERIFY(!f->ScrollArea()); // nothing beyond the client area can be reached
        const QImage shot = Shot(f->ClientWidget());
        const QImage picture = PicturePixels(ImageOf(f));
        QCOMPARE(shot.size(), QSize(f->ClientWidth(), f->ClientHeight()));
        // Ties the two columns of the table to the real client size: taking the border off the
        // shot must leave exactly the drawn rectangle.
        QCOMPARE(shot.rect().marginsRemoved(border), drawn);
        QCOMPARE(picture.width(), drawn.width());
        QCOMPARE(picture.height() - drawn.height(), rowsCut);

        // The button's geometry is used directly as shot coordinates, and its pixels are skipped
        // because it covers part of the picture.
        const QRect ok = OkOf(f)->geometry();
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (ok.contains(x, y))
                    continue;
                // The picture's first pixel lies at the drawn rectangle's top left. In Form11,
                // client (9, 2) is picture (0, 0) and client (608, 450) is picture (599, 448), so
                // picture row 449 is the one cut.
                const QRgb expected = drawn.contains(x, y) ? picture.pixel(x - drawn.left(), y - drawn.top()) : kFace;
                // The alpha byte is forced to opaque on the expected side, so only the colour can
                // differ.
                if (shot.pixel(x, y) != (expected | 0xFF000000u))
                    QFAIL(qPrintable(QStringLiteral("at (%1, %2)").arg(x).arg(y)));
            }
        }
    }

    void framedViewerHasAVerticalBarOnly()
    {
        Open(QStringLiteral("Form10"));
        QWidget* w = Form10->Window();
        QCOMPARE(w->windowTitle(), QStringLiteral("Form10"));
        QVERIFY(!(w->windowFlags() & Qt::FramelessWindowHint));
        // No icon of its own: the caption shows the application's.
        QCOMPARE(w->windowIcon().pixmap(32).toImage(), QApplication::windowIcon().pixmap(32).toImage());
        // Two missing icons would also compare equal above, so the application must be shown to
        // have one.
        QVERIFY(!QApplication::windowIcon().isNull());
        QCOMPARE(Form10->ScrollArea()->size(), QSize(634, 356));
        QTRY_VERIFY(VBar()->isVisible());
        QVERIFY(!HBar()->isVisible());
        // The bar takes 16 of the 634 columns and, with no horizontal bar, none of the 356 rows.
        QCOMPARE(Form10->ScrollArea()->viewport()->size(), QSize(618, 356));
        // Maximum plus one page is the full content height: 382 + 356 = 738, which is the 733
        // picture rows and five more below them.
        QCOMPARE(VBar()->maximum() + VBar()->pageStep(), 738);
        QCOMPARE(VBar()->pageStep(), 356);
        QCOMPARE(VBar()->singleStep(), 8);
    }

    void scrolledToTheEndTheLastRowSitsOnFiveRowsOfScreenColour()
    {
        QVERIFY(OpenTheChart());
        VBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        QCOMPARE(ContentOffset(), 738 - 356);
        QWidget* view = Form10->ScrollArea()->viewport();
        const QImage shot = Shot(view);
        const QImage picture = PicturePixels(ImageOf(Form10));
        QCOMPARE(picture.size(), QSize(600, 733));
        for (int x = 0; x < 618; ++x) {
            for (int y = 0; y < 356; ++y) {
                // At the end of the range, view row 0 shows content row 382. View row 350 is then
                // picture row 732, the last one, and rows 351 to 355 are screen colour, as are
                // columns 600 to 617. The Ok button has scrolled away by then, so no pixels are
                // skipped.
                const int row = y + 738 - 356;
                const QRgb expected = x < 600 && row < 733 ? picture.pixel(x, row) : kFace;
                if (shot.pixel(x, y) != (expected | 0xFF000000u))
                    QFAIL(qPrintable(QStringLiteral("at (%1, %2)").arg(x).arg(y)));
            }
        }
    }

    void okScrollsOutOfSightAfter41Pixels_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("seen");
        // The button starts at row 16 and is 25 rows high. At offset 40 it covers view rows -24 to
        // 0, so one row shows; at 41 it covers -25 to -1.
        QTest::newRow("40: its bottom row still shows") << 40 << true;
        QTest::newRow("41: gone") << 41 << false;
        QTest::newRow("200: gone") << 200 << false;
    }
    void okScrollsOutOfSightAfter41Pixels()
    {
        QFETCH(int, offset);
        QFETCH(bool, seen);
        Open(QStringLiteral("Form10"));
        VBar()->setValue(offset);
        QWidget* view = Form10->ScrollArea()->viewport();
        QPushButton* ok = OkOf(Form10);
        // Mapped to the viewport and not to the content widget, where the button's position would
        // stay the same however far the view scrolled.
        const QRect onView(ok->mapTo(view, QPoint(0, 0)), ok->size());
        QCOMPARE(onView.top(), 16 - offset); // the button moves with the picture
        QCOMPARE(onView.intersects(view->rect()), seen);
    }

    void arrowsStepEightPixelsAndTheTroughOneView()
    {
        QVERIFY(OpenTheChart());
        // The place to click is worked out anew for each click, because the thumb moves and the
        // trough parts on either side change with it.
        QTest::mouseClick(VBar(), Qt::LeftButton, {}, CentreOf(VBar(), QStyle::SC_ScrollBarAddLine));
        QCOMPARE(ContentOffset(), 8);
        QTest::mouseClick(VBar(), Qt::LeftButton, {}, CentreOf(VBar(), QStyle::SC_ScrollBarAddLine));
        QCOMPARE(ContentOffset(), 16);
        QTest::mouseClick(VBar(), Qt::LeftButton, {}, CentreOf(VBar(), QStyle::SC_ScrollBarSubLine));
        QCOMPARE(ContentOffset(), 8);
        QTest::mouseClick(VBar(), Qt::LeftButton, {}, CentreOf(VBar(), QStyle::SC_ScrollBarAddPage));
        // 364 is below the maximum of 382, so the full page step shows without being cut short.
        QCOMPARE(ContentOffset(), 8 + 356);
        QTest::mouseClick(VBar(), Qt::LeftButton, {}, CentreOf(VBar(), QStyle::SC_ScrollBarSubPage));
        QCOMPARE(ContentOffset(), 8);
    }

    void theThumbMovesTheContentOnlyWhenReleased()
    {
        QVERIFY(OpenTheChart());
        const QPoint thumb = CentreOf(VBar(), QStyle::SC_ScrollBarSlider);
        QTest::mousePress(VBar(), Qt::LeftButton, {}, thumb);
        QTest::mouseMove(VBar(), thumb + QPoint(0, 60));
        // During the drag only the slider position changes; the content stays at 0 until the
        // release makes that position the value.
        QVERIFY(VBar()->sliderPosition() > 0);
        QCOMPARE(ContentOffset(), 0);
        QTest::mouseRelease(VBar(), Qt::LeftButton, {}, thumb + QPoint(0, 60));
        QVERIFY(ContentOffset() > 0);
        QCOMPARE(ContentOffset(), VBar()->sliderPosition());
    }

    void neitherWheelNorKeysScroll()
    {
        QVERIFY(OpenTheChart());
        QWidget* view = Form10->ScrollArea()->viewport();
        // The event is sent straight to each widget that could act on it, so none can hide behind
        // another that takes it first. An angle of -120 is one ordinary wheel notch downwards.
        for (QWidget* target : {view, static_cast<QWidget*>(VBar()), static_cast<QWidget*>(Form10->ScrollArea())}) {
            QWheelEvent wheel(QPointF(50, 50), target->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(target, &wheel);
        }
        QCOMPARE(ContentOffset(), 0);
        QWidget* ok = OkOf(Form10);
        // Focus has to have settled on Ok before the keys are sent, so that they are tried in the
        // state a user would meet.
        QTRY_COMPARE(QApplication::focusWidget(), ok);
        for (QWidget* target :
             {ok, static_cast<QWidget*>(VBar()), static_cast<QWidget*>(Form10->ScrollArea()), Form10->Window()})
            for (Qt::Key key : {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End})
                QTest::keyClick(target, key);
        QCOMPARE(ContentOffset(), 0);
        // The keys must not have closed the viewer or brought up another screen either.
        QCOMPARE(VisibleForms(), QStringList{"Form10"});
    }

    void theBarGoesOnceTheClientHoldsTheWholeHeight_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("bar");
        // The content is 738 rows high, so 737 leaves one row out of reach and keeps the bar,
        // while 738 is the first height that holds it all.
        QTest::newRow("737 high") << 737 << true;
        QTest::newRow("738 high") << 738 << false;
        QTest::newRow("800 high") << 800 << false;
    }
    void theBarGoesOnceTheClientHoldsTheWholeHeight()
    {
        QFETCH(int, height);
        QFETCH(bool, bar);
        Open(QStringLiteral("Form10"));
        Form10->Window()->resize(634, height);
        // Wait for the new size to reach the scroll area first; before that, the bar would still
        // be judged by the old height.
        QTRY_COMPARE(Form10->ScrollArea()->size(), QSize(634, height));
        QTRY_COMPARE(VBar()->isVisible(), bar);
        QVERIFY(!HBar()->isVisible());
    }

    void scrollSizeAndPlaceAreKeptWhileHidden()
    {
        Open(QStringLiteral("Form10"));
        QWidget* w = Form10->Window();
        w->resize(700, 300);
        w->move(50, 60);
        QTRY_COMPARE(Form10->ScrollArea()->size(), QSize(700, 300));
        // With 300 rows in view the range ends at 438, so 100 is kept as it is.
        VBar()->setValue(100);
        {
            // Going back to the menu plays its cue, and where that fails a box would hold up the
            // click.
            BoxDismisser boxes;
            Form10->Button1->Click();
        }
        QCOMPARE(VisibleForms(), QStringList{"Form5"});
        QCOMPARE(VBar()->value(), 100);
        // The thumbnail is clicked directly because the menu is already up; Open would go through
        // the gallery again.
        Form5->BitBtn4->Click();
        QCOMPARE(VisibleForms(), QStringList{"Form10"});
        QCOMPARE(w->size(), QSize(700, 300));
        QCOMPARE(w->pos(), QPoint(50, 60));
        QCOMPARE(ContentOffset(), 100);
    }

    void enterOnAFreshViewerReturnsToTheMenuWithItsCue_data()
    {
        QTest::addColumn<QString>("viewer");
        for (const char* v : {"Form6", "Form7", "Form8", "Form9", "Form10", "Form11"})
            QTest::newRow(v) << QString::fromLatin1(v);
    }
    void enterOnAFreshViewerReturnsToTheMenuWithItsCue()
    {
        QFETCH(QString, viewer);
        // With the cue's file in place the player can open and play it, so the trace below holds
        // no exception step.
        CueFolder cues({"s_ys4.rlk"});
        TForm* f = Open(viewer);
        QTRY_COMPARE(QApplication::focusWidget(), OkOf(f));
        // Started only after the viewer is open, so the steps of getting there stay out of the
        // comparison.
        TraceRecorder trace;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The order counts: the menu is shown and activated, its cue is started, and only then is
        // the viewer hidden. Exceptions are among the steps kept, so one raised on the way would
        // fail the comparison.
        COMPARE_STEPS(trace.Only({"show", "hide", "activate", "open", "close", "play", "exception"}),
                      (QStringList{"show Form5", "activate Form5", "close Player1", "open Player1", "play Player1",
                                   "hide " + viewer}));
        QCOMPARE(VisibleForms(), QStringList{"Form5"});
    }
};

QUIB_TEST_MAIN(ViewersTest)
#include "tst_viewers.moc"
