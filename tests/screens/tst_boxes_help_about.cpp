// The Help and About boxes: what they hold, that they open beside the
// gallery without taking it over, and that their buttons and close requests
// only hide them, from whichever screen the user is on.

#include "support/GalleryFixture.h"
#include "support/Support.h"

#include "screens/Unit12.h"
#include "screens/Unit13.h"
#include "screens/Unit4.h"
#include "screens/Unit5.h"
#include "shell/Bitmap.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Gives a memo's Qt editor for the checks that need Qt's own view of it: scroll bar policy,
// palette, caret. The qobject_cast yields null for any other widget class, and the callers use the
// result unchecked, so they rely on the memo being built on a QPlainTextEdit.
QPlainTextEdit* Editor(TMemo* memo)
{
    return qobject_cast<QPlainTextEdit*>(memo->Widget());
}

// Data rows carry a form's name as a string, and this turns it into the live form at run time, so
// one test body can serve both boxes.
TForm* Box(const QString& name)
{
    return Application->FindForm(name);
}

} // namespace

class BoxesTest : public GalleryFixture {
    Q_OBJECT

private slots:
    void boxesHaveTheirWindowSettings_data();
    void boxesHaveTheirWindowSettings();
    void helpBoxHoldsItsTextAndButton();
    void aboutBoxHoldsItsPictureLabelTextAndButton();
    void boxTextsAcceptNoEdits_data();
    void boxTextsAcceptNoEdits();
    void boxesOpenBesideTheGalleryWhichStaysUsable();
    void helpInFrontCoversAboutCompletely();
    void choosingAnOpenCoveredBoxLeavesItCovered_data();
    void choosingAnOpenCoveredBoxLeavesItCovered();
    void buttonsAndCloseRequestsOnlyHideTheBox_data();
    void buttonsAndCloseRequestsOnlyHideTheBox();
    void aBoxComesBackAsItWasLeft();
    void boxesStayOpenAndWorkingOnOtherScreens();
};

void BoxesTest::boxesHaveTheirWindowSettings_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QString>("entry");
    QTest::newRow("Help") << "Form13"
                          << "Help..." << QSize(295, 202) << "N9";
    QTest::newRow("About") << "Form12"
                           << "About" << QSize(261, 164) << "N7";
}

void BoxesTest::boxesHaveTheirWindowSettings()
{
    QFETCH(QString, box);
    QFETCH(QString, caption);
    QFETCH(QSize, client);
    QFETCH(QString, entry);
    TForm* f = Box(box);
    // The box has to start hidden, or finding it visible after the click would prove nothing about
    // the menu entry.
    QVERIFY(!f->Window()->isVisible());
    Form4->MainMenu1->Find(entry)->Click();
    QVERIFY(f->Window()->isVisible());
    QCOMPARE(f->Window()->windowTitle(), caption);
    QCOMPARE(f->BorderStyle(), bsDialog);
    QVERIFY(!f->AutoScroll());
    // Both boxes open at this same point, so it is a constant here and not a data column.
    // helpInFrontCoversAboutCompletely depends on the shared position.
    QCOMPARE(f->Window()->pos(), QPoint(192, 118));
    // The size is taken from the client widget because the window frame's thickness is the
    // platform's choice.
    QCOMPARE(f->ClientWidget()->size(), client);
    // A dialog frame: no resizing, no minimising or maximising.
    QCOMPARE(f->Window()->minimumSize(), f->Window()->maximumSize());
    const Qt::WindowFlags flags = f->Window()->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // With no close handler set, a close request gets the form's default treatment, which
    // buttonsAndCloseRequestsOnlyHideTheBox shows to be hiding.
    QVERIFY(!f->OnClose);
}

