#include "screens/Unit1.h"

#include "screens/Unit2.h"

TForm1* Form1 = nullptr;

namespace {

const TFormProps layout{
    .Name = QStringLiteral("Form1"),
    .Caption = QStringLiteral("Form1"),
    .BorderStyle = bsNone,
    .Left = 240,
    .Top = 135,
    .ClientWidth = 399,
    .ClientHeight = 397,
    // Its caption is never seen, and a listener would hear it first of all.
    .AccessibleName = QT_TRANSLATE_NOOP("Form1", "Заставка Quib"),
};

} // namespace

// The designer's layout: one control a line.
// clang-format off
TForm1::TForm1()
    : TForm(layout)
{
    Image1 = new TImage(this, this, {.Name = QStringLiteral("Image1"), .Left = -1, .Top = -3, .Width = 401, .Height = 401, .DragMode = dmAutomatic, .Picture = QStringLiteral(":/pictures/splash.jpg"), .AccessibleName = Application->Title()}); // the program's own picture
    startup = new TTimer(this, {.Name = QStringLiteral("startup"), .Interval = 3000});
    // Arming happens here, while the splash is built: the three seconds run
    // from start-up, not from the first paint.
    startup->SetOnTimer(Handler(this, &TForm1::startupTimer));
}
// clang-format on

void TForm1::startupTimer(TObject*)
{
    Form2->Show();
    Form1->Hide();
    startup->SetEnabled(false);
}
