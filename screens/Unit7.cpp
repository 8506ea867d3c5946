#include "screens/Unit7.h"

#include "screens/Unit5.h"

TForm7* Form7 = nullptr;

namespace {

// What the screen shows, which also names it to a screen reader: its
// caption is never seen.
const QString picture = QString::fromUtf8(QT_TRANSLATE_NOOP("Form7", "Фотоколлаж с надписью «Вот так мы отдыхали!»"));

const TFormProps layout{
    .Name = QStringLiteral("Form7"),
    .Caption = QStringLiteral("Form7"),
    .BorderStyle = bsNone,
    .Left = 161,
    .Top = 74,
    .ClientWidth = 532,
    .ClientHeight = 407,
    .AccessibleName = picture,
};

} // namespace

// The designer's layout: one control a line.
// clang-format off
TForm7::TForm7()
    : TForm(layout)
{
    Image1 = new TImage(this, this, {.Name = QStringLiteral("Image1"), .Left = 2, .Top = 3, .Width = 528, .Height = 402, .Picture = QStringLiteral(":/pictures/form7.jpg"), .AccessibleName = picture});
    Button1 = new TButton(this, this, {.Name = QStringLiteral("Button1"), .Left = 481, .Top = 361, .Width = 28, .Height = 25, .Caption = QT_TRANSLATE_NOOP("Form7", "Ok"), .TabOrder = 0});

    Button1->OnClick = Handler(this, &TForm7::Button1Click);
    OnClose = Handler(this, &TForm7::FormClose);
}
// clang-format on

void TForm7::Button1Click(TObject*)
{
    Form5->Show();
    Form7->Hide();
}

void TForm7::FormClose(TObject*, TCloseAction&)
{
    Application->EndAtOnce();
}
