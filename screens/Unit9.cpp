#include "screens/Unit9.h"

#include "screens/Unit5.h"

TForm9* Form9 = nullptr;

namespace {

// What the screen shows, which also names it to a screen reader: its
// caption is never seen.
const QString picture = QString::fromUtf8(QT_TRANSLATE_NOOP("Form9", "Дед Мороз у ёлки"));

const TFormProps layout{
    .Name = QStringLiteral("Form9"),
    .Caption = QStringLiteral("Form9"),
    .BorderStyle = bsNone,
    .Left = 197,
    .Top = 0,
    .ClientWidth = 418,
    .ClientHeight = 544,
    .AccessibleName = picture,
};

} // namespace

// The designer's layout: one control a line.
// clang-format off
TForm9::TForm9()
    : TForm(layout)
{
    // The picture is 606 rows tall and the control one column wider than
    // the screen: the bottom 69 rows are never seen, and nothing scrolls.
    Image1 = new TImage(this, this, {.Name = QStringLiteral("Image1"), .Left = 0, .Top = 0, .Width = 419, .Height = 537, .Picture = QStringLiteral(":/pictures/form9.jpg"), .AccessibleName = picture});
    Button1 = new TButton(this, this, {.Name = QStringLiteral("Button1"), .Left = 384, .Top = 504, .Width = 25, .Height = 25, .Caption = QT_TRANSLATE_NOOP("Form9", "Ok"), .TabOrder = 0});

    Button1->OnClick = Handler(this, &TForm9::Button1Click);
    OnClose = Handler(this, &TForm9::FormClose);
}
// clang-format on

void TForm9::Button1Click(TObject*)
{
    Form5->Show();
    Form9->Hide();
}

void TForm9::FormClose(TObject*, TCloseAction&)
{
    Application->EndAtOnce();
}
