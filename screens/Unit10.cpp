#include "screens/Unit10.h"

#include "screens/Unit5.h"

TForm10* Form10 = nullptr;

namespace {

const TFormProps layout{
    .Name = QStringLiteral("Form10"),
    .Caption = QStringLiteral("Form10"),
    .BorderStyle = bsSizeable,
    .Left = 156,
    .Top = 132,
    .Width = 642,
    .Height = 383,
};

} // namespace

// The designer's layout: one control a line.
// clang-format off
TForm10::TForm10()
    : TForm(layout)
{
    // The chart is taller than the window; the screen's own scroll bars
    // reach it, and the Ok button scrolls away with it.
    Image1 = new TImage(this, this, {.Name = QStringLiteral("Image1"), .Left = 0, .Top = 0, .Width = 602, .Height = 738, .Picture = QStringLiteral(":/pictures/form10.jpg"), .AccessibleName = QT_TRANSLATE_NOOP("Form10", "Дорожные знаки")});
    Button1 = new TButton(this, this, {.Name = QStringLiteral("Button1"), .Left = 128, .Top = 16, .Width = 25, .Height = 25, .Caption = QT_TRANSLATE_NOOP("Form10", "Ok"), .TabOrder = 0});

    Button1->OnClick = Handler(this, &TForm10::Button1Click);
    OnClose = Handler(this, &TForm10::FormClose);
}
// clang-format on

void TForm10::Button1Click(TObject*)
{
    Form5->Show();
    Form10->Hide();
}

void TForm10::FormClose(TObject*, TCloseAction&)
{
    Form5->Show();
    Form10->Hide();
}
