#include "screens/Unit8.h"

#include "screens/Unit5.h"

TForm8* Form8 = nullptr;

namespace {

// What the screen shows, which also names it to a screen reader: its
// caption is never seen.
const QString picture = QString::fromUtf8(QT_TRANSLATE_NOOP("Form8", "Суровый Дед Мороз"));

const TFormProps layout{
    .Name = QStringLiteral("Form8"),
    .Caption = QStringLiteral("Form8"),
    .BorderStyle = bsNone,
    .Left = 220,
    .Top = 1,
    .ClientWidth = 539,
    .ClientHeight = 488,
    .AccessibleName = picture,
};

} // namespace

// The designer's layout: one control a line.
// clang-format off
TForm8::TForm8()
    : TForm(layout)
{
    Image1 = new TImage(this, this, {.Name = QStringLiteral("Image1"), .Left = 6, .Top = 4, .Width = 528, .Height = 482, .Picture = QStringLiteral(":/pictures/form8.jpg"), .AccessibleName = picture});
    Button1 = new TButton(this, this, {.Name = QStringLiteral("Button1"), .Left = 504, .Top = 456, .Width = 25, .Height = 25, .Caption = QT_TRANSLATE_NOOP("Form8", "Ok"), .TabOrder = 0});

    Button1->OnClick = Handler(this, &TForm8::Button1Click);
    OnClose = Handler(this, &TForm8::FormClose);
}
// clang-format on

void TForm8::Button1Click(TObject*)
{
    Form5->Show();
    Form8->Hide();
}

void TForm8::FormClose(TObject*, TCloseAction&)
{
    Application->EndAtOnce();
}
