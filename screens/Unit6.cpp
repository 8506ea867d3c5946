#include "screens/Unit6.h"

#include "screens/Unit5.h"

TForm6* Form6 = nullptr;

namespace {

// What the screen shows, which also names it to a screen reader: its
// caption is never seen.
const QString picture = QString::fromUtf8(QT_TRANSLATE_NOOP("Form6", "Унитаз в кафельной кабинке"));

const TFormProps layout{
    .Name = QStringLiteral("Form6"),
    .Caption = QStringLiteral("Form6"),
    .BorderStyle = bsNone,
    .Left = 243,
    .Top = 20,
    .ClientWidth = 394,
    .ClientHeight = 494,
    .AccessibleName = picture,
};

} // namespace

// The designer's layout: one control a line.
// clang-format off
TForm6::TForm6()
    : TForm(layout)
{
    // The bitmap is 512 rows tall; the control shows its top 489.
    Image1 = new TImage(this, this, {.Name = QStringLiteral("Image1"), .Left = 4, .Top = 2, .Width = 388, .Height = 489, .Picture = QStringLiteral(":/pictures/form6.bmp"), .AccessibleName = picture});
    Button1 = new TButton(this, this, {.Name = QStringLiteral("Button1"), .Left = 364, .Top = 464, .Width = 24, .Height = 25, .Caption = QT_TRANSLATE_NOOP("Form6", "Ok"), .TabOrder = 0});

    Button1->OnClick = Handler(this, &TForm6::Button1Click);
    OnClose = Handler(this, &TForm6::FormClose);
}
// clang-format on

void TForm6::Button1Click(TObject*)
{
    Form5->Show();
    Form6->Hide();
}

void TForm6::FormClose(TObject*, TCloseAction&)
{
    Application->EndAtOnce();
}
