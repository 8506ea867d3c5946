#include "screens/Unit8.h"

TForm8* Form8 = nullptr;

namespace {

const TFormProps layout{
    .Name = QStringLiteral("Form8"),
    .Caption = QStringLiteral("Form8"),
    .BorderStyle = bsNone,
    .Left = 220,
    .Top = 1,
    .ClientWidth = 539,
    .ClientHeight = 488,
};

} // namespace

TForm8::TForm8()
    : TForm(layout)
{
    OnClose = Handler(this, &TForm8::FormClose);
}

void TForm8::FormClose(TObject*, TCloseAction&)
{
    Application->EndAtOnce();
}