void BoxesTest::helpBoxHoldsItsTextAndButton()
{
    // Bounds, captions, tab order and fonts are held by the golden layout
    // dump (tests/layout).
    TMemo* memo = Form13->Memo1;
    TButton* button = Form13->Button1;
    QCOMPARE(Editor(memo)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(Editor(memo)->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    const QStringList lines = memo->Lines();
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines.mid(0, 5),
             (QStringList{"Если ты умеешь шевелить мышкой, то пользование ",
                          "программой не составит для тебя большого труда...",
                          "Если всётаки не смог разобратся в этой программе то ", "сиди под лавкой и не высовывайся...",
                          "или пиши: "}));
    QCOMPARE(lines[6], QStringLiteral("и заходи:"));
    // The contact addresses are reserved example ones, never real.
    QVERIFY2(lines[5].startsWith(QLatin1String("Email: ")) && lines[5].endsWith(QLatin1String("@example.org")),
             qPrintable(lines[5]));
    QVERIFY2(lines[7].startsWith(QLatin1String("www: ")) && lines[7].contains(QLatin1String("example.org")),
             qPrintable(lines[7]));
    // Text() ends the last line with a line break too: joining eight lines puts in seven breaks,
    // and the eighth is appended here.
    QCOMPARE(memo->Text(), lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));

    QCOMPARE(button->Widget()->font(), Form13->Font().ToQFont());

    // The mint-blue memo, 10789446: red 70, green 162, blue 164.
    Form4->N9->Click();
    const QImage shot = Shot(Form13);
    // 10789446 is 0xA4A246. A TColor keeps red in the low byte and blue in the high one, so 0x46
    // is red 70, 0xA2 green 162 and 0xA4 blue 164. The sampled point is (203, 155), inside the 295
    // by 202 client area.
    QCOMPARE(QColor(shot.pixel(3 + 200, 5 + 150)), QColor(70, 162, 164));
    QCOMPARE(Editor(memo)->palette().color(QPalette::Text), ToQColor(clWindowText));
}

void BoxesTest::aboutBoxHoldsItsPictureLabelTextAndButton()
{
    // Controls() is compared as a sequence, so the order matters as well as the membership:
    // adding, dropping or reordering a control in the box fails here.
    const std::vector<TControl*> created{Form12->Image1, Form12->Label1, Form12->Memo1, Form12->Button1};
    QVERIFY(Form12->Controls() == created);

    TImage* image = Form12->Image1;
    // The cast gives null when the picture holds no graphic or one of another class, hence the
    // check before the bitmap is used.
    auto* bitmap = dynamic_cast<TBitmap*>(image->Picture()->Graphic());
    QVERIFY(bitmap);
    QCOMPARE(bitmap->Image().size(), QSize(100, 50));
    QCOMPARE(bitmap->BitsPerPixel(), 24);

    TMemo* memo = Form12->Memo1;
    // The memo holds two lines of a single space and then two empty ones. They look alike on
    // screen but compare as different strings.
    QCOMPARE(memo->Lines(), (QStringList{" ", " ", "", ""}));
    QCOMPARE(Editor(memo)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    TButton* button = Form12->Button1;
    QCOMPARE(button->Widget()->font(), button->Font().ToQFont());

    // The picture at its own size; the image's spare column and two rows
    // show the box's colour. The memo is red.
    Form4->N7->Click();
    const QImage shot = Shot(Form12);
    // QImage equality takes the pixel format into account, so the 24-bit picture is brought to a
    // 32-bit format before it is compared with the shot.
    const QImage picture = bitmap->Image().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.copy(8, 8, 100, 50), picture);
    const QColor face = ToQColor(clBtnFace);
    // The picture fills x 8 to 107 and y 8 to 57. Column 108 is therefore the spare one, and rows
    // 58 and 59 are the two spare ones; the four points touch the column and both rows.
    for (QPoint p : {QPoint(108, 8), QPoint(108, 59), QPoint(8, 58), QPoint(60, 59)})
        QCOMPARE(QColor(shot.pixel(p)), face);
    QCOMPARE(QColor(shot.pixel(56 + 80, 77 + 25)), QColor(255, 0, 0));
}

void BoxesTest::boxTextsAcceptNoEdits_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("Help") << "Form13";
    QTest::newRow("About") << "Form12";
}

