// The text panels of the gallery: their layout, how they stack and
// unstack, and their read-only texts that keep their place while hidden.

#include "support/GalleryFixture.h"
#include "support/Support.h"
#include "support/TextPanels.h"

#include "screens/Unit4.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegion>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <memory>

namespace {

int Count()
{
    return int(TextPanels().size());
}
const TextPanel& Text(int n)
{
    return TextPanels()[n - 1];
}
TPanel* PanelN(int n)
{
    return Text(n).Panel();
}
TButton* ButtonN(int n)
{
    return Text(n).Button();
}
QPlainTextEdit* EditorN(int n)
{
    return qobject_cast<QPlainTextEdit*>(Text(n).Memo()->Widget());
}

void Open(int n)
{
    Text(n).Item()->Click();
}
void Close(int n)
{
    ButtonN(n)->Click();
}

bool SamePixels(const QImage& shot, const QImage& own, const QRect& part, QPoint ownOrigin)
{
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            if (shot.pixel(x, y) != own.pixel(x - ownOrigin.x(), y - ownOrigin.y()))
                return false;
    return true;
}

// Checks what the gallery shows, pixel by pixel: each open panel is seen
// exactly where no later-created open panel lies over it, the left end of
// each covered panel's button is seen and is what the mouse would hit there,
// and the label shows only when no panel is open.
void VerifyComposition(const QString& when)
{
    QWidget* surface = Form4->ClientWidget();
    const QImage shot = Shot(surface);
    QRegion above;
    for (int n = Count(); n >= 1; --n) {
        TPanel* panel = PanelN(n);
        if (!panel->Visible())
            continue;
        const QRect r = panel->BoundsRect();
        const QRegion seen = QRegion(r) - above;
        const QImage own = Shot(panel->Widget());
        for (const QRect& part : seen)
            QVERIFY2(
                SamePixels(shot, own, part, r.topLeft()),
                qPrintable(QStringLiteral("%1: Panel%2 is not what shows where it is uncovered").arg(when).arg(n)));
        QWidget* button = ButtonN(n)->Widget();
        const QPoint leftEnd = r.topLeft() + QPoint(button->x() + 2, button->y() + button->height() / 2);
        QVERIFY2(seen.contains(leftEnd),
                 qPrintable(QStringLiteral("%1: Button%2's left end is covered").arg(when).arg(n)));
        QVERIFY2(surface->childAt(leftEnd) == button,
                 qPrintable(QStringLiteral("%1: a click at Button%2's left end misses it").arg(when).arg(n)));
        above += r;
    }
    const QRect label = Form4->Label1->BoundsRect();
    if (above.isEmpty()) {
        const QRgb face = shot.pixel(label.left() - 2, label.top());
        bool inked = false;
        for (int y = label.top(); y <= label.bottom() && !inked; ++y)
            for (int x = label.left(); x <= label.right() && !inked; ++x)
                inked = shot.pixel(x, y) != face;
        QVERIFY2(inked, qPrintable(when + QStringLiteral(": the label does not show with every panel closed")));
    } else {
        QVERIFY2(above.contains(label), qPrintable(when + QStringLiteral(": the label peeps out")));
    }
}

} // namespace

class PanelsTest : public GalleryFixture {
    Q_OBJECT

private slots:
    void panelsAreLaidOutAsDesigned_data();
    void panelsAreLaidOutAsDesigned();
    void memosAreReadOnlyWithAVerticalBarAndWordWrap();
    void panelsStackInCreationOrderWhateverTheOpeningOrder_data();
    void panelsStackInCreationOrderWhateverTheOpeningOrder();
    void closingAPanelUncoversWhatLiesBeneath_data();
    void closingAPanelUncoversWhatLiesBeneath();
    void choosingAnOpenPanelAgainChangesNothing();
    void panelCaptionsNeverShow();
    void openPanelsShowTheirRaisedBevel();
    void textsStartAtTheirFirstLine();
    void textsThatEndInAnEmptyLineShowTwo();
    void storedLinesShowUnbroken();
    void aTextKeepsItsPlaceWhileHidden();
    void editingKeysChangeNothing_data();
    void editingKeysChangeNothing();
    void textCanBeSelectedAndCopiedOnly();
    void showingAPanelMovesNoFocus();
    void closingThePanelWithTheFocusHandsItToTheGallery_data();
    void closingThePanelWithTheFocusHandsItToTheGallery();
    void tabWalksTheOpenPanelsInPanelOrder_data();
    void tabWalksTheOpenPanelsInPanelOrder();
};

