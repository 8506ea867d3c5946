#include "screens/Unit11.h"

#include "screens/Unit5.h"

TForm11* Form11 = nullptr;

namespace {

// What the screen shows, which also names it to a screen reader: its
// caption is never seen.
const QString picture = QString::fromUtf8(QT_TRANSLATE_NOOP("Form11", "Скелеты на носу затонувшего корабля"));

const TFormProps layout{
    .Name = QStringLiteral("Form11"),
    .Caption = QStringLiteral("Form11"),
    .BorderStyle = bsNone,
    .Left = 133,
    .Top = 96,
    .ClientWidth = 616,
    .ClientHeight = 457,
    .AccessibleName = picture,
};

} // namespace

// The designer's layout: one control a line.
// clang-format off
TForm11::TForm11()
    : TForm(layout)
{
    // The control is one row shorter than the picture.
    Image1 = new TImage(this, this, {.Name = QStringLiteral("Image1"), .Left = 9, .Top = 2, .Width = 601, .Height = 449, .Picture = QStringLiteral(":/pictures/form11.jpg"), .AccessibleName = picture});
    Button1 = new TButton(this, this, {.Name = QStringLiteral("Button1"), .Left = 16, .Top = 8, .Width = 25, .Height = 25, .Caption = QT_TRANSLATE_NOOP("Form11", "Ok"), .TabOrder = 0});

    Button1->OnClick = Handler(this, &TForm11::Button1Click);
    OnClose = Handler(this, &TForm11::FormClose);
}
// clang-format on

void TForm11::Button1Click(TObject*)
{
    Form5->Show();
    Form11->Hide();
}

// A close request returns to the picture menu like Ok does, rather than
// leaving the user with no screen at all.
void TForm11::FormClose(TObject*, TCloseAction&)
{
    Form5->Show();
    Form11->Hide();
}
