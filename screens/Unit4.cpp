#include "screens/Unit4.h"

TForm4* Form4 = nullptr;

namespace {

const TFormProps layout{
    .Name = QStringLiteral("Form4"),
    .Caption = QStringLiteral("Галерея..."),
    .BorderStyle = bsSizeable,
    .Left = 143,
    .Top = 49,
    .Width = 586,
    .Height = 498,
    .Icon = QStringLiteral(":/pictures/form4.ico"),
};

} // namespace

TForm4::TForm4()
    : TForm(layout)
{
    OnClose = Handler(this, &TForm4::FormClose);
}

void TForm4::FormClose(TObject*, TCloseAction&)
{
    Application->EndAtOnce();
}
