#include "screens/Unit13.h"

TForm13* Form13 = nullptr;

namespace {

const TFormProps layout{
    .Name = QStringLiteral("Form13"),
    .Caption = QStringLiteral("Help..."),
    .BorderStyle = bsDialog,
    .Left = 192,
    .Top = 118,
    .ClientWidth = 295,
    .ClientHeight = 202,
};

} // namespace

TForm13::TForm13()
    : TForm(layout)
{
}
