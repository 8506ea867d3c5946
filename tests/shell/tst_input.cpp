// Controls in use on small screens of the test's own: the tab order, focus
// given back, what a read-only memo, an edit field and a focused button take
// from the keyboard, and hints.

#include "support/SmallScreens.h"
#include "support/Support.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>

// Each test makes its controls first, then drives the real Qt widgets with key events and reads
// the outcome back from the controls, the widgets or QApplication::focusWidget(). Focus comes
// through the window system some time after Show(), so a test that depends on it waits with a
// QTRY_ macro before it goes on.
class InputTest : public SmallScreensFixture {
    Q_OBJECT
private slots:
    // TabOrder counts within one parent: on the screen Edit1 is 0, Panel1 is 1 and Last is 2, and
    // inside the panel Inner1 is 0 and Inner2 is 1. The round is therefore Edit1, Inner1, Inner2,
    // Last. The controls are made in another order on purpose of the check: going by creation,
    // Last would come first and Edit1 last.
    void tabOrderVisitsPanelChildrenAtThePanelsPlaceAndWraps()
    {
        auto* s = new Screen(QStringLiteral("S"), bsDialog, 300, 200);
        auto* last = new TButton(s, s, {.Name = QStringLiteral("Last"), .Left = 200, .TabOrder = 2});
        auto* panel = new TPanel(
            s, s, {.Name = QStringLiteral("Panel1"), .Left = 0, .Top = 40, .Width = 150, .Height = 100, .TabOrder = 1});
        auto* inner2 = new TButton(s, panel, {.Name = QStringLiteral("Inner2"), .Left = 5, .Top = 40, .TabOrder = 1});
        auto* inner1 = new TMemo(s, panel,
                                 {.Name = QStringLiteral("Inner1"),
                                  .Left = 5,
                                  .Top = 5,
                                  .Width = 60,
                                  .Height = 30,
                                  .TabOrder = 0,
                                  .ReadOnly = true});
        auto* edit = new TEdit(s, s, {.Name = QStringLiteral("Edit1"), .TabOrder = 0});
        s->Show();
        QTRY_VERIFY(edit->Focused()); // the first tab stop, the first time
        QList<QWidget*> visited;
        // Four stops and five presses: the fifth shows the wrap from Edit1 back to Inner1. Each
        // key goes to whatever holds the focus at that moment, so the read-only memo has to pass
        // Tab on as well.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget();
        }
        QCOMPARE(
            visited,
            (QList<QWidget*>{inner1->Widget(), inner2->Widget(), last->Widget(), edit->Widget(), inner1->Widget()}));
        // Backwards from the panel's first child the focus leaves the panel for Edit1, the stop
        // before it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), edit->Widget());
        // A hidden panel's children take no focus.
        panel->Hide();
        // Edit1 has the focus here, so one Tab must pass over both hidden children and land on
        // Last.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), last->Widget());
    }

    // A screen activated again gives the focus back to what had it when it
    // was last active: a control, or the screen itself, even when a control
    // that could take it has come up meanwhile (a text opened on the
    // gallery); the first time, to the first tab stop.
    void focusReturnsToWhatHadIt_data()
    {
        // An empty "focused" gives no button the focus beforehand; "hidden" focuses Second and
        // then hides it. "buttonsAtFirst" is the Visible both buttons are made with. "afterReturn"
        // names the expected holder of the focus.
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("buttonsAtFirst");
        QTest::addColumn<QString>("afterReturn");
        QTest::newRow("the first time") << "" << true << "First";
        QTest::newRow("a control had it") << "Second" << true << "Second";
        QTest::newRow("the screen had it, a button shown since") << "" << false << "screen";
        QTest::newRow("the screen had it after its control hid") << "hidden" << true << "screen";
    }
    void focusReturnsToWhatHadIt()
    {
        QFETCH(QString, focused);
        QFETCH(bool, buttonsAtFirst);
        QFETCH(QString, afterReturn);
        Screen *a = nullptr, *b = nullptr;
        Application->CreateForm(a);
        Application->CreateForm(b);
        auto* first = new TButton(a, a, {.Name = QStringLiteral("First"), .Visible = buttonsAtFirst});
        auto* second = new TButton(a, a, {.Name = QStringLiteral("Second"), .Top = 30, .Visible = buttonsAtFirst});
        // The row "the first time" enters neither branch: nothing is focused and the buttons are
        // visible, so screen a has not been shown by the test when b comes up.
        if (focused != QLatin1String("")) {
            a->Show();
            second->SetFocus();
            QTRY_VERIFY(second->Focused());
            // First stays visible, so there is a control that could take the focus, yet the screen
            // itself is expected to have it on return.
            if (focused == QLatin1String("hidden"))
                second->Hide();
        } else if (!buttonsAtFirst) {
            a->Show();
            // With both buttons hidden the window itself holds the focus. This must be settled
            // before First is shown, or First could take the focus and the row would test
            // something else.
            QTRY_COMPARE(QApplication::focusWidget(), a->Window());
            first->Show();
        }
        // Hidden meanwhile, as the gallery is while the picture menu shows;
        // the window manager may activate it on its way out, and Qt then
        // gives the focus to its first control.
        b->Show();
        a->Hide();
        QApplication::setActiveWindow(a->Window());
        // Activation goes back to b, so that the Show() below activates a anew and has to put
        // right whatever focus the stray activation left there.
        QApplication::setActiveWindow(b->Window());
        a->Show();
        // A value other than "screen" and "First" stands for Second, so a new row with a misspelt
        // name would quietly expect Second.
        QWidget* expected = afterReturn == QLatin1String("screen") ? a->Window()
                            : afterReturn == QLatin1String("First") ? first->Widget()
                                                                     : second->Widget();
        QTRY_COMPARE(QApplication::focusWidget(), expected);
    }

    // Typing, Delete and Backspace each try to change the text. Every entry of Lines ends in a
    // line break, the empty one too, so two entries give two breaks: "\n" in the widget's text and
    // "\r\n" in what Text() returns.
    void readOnlyMemoTakesFocusButKeepsItsText()
    {
        Screen* s = nullptr;
        Application->CreateForm(s);
        auto* memo = new TMemo(s, s,
                               {.Name = QStringLiteral("Memo1"),
                                .Width = 150,
                                .Height = 80,
                                .Lines = {QStringLiteral("Привет! "), QStringLiteral("")},
                                .ReadOnly = true});
        s->Show();
        QTRY_VERIFY(memo->Focused());
        auto* edit = qobject_cast<QPlainTextEdit*>(memo->Widget());
        TypeText(edit, QStringLiteral("ой"));
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->toPlainText(), QStringLiteral("Привет! \n\n"));
        QCOMPARE(memo->Text(), QStringLiteral("Привет! \r\n\r\n"));
        // Without this flag the keyboard could not move through the text and select it, though the
        // memo takes the focus.
        QVERIFY(edit->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    }

    void editTakesAtMostMaxLengthAndMasksWithStars()
    {
        Screen* s = nullptr;
        Application->CreateForm(s);
        auto* edit =
            new TEdit(s, s, {.Name = QStringLiteral("Edit1"), .MaxLength = 20, .PasswordChar = QLatin1Char('*')});
        s->Show();
        auto* line = qobject_cast<QLineEdit*>(edit->Widget());
        // These are 22 letters against a MaxLength of 20, so the last two must be dropped.
        TypeText(line, QStringLiteral("абвгдеёжзийклмнопрстуф"));
        QCOMPARE(edit->Text().size(), 20);
        QCOMPARE(line->echoMode(), QLineEdit::Password);
        // The echo mode only says that the text is masked; which character masks it is the style's
        // answer, asked for this very widget.
        QCOMPARE(line->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, line), int('*'));
    }

    // Each row holds a key and the exact number of clicks it must cause, so a key that clicked
    // twice would fail as well.
    void focusedButtonIsClickedBySpaceAndEnterButNotEsc_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("clicks");
        QTest::newRow("Enter") << int(Qt::Key_Return) << 1;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 1;
        QTest::newRow("Space") << int(Qt::Key_Space) << 1;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << 0;
    }
    void focusedButtonIsClickedBySpaceAndEnterButNotEsc()
    {
        QFETCH(int, key);
        QFETCH(int, clicks);
        Screen* s = nullptr;
        Application->CreateForm(s);
        auto* button = new TButton(s, s, {.Name = QStringLiteral("Button1"), .Caption = QStringLiteral("Ok")});
        int clicked = 0;
        button->OnClick = [&](TObject*) { ++clicked; };
        s->Show();
        // The key is sent straight to the button's widget, so no wait for the focus is needed.
        QTest::keyClick(button->Widget(), Qt::Key(key));
        QCOMPARE(clicked, clicks);
        // Zero clicks would also be counted if Esc had closed the screen, hence the check that the
        // window is still up.
        QVERIFY(s->Window()->isVisible());
    }

    // The screen is never shown: the tooltips are read from the widgets that Widget() returns
    // before any Show(). A tooltip needs both ShowHint and a text, and the two buttons after the
    // first lack one each.
    void hintShowsOnlyWhenInForceAndNotEmpty()
    {
        Screen* s = nullptr;
        Application->CreateForm(s);
        auto* with =
            new TButton(s, s, {.Name = QStringLiteral("With"), .Hint = QStringLiteral("Подсказка "), .ShowHint = true});
        auto* parentOff = new TButton(s, s, {.Name = QStringLiteral("ParentOff"), .Hint = QStringLiteral("Не видна")});
        auto* empty = new TButton(s, s, {.Name = QStringLiteral("Empty"), .ShowHint = true});
        // The trailing space belongs to the stored hint and must reach the tooltip untrimmed.
        QCOMPARE(with->Widget()->toolTip(), QStringLiteral("Подсказка "));
        QCOMPARE(with->Widget()->toolTipDuration(), 2500);
        QVERIFY(parentOff->Widget()->toolTip().isEmpty());
        QVERIFY(empty->Widget()->toolTip().isEmpty());
        // How long a tip stays (2500 ms) is set on the widget, but the delay before it appears
        // (500 ms) is asked of the application's style.
        QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 500);
    }
};

QUIB_TEST_MAIN(InputTest)
#include "tst_input.moc"