// Bounds, tab order, captions and creation order are held by the golden
// layout dump (tests/layout); here, what they make on screen.
void PanelsTest::panelsAreLaidOutAsDesigned_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("buttonFirst");
    for (int n = 1; n <= Count(); ++n)
        QTest::newRow(qPrintable(QString::number(n))) << n << Text(n).buttonFirst;
}

void PanelsTest::panelsAreLaidOutAsDesigned()
{
    QFETCH(int, n);
    QFETCH(bool, buttonFirst);

    TPanel* p = PanelN(n);
    TMemo* m = Text(n).Memo();
    TButton* b = ButtonN(n);
    QVERIFY(!p->Widget()->isVisible());

    QCOMPARE(m->Parent(), p);
    QCOMPARE(b->Parent(), p);
    QCOMPARE(qobject_cast<QPushButton*>(b->Widget())->text(), QStringLiteral("Прочитал..."));
    // What is placed: the memo leaves the button free.
    QVERIFY(!m->Widget()->geometry().intersects(b->Widget()->geometry()));

    // Creation order and tab order agree within each panel.
    const std::vector<TControl*> expected = buttonFirst ? std::vector<TControl*>{b, m} : std::vector<TControl*>{m, b};
    QVERIFY(p->Controls() == expected);
    QCOMPARE(b->TabOrder(), buttonFirst ? 0 : 1);
    QCOMPARE(m->TabOrder(), buttonFirst ? 1 : 0);
    // Both use the screen's font.
    QCOMPARE(m->Widget()->font(), Form4->Font().ToQFont());
    QCOMPARE(b->Widget()->font(), Form4->Font().ToQFont());
}

