#include "screens/Unit11.h"

#include "screens/Unit5.h"

TForm11* Form11 = nullptr;

namespace {

const TFormProps layout{
    .Name = QStringLiteral("Form11"),
    .Caption = QStringLiteral("Form11"),
    .BorderStyle = bsNone,
    .Left = 133,
    .Top = 96,
    .ClientWidth = 616,
    .ClientHeight = 457,
};

} // namespace

TForm11::TForm11()
    : TForm(layout)
{
    OnClose = Handler(this, &TForm11::FormClose);
}

void TForm11::FormClose(TObject*, TCloseAction&)
{
    Form5->Show();
    Form11->Hide();
}
