#include "screens/Unit6.h"

TForm6* Form6 = nullptr;

namespace {

const TFormProps layout{
    .Name = QStringLiteral("Form6"),
    .Caption = QStringLiteral("Form6"),
    .BorderStyle = bsNone,
    .Left = 243,
    .Top = 20,
    .ClientWidth = 394,
    .ClientHeight = 494,
};

} // namespace

TForm6::TForm6()
    : TForm(layout)
{
    OnClose = Handler(this, &TForm6::FormClose);
}

void TForm6::FormClose(TObject*, TCloseAction&)
{
    Application->EndAtOnce();
}