void BoxesTest::boxTextsAcceptNoEdits()
{
    QFETCH(QString, box);
    TForm* f = Box(box);
    f->Show();
    // Both boxes name their memo Memo1, so the lookup by object name works for either row.
    auto* e = f->Window()->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    const QString before = e->toPlainText();
    QVERIFY(e->isReadOnly());
    // Typing, the editing shortcuts, Return and Backspace are all tried before one comparison at
    // the end, so a change made by one of them shows up there unless a later one undoes it.
    TypeText(e, QStringLiteral("правка"));
    for (QKeySequence::StandardKey k : {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Delete})
        QTest::keySequence(e, QKeySequence(k));
    QTest::keyClick(e, Qt::Key_Return);
    QTest::keyClick(e, Qt::Key_Backspace);
    QCOMPARE(e->toPlainText(), before);
}

void BoxesTest::boxesOpenBesideTheGalleryWhichStaysUsable()
{
    TraceRecorder trace;
    Form4->N9->Click();
    Form4->N7->Click();
    // The list is exact: a "hide Form4" among the steps would mean that a box had replaced the
    // gallery instead of opening beside it.
    COMPARE_STEPS(trace.Only({"show", "hide"}), (QStringList{"show Form13", "show Form12"}));
    // A box opened modally would be returned here and would block the gallery's menu, which is
    // used next.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(Form4->Window()->isVisible() && Form4->Window()->isEnabled());
    // The gallery's menu goes on working while both boxes are open.
    Form4->N12->Click();
    QVERIFY(Form4->Panel7->Visible());
    QVERIFY(Form12->Window()->isVisible() && Form13->Window()->isVisible());
}

void BoxesTest::helpInFrontCoversAboutCompletely()
{
    // The order matters: Help is opened second so that it ends up in front, with About at the same
    // position beneath it.
    Form4->N7->Click();
    Form4->N9->Click();
    QCOMPARE(Application->ActiveForm(), Form13);
    QCOMPARE(Form12->Window()->pos(), QPoint(192, 118));
    QCOMPARE(Form13->Window()->pos(), QPoint(192, 118));
    // Both wear the same dialog frame, so the larger client covers the smaller.
    QVERIFY(Form13->Window()->frameGeometry().contains(Form12->Window()->frameGeometry()));
    // With equal positions, containment comes down to size: 295 by 202 holds 261 by 164.
    QVERIFY(Form13->Window()->geometry().contains(Form12->Window()->geometry()));
}

void BoxesTest::choosingAnOpenCoveredBoxLeavesItCovered_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("box");
    QTest::newRow("Помощь") << "N9"
                            << "Form13";
    QTest::newRow("About") << "N7"
                           << "Form12";
}

void BoxesTest::choosingAnOpenCoveredBoxLeavesItCovered()
{
    QFETCH(QString, entry);
    QFETCH(QString, box);
    TMenuItem* item = Form4->MainMenu1->Find(entry);
    TForm* f = Box(box);
    item->Click();
    QCOMPARE(Application->ActiveForm(), f);
    // The user clicks on the gallery, which comes in front of the box.
    Form4->Window()->activateWindow();
    // Activation may arrive through the event loop, so the test waits for it. It has to settle
    // before the recorder below starts, or its steps could be counted against the menu clicks.
    QTRY_COMPARE(Application->ActiveForm(), Form4);
    // The new place differs from the opening position (192, 118), so an entry that put the box
    // back there would be noticed.
    f->Window()->move(250, 200); // wherever the user left it

    TraceRecorder trace;
    item->Click();
    item->Click();
    // The whole trace is compared, not a filtered part: choosing the entry of a box that is
    // already open must leave no step of any recorded kind, however often it is chosen.
    COMPARE_STEPS(trace.Steps(), QStringList());
    QCOMPARE(Application->ActiveForm(), Form4);
    QVERIFY(f->Window()->isVisible());
    QCOMPARE(f->Window()->pos(), QPoint(250, 200));
}

