// The gallery screen: its window, its menu and what each entry does, the
// trip to the picture menu and back, its scroll bars, and the two ways it
// ends the program.

#include "support/GalleryFixture.h"
#include "support/Support.h"
#include "support/TextPanels.h"

#include "screens/Unit12.h"
#include "screens/Unit13.h"
#include "screens/Unit4.h"
#include "screens/Unit5.h"

#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <memory>

namespace {

// Opens everything the gallery can open beside itself.
void OpenEverything()
{
    // The entries are taken from the menu itself, so a text added to that list is opened here
    // without a change.
    for (TMenuItem* item : Form4->N3->Items())
        item->Click();
    Form4->N7->Click();
    // Help is opened last, so "show Form13" in a trace tells that everything before it was opened
    // as well; the exit test uses it as that sign.
    Form4->N9->Click();
}

// The viewport is what remains of the scroll area once its bars have taken their share, so it
// equals the client size only while no bar is shown.
QSize Viewport()
{
    return Form4->ScrollArea()->viewport()->size();
}
bool HorizontalBar()
{
    // isVisibleTo asks whether the bar would show if the window did, so the answer does not depend
    // on the window being on screen at that moment.
    return Form4->ScrollArea()->horizontalScrollBar()->isVisibleTo(Form4->Window());
}
bool VerticalBar()
{
    return Form4->ScrollArea()->verticalScrollBar()->isVisibleTo(Form4->Window());
}

// Makes the client area (below the menu bar, scroll bars included) this big.
void ResizeClient(QSize client)
{
    // The window's height includes the menu bar but not the frame. With a bar 20 high, a client of
    // 400 by 300 needs a window of 400 by 320.
    Form4->Window()->resize(client.width(), client.height() + Form4->MainMenu1->MenuBar()->height());
}

} // namespace

class GalleryTest : public GalleryFixture {
    Q_OBJECT
public:
    // The scenario is registered in the constructor so that its name is known before any test
    // runs. Ending the program would take the test process with it, so the tests ask RunChild for
    // "end" and read the child's exit code and steps.
    GalleryTest()
    {
        // Shows the gallery, opens what QUIB_OPEN says, then ends it the way
        // QUIB_HOW says. The end never returns.
        RegisterScenario(QStringLiteral("end"), [] {
            StartTour();
            Form4->Show();
            // An unset variable reads as an empty string and opens nothing, which is what
            // everyMenuEntryHasItsEffect relies on when it passes QUIB_HOW alone.
            if (qEnvironmentVariable("QUIB_OPEN") == QLatin1String("everything"))
                OpenEverything();
            // The mark divides the trace: steps before it belong to the preparation, steps after
            // it to the ending. It has to stay between the two, since the tests cut the trace
            // here.
            Trace::Step(QStringLiteral("mark"), QStringLiteral("end"));
            if (qEnvironmentVariable("QUIB_HOW") == QLatin1String("Выход"))
                Form4->N5->Click();
            else
                Form4->Window()->close(); // the title bar's close button
            // Reached only if neither way ended the process. 42 differs from the exit code 0 that
            // the tests expect, so coming back counts as a failure.
            return 42;
        });
    }

private slots:
    void galleryHasItsWindowSettings();
    void menuHoldsFourListsCaptionedAsDesigned_data();
    void menuHoldsFourListsCaptionedAsDesigned();
    void mixedScriptCaptionsKeepTheirLatinLettersAndQuotes();
    void everyMenuEntryHasItsEffect_data();
    void everyMenuEntryHasItsEffect();
    void panelButtonsCloseOnlyTheirOwnPanel();
    void pictureMenuIsReachedEvenWhenItsCueFails();
    void galleryComesBackExactlyAsLeft();
    void scrollBarsCountOnlyVisibleControls_data();
    void scrollBarsCountOnlyVisibleControls();
    void scrollBarsGoWhenThePanelsClose();
    void resizingMovesNoControl();
    void exitAndCloseEndAtOnceWhateverIsOpen_data();
    void exitAndCloseEndAtOnceWhateverIsOpen();
};

