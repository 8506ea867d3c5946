// The picture control on small screens made for the purpose: the drawing
// rule (own size, top-left, clipped, margins in the screen's colour, windowed
// siblings above), decoding at the first paint and never again, a broken
// picture reported once, and the automatic drag.

#include "support/Support.h"

#include "shell/Image.h"
#include "shell/JPEGImage.h"

#include <QCursor>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>

#include <jpeglib.h>
#include <jerror.h>

namespace {

// The macro must expand to a plain string literal: it is joined to the neighbouring literal at
// compile time, before QStringLiteral wraps the result.
QString FixturePath(const QString& name)
{
    return QStringLiteral(QUIB_SOURCE_DIR "/tests/fixtures/pictures/") + name;
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    // A missing fixture aborts the whole run. An empty array would reach Decoded(), whose catch
    // would hide the mistake and make it look like a broken picture.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

// No test deletes the form it gets; the only teardown between tests is the one in cleanup(). The
// name matters, as the expected trace lines contain "FormT".
TForm* NewForm(QSize client)
{
    return new TForm({.Name = QStringLiteral("FormT"),
                      .BorderStyle = bsNone,
                      .ClientWidth = client.width(),
                      .ClientHeight = client.height()});
}

// A picture control "Image1" on `form` at `bounds`, loading the file at `path`.
TImage* AddImage(TForm* form, const QString& path, QRect bounds, TDragMode drag = dmManual)
{
    // The fixed name is part of the expected traces, such as "decode FormT.Image1" and "drag
    // Image1". The designated initialisers have to stay in the order in which the fields are
    // declared.
    return new TImage(form, form,
                      {.Name = QStringLiteral("Image1"),
                       .Left = bounds.left(),
                       .Top = bounds.top(),
                       .Width = bounds.width(),
                       .Height = bounds.height(),
                       .DragMode = drag,
                       .Picture = path});
}

// The picture as decoded on its own, 32-bit, only the rows that came out.
QImage Decoded(const QString& fixture, int* rows = nullptr)
{
    // Builds the reference from a second, separate TJPEGImage, so a test compares the control's
    // output with a decode that went through neither the control nor the form.
    TJPEGImage jpeg(ReadFile(FixturePath(fixture)));
    try {
        // The broken fixtures throw here by design. The exception is dropped because the caller
        // wants whatever was decoded before the failure, and the row count and bitmap are read
        // after the try block in both cases.
        jpeg.Decode();
    } catch (const EJPEG&) {
    }
    if (rows)
        *rows = jpeg.DecodedRows();
    // The bitmap is not cropped to the decoded rows, so a caller with a broken fixture has to
    // limit itself by `rows`. The 32-bit format lets pixels be compared directly with those of a
    // screen shot.
    return jpeg.Bitmap().convertToFormat(QImage::Format_RGB32);
}

// Every client pixel by the rule: the picture where both the control and the
// picture cover it, the screen's colour everywhere else.
bool DrawnByTheRule(const QImage& shot, const QRect& control, const QImage& picture, int rows, QString* where)
{
    // rgb() gives an opaque value, as does pixel() on a 32-bit image without alpha, so the two
    // compare as plain numbers.
    const QRgb face = ToQColor(clBtnFace).rgb();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            // Client position turned into picture position. With the control at (5, 4), client
            // (41, 26) is picture (36, 22), the last pixel of a 37 x 23 picture, and client (42,
            // 26) is already margin. With the control at (-1, -3), client (0, 0) shows picture (1,
            // 3).
            const int px = x - control.left();
            const int py = y - control.top();
            // contains() also rules out negative px and py, so pixel() is never asked for a
            // position outside the picture. The lower limit is `rows`, not the picture's height:
            // rows that were never decoded must show the screen's colour.
            const bool covered = control.contains(x, y) && px < picture.width() && py < rows;
            const QRgb want = covered ? picture.pixel(px, py) : face;
            // Stops at the first mismatch and describes it in `where`, with both colours in
            // hexadecimal; on success `where` stays untouched.
            if (shot.pixel(x, y) != want) {
                *where = QStringLiteral("client (%1, %2): %3 instead of %4")
                             .arg(x)
                             .arg(y)
                             .arg(shot.pixel(x, y), 8, 16)
                             .arg(want, 8, 16);
                return false;
            }
        }
    return true;
}

bool Forbidden()
{
    // The override cursor is null unless something has set one, so no override counts as not
    // forbidden.
    const QCursor* c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::ForbiddenCursor;
}

// Counts the presses that get past the picture control to its surface.
class PressCounter : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Releases count too, despite the field's name: a press and its release getting through
        // would add two. Moves are not counted.
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick
            || e->type() == QEvent::MouseButtonRelease)
            ++presses;
        // Returning false lets the event go on to the surface, so counting does not change what is
        // being tested.
        return false;
    }
};

