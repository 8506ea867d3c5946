#include "screens/Unit5.h"

TForm5* Form5 = nullptr;

namespace {

const TFormProps layout{
    .Name = QStringLiteral("Form5"),
    .Caption = QStringLiteral("Меню..."),
    .BorderStyle = bsDialog,
    .Left = 200,
    .Top = 130,
    .ClientWidth = 225,
    .ClientHeight = 162,
};

} // namespace

TForm5::TForm5()
    : TForm(layout)
{
    OnClose = Handler(this, &TForm5::FormClose);
}

void TForm5::FormClose(TObject*, TCloseAction&)
{
    Application->EndAtOnce();
}