void GalleryTest::galleryHasItsWindowSettings()
{
    // Caption, position and the label's place are held by the golden layout
    // dump (tests/layout).
    QWidget* w = Form4->Window();
    QCOMPARE(Form4->BorderStyle(), bsSizeable);
    QVERIFY(Form4->AutoScroll());
    // Outer 586 x 498 less the classic frame, caption and menu bar: the client
    // area keeps that size under whatever menu bar the platform draws.
    QCOMPARE(QSize(Form4->ClientWidth(), Form4->ClientHeight()), QSize(578, 452));
    // The viewport matching the full client size means that no scroll bar takes any room at the
    // layout size.
    QCOMPARE(Viewport(), QSize(578, 452));
    QVERIFY(!HorizontalBar());
    QVERIFY(!VerticalBar());
    QVERIFY(w->windowIcon().availableSizes().contains(QSize(48, 48)));
    // The gallery is not the main form, and still the exit tests below expect closing it to end
    // the program.
    QVERIFY(Application->MainForm() != Form4);

    QVERIFY(Form4->Label1->Visible());
    // Everything but the label starts hidden. The panel tests build on this, since they open
    // panels from an empty gallery.
    for (TControl* c : Form4->Controls())
        if (c != Form4->Label1)
            QVERIFY2(!c->Visible(), qPrintable(c->Name()));
}

void GalleryTest::menuHoldsFourListsCaptionedAsDesigned_data()
{
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("N1") << "N1"
                        << "Команды" << QStringList{"N5"} << QStringList{"Выход"};
    QTest::newRow("N2") << "N2"
                        << "Картинки" << QStringList{"N6"} << QStringList{"Клевые картинки!"};
    QStringList texts, textCaptions;
    // The expected names and captions come from the shared panel table, so the menu must list the
    // texts in the table's order. The two lists are filled together because the test pairs them by
    // index.
    for (const TextPanel& t : TextPanels()) {
        texts << t.item;
        textCaptions << t.caption;
    }
    QTest::newRow("N3") << "N3"
                        << "Тексты" << texts << textCaptions;
    // Help comes before About, so the order on the menu is N9, N7 and not that of the component
    // names.
    QTest::newRow("N4") << "N4"
                        << "?" << QStringList{"N9", "N7"} << QStringList{"Помощь", "About"};
}

void GalleryTest::menuHoldsFourListsCaptionedAsDesigned()
{
    QFETCH(QString, top);
    QFETCH(QString, caption);
    QFETCH(QStringList, names);
    QFETCH(QStringList, captions);

    auto* bar = Form4->Window()->findChild<QMenuBar*>(QStringLiteral("MainMenu1"));
    QVERIFY(bar);
    QStringList tops;
    for (QAction* a : bar->actions())
        tops << a->objectName();
    QCOMPARE(tops, (QStringList{"N1", "N2", "N3", "N4"}));

    TMenuItem* item = Form4->MainMenu1->Find(top);
    QVERIFY(item);
    QCOMPARE(item->Caption(), caption);
    QCOMPARE(item->Action()->text(), caption);
    QVERIFY(!item->OnClick); // a top item only opens its list
    const QList<QAction*> shown = item->Menu()->actions();
    // The counts are compared first, which also keeps the indexing in the loop within the list of
    // actions.
    QCOMPARE(shown.size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        QAction* a = shown[i];
        const QString& name = names[i];
        QCOMPARE(a->objectName(), name);
        QCOMPARE(a->text(), captions[i]);
        QVERIFY2(!a->isSeparator() && a->isEnabled() && a->isVisible() && !a->isCheckable(), qPrintable(name));
        // Qt reads an ampersand in an action's text as the mark of a keyboard mnemonic, so its
        // absence, like the empty shortcut, means that the entries offer no key of their own.
        QVERIFY2(a->shortcut().isEmpty() && !a->text().contains(u'&') && a->icon().isNull(), qPrintable(name));
        // Here the rule is the reverse of the one for top items: each entry must have a handler.
        QVERIFY2(Form4->MainMenu1->Find(name)->OnClick, qPrintable(name));
    }
}

void GalleryTest::mixedScriptCaptionsKeepTheirLatinLettersAndQuotes()
{
    // Keeps ASCII letters and drops the rest. Cyrillic letters that look Latin have codes far
    // above 128, so one put in place of a Latin letter goes missing from the result: "SysOpы"
    // gives "SysOp", and a Cyrillic "О" in it would give "Sysp".
    auto latin = [](const QString& s) {
        QString out;
        for (QChar c : s)
            if (c.unicode() < 128 && c.isLetter())
                out += c;
        return out;
    };
    const QString standard = Form4->CpHCCc1->Caption();
    QCOMPARE(latin(standard), QStringLiteral("CpHCCc"));
    // The space after the full stop is part of the caption and must not be trimmed.
    QVERIFY(standard.endsWith(QLatin1String(". ")));
    const QString dialogue = Form4->SysOp1->Caption();
    QCOMPARE(latin(dialogue), QStringLiteral("SysOp"));
    QCOMPARE(dialogue.count(u'"'), 2);
    // With exactly two quotation marks counted above, this fixes the second one at the very end of
    // the caption.
    QVERIFY(dialogue.endsWith(QStringLiteral("SysOpы\"")));
}

