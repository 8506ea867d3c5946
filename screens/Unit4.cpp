/*
 * Builds the gallery window: eight hidden text panels and a menu that shows them or leads to other
 * screens. The constructor reads the bytes of the eight texts, takes most panel titles from them
 * and gives each memo a function that decodes its lines later. A menu handler shows a panel and
 * the button on that panel hides it; opening one does not close another, so several can lie open
 * in a staggered pile. The picture menu replaces the gallery, while Help and About open next to
 * it. Handlers use global form pointers, which must be set before a click arrives.
 */
#include "screens/Unit4.h"

#include "screens/Unit12.h"
#include "screens/Unit13.h"
#include "screens/Unit5.h"
#include "shell/Codepage.h"

TForm4* Form4 = nullptr;

namespace {

// Panel8 reaches furthest right, to 208 + 361 = 569, and the panels end at 441 below, so a much
// smaller starting size would cut them off.
const TFormProps layout{
    .Name = QStringLiteral("Form4"),
    .Caption = QT_TRANSLATE_NOOP("Form4", "Галерея..."),
    .BorderStyle = bsSizeable,
    .Left = 143,
    .Top = 49,
    .Width = 586,
    .Height = 498,
    .Icon = QStringLiteral(":/pictures/form4.ico"),
};

// QT_TRANSLATE_NOOP marks the literal for translation and returns it unchanged, so this holds the
// source text, shared by the eight panel buttons.
const QString done = QString::fromUtf8(QT_TRANSLATE_NOOP("Form4", "Прочитал..."));

// Gives the Qt resource path of one text: n = 3 makes ":/texts/text3.txt". The number is not
// checked here, so keeping it within 1 to 8 is up to the caller.
QString GalleryTextPath(int n)
{
    return QStringLiteral(":/texts/text%1.txt").arg(n);
}

// A memo's lines, decoded from the text's bytes when the memo needs them.
std::function<QStringList()> LinesOf(const QByteArray& text)
{
    // Captured by value, because the function may be called after the constructor's local array is
    // gone and a reference would then dangle. The copy is cheap: QByteArray shares its buffer
    // until one side is changed.
    return [text] { return LinesOfWindows1251(text); };
}

} // namespace

// Works without a TForm4: it goes back to the resource on each call and touches neither the form
// nor its memos.
QStringList GalleryText(int n)
{
    return Windows1251Lines(GalleryTextPath(n));
}

