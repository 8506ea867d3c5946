#include "screens/Unit7.h"

TForm7* Form7 = nullptr;

namespace {

const TFormProps layout{
    .Name = QStringLiteral("Form7"),
    .Caption = QStringLiteral("Form7"),
    .BorderStyle = bsNone,
    .Left = 161,
    .Top = 74,
    .ClientWidth = 532,
    .ClientHeight = 407,
};

} // namespace

TForm7::TForm7()
    : TForm(layout)
{
    OnClose = Handler(this, &TForm7::FormClose);
}

void TForm7::FormClose(TObject*, TCloseAction&)
{
    Application->EndAtOnce();
}