void GalleryTest::everyMenuEntryHasItsEffect_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("steps"); // shows and hides, in order
    QTest::addColumn<bool>("galleryAfter");
    QTest::addColumn<bool>("ends");
    QTest::newRow("Выход") << "N5" << QStringList{"exit 0"} << false << true;
    // The picture menu is shown before the gallery is hidden, so there is a screen up throughout
    // the change.
    QTest::newRow("Клевые картинки!") << "N6" << QStringList{"show Form5", "hide Form4"} << false << false;
    for (const TextPanel& t : TextPanels())
        QTest::newRow(qPrintable(t.caption))
            << t.item << QStringList{QStringLiteral("show ") + t.panel} << true << false;
    QTest::newRow("Помощь") << "N9" << QStringList{"show Form13"} << true << false;
    QTest::newRow("About") << "N7" << QStringList{"show Form12"} << true << false;
}

void GalleryTest::everyMenuEntryHasItsEffect()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, steps);
    QFETCH(bool, galleryAfter);
    QFETCH(bool, ends);
    const QStringList kinds{"show", "hide", "exit", "exception"};

    // This entry ends the process, so it runs in a child and the checks further down, which need a
    // living gallery, are skipped.
    if (ends) {
        const ChildResult r = RunChild(QStringLiteral("end"), {QStringLiteral("QUIB_HOW=Выход")});
        QCOMPARE(r.exitCode, 0);
        // Keeps the steps after the mark. Were the mark absent, indexOf would give -1 and the
        // whole trace would be kept.
        const QStringList after = r.steps.mid(r.steps.indexOf(QStringLiteral("mark end")) + 1);
        QStringList seen;
        for (const QString& s : after)
            if (kinds.contains(s.section(u' ', 0, 0)))
                seen << s;
        COMPARE_STEPS(seen, steps);
        return;
    }

    BoxDismisser boxes; // a box would be a failure below, not a hang
    TraceRecorder trace;
    Form4->MainMenu1->Find(entry)->Click();
    COMPARE_STEPS(trace.Only(kinds), steps);
    QCOMPARE(Form4->Window()->isVisible(), galleryAfter);
    QVERIFY(!QApplication::activeModalWidget()); // nothing modal: the gallery stays usable
    // What was shown is visible now, and nothing else changed.
    for (const QString& step : steps) {
        // The rest of the step after the first space is the target: "show Form5" gives Form5, and
        // a text entry's step gives its panel's name.
        const QString target = step.section(u' ', 1);
        const bool shown = step.startsWith(QLatin1String("show"));
        // A target is either a form or a panel on the gallery. The name is tried as a form first,
        // and a panel is then looked up among the gallery's widgets.
        if (TForm* f = Application->FindForm(target))
            QCOMPARE(f->Window()->isVisible(), shown);
        else
            QCOMPARE(Form4->Window()->findChild<QWidget*>(target)->isVisible(), shown);
    }
}

void GalleryTest::panelButtonsCloseOnlyTheirOwnPanel()
{
    OpenEverything();
    // Every panel's button, in an order that is neither up nor down the stack.
    for (int n : PanelOrder({3, 8, 1, 6, 2, 7, 4, 5})) {
        // Panels are numbered from 1 and the table from 0, so panel 3 is entry 2.
        const TextPanel& t = TextPanels()[n - 1];
        // A new recorder for each panel keeps the comparison to the one hide that this button
        // causes.
        TraceRecorder trace;
        t.Button()->Click();
        COMPARE_STEPS(trace.Only({"show", "hide"}), QStringList{QStringLiteral("hide ") + t.panel});
        QVERIFY(Form4->Window()->isVisible());
    }
    QVERIFY(Form12->Window()->isVisible() && Form13->Window()->isVisible());
}