void PanelsTest::memosAreReadOnlyWithAVerticalBarAndWordWrap()
{
    for (int n = 1; n <= Count(); ++n) {
        QPlainTextEdit* e = EditorN(n);
        QVERIFY(e->isReadOnly());
        QCOMPARE(e->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(e->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(e->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(e->palette().color(QPalette::Base), ToQColor(clWindow));
        QCOMPARE(e->focusPolicy(), Qt::StrongFocus);
    }
}

void PanelsTest::panelsStackInCreationOrderWhateverTheOpeningOrder_data()
{
    QTest::addColumn<QList<int>>("order");
    QList<int> odd;
    for (int n : PanelOrder())
        if (n % 2)
            odd << n;
    QTest::newRow("in panel order") << PanelOrder();
    QTest::newRow("backwards") << PanelsFromTheTop();
    QTest::newRow("the last panel first") << PanelOrder({Count()});
    QTest::newRow("odd then even") << PanelOrder(odd);
    QTest::newRow("shuffled") << PanelOrder({5, 2, 8, 1, 7, 3, 6, 4});
}

void PanelsTest::panelsStackInCreationOrderWhateverTheOpeningOrder()
{
    QFETCH(QList<int>, order);
    VerifyComposition(QStringLiteral("nothing open"));
    if (QTest::currentTestFailed())
        return;
    for (int n : order) {
        Open(n);
        QVERIFY(PanelN(n)->Visible());
        VerifyComposition(QStringLiteral("after opening Panel%1").arg(n));
        if (QTest::currentTestFailed())
            return;
    }
    for (const TextPanel& t : TextPanels())
        QVERIFY2(t.Panel()->Visible(), qPrintable(t.panel));
}

void PanelsTest::closingAPanelUncoversWhatLiesBeneath_data()
{
    QTest::addColumn<QList<int>>("order");
    QTest::newRow("from the top") << PanelsFromTheTop();
    QTest::newRow("from the bottom") << PanelOrder();
    QTest::newRow("shuffled") << PanelOrder({4, 8, 1, 6, 3, 7, 2, 5});
}

void PanelsTest::closingAPanelUncoversWhatLiesBeneath()
{
    QFETCH(QList<int>, order);
    for (int n = 1; n <= Count(); ++n)
        Open(n);
    for (int n : order) {
        Close(n);
        QVERIFY(!PanelN(n)->Visible());
        QVERIFY(Form4->Window()->isVisible());
        VerifyComposition(QStringLiteral("after closing Panel%1").arg(n));
        if (QTest::currentTestFailed())
            return;
    }
}

void PanelsTest::choosingAnOpenPanelAgainChangesNothing()
{
    Open(3);
    Open(8);
    const QImage before = Shot(Form4->ClientWidget());
    TraceRecorder trace;
    Open(3); // covered by panel 8: it is not raised
    Open(8);
    QCOMPARE(trace.Steps(), QStringList());
    QCOMPARE(Shot(Form4->ClientWidget()), before);
}

void PanelsTest::panelCaptionsNeverShow()
{
    for (int n = 1; n <= Count(); ++n) {
        Open(n);
        TPanel* p = PanelN(n);
        QWidget* memo = Text(n).Memo()->Widget();
        // Where the centred caption would be drawn, the memo is all there is.
        const QFontMetrics fm(p->Font().ToQFont());
        const QRect inside = QRect(0, 0, p->Width(), p->Height()).adjusted(1, 1, -1, -1);
        const QRect caption =
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, fm.size(Qt::TextSingleLine, p->Caption()), inside);
        QVERIFY2(memo->geometry().contains(caption), qPrintable(p->Name()));
        const QImage panelShot = Shot(p->Widget());
        const QImage memoShot = Shot(memo);
        QVERIFY2(SamePixels(panelShot, memoShot, caption, memo->pos()), qPrintable(p->Name()));
        Close(n);
    }
}

// The panel's own pixels, as the window shows them: light on the top and
// left edges, dark on the bottom and right, and in the gallery the left edge
// of every covered panel marks its strip off from the one beside it.
void PanelsTest::openPanelsShowTheirRaisedBevel()
{
    const QRgb light = ToQColor(clBtnHighlight).rgb();
    const QRgb dark = ToQColor(clBtnShadow).rgb();
    for (int n = 1; n <= Count(); ++n)
        Open(n);
    for (int n = 1; n <= Count(); ++n) {
        TPanel* p = PanelN(n);
        const QImage own = Shot(p->Widget());
        const int w = own.width(), h = own.height();
        QCOMPARE(QSize(w, h), p->BoundsRect().size());
        for (int y = 0; y < h - 1; ++y) {
            QVERIFY2(own.pixel(0, y) == light, qPrintable(QStringLiteral("Panel%1 left edge, y %2").arg(n).arg(y)));
            QVERIFY2(own.pixel(w - 1, y + 1) == dark,
                     qPrintable(QStringLiteral("Panel%1 right edge, y %2").arg(n).arg(y + 1)));
        }
        for (int x = 0; x < w - 1; ++x) {
            QVERIFY2(own.pixel(x, 0) == light, qPrintable(QStringLiteral("Panel%1 top edge, x %2").arg(n).arg(x)));
            QVERIFY2(own.pixel(x + 1, h - 1) == dark,
                     qPrintable(QStringLiteral("Panel%1 bottom edge, x %2").arg(n).arg(x + 1)));
        }
        // Inside the bevel, the face.
        QCOMPARE(own.pixel(2, h - 3), ToQColor(clBtnFace).rgb());
    }
    const QImage gallery = Shot(Form4->ClientWidget());
    for (int n = 1; n <= Count(); ++n) {
        const QRect r = PanelN(n)->BoundsRect();
        QVERIFY2(gallery.pixel(r.left(), r.top() + 200) == light,
                 qPrintable(QStringLiteral("Panel%1 in the gallery").arg(n)));
    }
    // Where the last panel, on top of them all, ends on the right, its shadow.
    const QRect last = PanelN(Count())->BoundsRect();
    QCOMPARE(gallery.pixel(last.right(), last.top() + 200), dark);
}

void PanelsTest::textsStartAtTheirFirstLine()
{
    for (int n = 1; n <= Count(); ++n) {
        Open(n);
        TMemo* m = Text(n).Memo();
        QPlainTextEdit* e = EditorN(n);
        // The stored lines are checked against the text files themselves in
        // the asset tests; here, that the editor shows each of them.
        const QStringList lines = m->Lines();
        QVERIFY(lines.size() > 50);
        QCOMPARE(m->Text(), lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        QCOMPARE(e->verticalScrollBar()->value(), 0);
        QCOMPARE(e->textCursor().position(), 0);
        QVERIFY(!e->textCursor().hasSelection());
        // Each stored line is a line of the memo, and one empty line follows.
        QCOMPARE(e->document()->blockCount(), lines.size() + 1);
        QTextBlock block = e->document()->firstBlock();
        for (const QString& line : lines) {
            QCOMPARE(block.text(), line);
            block = block.next();
        }
        QCOMPARE(block.text(), QString());
        // None of the texts fits its memo.
        QVERIFY(e->verticalScrollBar()->maximum() > 0);
    }
}

// A text whose last stored line is empty (texts 1 and 5) ends in two empty
// lines on screen: its own, and the one after the last line end.
void PanelsTest::textsThatEndInAnEmptyLineShowTwo()
{
    for (int n = 1; n <= Count(); ++n) {
        Open(n);
        const QTextBlock last = EditorN(n)->document()->lastBlock();
        const bool twoEmpty = last.text().isEmpty() && last.previous().text().isEmpty();
        QVERIFY2(twoEmpty == Text(n).endsEmpty, qPrintable(Text(n).file));
    }
}

// The texts were broken into lines for these memos: each stored line fits
// its memo's width in the memo's font, so no word drops alone under a line
// that was meant to end with it. Text 6's version note under its title, the
// longest line of all eight, is the one that wraps.
void PanelsTest::storedLinesShowUnbroken()
{
    QStringList wrapped;
    for (int n = 1; n <= Count(); ++n) {
        Open(n);
        QPlainTextEdit* e = EditorN(n);
        QAbstractTextDocumentLayout* layout = e->document()->documentLayout();
        for (QTextBlock b = e->document()->firstBlock(); b.isValid(); b = b.next()) {
            layout->blockBoundingRect(b); // lays the block out if it is not yet
            QVERIFY(b.layout()->lineCount() >= 1);
            if (b.layout()->lineCount() > 1 && !(n == 6 && b.blockNumber() == 1))
                wrapped << QStringLiteral("text %1 line %2").arg(n).arg(b.blockNumber() + 1);
        }
    }
    QVERIFY2(wrapped.isEmpty(), qPrintable(wrapped.join(QStringLiteral(", ")) + QStringLiteral(" wrap")));
}

void PanelsTest::aTextKeepsItsPlaceWhileHidden()
{
    Open(2);
    Open(5);
    QPlainTextEdit* e = EditorN(2);
    e->verticalScrollBar()->setValue(40);
    QTextCursor c = e->textCursor();
    c.setPosition(120);
    c.setPosition(180, QTextCursor::KeepAnchor);
    e->setTextCursor(c);
    e->verticalScrollBar()->setValue(40); // the caret may lie off screen
    const int scroll = e->verticalScrollBar()->value();
    QVERIFY(scroll > 0);

    Close(2);
    Open(2);
    QCOMPARE(e->verticalScrollBar()->value(), scroll);
    QCOMPARE(e->textCursor().anchor(), 120);
    QCOMPARE(e->textCursor().position(), 180);

    // The same while the whole gallery is away. The picture menu's cue is
    // not the subject here: a box about it is dismissed.
    BoxDismisser boxes;
    Form4->N6->Click();
    QVERIFY(!Form4->Window()->isVisible());
    Form4->Show();
    QVERIFY(PanelN(2)->Visible() && PanelN(5)->Visible());
    QCOMPARE(e->verticalScrollBar()->value(), scroll);
    QCOMPARE(e->textCursor().anchor(), 120);
    QCOMPARE(e->textCursor().position(), 180);
    QCOMPARE(EditorN(5)->verticalScrollBar()->value(), 0);
}

void PanelsTest::editingKeysChangeNothing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Cyrillic text") << QStringLiteral("Привет") << 0 << 0;
    QTest::newRow("Latin text") << QStringLiteral("hello") << 0 << 0;
    QTest::newRow("Enter") << QString() << int(Qt::Key_Return) << 0;
    QTest::newRow("Backspace") << QString() << int(Qt::Key_Backspace) << 0;
    QTest::newRow("Delete") << QString() << int(Qt::Key_Delete) << 0;
    QTest::newRow("paste Ctrl+V") << QString() << int(Qt::Key_V) << int(Qt::ControlModifier);
    QTest::newRow("paste Shift+Insert") << QString() << int(Qt::Key_Insert) << int(Qt::ShiftModifier);
    QTest::newRow("cut Ctrl+X") << QString() << int(Qt::Key_X) << int(Qt::ControlModifier);
    QTest::newRow("cut Shift+Delete") << QString() << int(Qt::Key_Delete) << int(Qt::ShiftModifier);
    QTest::newRow("delete word Ctrl+Delete") << QString() << int(Qt::Key_Delete) << int(Qt::ControlModifier);
    QTest::newRow("undo Ctrl+Z") << QString() << int(Qt::Key_Z) << int(Qt::ControlModifier);
}

void PanelsTest::editingKeysChangeNothing()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Open(1);
    QPlainTextEdit* e = EditorN(1);
    const QString before = e->toPlainText();
    QGuiApplication::clipboard()->setText(QStringLiteral("вставка"));
    e->setFocus();
    // With a selection, so that cut and delete would have something to take.
    QTextCursor c = e->textCursor();
    c.setPosition(10);
    c.setPosition(40, QTextCursor::KeepAnchor);
    e->setTextCursor(c);
    if (!typed.isEmpty())
        TypeText(e, typed);
    else
        QTest::keyClick(e, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY2(e->toPlainText() == before, "the text changed");
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("вставка")); // nothing was cut
}

void PanelsTest::textCanBeSelectedAndCopiedOnly()
{
    Open(4);
    QPlainTextEdit* e = EditorN(4);
    e->setFocus();
    QTest::keyClick(e, Qt::Key_End, Qt::ShiftModifier); // selects the first line, the title
    QCOMPARE(e->textCursor().selectedText(), Text(4).title);
    QTest::keyClick(e, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), Text(4).title);

    // The context menu offers copying and selecting, nothing that edits.
    std::unique_ptr<QMenu> menu(e->createStandardContextMenu());
    QStringList offered;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isEnabled())
            offered << a->objectName();
    QVERIFY2(offered.contains(QStringLiteral("edit-copy")), qPrintable(offered.join(u' ')));
    for (const char* editing : {"edit-cut", "edit-paste", "edit-delete", "edit-undo", "edit-redo"})
        QVERIFY2(!offered.contains(QLatin1String(editing)), editing);
}