// The designer's layout: one control a line.
// clang-format off
TForm4::TForm4()
    : TForm(layout)
{
    // Needs nothing but the form itself, so it can be set before the controls exist.
    OnClose = Handler(this, &TForm4::FormClose);

    // Spans 256 to 384 across, which lies within the width of all eight panels, so opening any of
    // them covers it.
    Label1 = new TLabel(this, this, {.Name = QStringLiteral("Label1"), .Left = 256, .Top = 192, .Width = 128, .Height = 13, .Caption = QT_TRANSLATE_NOOP("Form4", "Развлекись как следует!")});

    // The text panels stack in this creation order and are never restacked.
    // Each is known to a screen reader by its text's title, the first line;
    // text 8 has none and goes by its menu caption. Text 6's title hides
    // Latin look-alikes among its Cyrillic letters, which a screen reader
    // would spell out one by one, so its panel is named in Cyrillic alone.
    // The texts are read here, so one missing from the program still stops
    // the start-up, but only their titles are decoded before a memo is made.
    QByteArray text[9];
    // Slot 0 stays empty so that index, file number and panel number agree: text[3] comes from
    // text3.txt and goes to Panel3.
    for (int n = 1; n <= 8; ++n)
        text[n] = StoredText(GalleryTextPath(n));
    // Left grows from panel to panel, from 8 and 37 up to 208, so a panel lying over the one
    // before leaves a strip of it free. That strip holds part of the lower panel's button: Button1
    // starts at 8 + 13 = 21 and Panel2 at 37, which leaves 16 to click. Moving a panel or its
    // button can bury that way out.
    Panel1 = new TPanel(this, this, {.Name = QStringLiteral("Panel1"), .Left = 8, .Top = 0, .Width = 385, .Height = 441, .Caption = QStringLiteral("Panel1"), .TabOrder = 0, .Visible = false, .AccessibleName = FirstLineOfWindows1251(text[1])});
    // Its parent is the panel, so Left and Top count from the panel's corner and the memo appears
    // and disappears with it.
    Memo1 = new TMemo(this, Panel1, {.Name = QStringLiteral("Memo1"), .Left = 8, .Top = 8, .Width = 369, .Height = 385, .TabOrder = 0, .ReadOnly = true, .ScrollBars = ssVertical}, LinesOf(text[1]));
    Button1 = new TButton(this, Panel1, {.Name = QStringLiteral("Button1"), .Left = 13, .Top = 408, .Width = 75, .Height = 23, .Caption = done, .TabOrder = 1});

    Panel2 = new TPanel(this, this, {.Name = QStringLiteral("Panel2"), .Left = 37, .Top = 1, .Width = 393, .Height = 440, .Caption = QStringLiteral("Panel2"), .TabOrder = 1, .Visible = false, .AccessibleName = FirstLineOfWindows1251(text[2])});
    Memo2 = new TMemo(this, Panel2, {.Name = QStringLiteral("Memo2"), .Left = 8, .Top = 8, .Width = 377, .Height = 385, .TabOrder = 0, .ReadOnly = true, .ScrollBars = ssVertical}, LinesOf(text[2]));
    Button2 = new TButton(this, Panel2, {.Name = QStringLiteral("Button2"), .Left = 14, .Top = 408, .Width = 81, .Height = 25, .Caption = done, .TabOrder = 1});

    Panel3 = new TPanel(this, this, {.Name = QStringLiteral("Panel3"), .Left = 64, .Top = 0, .Width = 385, .Height = 441, .Caption = QStringLiteral("Panel3"), .TabOrder = 2, .Visible = false, .AccessibleName = FirstLineOfWindows1251(text[3])});
    Memo3 = new TMemo(this, Panel3, {.Name = QStringLiteral("Memo3"), .Left = 9, .Top = 10, .Width = 365, .Height = 387, .TabOrder = 0, .ReadOnly = true, .ScrollBars = ssVertical}, LinesOf(text[3]));
    Button3 = new TButton(this, Panel3, {.Name = QStringLiteral("Button3"), .Left = 16, .Top = 408, .Width = 75, .Height = 25, .Caption = done, .TabOrder = 1});

    Panel4 = new TPanel(this, this, {.Name = QStringLiteral("Panel4"), .Left = 96, .Top = 0, .Width = 377, .Height = 441, .Caption = QStringLiteral("Panel4"), .TabOrder = 3, .Visible = false, .AccessibleName = FirstLineOfWindows1251(text[4])});
    Memo4 = new TMemo(this, Panel4, {.Name = QStringLiteral("Memo4"), .Left = 8, .Top = 8, .Width = 361, .Height = 393, .TabOrder = 0, .ReadOnly = true, .ScrollBars = ssVertical}, LinesOf(text[4]));
    Button4 = new TButton(this, Panel4, {.Name = QStringLiteral("Button4"), .Left = 8, .Top = 408, .Width = 75, .Height = 25, .Caption = done, .TabOrder = 1});

    // Panels 5, 6 and 8 were laid out button first.
    Panel5 = new TPanel(this, this, {.Name = QStringLiteral("Panel5"), .Left = 120, .Top = 0, .Width = 377, .Height = 441, .Caption = QStringLiteral("Panel5"), .TabOrder = 4, .Visible = false, .AccessibleName = FirstLineOfWindows1251(text[5])});
    // Tab reaches the button before the memo here, since Button5 has TabOrder 0; in Panels 1 to 4
    // and 7 the memo comes first.
    Button5 = new TButton(this, Panel5, {.Name = QStringLiteral("Button5"), .Left = 16, .Top = 407, .Width = 75, .Height = 25, .Caption = done, .TabOrder = 0});
    Memo5 = new TMemo(this, Panel5, {.Name = QStringLiteral("Memo5"), .Left = 8, .Top = 8, .Width = 361, .Height = 385, .TabOrder = 1, .ReadOnly = true, .ScrollBars = ssVertical}, LinesOf(text[5]));

    Panel6 = new TPanel(this, this, {.Name = QStringLiteral("Panel6"), .Left = 152, .Top = 0, .Width = 369, .Height = 441, .Caption = QStringLiteral("Panel6"), .TabOrder = 5, .Visible = false, .AccessibleName = QT_TRANSLATE_NOOP("Form4", "Единый Стандарт На Совкового Сисопа.")});
    Button6 = new TButton(this, Panel6, {.Name = QStringLiteral("Button6"), .Left = 8, .Top = 408, .Width = 75, .Height = 25, .Caption = done, .TabOrder = 0});
    Memo6 = new TMemo(this, Panel6, {.Name = QStringLiteral("Memo6"), .Left = 8, .Top = 8, .Width = 353, .Height = 385, .TabOrder = 1, .ReadOnly = true, .ScrollBars = ssVertical}, LinesOf(text[6]));

    Panel7 = new TPanel(this, this, {.Name = QStringLiteral("Panel7"), .Left = 176, .Top = 0, .Width = 369, .Height = 441, .Caption = QStringLiteral("Panel7"), .TabOrder = 6, .Visible = false, .AccessibleName = FirstLineOfWindows1251(text[7])});
    Memo7 = new TMemo(this, Panel7, {.Name = QStringLiteral("Memo7"), .Left = 8, .Top = 8, .Width = 353, .Height = 385, .TabOrder = 0, .ReadOnly = true, .ScrollBars = ssVertical}, LinesOf(text[7]));
    Button7 = new TButton(this, Panel7, {.Name = QStringLiteral("Button7"), .Left = 16, .Top = 408, .Width = 75, .Height = 25, .Caption = done, .TabOrder = 1});

    Panel8 = new TPanel(this, this, {.Name = QStringLiteral("Panel8"), .Left = 208, .Top = 0, .Width = 361, .Height = 441, .Caption = QStringLiteral("Panel8"), .TabOrder = 7, .Visible = false, .AccessibleName = QT_TRANSLATE_NOOP("Form4", "Как мир создавался")});
    Button8 = new TButton(this, Panel8, {.Name = QStringLiteral("Button8"), .Left = 8, .Top = 408, .Width = 75, .Height = 25, .Caption = done, .TabOrder = 0});
    Memo8 = new TMemo(this, Panel8, {.Name = QStringLiteral("Memo8"), .Left = 8, .Top = 8, .Width = 345, .Height = 385, .TabOrder = 1, .ReadOnly = true, .ScrollBars = ssVertical}, LinesOf(text[8]));

    // The first argument places an item: N1, N2, N3 and N4 hang on the menu itself, the others
    // under one of those four. The four get no OnClick below, as they merely hold the lists.
    MainMenu1 = new TMainMenu(this, {.Name = QStringLiteral("MainMenu1")});
    N1 = new TMenuItem(MainMenu1, {.Name = QStringLiteral("N1"), .Caption = QT_TRANSLATE_NOOP("Form4", "Команды")});
    N5 = new TMenuItem(N1, {.Name = QStringLiteral("N5"), .Caption = QT_TRANSLATE_NOOP("Form4", "Выход")});
    N2 = new TMenuItem(MainMenu1, {.Name = QStringLiteral("N2"), .Caption = QT_TRANSLATE_NOOP("Form4", "Картинки")});
    N6 = new TMenuItem(N2, {.Name = QStringLiteral("N6"), .Caption = QT_TRANSLATE_NOOP("Form4", "Клевые картинки!")});
    N3 = new TMenuItem(MainMenu1, {.Name = QStringLiteral("N3"), .Caption = QT_TRANSLATE_NOOP("Form4", "Тексты")});
    // The eight items under N3 follow the panel order, from N10 for Panel1 to N13 for Panel8.
    // Their names do not give the panel number, so look at the handler before moving or renaming
    // one.
    N10 = new TMenuItem(N3, {.Name = QStringLiteral("N10"), .Caption = QT_TRANSLATE_NOOP("Form4", "Краткий словарь программера")});
    Windows951 = new TMenuItem(N3, {.Name = QStringLiteral("Windows951"), .Caption = QT_TRANSLATE_NOOP("Form4", "Как правильно мучить Windows95")});
    Windows952 = new TMenuItem(N3, {.Name = QStringLiteral("Windows952"), .Caption = QT_TRANSLATE_NOOP("Form4", "Windows95 и секс по телефону")});
    N11 = new TMenuItem(N3, {.Name = QStringLiteral("N11"), .Caption = QT_TRANSLATE_NOOP("Form4", "НАБЛЮДЕНИЕ ОПЫТНОГО ПОЛЬЗОВАТЕЛЯ.")});
    SysOp1 = new TMenuItem(N3, {.Name = QStringLiteral("SysOp1"), .Caption = QT_TRANSLATE_NOOP("Form4", "Диалог или \"Из-за чего спиваются SysOpы\"")});
    // Latin C, p, H, C, C, c among the Cyrillic letters, and a trailing space.
    CpHCCc1 = new TMenuItem(N3, {.Name = QStringLiteral("CpHCCc1"), .Caption = QT_TRANSLATE_NOOP("Form4", "Единый Cтандаpт Hа Cовкового Cиcопа. ")});
    N12 = new TMenuItem(N3, {.Name = QStringLiteral("N12"), .Caption = QT_TRANSLATE_NOOP("Form4", "Вредные советы")});
    N13 = new TMenuItem(N3, {.Name = QStringLiteral("N13"), .Caption = QT_TRANSLATE_NOOP("Form4", "Как мир создавался")});
    N4 = new TMenuItem(MainMenu1, {.Name = QStringLiteral("N4"), .Caption = QStringLiteral("?")});
    N9 = new TMenuItem(N4, {.Name = QStringLiteral("N9"), .Caption = QT_TRANSLATE_NOOP("Form4", "Помощь")});
    N7 = new TMenuItem(N4, {.Name = QStringLiteral("N7"), .Caption = QT_TRANSLATE_NOOP("Form4", "About")});

    // Wired after the controls and items are made, because the member pointers have no initial
    // value: setting OnClick through one before its new would write to a stray address. The order
    // within this block does not matter, so the mix of menu items and buttons carries no meaning.
    N5->OnClick = Handler(this, &TForm4::N5Click);
    N6->OnClick = Handler(this, &TForm4::N6Click);
    N10->OnClick = Handler(this, &TForm4::N10Click);
    Button1->OnClick = Handler(this, &TForm4::Button1Click);
    Windows951->OnClick = Handler(this, &TForm4::Windows951Click);
    Button2->OnClick = Handler(this, &TForm4::Button2Click);
    Button3->OnClick = Handler(this, &TForm4::Button3Click);
    Windows952->OnClick = Handler(this, &TForm4::Windows952Click);
    N11->OnClick = Handler(this, &TForm4::N11Click);
    Button4->OnClick = Handler(this, &TForm4::Button4Click);
    Button5->OnClick = Handler(this, &TForm4::Button5Click);
    SysOp1->OnClick = Handler(this, &TForm4::SysOp1Click);
    Button6->OnClick = Handler(this, &TForm4::Button6Click);
    CpHCCc1->OnClick = Handler(this, &TForm4::CpHCCc1Click);
    Button7->OnClick = Handler(this, &TForm4::Button7Click);
    N12->OnClick = Handler(this, &TForm4::N12Click);
    Button8->OnClick = Handler(this, &TForm4::Button8Click);
    N13->OnClick = Handler(this, &TForm4::N13Click);
    N7->OnClick = Handler(this, &TForm4::N7Click);
    N9->OnClick = Handler(this, &TForm4::N9Click);
}
// clang-format on

