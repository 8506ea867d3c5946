#include "screens/Unit9.h"

TForm9* Form9 = nullptr;

namespace {

const TFormProps layout{
    .Name = QStringLiteral("Form9"),
    .Caption = QStringLiteral("Form9"),
    .BorderStyle = bsNone,
    .Left = 197,
    .Top = 0,
    .ClientWidth = 418,
    .ClientHeight = 544,
};

} // namespace

TForm9::TForm9()
    : TForm(layout)
{
    OnClose = Handler(this, &TForm9::FormClose);
}

void TForm9::FormClose(TObject*, TCloseAction&)
{
    Application->EndAtOnce();
}