void PanelsTest::showingAPanelMovesNoFocus()
{
    Open(1);
    EditorN(1)->setFocus();
    QTRY_VERIFY(EditorN(1)->hasFocus());
    for (int n = 2; n <= Count(); ++n) {
        Open(n);
        QVERIFY2(EditorN(1)->hasFocus(), qPrintable(QStringLiteral("after opening Panel%1").arg(n)));
    }
}

// A panel that goes while its text or its button has the focus hands the
// focus to the gallery itself, not to the next control in another open panel
// (where the toolkit would put it), and never leaves it on a hidden control.
void PanelsTest::closingThePanelWithTheFocusHandsItToTheGallery_data()
{
    QTest::addColumn<bool>("onTheText");
    QTest::newRow("its button, pressed by Space") << false;
    QTest::newRow("its text, the panel closed by its button") << true;
}

void PanelsTest::closingThePanelWithTheFocusHandsItToTheGallery()
{
    QFETCH(bool, onTheText);
    Open(3);
    Open(2);
    Open(4);
    QWidget* holder = onTheText ? static_cast<QWidget*>(EditorN(2)) : ButtonN(2)->Widget();
    holder->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(holder->hasFocus());
    if (onTheText)
        Close(2);
    else
        QTest::keyClick(holder, Qt::Key_Space);
    QVERIFY(!PanelN(2)->Widget()->isVisible());
    QCOMPARE(QApplication::focusWidget(), Form4->Window());
    QVERIFY(PanelN(3)->Widget()->isVisible() && PanelN(4)->Widget()->isVisible());
}

