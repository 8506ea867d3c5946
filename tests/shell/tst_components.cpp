// Components as built, on small screens of the test's own: a control found
// by its designer name, widgets made late with every stored property, the
// menu bar's overflow icon, and the timer.

#include "support/SmallScreens.h"
#include "support/Support.h"

#include "shell/BitBtn.h"

#include <QLineEdit>
#include <QProxyStyle>
#include <QScrollArea>
#include <QStyle>
#include <cstring>

class ComponentsTest : public SmallScreensFixture {
    Q_OBJECT
private slots:
    // Handlers, tests and the monkey run reach a control by its designer name,
    // in any case, and only among what the screen owns: a control inside a
    // panel is the screen's too, another screen's control is not.
    void findComponentLooksUpWhatTheScreenOwns_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("found");
        QTest::newRow("as designed") << "Button1"
                                     << "Button1";
        QTest::newRow("lower case") << "button1"
                                    << "Button1";
        QTest::newRow("upper case") << "MEMO1"
                                    << "Memo1";
        QTest::newRow("inside a panel") << "inner1"
                                        << "Inner1";
        QTest::newRow("another screen's") << "Other1"
                                          << "";
        QTest::newRow("the screen itself") << "S"
                                           << "";
        QTest::newRow("a longer name") << "Button10"
                                       << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void findComponentLooksUpWhatTheScreenOwns()
    {
        QFETCH(QString, name);
        QFETCH(QString, found);
        auto* s = new Screen(QStringLiteral("S"));
        new TButton(s, s, {.Name = QStringLiteral("Button1")});
        new TMemo(s, s, {.Name = QStringLiteral("Memo1"), .Top = 30});
        auto* panel = new TPanel(s, s, {.Name = QStringLiteral("Panel1"), .Top = 60, .Width = 100, .Height = 50});
        new TButton(s, panel, {.Name = QStringLiteral("Inner1")});
        auto* other = new Screen(QStringLiteral("T"));
        new TButton(other, other, {.Name = QStringLiteral("Other1")});
        TComponent* c = s->FindComponent(name);
        QCOMPARE(c ? c->Name() : QString(), found);
        if (c)
            QCOMPARE(FindControl<TWinControl>(s, name), c);
    }

    // The overflow button's icon is read late but must be the style's own.
    void menuBarOverflowIconIsTheStylesIcon()
    {
        const auto which = QStyle::SP_ToolBarHorizontalExtensionButton;
        auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
        QVERIFY(style);
        const QIcon icon = style->standardIcon(which);
        QVERIFY(!icon.isNull());
        const QImage got = icon.pixmap(QSize(16, 16)).toImage();
        QVERIFY(!got.isNull());
        QCOMPARE(got, style->baseStyle()->standardIcon(which).pixmap(QSize(16, 16)).toImage());
    }

