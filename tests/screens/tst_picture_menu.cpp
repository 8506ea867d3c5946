// The picture menu: its thumbnail buttons drawn pixel for pixel, the cue it
// plays each time it becomes the active screen (and only then), where each
// button leads, and where the focus is when the user comes back.

#include "support/Support.h"

#include "screens/Unit10.h"
#include "screens/Unit11.h"
#include "screens/Unit12.h"
#include "screens/Unit4.h"
#include "screens/Unit5.h"
#include "screens/Unit6.h"
#include "shell/Boxes.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

const QStringList kCueSteps{"show", "hide", "activate", "open", "close", "play", "box", "exception", "dismiss"};

QRgb Rgb(TColor c)
{
    return ToQColor(c).rgb();
}

// The thumbnail as shipped, read on its own rather than through the button.
QImage Thumbnail(int n)
{
    return QImage(QStringLiteral(":/pictures/thumb%1.bmp").arg(n)).convertToFormat(QImage::Format_RGB32);
}

QPushButton* ButtonWidget(const QString& name)
{
    return Form5->Window()->findChild<QPushButton*>(name);
}

// The button lying at a place of the menu's client area.
QPushButton* ButtonAt(QPoint p)
{
    return qobject_cast<QPushButton*>(Form5->ClientWidget()->childAt(p));
}

// The user brings a screen to the front with the mouse: the window system
// reports the activation, as it does for a click on any part of it.
void ClickOnto(QWidget* window)
{
    window->activateWindow();
    QTRY_VERIFY(window->isActiveWindow());
    QTest::qWait(20); // the platform's later reports of the change land before the case goes on
}

void OpenMenuFromGallery()
{
    BoxDismisser boxes; // where the cue cannot play, its box is not the point here
    Form4->Show();
    Form4->N6->Click();
    QTRY_VERIFY(Form5->Window()->isActiveWindow()); // the window system's part comes later
}

// Where the sound cues are found: a folder that holds them all, or one that
// lacks the picture menu's.
const QStringList WithoutMenuCue{"s_ys1.rlk", "s_ys2.rlk", "s_ys3.rlk"};

// How the menu becomes (or does not become) the active screen again.
struct ActivationCase {
    const char* name;
    std::function<void()> setUp;
    std::function<void()> act;
    QStringList expected;
};

const std::vector<ActivationCase>& ActivationCases()
{
    static const std::vector<ActivationCase> cases{
        // The gallery's picture command shows the menu; it plays before the gallery goes.
        {"gallery command plays",
         [] { Form4->Show(); },
         [] { Form4->N6->Click(); },
         {"show Form5", "activate Form5", "open Player1", "play Player1", "hide Form4"}},
        // A viewer's Ok: the cue starts afresh from its beginning.
        {"viewer Ok plays again",
         [] {
             OpenMenuFromGallery();
             Form5->BitBtn1->Click();
         },
         [] { Form6->Button1->Click(); },
         {"show Form5", "activate Form5", "close Player1", "open Player1", "play Player1", "hide Form6"}},
        // Closing the framed viewer is the same as its Ok.
        {"Form10 close request plays again",
         [] {
             OpenMenuFromGallery();
             Form5->BitBtn4->Click();
         },
         [] { Form10->Close(); },
         {"show Form5", "activate Form5", "close Player1", "open Player1", "play Player1", "hide Form10"}},
        {"Form11 close request plays again",
         [] {
             OpenMenuFromGallery();
             Form5->BitBtn6->Click();
         },
         [] { Form11->Close(); },
         {"show Form5", "activate Form5", "close Player1", "open Player1", "play Player1", "hide Form11"}},
        // An About box left open beside the menu: every click back onto the menu plays.
        {"clicks from the About box play each time",
         [] {
             Form4->Show();
             Form4->N7->Click();
             ClickOnto(Form4->Window());
             Form4->N6->Click();
         },
         [] {
             ClickOnto(Form12->Window());
             ClickOnto(Form5->Window());
             ClickOnto(Form12->Window());
             ClickOnto(Form5->Window());
         },
         {"activate Form12", "activate Form5", "close Player1", "open Player1", "play Player1", "activate Form12",
          "activate Form5", "close Player1", "open Player1", "play Player1"}},
        // A box over the menu closing hands the focus back: no new activation.
        {"a box closing over the menu plays nothing",
         [] { OpenMenuFromGallery(); },
         [] {
             DismissNextBox(Qt::Key_Return);
             ShowMessage(QStringLiteral("Проверка"));
             QTRY_VERIFY(Form5->Window()->isActiveWindow()); // the menu has the focus back
             QTest::qWait(50); // time for an activation, should one come
         },
         {"box Проверка", "dismiss MessageBox"}},
        // Another application takes the focus and gives it back.
        {"return from another application plays nothing",
         [] { OpenMenuFromGallery(); },
         [] {
             QWidget elsewhere;
             elsewhere.setWindowTitle(QStringLiteral("elsewhere"));
             elsewhere.show();
             ClickOnto(&elsewhere);
             ClickOnto(Form5->Window());
         },
         {}},
        // The back button leads to the gallery; the menu plays nothing on its way out.
        {"back button plays nothing",
         [] { OpenMenuFromGallery(); },
         [] { Form5->Button1->Click(); },
         {"show Form4", "activate Form4", "hide Form5"}},
    };
    return cases;
}

} // namespace

