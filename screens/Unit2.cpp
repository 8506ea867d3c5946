#include "screens/Unit2.h"

TForm2* Form2 = nullptr;

namespace {

const TFormProps layout{
    .Name = QStringLiteral("Form2"),
    .Caption = QStringLiteral("Проходная..."),
    .BorderStyle = bsDialog,
    .Left = 228,
    .Top = 154,
    .ClientWidth = 249,
    .ClientHeight = 116,
    .Icon = QStringLiteral(":/pictures/form2.ico"),
};

} // namespace

TForm2::TForm2()
    : TForm(layout)
{
    OnClose = Handler(this, &TForm2::FormClose);
}

void TForm2::FormClose(TObject*, TCloseAction&)
{
    Application->EndAtOnce();
}