void PanelsTest::tabWalksTheOpenPanelsInPanelOrder_data()
{
    QTest::addColumn<QList<int>>("open");
    QTest::addColumn<QStringList>("walk");
    // Every panel, opened from the top down: each one's pair in its own
    // order, round to the first again.
    QStringList everyPair;
    for (const TextPanel& t : TextPanels())
        everyPair << (t.buttonFirst ? QStringList{t.button, t.memo} : QStringList{t.memo, t.button});
    everyPair << everyPair.first();
    QTest::newRow("all of them") << PanelsFromTheTop() << everyPair;
    QTest::newRow("panels 2 and 5") << QList<int>{5, 2} << QStringList{"Memo2", "Button2", "Button5", "Memo5", "Memo2"};
    QTest::newRow("panel 8 alone") << QList<int>{8} << QStringList{"Button8", "Memo8", "Button8"};
}

void PanelsTest::tabWalksTheOpenPanelsInPanelOrder()
{
    QFETCH(QList<int>, open);
    QFETCH(QStringList, walk);
    for (int n : open)
        Open(n);
    QWidget* first = Form4->Window()->findChild<QWidget*>(walk.first());
    first->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), first);
    QStringList seen{walk.first()};
    for (qsizetype i = 1; i < walk.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    QCOMPARE(seen, walk);
}

QUIB_TEST_MAIN(PanelsTest)
#include "tst_panels.moc"