class PictureMenuTest : public QObject {
    Q_OBJECT

private slots:
    void init() { StartTour(); }
    void cleanup() { EndTour(); }

    // Bounds, captions, hints and fonts are held by the golden layout dump
    // (tests/layout); here, what the widgets make of them.
    void layoutOfTheMenu()
    {
        struct Row {
            const char* name;
            QString hint;
        };
        const Row rows[] = {
            {"BitBtn1", QStringLiteral("Quib Pictures")},
            {"BitBtn2", {}},
            {"BitBtn3", {}},
            {"BitBtn4", {}},
            {"BitBtn5", {}},
            {"BitBtn6", {}},
            {"Button1", {}},
        };
        for (const Row& row : rows) {
            QPushButton* b = ButtonWidget(QLatin1String(row.name));
            QVERIFY2(b, row.name);
            QCOMPARE(b->toolTip(), row.hint);
            QCOMPARE(b->focusPolicy(), Qt::StrongFocus);
        }
        for (TBitBtn* b :
             {Form5->BitBtn1, Form5->BitBtn2, Form5->BitBtn3, Form5->BitBtn4, Form5->BitBtn5, Form5->BitBtn6}) {
            QVERIFY(b->Caption().isEmpty());
            QCOMPARE(b->Glyph()->Width(), 70);
            QCOMPARE(b->Glyph()->Height(), 50);
        }
        QPushButton* back = ButtonWidget(QStringLiteral("Button1"));
        QCOMPARE(back->text(), QStringLiteral("<---- Назад!!!"));
        QCOMPARE(back->font().pixelSize(), 16);
        QVERIFY(back->font().bold());
        QVERIFY(back->font().italic());
        QCOMPARE(Form5->Player1->FileName(), QStringLiteral("s_ys4.rlk"));
        QVERIFY(!Form5->Window()->findChild<QWidget*>(QStringLiteral("Player1")));
    }

