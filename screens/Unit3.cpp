/*
 * Greets the user and leads on from the pass-word gate to the gallery. TForm2 shows this form once
 * the word matches; the button then plays the cue, shows Form4 and hides Form3. Closing the window
 * ends the program instead. Form3 and Form4 are reached through global pointers, so both must be
 * set before the button is pressed.
 */
#include "screens/Unit3.h"

#include "screens/Unit4.h"

TForm3* Form3 = nullptr;

namespace {

const TFormProps layout{
    .Name = QStringLiteral("Form3"),
    .Caption = QT_TRANSLATE_NOOP("Form3", "Прихожая..."),
    .BorderStyle = bsDialog,
    .Left = 202,
    .Top = 164,
    .ClientWidth = 210,
    .ClientHeight = 208,
    .Icon = QStringLiteral(":/pictures/form3.ico"),
};

// The welcome text as stored, one memo line each; five lines keep their
// trailing space.
const QStringList welcome{
    QT_TRANSLATE_NOOP("Form3", "Привет!"),
    QT_TRANSLATE_NOOP("Form3", "Наконец то Ты пройдя все "),
    QT_TRANSLATE_NOOP("Form3", "препятствия прорвался к "),
    QT_TRANSLATE_NOOP("Form3", "программе!"),
    QT_TRANSLATE_NOOP("Form3", "Это программа создана просто "),
    QT_TRANSLATE_NOOP("Form3", "так ради прикола!"),
    QT_TRANSLATE_NOOP("Form3", "Сдесь можно посмотреть "),
    QT_TRANSLATE_NOOP("Form3", "прикольные картинки и "),
    QT_TRANSLATE_NOOP("Form3", "прочитать смешные рассказы!"),
};

// clang-format off
const TFont forwardFont{.Name = QStringLiteral("MS Sans Serif"), .Height = -19, .Style = fsBold | fsItalic};
// clang-format on

} // namespace

// The designer's layout: one control a line.
// clang-format off
TForm3::TForm3()
    : TForm(layout)
{
    Memo1 = new TMemo(this, this, {.Name = QStringLiteral("Memo1"), .Left = 16, .Top = 8, .Width = 177, .Height = 129, .Color = 15531935, .TabOrder = 0, .Lines = welcome, .ReadOnly = true});
    Button1 = new TButton(this, this, {.Name = QStringLiteral("Button1"), .Left = 36, .Top = 157, .Width = 136, .Height = 33, .Caption = QT_TRANSLATE_NOOP("Form3", "Вперёд!!!"), .Hint = QT_TRANSLATE_NOOP("Form3", "Да да да да ЖМИ скорее и не пожалеешь!!!"), .ShowHint = true, .Font = forwardFont, .TabOrder = 1});
    // The right edge falls at -216 + 253 = 37, inside the client area, so Visible = false is what
    // keeps the player out of sight, not the negative Left.
    Player3 = new TMediaPlayer(this, {.Name = QStringLiteral("Player3"), .Left = -216, .Top = 184, .Width = 253, .Height = 20, .TabOrder = 2, .Visible = false, .FileName = QStringLiteral("s_ys3.rlk")});

    Button1->OnClick = Handler(this, &TForm3::Button1Click);
    OnClose = Handler(this, &TForm3::FormClose);
}
// clang-format on

void TForm3::Button1Click(TObject*)
{
    // The cue runs first, so an exception out of Open or Play would leave the hall on screen and
    // the gallery unopened.
    Player3->Open();
    Player3->Play();
    Form4->Show();
    Form3->Hide();
}

void TForm3::FormClose(TObject*, TCloseAction&)
{
    // The gate is already hidden by now, so a closed hall has no screen to fall back to and ends
    // the program.
    Application->EndAtOnce();
}