void TForm4::FormClose(TObject*, TCloseAction&)
{
    // Closing the gallery does not lead back to the hall, which was hidden on the way in; it ends
    // the program.
    Application->EndAtOnce();
}

void TForm4::N5Click(TObject*)
{
    // Makes the same call as FormClose, so the menu item and the window's close end the program
    // alike.
    Application->EndAtOnce();
}

void TForm4::N6Click(TObject*)
{
    // The picture menu's cue fails at its own activation boundary, so the
    // gallery goes away in any case.
    Form5->Show();
    // No panel is touched here, so texts left open are still open when TForm5::Button1Click shows
    // the gallery again.
    Form4->Hide();
}

void TForm4::N10Click(TObject*)
{
    // Leaves the other panels as they are. If Panel2 is already open, Panel1 appears beneath it,
    // since showing a panel does not restack it.
    Panel1->Show();
}
void TForm4::Button1Click(TObject*)
{
    // Hides the panel but keeps it and its memo, so the next N10Click shows the same objects.
    Panel1->Hide();
}
void TForm4::Windows951Click(TObject*)
{
    Panel2->Show();
}
void TForm4::Button2Click(TObject*)
{
    Panel2->Hide();
}
void TForm4::Button3Click(TObject*)
{
    Panel3->Hide();
}
void TForm4::Windows952Click(TObject*)
{
    // The third text, despite the 2 that ends the item's name; Windows951 opens the second.
    Panel3->Show();
}
void TForm4::N11Click(TObject*)
{
    Panel4->Show();
}
void TForm4::Button4Click(TObject*)
{
    Panel4->Hide();
}
void TForm4::Button5Click(TObject*)
{
    Panel5->Hide();
}
void TForm4::SysOp1Click(TObject*)
{
    Panel5->Show();
}
void TForm4::Button6Click(TObject*)
{
    Panel6->Hide();
}
void TForm4::CpHCCc1Click(TObject*)
{
    Panel6->Show();
}
void TForm4::Button7Click(TObject*)
{
    Panel7->Hide();
}
void TForm4::N12Click(TObject*)
{
    // Panel7 lies above Panels 1 to 6 and beneath Panel8, whichever was opened first.
    Panel7->Show();
}
void TForm4::Button8Click(TObject*)
{
    Panel8->Hide();
}
void TForm4::N13Click(TObject*)
{
    // Created last, so Panel8 lies over whichever other panels are open and leaves their left
    // edges in view.
    Panel8->Show();
}

// The boxes open beside the gallery, which stays usable.
void TForm4::N7Click(TObject*)
{
    // Shows the one existing box; choosing the item again while it is open makes no second one.
    Form12->Show();
}
void TForm4::N9Click(TObject*)
{
    Form13->Show();
}