void BoxesTest::buttonsAndCloseRequestsOnlyHideTheBox_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("byButton");
    QTest::newRow("Help, its button") << "N9"
                                      << "Form13" << true;
    QTest::newRow("Help, its close button") << "N9"
                                            << "Form13" << false;
    QTest::newRow("About, its button") << "N7"
                                       << "Form12" << true;
    QTest::newRow("About, its close button") << "N7"
                                             << "Form12" << false;
}

void BoxesTest::buttonsAndCloseRequestsOnlyHideTheBox()
{
    QFETCH(QString, entry);
    QFETCH(QString, box);
    QFETCH(bool, byButton);
    TForm* f = Box(box);
    Form4->MainMenu1->Find(entry)->Click();
    // Opens Panel1 as a witness: it must still be visible after the box has gone, which shows that
    // closing a box leaves the gallery's panels alone.
    Form4->N10->Click();
    TraceRecorder trace;
    // The two ways take different paths: click() goes through the button's handler, close() sends
    // the window a close event. Both must end in the same single hide.
    if (byButton)
        f->Window()->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    else
        f->Window()->close();
    // "destroy" and "exit" are in the filter so that a box that was freed, or that ended the
    // program, would add a step and fail the comparison.
    COMPARE_STEPS(trace.Only({"show", "hide", "destroy", "exit"}), QStringList{QStringLiteral("hide ") + box});
    QVERIFY(!f->Window()->isVisible());
    QVERIFY(Form4->Window()->isVisible());
    QVERIFY(Form4->Panel1->Visible());
    QCOMPARE(Application->ActiveForm(), Form4);
    // It opens again.
    Form4->MainMenu1->Find(entry)->Click();
    QVERIFY(f->Window()->isVisible());
}

void BoxesTest::aBoxComesBackAsItWasLeft()
{
    Form4->N9->Click();
    QPlainTextEdit* memo = Editor(Form13->Memo1);
    QWidget* button = Form13->Button1->Widget();
    // At first the memo, first in tab order, has the focus.
    QTRY_COMPARE(Form13->Window()->focusWidget(), memo);
    // The caret is moved away from the start so that a memo refilled or reset on reopening would
    // be told apart from one that was kept.
    QTextCursor c = memo->textCursor();
    c.setPosition(30);
    memo->setTextCursor(c);
    // Tab has to leave the memo and move on to the button, not be taken by the editor as a
    // character.
    QTest::keyClick(memo, Qt::Key_Tab);
    QTRY_COMPARE(Form13->Window()->focusWidget(), button);
    Form13->Window()->move(300, 250);

    Form13->Window()->close();
    QVERIFY(!Form13->Window()->isVisible());
    Form4->N9->Click();
    QVERIFY(Form13->Window()->isVisible());
    QCOMPARE(Form13->Window()->pos(), QPoint(300, 250));
    QTRY_COMPARE(Form13->Window()->focusWidget(), button);
    // The caret is remembered even though the focus had moved to the button before the box was
    // closed.
    QCOMPARE(memo->textCursor().position(), 30);
}

void BoxesTest::boxesStayOpenAndWorkingOnOtherScreens()
{
    BoxDismisser boxes; // a box would show up as a failure below, not a hang
    Form4->N7->Click();
    Form4->N9->Click();
    Form4->N6->Click(); // to the picture menu
    QVERIFY(!Form4->Window()->isVisible());
    QVERIFY(Form5->Window()->isVisible());
    QVERIFY(Form12->Window()->isVisible() && Form13->Window()->isVisible());

    // Recording starts after the change of screen, so the steps of leaving the gallery stay out of
    // the comparison below.
    TraceRecorder trace;
    Form12->Button1->Click(); // "Quib"
    Form13->Window()->close();
    // One box goes by its button and the other by a close request. Each yields one hide, in the
    // order they were closed, and the picture menu stays up.
    COMPARE_STEPS(trace.Only({"show", "hide", "destroy", "exit"}), (QStringList{"hide Form12", "hide Form13"}));
    QVERIFY(Form5->Window()->isVisible());
    QVERIFY(boxes.Texts().isEmpty());
}

QUIB_TEST_MAIN(BoxesTest)
#include "tst_boxes_help_about.moc"
