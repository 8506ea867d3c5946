#include "screens/Unit12.h"

TForm12* Form12 = nullptr;

namespace {

const TFormProps layout{
    .Name = QStringLiteral("Form12"),
    .Caption = QStringLiteral("About"),
    .BorderStyle = bsDialog,
    .Left = 192,
    .Top = 118,
    .ClientWidth = 261,
    .ClientHeight = 164,
};

} // namespace

TForm12::TForm12()
    : TForm(layout)
{
}