void GalleryTest::pictureMenuIsReachedEvenWhenItsCueFails()
{
    // The picture menu's activation fails the way a cue that cannot be
    // opened does; that failure is boxed at its own boundary.
    Form5->OnActivate = [](TObject*) { throw Exception(QStringLiteral("The cue cannot be opened")); };
    QString boxText;
    // This has to be arranged before the click, because the box comes up while the click is still
    // being handled.
    DismissNextBox(Qt::Key_Return, &boxText);
    TraceRecorder trace;
    Form4->N6->Click();

    // The exception falls between the show and the hide: the failure is dealt with inside the
    // activation, and the menu entry then goes on to hide the gallery. The thrown message has no
    // full stop, while the reported one has.
    COMPARE_STEPS(trace.Only({"show", "hide", "exception"}),
                  (QStringList{"show Form5", "exception The cue cannot be opened.", "hide Form4"}));
    QCOMPARE(boxText, QStringLiteral("The cue cannot be opened."));
    QVERIFY(Form5->Window()->isVisible());
    QVERIFY(!Form4->Window()->isVisible());
}

void GalleryTest::galleryComesBackExactlyAsLeft()
{
    Form4->Windows952->Click();
    Form4->CpHCCc1->Click();
    auto* memo6 = qobject_cast<QPlainTextEdit*>(Form4->Memo6->Widget());
    auto* memo3 = qobject_cast<QPlainTextEdit*>(Form4->Memo3->Widget());
    memo6->verticalScrollBar()->setValue(30);
    QTextCursor c = memo3->textCursor();
    c.setPosition(50);
    // Keeping the anchor at 50 while the caret goes to 75 selects 25 characters. Both ends are
    // checked at the end, so a selection that came back reversed would fail.
    c.setPosition(75, QTextCursor::KeepAnchor);
    memo3->setTextCursor(c);
    QWidget* w = Form4->Window();
    w->move(200, 100);
    w->resize(500, 400);
    QTRY_COMPARE(w->size(), QSize(500, 400));
    // The value is read back after the resize because a scroll bar limits what it is given to its
    // range. It must be above zero, or a memo that lost its place and returned to the top would
    // pass.
    const int scroll = memo6->verticalScrollBar()->value();
    QVERIFY(scroll > 0);

    Form4->N6->Click();
    QVERIFY(!w->isVisible());
    Form4->Show();
    Form5->Hide();

    QCOMPARE(w->pos(), QPoint(200, 100));
    QCOMPARE(w->size(), QSize(500, 400));
    // Exactly the two panels opened at the start may be visible: one that closed and one that
    // opened by itself would both fail here.
    for (const TextPanel& t : TextPanels())
        QVERIFY2(t.Panel()->Visible() == (t.Panel() == Form4->Panel3 || t.Panel() == Form4->Panel6),
                 qPrintable(t.panel));
    QCOMPARE(memo6->verticalScrollBar()->value(), scroll);
    QCOMPARE(memo3->textCursor().anchor(), 50);
    QCOMPARE(memo3->textCursor().position(), 75);
}

void GalleryTest::scrollBarsCountOnlyVisibleControls_data()
{
    QTest::addColumn<QList<int>>("open");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    // The open panels reach x 569 and y 441.
    QTest::newRow("every panel at the layout size") << PanelOrder() << QSize(578, 452) << false << false;
    // The layout size in the row above clears 569 by 441 with 9 and 11 to spare and needs no bar;
    // 400 by 300 falls short both ways.
    QTest::newRow("every panel in a small window") << PanelOrder() << QSize(400, 300) << true << true;
    // The height of 470 leaves 29 below y 441, room for the horizontal bar itself, so that bar
    // does not bring on the vertical one.
    QTest::newRow("panel 1 in a narrow window") << QList<int>{1} << QSize(380, 470) << true << false;
    // The width of 600 leaves 31 beyond x 569 for the vertical bar, so only the height is too
    // small.
    QTest::newRow("panel 8 in a low window") << QList<int>{8} << QSize(600, 400) << false << true;
    // The second bar's thickness counts: panel 1 fits the width only without it.
    QTest::newRow("panel 1, the width taken by the other bar") << QList<int>{1} << QSize(400, 400) << true << true;
    // With every panel closed only the label counts.
    QTest::newRow("label alone fits") << QList<int>{} << QSize(400, 260) << false << false;
    QTest::newRow("label alone does not fit") << QList<int>{} << QSize(300, 150) << true << true;
}

