/*
 * Builds a dialog from constants: the layout goes to the TForm base, the text lines to a read-only
 * memo, and the one button is wired to a handler that hides the form. Hiding keeps the object, so
 * the gallery can show the same box again.
 */
#include "screens/Unit13.h"

TForm13* Form13 = nullptr;

namespace {

const TFormProps layout{
    .Name = QStringLiteral("Form13"),
    .Caption = QT_TRANSLATE_NOOP("Form13", "Help..."),
    .BorderStyle = bsDialog,
    .Left = 192,
    .Top = 118,
    .ClientWidth = 295,
    .ClientHeight = 202,
};

// The addresses are reserved example ones: nobody is to be written to.
const QStringList helpText{
    QT_TRANSLATE_NOOP("Form13", "Если ты умеешь шевелить мышкой, то пользование "),
    QT_TRANSLATE_NOOP("Form13", "программой не составит для тебя большого труда..."),
    QT_TRANSLATE_NOOP("Form13", "Если всётаки не смог разобратся в этой программе то "),
    QT_TRANSLATE_NOOP("Form13", "сиди под лавкой и не высовывайся..."),
    QT_TRANSLATE_NOOP("Form13", "или пиши: "),
    QT_TRANSLATE_NOOP("Form13", "Email: quib@example.org"),
    QT_TRANSLATE_NOOP("Form13", "и заходи:"),
    QT_TRANSLATE_NOOP("Form13", "www: http://www.example.org/quib/"),
};

} // namespace

// The designer's layout: one control a line.
// clang-format off
TForm13::TForm13()
    : TForm(layout)
{
    // The memo ends at 5 + 161 = 166 and the button starts at 179, so the memo can grow by 13
    // before the two overlap.
    Memo1 = new TMemo(this, this, {.Name = QStringLiteral("Memo1"), .Left = 3, .Top = 5, .Width = 289, .Height = 161, .Color = 10789446, .TabOrder = 0, .Lines = helpText, .ReadOnly = true});
    Button1 = new TButton(this, this, {.Name = QStringLiteral("Button1"), .Left = 1, .Top = 179, .Width = 292, .Height = 16, .Caption = QT_TRANSLATE_NOOP("Form13", "Ну всё, начитался я помощ пойду лучше тексты почитаю"), .TabOrder = 1});
    Button1->OnClick = Handler(this, &TForm13::Button1Click);
}
// clang-format on

void TForm13::Button1Click(TObject*)
{
    // Goes through the global, not this, so Form13 must already point at the form when the button
    // is clicked.
    Form13->Hide();
}
