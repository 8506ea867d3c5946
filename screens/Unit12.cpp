/*
 * Builds a small dialog from fixed properties and hides it when its button is clicked. The click
 * handler goes through the global Form12, which must therefore point to this form by then.
 */
#include "screens/Unit12.h"

TForm12* Form12 = nullptr;

namespace {

const TFormProps layout{
    .Name = QStringLiteral("Form12"),
    .Caption = QT_TRANSLATE_NOOP("Form12", "About"),
    .BorderStyle = bsDialog,
    .Left = 192,
    .Top = 118,
    .ClientWidth = 261,
    .ClientHeight = 164,
};

// clang-format off
const TFont comic16{.Name = QStringLiteral("Comic Sans MS"), .Height = -16, .Style = fsBold | fsItalic, .Color = clWindowText, .Charset = ANSI_CHARSET};
// By the Windows convention a negative Height is the character height, without internal leading.
const TFont comic21{.Name = QStringLiteral("Comic Sans MS"), .Height = -21, .Style = fsBold | fsItalic, .Color = clWindowText, .Charset = ANSI_CHARSET};
// clang-format on

} // namespace

// The designer's layout: one control a line.
// clang-format off
TForm12::TForm12()
    : TForm(layout)
{
    Image1 = new TImage(this, this, {.Name = QStringLiteral("Image1"), .Left = 8, .Top = 8, .Width = 101, .Height = 52, .Picture = QStringLiteral(":/pictures/about.bmp"), .AccessibleName = QT_TRANSLATE_NOOP("Form12", "Весёлое и хмурое лицо")});
    Label1 = new TLabel(this, this, {.Name = QStringLiteral("Label1"), .Left = 132, .Top = 22, .Caption = QStringLiteral("Murkel inc."), .Font = comic16});
    // The lines hold only spaces or nothing, so the memo shows as a plain red block.
    Memo1 = new TMemo(this, this, {.Name = QStringLiteral("Memo1"), .Left = 56, .Top = 77, .Width = 158, .Height = 49, .Color = clRed, .TabOrder = 0, .Lines = {QStringLiteral(" "), QStringLiteral(" "), QString(), QString()}, .ReadOnly = true, .AccessibleName = QT_TRANSLATE_NOOP("Form12", "Красная табличка")});
    // Ends at 136 + 25 = 161 of the 164 client rows; a taller button needs a larger ClientHeight.
    Button1 = new TButton(this, this, {.Name = QStringLiteral("Button1"), .Left = 96, .Top = 136, .Width = 56, .Height = 25, .Caption = QStringLiteral("Quib"), .Font = comic21, .TabOrder = 1});
    Button1->OnClick = Handler(this, &TForm12::Button1Click);
}
// clang-format on

void TForm12::Button1Click(TObject*)
{
    // Only hidden, so the same form can be shown again.
    Form12->Hide();
}