void GalleryTest::scrollBarsCountOnlyVisibleControls()
{
    QFETCH(QList<int>, open);
    QFETCH(QSize, client);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    for (int n : open)
        TextPanels()[n - 1].Item()->Click();
    ResizeClient(client);
    // The scroll area's own size includes its bars, so it can be compared with the client size
    // whether or not they show. The waits let the layout settle before the bars are judged.
    QTRY_COMPARE(Form4->ScrollArea()->size(), client);
    QTRY_COMPARE(HorizontalBar(), horizontal);
    QTRY_COMPARE(VerticalBar(), vertical);
}

void GalleryTest::scrollBarsGoWhenThePanelsClose()
{
    OpenEverything();
    // At 400 by 260 the label alone fits, as the data rows above have it, so any bar that remains
    // is due to an open panel.
    ResizeClient(QSize(400, 260));
    QTRY_VERIFY(HorizontalBar() && VerticalBar());
    const QList<int> fromTheTop = PanelsFromTheTop();
    // Stops one short of the end, leaving panel 1 at the bottom of the stack for the last step.
    for (int n : fromTheTop.first(fromTheTop.size() - 1))
        TextPanels()[n - 1].Button()->Click();
    QTRY_VERIFY(HorizontalBar() && VerticalBar()); // panel 1 is still open
    TextPanels().front().Button()->Click();
    QTRY_VERIFY(!HorizontalBar() && !VerticalBar());
}

void GalleryTest::resizingMovesNoControl()
{
    OpenEverything();
    std::vector<std::pair<QWidget*, QRect>> places;
    for (TControl* c : Form4->Controls())
        if (auto* w = dynamic_cast<TWinControl*>(c))
            places.emplace_back(w->Widget(), w->Widget()->geometry());
    const QRect label = Form4->Label1->BoundsRect();
    // Smaller than the layout, larger than it, and back to its own size, so both shrinking and
    // growing are covered.
    for (QSize client : {QSize(300, 200), QSize(900, 700), QSize(578, 452)}) {
        ResizeClient(client);
        QTRY_COMPARE(Form4->ScrollArea()->size(), client);
        // Scrolling would move the client widget to a negative position, so the origin shows that
        // resizing has not scrolled the view either.
        QCOMPARE(Form4->ClientWidget()->pos(), QPoint(0, 0));
        for (const auto& [widget, rect] : places)
            QCOMPARE(widget->geometry(), rect);
        QCOMPARE(Form4->Label1->BoundsRect(), label);
    }
}

void GalleryTest::exitAndCloseEndAtOnceWhateverIsOpen_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("open");
    QTest::newRow("Выход, nothing open") << "Выход"
                                         << "nothing";
    QTest::newRow("Выход, panels and boxes open") << "Выход"
                                                  << "everything";
    QTest::newRow("close, nothing open") << "close"
                                         << "nothing";
    QTest::newRow("close, panels and boxes open") << "close"
                                                  << "everything";
}

void GalleryTest::exitAndCloseEndAtOnceWhateverIsOpen()
{
    QFETCH(QString, how);
    QFETCH(QString, open);
    const ChildResult r =
        RunChild(QStringLiteral("end"), {QStringLiteral("QUIB_HOW=") + how, QStringLiteral("QUIB_OPEN=") + open});
    QVERIFY2(r.exitCode == 0, qPrintable(r.stderrText));
    const qsizetype mark = r.steps.indexOf(QStringLiteral("mark end"));
    // The mark must be there, because the trace is cut at its position below.
    QVERIFY(mark >= 0);
    // Form13 is the last thing OpenEverything opens, so its step shows that the child really had
    // panels and boxes open before the end.
    if (open == QLatin1String("everything"))
        QVERIFY(r.steps.mid(0, mark).contains(QStringLiteral("show Form13")));
    // No close policy, no hiding one by one, no confirmation: the screens go
    // newest first and the process ends.
    const QStringList kinds{"show", "hide", "activate", "box", "exception", "destroy", "exit"};
    QStringList after;
    for (const QString& s : r.steps.mid(mark + 1))
        if (kinds.contains(s.section(u' ', 0, 0)))
            after << s;
    // One list serves all four rows: the forms go from Form13 down to Form1 and then the process
    // exits with 0, whichever way was used and whatever was open.
    COMPARE_STEPS(after,
                  (QStringList{"destroy Form13", "destroy Form12", "destroy Form11", "destroy Form10", "destroy Form9",
                               "destroy Form8", "destroy Form7", "destroy Form6", "destroy Form5", "destroy Form4",
                               "destroy Form3", "destroy Form2", "destroy Form1", "exit 0"}));
}

QUIB_TEST_MAIN(GalleryTest)
#include "tst_gallery.moc"