    // Building a screen stores its controls' properties; reading them makes
    // no widget. The screen's widgets are made together when one is needed,
    // each with what was stored.
    void widgetsAreMadeWhenFirstNeededWithEveryStoredProperty()
    {
        auto* s = new Screen(QStringLiteral("S"), bsSizeable, 300, 200);
        auto* label = new TLabel(s, s, {.Name = QStringLiteral("Label1"), .Caption = QStringLiteral("Имя")});
        auto* panel =
            new TPanel(s, s, {.Name = QStringLiteral("Panel1"), .Top = 30, .Width = 200, .Height = 100, .TabOrder = 1});
        auto* edit = new TEdit(s, panel,
                               {.Name = QStringLiteral("Edit1"),
                                .Left = 5,
                                .Top = 7,
                                .Hint = QStringLiteral("Пароль"),
                                .ShowHint = true,
                                .MaxLength = 20,
                                .PasswordChar = QLatin1Char('*'),
                                .AccessibleLabel = label});
        auto* memo = new TMemo(s, s,
                               {.Name = QStringLiteral("Memo1"),
                                .Top = 140,
                                .TabOrder = 0,
                                .Visible = false,
                                .Lines = {QStringLiteral("строка")}});
        const int heightWithoutMenu = s->ClientHeight();
        auto* menu = new TMainMenu(s, {.Name = QStringLiteral("MainMenu1")});
        auto* file = new TMenuItem(menu, {.Name = QStringLiteral("File1"), .Caption = QStringLiteral("Файл")});
        new TMenuItem(file, {.Name = QStringLiteral("Exit1"), .Caption = QStringLiteral("Выход")});

        QVERIFY(label->Width() > 0 && label->Height() > 0);
        QCOMPARE(edit->BoundsRect(), QRect(5, 7, 121, 21));
        QCOMPARE(edit->MaxLength(), 20);
        QCOMPARE(edit->Text(), QString());
        QCOMPARE(memo->Text(), QStringLiteral("строка\r\n"));
        QCOMPARE(s->ClientHeight(), heightWithoutMenu - ClassicMetrics::MenuBar);
        QVERIFY(!s->Showing());
        for (const TWinControl* c : std::initializer_list<const TWinControl*>{s, panel, edit, memo})
            QVERIFY2(!c->HandleAllocated(), qPrintable(c->Name()));
        for (QWidget* w : QApplication::allWidgets())
            QVERIFY2(w->objectName() != QLatin1String("S"), "the screen's window was made");

        s->Show();
        QVERIFY(edit->HandleAllocated() && memo->HandleAllocated());
        QLineEdit* line = qobject_cast<QLineEdit*>(edit->Widget());
        QVERIFY(line);
        QCOMPARE(line->parentWidget(), panel->ClientWidget());
        QCOMPARE(line->geometry(), edit->BoundsRect());
        QCOMPARE(line->maxLength(), 20);
        QCOMPARE(line->echoMode(), QLineEdit::Password);
        QCOMPARE(line->toolTip(), QStringLiteral("Пароль"));
        QCOMPARE(line->accessibleName(), QStringLiteral("Имя"));
        QVERIFY(!memo->Widget()->isVisibleTo(s->Window()));
        QCOMPARE(s->Window()->windowTitle(), s->Caption());
        QCOMPARE(menu->MenuBar()->actions().size(), 1);
        QCOMPARE(file->Menu()->actions().size(), 1);
        QCOMPARE(s->ClientWidget()->parentWidget()->parentWidget(), s->ScrollArea());
        // The memo is first in the tab order but hidden: the panel's field
        // takes the focus.
        QTRY_VERIFY(edit->Focused());
        // A control added to a screen whose widgets exist gets its own at once.
        auto* late = new TButton(s, s, {.Name = QStringLiteral("Late"), .Left = 220, .Caption = QStringLiteral("OK")});
        QVERIFY(late->HandleAllocated());
        QCOMPARE(late->Widget()->parentWidget(), s->ClientWidget());
        QVERIFY(late->Widget()->isVisibleTo(s->Window()));
        // So does a button that draws its own face (a thumbnail), once it is
        // whole: its widget draws the picture it was given. (The button most
        // likely takes the block of memory freed last: cleared, so that a
        // button read before it is whole finds no picture rather than what
        // the block held before.)
        void* block = ::operator new(sizeof(TBitBtn));
        explicit_bzero(block, sizeof(TBitBtn));
        ::operator delete(block);
        auto* thumb = new TBitBtn(s, s,
                                  {.Name = QStringLiteral("Thumb"),
                                   .Left = 220,
                                   .Top = 40,
                                   .Width = 65,
                                   .Height = 49,
                                   .Picture = QStringLiteral(":/pictures/thumb1.bmp")});
        QVERIFY(thumb->HandleAllocated());
        QCOMPARE(thumb->Widget()->parentWidget(), s->ClientWidget());
        QVERIFY(thumb->Widget()->isVisibleTo(s->Window()));
        QCOMPARE(Shot(thumb->Widget()), thumb->Face(false, false));
    }

    void timerIsArmedWhenEnabledWithAnIntervalAndAHandler()
    {
        Screen* s = nullptr;
        Application->CreateForm(s);
        auto* timer = new TTimer(s, {.Name = QStringLiteral("startup"), .Interval = 30});
        QVERIFY(!timer->Armed()); // no handler yet
        int ticks = 0;
        timer->SetOnTimer([&](TObject*) {
            if (++ticks == 2)
                timer->SetEnabled(false);
        });
        QVERIFY(timer->Armed());
        QTRY_COMPARE(ticks, 2);
        QTest::qWait(100); // time for a third tick, should one come
        QCOMPARE(ticks, 2);
        QVERIFY(!timer->Armed());
    }
};

QUIB_TEST_MAIN(ComponentsTest)
#include "tst_components.moc"