void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint at)
{
    // The buttons held after the event: the pressed one for a press, none for a release. A move is
    // sent with NoButton and so reports nothing held, which means a drag has to survive moves
    // without relying on the button state.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    // Delivered synchronously and straight to `w`, with no hit test. The effect can be checked on
    // the next line, and positions outside the widget, such as (200, -50), arrive as well.
    QApplication::sendEvent(w, &e);
}

} // namespace

// Qt Test runs the private slots as tests, in the order of declaration. A slot ending in _data
// supplies the rows for its namesake, and cleanup() runs after each row, not just after each test.
class ImageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application->Initialize(); }

    void cleanup()
    {
        // Takes back the depth set by shouldReduceToTheDisplaysColoursWhenLow(). It is done here
        // because cleanup() runs even when a failed check has left the test early.
        SetDisplayBitsPerPixel(0);
        Application->ResetForTesting();
    }

    void shouldDrawAtOwnSizeClippedWithMargins_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QRect>("control");
        // Client 60 x 40; the fixture pictures are 37 x 23.
        QTest::newRow("picture smaller: margin right and below") << "baseline.jpg" << QRect(5, 4, 45, 30);
        // Shows picture columns 0 to 19 and rows 0 to 9; the client pixels from x = 22 and y = 13
        // on must be in the screen's colour.
        QTest::newRow("picture larger: cut at right and bottom") << "baseline.jpg" << QRect(2, 3, 20, 10);
        // Client (0, 0) must show picture (1, 3). The control reaches down to y = 26 but the
        // picture ends at y = 19, so this row has a margin below too.
        QTest::newRow("negative position hides first columns and rows") << "baseline.jpg" << QRect(-1, -3, 30, 30);
        // Only the control's top-left 20 x 10 pixels lie inside the client area.
        QTest::newRow("control beyond the client area") << "full-chroma.jpg" << QRect(40, 30, 37, 23);
        QTest::newRow("exactly the picture's size") << "progressive.jpg" << QRect(0, 0, 37, 23);
        QTest::newRow("grayscale") << "grayscale.jpg" << QRect(10, 10, 40, 40);
    }

    void shouldDrawAtOwnSizeClippedWithMargins()
    {
        QFETCH(QString, fixture);
        QFETCH(QRect, control);
        TForm* form = NewForm({60, 40});
        AddImage(form, FixturePath(fixture), control);
        int rows = 0;
        const QImage picture = Decoded(fixture, &rows);
        QString where;
        QVERIFY2(DrawnByTheRule(Shot(form), control, picture, rows, &where), qPrintable(where));
    }

    void shouldDrawBitmapsPixelForPixel()
    {
        // A bitmap picture file, through the same record path as the screens.
        QImage card(7, 5, QImage::Format_RGB32);
        // Red grows with the column and green with the row, so no two pixels are alike and a shift
        // or a scaling shows up. The mask is needed for blue, which would reach 6 * 4 * 17 = 408.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                card.setPixel(x, y, qRgb(x * 36, y * 60, (x * y * 17) & 0xFF));
        // The directory and the file in it are deleted when this object goes out of scope, so it
        // has to live as long as the test uses the picture.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("card.bmp"));
        QVERIFY(card.save(path, "BMP"));
        TForm* form = NewForm({20, 12});
        auto* image = AddImage(form, path, QRect(3, 2, 10, 4));
        QCOMPARE(image->Picture()->Graphic()->ClassName(), QStringLiteral("TBitmap"));
        QString where;
        // The control is wider and lower than the 7 x 5 bitmap: three columns of margin at the
        // right, and the fifth row cut off.
        QVERIFY2(DrawnByTheRule(Shot(form), QRect(3, 2, 10, 4), card, 5, &where), qPrintable(where));
    }

    void shouldKeepWindowedSiblingsAbove()
    {
        TForm* form = NewForm({60, 40});
        // The button is created first, yet lies above the picture.
        auto* button = new TButton(form, form,
                                   {.Name = QStringLiteral("Button1"),
                                    .Left = 10,
                                    .Top = 8,
                                    .Width = 30,
                                    .Height = 12,
                                    .Caption = QStringLiteral("Ok")});
        AddImage(form, FixturePath(QStringLiteral("baseline.jpg")), QRect(0, 0, 60, 40));
        form->Show();
        const QImage shot = Shot(form);
        // The button drawn on its own is the reference, so the test does not depend on how the
        // style paints buttons.
        const QImage face = button->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot.copy(10, 8, 30, 12), face);
        // Around it, the picture.
        const QImage picture = Decoded(QStringLiteral("baseline.jpg"));
        // The button covers (10, 8) to (39, 19). This point lies above and left of it, the next
        // one below it, on the picture's last pixel.
        QCOMPARE(shot.pixel(5, 5), picture.pixel(5, 5));
        QCOMPARE(shot.pixel(36, 22), picture.pixel(36, 22));
    }

    void shouldDrawCrispAtHighDpi()
    {
        TForm* form = NewForm({40, 30});
        auto* image = AddImage(form, FixturePath(QStringLiteral("baseline.jpg")), QRect(0, 0, 37, 23));
        QImage canvas(80, 60, QImage::Format_RGB32);
        // 80 x 60 device pixels at ratio 2 make a 40 x 30 canvas in logical units, the size of the
        // form's client area.
        canvas.setDevicePixelRatio(2);
        canvas.fill(Qt::black);
        {
            QPainter p(&canvas);
            p.setRenderHint(QPainter::SmoothPixmapTransform, true); // whatever the surface had set
            image->Paint(p);
        }
        const QImage picture = Decoded(QStringLiteral("baseline.jpg"));
        // Each picture pixel must fill a 2 x 2 block unblended. `d` walks through the block: 0 and
        // 1 are its upper pixels, 2 and 3 its lower ones, so d = 3 checks (2x + 1, 2y + 1).
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x)
                for (int d = 0; d < 4; ++d)
                    QCOMPARE(canvas.pixel(2 * x + (d & 1), 2 * y + d / 2), picture.pixel(x, y));
    }

    void shouldDecodeOnceAtTheFirstPaint()
    {
        // Recording starts before the form exists, so a decode during construction would be caught
        // as well.
        TraceRecorder trace;
        TForm* form = NewForm({60, 40});
        auto* image = AddImage(form, FixturePath(QStringLiteral("progressive.jpg")), QRect(0, 0, 37, 23));
        auto* jpeg = dynamic_cast<TJPEGImage*>(image->Picture()->Graphic());
        QVERIFY(jpeg);
        QVERIFY(!jpeg->Decoded()); // built, not yet painted
        form->Show();
        // Painting after Show() may need the event loop, hence the waiting comparison.
        QTRY_COMPARE(trace.Only({QStringLiteral("decode")}), QStringList{QStringLiteral("decode FormT.Image1")});
        QVERIFY(jpeg->Decoded());
        // The cache key identifies an image's contents: shared copies keep it, while a newly made
        // bitmap gets another, even with equal pixels.
        const qint64 bitmap = jpeg->Bitmap().cacheKey();
        // Provokes paints in several ways: showing again, an immediate repaint, a screen shot, and
        // whatever is still waiting in the event queue.
        form->Hide();
        form->Show();
        form->ClientWidget()->repaint();
        Shot(form);
        QCoreApplication::processEvents();
        QCOMPARE(trace.Only({QStringLiteral("decode")}).size(), 1);
        QCOMPARE(jpeg->Bitmap().cacheKey(), bitmap); // the same bitmap, not a new one
    }

    void shouldReportABrokenPictureOnce_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("code");
        // The expected numbers are libjpeg's own message codes, taken from jerror.h; the test
        // looks for them in the message box and in the trace.
        QTest::newRow("not a JPEG") << "not-a-jpeg.jpg" << int(JERR_NO_SOI);
        QTest::newRow("cut inside the headers") << "cut-in-header.jpg" << int(JERR_NO_IMAGE);
        QTest::newRow("bad table after the rows") << "bad-table-after-data.jpg" << int(JERR_DQT_INDEX);
        QTest::newRow("bad table between scans") << "bad-table-between-scans.jpg" << int(JERR_DQT_INDEX);
    }

    void shouldReportABrokenPictureOnce()
    {
        QFETCH(QString, fixture);
        QFETCH(int, code);
        TraceRecorder trace;
        // Has to exist before the form is shown, since the report comes with the first paint.
        BoxDismisser boxes;
        TForm* form = NewForm({60, 40});
        AddImage(form, FixturePath(fixture), QRect(2, 1, 50, 30));
        form->Show();
        QTRY_COMPARE(boxes.Texts().size(), 1);
        QCOMPARE(boxes.Texts().first(), QStringLiteral("JPEG error #%1.").arg(code));
        // Painted again and again: never decoded again, never reported again,
        // and what came out before the failure is what shows.
        form->Hide();
        form->Show();
        const QImage shot = Shot(form);
        QTest::qWait(50); // time for a second report, should one come
        const QStringList expected{QStringLiteral("decode FormT.Image1"),
                                   QStringLiteral("exception JPEG error #%1.").arg(code)};
        // Compares the whole filtered trace, so it checks the order, decode before exception, and
        // that each occurs exactly once.
        COMPARE_STEPS(trace.Only({QStringLiteral("decode"), QStringLiteral("exception")}), expected);
        QCOMPARE(boxes.Texts().size(), 1);
        int rows = 0;
        // The reference is decoded only after the trace has been compared, so it cannot add to it.
        // If no row came out, `rows` is 0 and the rule asks for the screen's colour everywhere.
        const QImage picture = Decoded(fixture, &rows);
        QString where;
        QVERIFY2(DrawnByTheRule(shot, QRect(2, 1, 50, 30), picture, rows, &where), qPrintable(where));
    }

    void shouldReduceToTheDisplaysColoursWhenLow()
    {
        // The depth must be set before the first paint, because the picture is decoded then and
        // not again.
        SetDisplayBitsPerPixel(8);
        TForm* form = NewForm({37, 23});
        AddImage(form, FixturePath(QStringLiteral("full-chroma.jpg")), QRect(0, 0, 37, 23));
        const QImage shot = Shot(form);
        // Not taken from Decoded(), which converts to 32-bit and would hide the indexed format
        // checked below.
        TJPEGImage reduced(ReadFile(FixturePath(QStringLiteral("full-chroma.jpg"))));
        reduced.Decode();
        QCOMPARE(reduced.Bitmap().format(), QImage::Format_Indexed8);
        QCOMPARE(shot, reduced.Bitmap().convertToFormat(QImage::Format_RGB32));
        QSet<QRgb> used;
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x)
                used.insert(shot.pixel(x, y));
        // The picture has 37 * 23 = 851 pixels, so the limit can really be exceeded; the indexed
        // format alone would allow 256 colours.
        QVERIFY(used.size() <= 236);
    }

    void shouldDragInsteadOfClicking_data()
    {
        // Event types and buttons travel as int and are cast back where the event is sent.
        QTest::addColumn<int>("type"); // the event that may start a drag
        QTest::addColumn<int>("button");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("drags");
        // The picture control covers (5, 5)-(44, 34) of a 60 x 40 client,
        // its 37 x 23 picture (5, 5)-(41, 27).
        QTest::newRow("left press on the picture")
            << int(QEvent::MouseButtonPress) << int(Qt::LeftButton) << QPoint(10, 10) << true;
        // Qt sends a double click in place of the second press, so a control that watched only for
        // presses would let it through.
        QTest::newRow("double click on the picture")
            << int(QEvent::MouseButtonDblClick) << int(Qt::LeftButton) << QPoint(10, 10) << true;
        // (43, 33) is inside the control but beyond the picture's last pixel at (41, 27): the
        // control's bounds decide, not the pixels drawn.
        QTest::newRow("left press on the picture's margin")
            << int(QEvent::MouseButtonPress) << int(Qt::LeftButton) << QPoint(43, 33) << true;
        QTest::newRow("right press") << int(QEvent::MouseButtonPress) << int(Qt::RightButton) << QPoint(10, 10)
                                     << false;
        QTest::newRow("left press beside the control")
            << int(QEvent::MouseButtonPress) << int(Qt::LeftButton) << QPoint(52, 37) << false;
    }

    void shouldDragInsteadOfClicking()
    {
        QFETCH(int, type);
        QFETCH(int, button);
        QFETCH(QPoint, at);
        QFETCH(bool, drags);
        TraceRecorder trace;
        TForm* form = NewForm({60, 40});
        PressCounter counter; // installed first, so it sees only what the picture lets through
        // Qt calls the event filter installed last first, and one that returns true keeps the
        // event from the earlier ones. Installing the counter after the picture is made would let
        // it count presses the picture swallows.
        form->ClientWidget()->installEventFilter(&counter);
        auto* image = AddImage(form, FixturePath(QStringLiteral("baseline.jpg")), QRect(5, 5, 40, 30), dmAutomatic);
        form->Show();
        QWidget* surface = form->ClientWidget();

        SendMouse(surface, QEvent::Type(type), Qt::MouseButton(button), at);
        QCOMPARE(image->Dragging(), drags);
        QCOMPARE(Forbidden(), drags);
        if (!drags) {
            // Exactly one event was sent, so it must have passed through once, neither lost nor
            // repeated.
            QCOMPARE(counter.presses, 1);
            QVERIFY(trace.Only({QStringLiteral("drag")}).isEmpty());
            return;
        }
        QCOMPARE(counter.presses, 0); // never a click
        // No drop anywhere: moving over the picture and outside the screen.
        SendMouse(surface, QEvent::MouseMove, Qt::NoButton, {20, 20});
        SendMouse(surface, QEvent::MouseMove, Qt::NoButton, {200, -50});
        QVERIFY(image->Dragging() && Forbidden());
        // Released outside the surface, the drag still has to end and the cursor has to be
        // restored.
        SendMouse(surface, QEvent::MouseButtonRelease, Qt::LeftButton, {200, -50});
        QVERIFY(!image->Dragging());
        QVERIFY(!Forbidden());
        // The release that ends the drag is swallowed as well; otherwise the surface would see a
        // release without its press.
        QCOMPARE(counter.presses, 0);
        const QStringList expected{QStringLiteral("show FormT"), QStringLiteral("drag Image1"),
                                   QStringLiteral("enddrag Image1")};
        // "hide" is among the filtered words although none is expected, so a form hidden by the
        // drag would fail the comparison.
        COMPARE_STEPS(trace.Only({QStringLiteral("drag"), QStringLiteral("enddrag"), QStringLiteral("show"),
                                  QStringLiteral("hide")}),
                      expected);
    }

    void shouldEndTheDragOnlyByReleaseOrEsc()
    {
        TForm* form = NewForm({60, 40});
        auto* image = AddImage(form, FixturePath(QStringLiteral("baseline.jpg")), QRect(0, 0, 60, 40), dmAutomatic);
        form->Show();
        QWidget* surface = form->ClientWidget();

        SendMouse(surface, QEvent::MouseButtonPress, Qt::LeftButton, {3, 3});
        QVERIFY(image->Dragging());
        // Neither the release of another button nor an ordinary key may end the drag. Keys go to
        // the form's window, mouse events to its client surface.
        SendMouse(surface, QEvent::MouseButtonRelease, Qt::RightButton, {3, 3});
        QTest::keyClick(form->Window(), Qt::Key_A);
        QVERIFY(image->Dragging());
        QTest::keyClick(form->Window(), Qt::Key_Escape);
        QVERIFY(!image->Dragging());
        QVERIFY(!Forbidden());
        // The release that follows Esc is nobody's click either.
        SendMouse(surface, QEvent::MouseButtonRelease, Qt::LeftButton, {3, 3});
        QVERIFY(!image->Dragging());
    }

    void shouldNotDragWithManualDragMode()
    {
        TForm* form = NewForm({60, 40});
        // The drag mode is left to AddImage()'s default, dmManual; the press is the same one that
        // starts a drag in the test above.
        auto* image = AddImage(form, FixturePath(QStringLiteral("baseline.jpg")), QRect(0, 0, 60, 40));
        form->Show();
        SendMouse(form->ClientWidget(), QEvent::MouseButtonPress, Qt::LeftButton, {3, 3});
        QVERIFY(!image->Dragging());
        QVERIFY(!Forbidden());
    }

    void shouldLeaveAPressOnAWindowedControlAlone()
    {
        TForm* form = NewForm({60, 40});
        // The picture control covers the whole client area and drags automatically, so a press at
        // the button's place would start a drag if the button did not come first.
        auto* image = AddImage(form, FixturePath(QStringLiteral("baseline.jpg")), QRect(0, 0, 60, 40), dmAutomatic);
        int clicks = 0;
        auto* button = new TButton(
            form, form, {.Name = QStringLiteral("Button1"), .Left = 30, .Top = 20, .Width = 20, .Height = 10});
        button->OnClick = [&clicks](TObject*) { ++clicks; };
        form->Show();
        // Sends a press and a release to the button's own widget, not to the form's surface. The
        // click must arrive once and no drag may begin.
        QTest::mouseClick(button->Widget(), Qt::LeftButton);
        QCOMPARE(clicks, 1);
        QVERIFY(!image->Dragging());
    }
};

QUIB_TEST_MAIN(ImageTest)
#include "tst_image.moc"