    // Points of a grabbed button against what the drawing puts there: a
    // glyph pixel (column, row), inverted where the dotted focus rectangle
    // runs, or a frame colour.
    void thumbnailPixelsInEachState_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("button");
        for (const char* state : {"normal", "focused", "pressed", "held down without the focus"})
            for (int n = 1; n <= 6; ++n)
                QTest::newRow(qPrintable(QStringLiteral("%1, BitBtn%2").arg(QLatin1String(state)).arg(n)))
                    << QString::fromLatin1(state) << n;
    }
    void thumbnailPixelsInEachState()
    {
        QFETCH(QString, state);
        QFETCH(int, button);
        struct Point {
            QPoint at;
            QPoint glyph; // (-1, -1): a frame colour instead
            bool inverted;
            TColor frame;
        };
        const QPoint none(-1, -1);
        std::vector<Point> points;
        if (state == QLatin1String("normal")) {
            // Glyph at (-2, 0): columns 2 to 66 and rows 0 to 48 cover the button.
            points = {{{0, 0}, {2, 0}, false, 0},     {{64, 0}, {66, 0}, false, 0},   {{0, 48}, {2, 48}, false, 0},
                      {{64, 48}, {66, 48}, false, 0}, {{32, 24}, {34, 24}, false, 0}, {{4, 4}, {6, 4}, false, 0}};
        } else if (state == QLatin1String("focused")) {
            // The glyph covers the focus frame; the dotted rectangle runs 4 pixels inside.
            points = {{{0, 0}, {2, 0}, false, 0},     {{64, 48}, {66, 48}, false, 0}, {{4, 4}, {6, 4}, true, 0},
                      {{5, 4}, {7, 4}, false, 0},     {{6, 4}, {8, 4}, true, 0},      {{4, 5}, {6, 5}, false, 0},
                      {{4, 6}, {6, 6}, true, 0},      {{60, 44}, {62, 44}, true, 0},  {{60, 43}, {62, 43}, false, 0},
                      {{32, 44}, {34, 44}, true, 0},  {{60, 20}, {62, 20}, true, 0},  {{61, 20}, {63, 20}, false, 0},
                      {{32, 24}, {34, 24}, false, 0}, {{3, 4}, {5, 4}, false, 0}};
        } else if (state == QLatin1String("pressed")) {
            // A real press also takes the focus: glyph at (-1, 1), the top row
            // keeps the focus frame's line.
            points = {{{0, 0}, none, false, clWindowFrame},
                      {{64, 0}, none, false, clWindowFrame},
                      {{32, 0}, none, false, clWindowFrame},
                      {{0, 1}, {1, 0}, false, 0},
                      {{64, 48}, {65, 47}, false, 0},
                      {{0, 48}, {1, 47}, false, 0},
                      {{32, 24}, {33, 23}, false, 0},
                      {{4, 4}, {5, 3}, true, 0},
                      {{5, 4}, {6, 3}, false, 0}};
        } else {
            // Down with no focus frame: the pressed frame's top line shows.
            points = {{{0, 0}, none, false, clBtnShadow},
                      {{64, 0}, none, false, clBtnShadow},
                      {{0, 1}, {1, 0}, false, 0},
                      {{64, 48}, {65, 47}, false, 0},
                      {{4, 4}, {5, 3}, false, 0}};
        }

        OpenMenuFromGallery();
        const QString name = QStringLiteral("BitBtn%1").arg(button);
        QPushButton* b = ButtonWidget(name);
        // Focus starts on BitBtn1; move it elsewhere when this button must not have it.
        QPushButton* other = ButtonWidget(QStringLiteral("Button1"));
        QImage shot;
        if (state == QLatin1String("normal")) {
            other->setFocus();
            QVERIFY(!b->hasFocus());
            shot = Shot(b);
        } else if (state == QLatin1String("focused")) {
            b->setFocus();
            QTRY_VERIFY(b->hasFocus());
            shot = Shot(b);
        } else if (state == QLatin1String("pressed")) {
            other->setFocus();
            QTest::mousePress(b, Qt::LeftButton, {}, QPoint(30, 20));
            QVERIFY(b->isDown());
            QVERIFY(b->hasFocus());
            shot = Shot(b);
            QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(200, 200)); // outside: no click
            QCOMPARE(VisibleForms(), QStringList{"Form5"});
        } else {
            other->setFocus();
            b->setDown(true);
            shot = Shot(b);
            b->setDown(false);
        }
        QCOMPARE(shot.size(), QSize(65, 49));

        const QImage glyph = Thumbnail(button);
        const QRgb key = glyph.pixel(0, glyph.height() - 1);
        for (const Point& p : points) {
            QRgb expected;
            if (p.glyph == none) {
                expected = Rgb(p.frame);
            } else {
                const QRgb g = glyph.pixel(p.glyph);
                expected = g == key ? Rgb(clBtnFace) : g;
                if (p.inverted)
                    expected = qRgb(255 - qRed(expected), 255 - qGreen(expected), 255 - qBlue(expected));
            }
            QVERIFY2(shot.pixel(p.at) == (expected | 0xFF000000u),
                     qPrintable(QStringLiteral("at (%1, %2): %3 instead of %4")
                                    .arg(p.at.x())
                                    .arg(p.at.y())
                                    .arg(shot.pixel(p.at), 8, 16)
                                    .arg(expected | 0xFF000000u, 8, 16)));
        }
    }

    // Every glyph pixel of the bottom-left pixel's colour shows as the button
    // face; every other shows as stored. The shipped thumbnails key their
    // frame's bottom rows, or only two corner pixels.
    void transparentPixelsAndNoOthersTakeTheFaceColour_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("keyedPixels");
        QTest::addColumn<int>("keyedOnButton");
        QTest::newRow("BitBtn1: bottom two rows") << 1 << 140 << 65;
        QTest::newRow("BitBtn2: two corner pixels") << 2 << 2 << 0;
        QTest::newRow("BitBtn3: two corner pixels") << 3 << 2 << 0;
        QTest::newRow("BitBtn4: bottom two rows") << 4 << 140 << 65;
        QTest::newRow("BitBtn5: bottom row") << 5 << 70 << 0;
        QTest::newRow("BitBtn6: bottom two rows") << 6 << 140 << 65;
    }
    void transparentPixelsAndNoOthersTakeTheFaceColour()
    {
        QFETCH(int, button);
        QFETCH(int, keyedPixels);
        QFETCH(int, keyedOnButton);
        OpenMenuFromGallery();
        ButtonWidget(QStringLiteral("Button1"))->setFocus();
        const QImage shot = Shot(ButtonWidget(QStringLiteral("BitBtn%1").arg(button)));
        const QImage glyph = Thumbnail(button);
        const QRgb key = glyph.pixel(0, glyph.height() - 1);

        int keyed = 0;
        for (int y = 0; y < glyph.height(); ++y)
            for (int x = 0; x < glyph.width(); ++x)
                keyed += glyph.pixel(x, y) == key;
        QCOMPARE(keyed, keyedPixels);

        int faced = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb g = glyph.pixel(x + 2, y);
                const QRgb expected = g == key ? Rgb(clBtnFace) : g;
                faced += g == key;
                if (shot.pixel(x, y) != (expected | 0xFF000000u))
                    QFAIL(qPrintable(QStringLiteral("at (%1, %2)").arg(x).arg(y)));
            }
        }
        QCOMPARE(faced, keyedOnButton);
    }

    void activationPlaysTheCue_data()
    {
        QTest::addColumn<int>("index");
        for (size_t i = 0; i < ActivationCases().size(); ++i)
            QTest::newRow(ActivationCases()[i].name) << int(i);
    }
    void activationPlaysTheCue()
    {
        QFETCH(int, index);
        const ActivationCase& c = ActivationCases()[size_t(index)];
        CueFolder cues;
        TraceRecorder trace;
        c.setUp();
        QTest::qWait(20); // what the set-up set off lands before the trace is cleared
        if (QTest::currentTestFailed())
            return;
        trace.Clear();
        c.act();
        if (QTest::currentTestFailed())
            return;
        COMPARE_STEPS(trace.Only(kCueSteps), c.expected);
    }

    // The cue cannot be opened: the box reports it, and the change of screens
    // that made the menu active still completes.
    void missingCueIsBoxedAndTheScreenChangeCompletes_data()
    {
        QTest::addColumn<QString>("from");
        QTest::newRow("from the gallery") << "Form4";
        QTest::newRow("from a viewer's Ok") << "Form6";
    }
    void missingCueIsBoxedAndTheScreenChangeCompletes()
    {
        QFETCH(QString, from);
        CueFolder cues(WithoutMenuCue);
        TraceRecorder trace;
        Form4->Show();
        if (from == QLatin1String("Form6")) {
            BoxDismisser boxes;
            Form4->N6->Click();
            Form5->BitBtn1->Click();
        }
        trace.Clear();
        QString text;
        DismissNextBox(Qt::Key_Return, &text);
        if (from == QLatin1String("Form4"))
            Form4->N6->Click();
        else
            Form6->Button1->Click();
        QVERIFY(!text.isEmpty());
        QTest::qWait(100); // the box's closing is no new activation: no second box
        COMPARE_STEPS(
            trace.Only(kCueSteps),
            (QStringList{"show Form5", "activate Form5", "exception " + text, "dismiss ExceptionBox", "hide " + from}));
        QCOMPARE(VisibleForms(), QStringList{"Form5"});
        QVERIFY(Form5->Active());
        QTRY_VERIFY(Form5->Window()->isActiveWindow());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // still usable
        QCOMPARE(VisibleForms(), QStringList{"Form6"});
    }

    // The window system may report an earlier screen's activation late,
    // while the box about the cue is closing: hidden already, its loop still
    // dispatching what was queued. Under load that happened on its own. It is
    // no click of the user's: the menu stays active and its cue is not tried
    // again (before, a second box opened inside the first one's loop).
    void aLateActivationWhileTheBoxClosesIsNoNewActivation()
    {
        CueFolder cues(WithoutMenuCue);
        TraceRecorder trace;
        Form4->Show();
        trace.Clear();
        QString text;
        std::unique_ptr<BoxDismisser> boxes; // dismisses a second box too, were there one
        QTimer hook;
        hook.setInterval(1);
        QObject::connect(&hook, &QTimer::timeout, &hook, [&] {
            if (QMessageBox* box = Boxes::Current()) {
                hook.stop();
                text = box->text();
                QObject::connect(box, &QDialog::finished, box, [] { QApplication::setActiveWindow(Form4->Window()); });
                boxes = std::make_unique<BoxDismisser>();
            }
        });
        hook.start();
        Form4->N6->Click();
        QVERIFY(!text.isEmpty());
        COMPARE_STEPS(
            trace.Only(kCueSteps),
            (QStringList{"show Form5", "activate Form5", "exception " + text, "dismiss ExceptionBox", "hide Form4"}));
        QCOMPARE(VisibleForms(), QStringList{"Form5"});
        QVERIFY(Form5->Active());
    }

    // Each place on the menu leads to its viewer; Ok comes back with the
    // focus on the button that opened it. At most one viewer is visible, and
    // the menu is hidden meanwhile.
    void eachPlaceOpensItsViewerAndOkReturnsFocusThere_data()
    {
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QString>("viewer");
        QTest::newRow("top left") << QPoint(8, 8) << "Form6";
        QTest::newRow("top middle") << QPoint(80, 8) << "Form7";
        QTest::newRow("top right") << QPoint(152, 8) << "Form8";
        QTest::newRow("bottom left") << QPoint(8, 72) << "Form9";
        QTest::newRow("bottom middle") << QPoint(80, 72) << "Form10";
        QTest::newRow("bottom right") << QPoint(152, 72) << "Form11";
    }
    void eachPlaceOpensItsViewerAndOkReturnsFocusThere()
    {
        QFETCH(QPoint, place);
        QFETCH(QString, viewer);
        CueFolder cues;
        OpenMenuFromGallery();
        QPushButton* thumb = ButtonAt(place + QPoint(30, 20));
        QVERIFY(thumb);
        QTest::mouseClick(thumb, Qt::LeftButton, {}, QPoint(30, 20));
        QCOMPARE(VisibleForms(), QStringList{viewer});
        TForm* v = Application->FindForm(viewer);
        QVERIFY(v->Active());
        QPushButton* ok = v->Window()->findChild<QPushButton*>(QStringLiteral("Button1"));
        QTRY_COMPARE(QApplication::focusWidget(), ok);
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(VisibleForms(), QStringList{"Form5"});
        QVERIFY(Form5->Active());
        QTRY_COMPARE(QApplication::focusWidget(), thumb);
    }

    void tabFollowsTheNamesNotThePlaces()
    {
        OpenMenuFromGallery();
        QTRY_COMPARE(QApplication::focusWidget(), ButtonWidget(QStringLiteral("BitBtn1"))); // the first time
        QPushButton* topRight = ButtonAt(QPoint(152 + 30, 8 + 20));
        topRight->setFocus();
        QTRY_VERIFY(topRight->hasFocus());
        QStringList visited;
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited.first(), ButtonAt(QPoint(80 + 30, 72 + 20))->objectName()); // bottom middle
        QCOMPARE(visited, (QStringList{"BitBtn4", "BitBtn5", "BitBtn6", "Button1", "BitBtn1", "BitBtn2", "BitBtn3"}));
    }

    void afterATripToTheGalleryTheFocusIsOnTheBackButton()
    {
        CueFolder cues;
        OpenMenuFromGallery();
        QPushButton* back = ButtonWidget(QStringLiteral("Button1"));
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(VisibleForms(), QStringList{"Form4"});
        Form4->N6->Click();
        QTRY_COMPARE(QApplication::focusWidget(), back);
    }
};

QUIB_TEST_MAIN(PictureMenuTest)
#include "tst_picture_menu.moc"
