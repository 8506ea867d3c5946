/*
 * Runs the picture menu: six thumbnail buttons lead to a viewer each, and a seventh button leads
 * back to the gallery. A switch shows the target form and then hides this one, so going on and
 * coming back reuse the same objects. The cue hangs on activation, not on the clicks, so a return
 * from a viewer sounds it too. Closing the window ends the program. The global pointers used in
 * the handlers must be set before the first click.
 */
#include "screens/Unit5.h"

#include "screens/Unit10.h"
#include "screens/Unit11.h"
#include "screens/Unit4.h"
#include "screens/Unit6.h"
#include "screens/Unit7.h"
#include "screens/Unit8.h"
#include "screens/Unit9.h"

TForm5* Form5 = nullptr;

namespace {

const TFormProps layout{
    .Name = QStringLiteral("Form5"),
    .Caption = QT_TRANSLATE_NOOP("Form5", "Меню..."),
    .BorderStyle = bsDialog,
    .Left = 200,
    .Top = 130,
    .ClientWidth = 225,
    .ClientHeight = 162,
};

// clang-format off
const TFont backFont{.Name = QStringLiteral("MS Sans Serif"), .Height = -16, .Style = fsBold | fsItalic};
// clang-format on

} // namespace

// The designer's layout: one control a line.
// clang-format off
TForm5::TForm5()
    : TForm(layout)
{
    // Each thumbnail is a reduced copy of the picture its button opens. The
    // bottom row reads BitBtn5, BitBtn4, BitBtn6 from left to right, so the
    // viewers follow the places while Tab follows the names.
    BitBtn1 = new TBitBtn(this, this, {.Name = QStringLiteral("BitBtn1"), .Left = 8, .Top = 8, .Width = 65, .Height = 49, .Hint = QStringLiteral("Quib Pictures"), .ShowHint = true, .TabOrder = 0, .Picture = QStringLiteral(":/pictures/thumb1.bmp"), .AccessibleName = QT_TRANSLATE_NOOP("Form5", "Картинка: унитаз в кафельной кабинке")});
    // The buttons are 65 wide in steps of 72, starting at 8, 80 and 152, which leaves 7 between
    // them. The last ends at 152 + 65 = 217, so the 225-wide client area keeps a margin of 8 on
    // both sides.
    BitBtn2 = new TBitBtn(this, this, {.Name = QStringLiteral("BitBtn2"), .Left = 80, .Top = 8, .Width = 65, .Height = 49, .TabOrder = 1, .Picture = QStringLiteral(":/pictures/thumb2.bmp"), .AccessibleName = QT_TRANSLATE_NOOP("Form5", "Картинка: фотоколлаж «Вот так мы отдыхали!»")});
    BitBtn3 = new TBitBtn(this, this, {.Name = QStringLiteral("BitBtn3"), .Left = 152, .Top = 8, .Width = 65, .Height = 49, .TabOrder = 2, .Picture = QStringLiteral(":/pictures/thumb3.bmp"), .AccessibleName = QT_TRANSLATE_NOOP("Form5", "Картинка: суровый Дед Мороз")});
    BitBtn4 = new TBitBtn(this, this, {.Name = QStringLiteral("BitBtn4"), .Left = 80, .Top = 72, .Width = 65, .Height = 49, .TabOrder = 3, .Picture = QStringLiteral(":/pictures/thumb4.bmp"), .AccessibleName = QT_TRANSLATE_NOOP("Form5", "Картинка: дорожные знаки")});
    BitBtn5 = new TBitBtn(this, this, {.Name = QStringLiteral("BitBtn5"), .Left = 8, .Top = 72, .Width = 65, .Height = 49, .TabOrder = 4, .Picture = QStringLiteral(":/pictures/thumb5.bmp"), .AccessibleName = QT_TRANSLATE_NOOP("Form5", "Картинка: Дед Мороз у ёлки")});
    BitBtn6 = new TBitBtn(this, this, {.Name = QStringLiteral("BitBtn6"), .Left = 152, .Top = 72, .Width = 65, .Height = 49, .TabOrder = 5, .Picture = QStringLiteral(":/pictures/thumb6.bmp"), .AccessibleName = QT_TRANSLATE_NOOP("Form5", "Картинка: скелеты на носу затонувшего корабля")});
    Button1 = new TButton(this, this, {.Name = QStringLiteral("Button1"), .Left = 48, .Top = 128, .Width = 129, .Height = 25, .Caption = QT_TRANSLATE_NOOP("Form5", "<---- Назад!!!"), .Font = backFont, .TabOrder = 6});
    // The right edge is at -224 + 253 = 29, so Visible = false is needed to hide the player.
    // FormActivate uses it, so it must exist before the form is first activated.
    Player1 = new TMediaPlayer(this, {.Name = QStringLiteral("Player1"), .Left = -224, .Top = 128, .Width = 253, .Height = 20, .TabOrder = 7, .Visible = false, .FileName = QStringLiteral("s_ys4.rlk")});

    BitBtn1->OnClick = Handler(this, &TForm5::BitBtn1Click);
    BitBtn2->OnClick = Handler(this, &TForm5::BitBtn2Click);
    BitBtn3->OnClick = Handler(this, &TForm5::BitBtn3Click);
    BitBtn4->OnClick = Handler(this, &TForm5::BitBtn4Click);
    BitBtn5->OnClick = Handler(this, &TForm5::BitBtn5Click);
    BitBtn6->OnClick = Handler(this, &TForm5::BitBtn6Click);
    Button1->OnClick = Handler(this, &TForm5::Button1Click);
    OnActivate = Handler(this, &TForm5::FormActivate);
    OnClose = Handler(this, &TForm5::FormClose);
}
// clang-format on

void TForm5::BitBtn1Click(TObject*)
{
    // The viewer appears before the menu goes, so one of the two is shown throughout;
    // TForm6::Button1Click makes the same switch in reverse.
    Form6->Show();
    Form5->Hide();
}

void TForm5::BitBtn2Click(TObject*)
{
    Form7->Show();
    Form5->Hide();
}

void TForm5::BitBtn3Click(TObject*)
{
    Form8->Show();
    Form5->Hide();
}

void TForm5::BitBtn4Click(TObject*)
{
    // Form10, not Form9: BitBtn4 sits in the middle of the bottom row, at Left = 80, and BitBtn5
    // to its left opens Form9. Pairing the two by number would open the wrong pictures.
    Form10->Show();
    Form5->Hide();
}

void TForm5::BitBtn5Click(TObject*)
{
    Form9->Show();
    Form5->Hide();
}

void TForm5::BitBtn6Click(TObject*)
{
    Form11->Show();
    Form5->Hide();
}

void TForm5::Button1Click(TObject*)
{
    Form4->Show();
    Form5->Hide();
}

// Runs on every return to the menu from another screen of ours, so the cue
// restarts from its beginning each time.
void TForm5::FormActivate(TObject*)
{
    // Nothing is caught here: N6Click counts on a failed cue being stopped where the activation is
    // raised, so that its own Hide still runs.
    Player1->Open();
    Player1->Play();
}

void TForm5::FormClose(TObject*, TCloseAction&)
{
    // The gallery is hidden while this menu is in use, so closing ends the program instead of
    // going back to it.
    Application->EndAtOnce();
}
