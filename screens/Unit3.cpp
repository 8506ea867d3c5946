#include "screens/Unit3.h"

TForm3* Form3 = nullptr;

namespace {

const TFormProps layout{
    .Name = QStringLiteral("Form3"),
    .Caption = QStringLiteral("Прихожая..."),
    .BorderStyle = bsDialog,
    .Left = 202,
    .Top = 164,
    .ClientWidth = 210,
    .ClientHeight = 208,
    .Icon = QStringLiteral(":/pictures/form3.ico"),
};

} // namespace

TForm3::TForm3()
    : TForm(layout)
{
    OnClose = Handler(this, &TForm3::FormClose);
}

void TForm3::FormClose(TObject*, TCloseAction&)
{
    Application->EndAtOnce();
}
