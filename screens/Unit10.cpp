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

TForm10::TForm10()
    : TForm(layout)
{
    OnClose = Handler(this, &TForm10::FormClose);
}

void TForm10::FormClose(TObject*, TCloseAction&)
{
    Form5->Show();
    Form10->Hide();
}
