#include "screens/Unit2.h"

#include "screens/Unit1.h"
#include "screens/Unit3.h"

#include <QCoreApplication>

TForm2* Form2 = nullptr;

namespace {

const TFormProps layout{
    .Name = QStringLiteral("Form2"),
    .Caption = QT_TRANSLATE_NOOP("Form2", "Проходная..."),
    .BorderStyle = bsDialog,
    .Left = 228,
    .Top = 154,
    .ClientWidth = 249,
    .ClientHeight = 116,
    .Icon = QStringLiteral(":/pictures/form2.ico"),
};

} // namespace

// The designer's layout: one control a line.
// clang-format off
TForm2::TForm2()
    : TForm(layout)
    // Read while the gate is built: a configured value that is no usable
    // hash stops start-up here, before anyone can type.
    , gatePassword_(TGatePassword::FromUserSettings())
{
    Label1 = new TLabel(this, this, {.Name = QStringLiteral("Label1"), .Left = 17, .Top = 16, .Width = 137, .Height = 13, .Caption = QT_TRANSLATE_NOOP("Form2", "Введи секретный пароль...")});
    Button1 = new TButton(this, this, {.Name = QStringLiteral("Button1"), .Left = 160, .Top = 72, .Width = 73, .Height = 25, .Caption = QT_TRANSLATE_NOOP("Form2", "Cancel"), .TabOrder = 2});
    Button2 = new TButton(this, this, {.Name = QStringLiteral("Button2"), .Left = 80, .Top = 72, .Width = 73, .Height = 25, .Caption = QT_TRANSLATE_NOOP("Form2", "Ok"), .TabOrder = 1});
    Edit1 = new TEdit(this, this, {.Name = QStringLiteral("Edit1"), .Left = 16, .Top = 32, .Width = 217, .Height = 21, .Hint = QT_TRANSLATE_NOOP("Form2", "И не смотри на меня так! "), .ShowHint = true, .TabOrder = 0, .MaxLength = 20, .PasswordChar = QLatin1Char('*'), .AccessibleLabel = Label1});
    Player1 = new TMediaPlayer(this, {.Name = QStringLiteral("Player1"), .Left = -184, .Top = 88, .Width = 253, .Height = 20, .TabOrder = 3, .Visible = false, .FileName = QStringLiteral("s_ys1.rlk")});
    Player2 = new TMediaPlayer(this, {.Name = QStringLiteral("Player2"), .Left = -184, .Top = 72, .Width = 253, .Height = 20, .TabOrder = 4, .Visible = false, .FileName = QStringLiteral("s_ys2.rlk")});

    Button1->OnClick = Handler(this, &TForm2::Button1Click);
    Button2->OnClick = Handler(this, &TForm2::Button2Click);
    Edit1->OnKeyDown = Handler(this, &TForm2::Edit1KeyDown);
    OnClose = Handler(this, &TForm2::FormClose);
}
// clang-format on

bool TForm2::PasswordMatched()
{
    if (!gatePassword_.Matches(Edit1->Text())) {
        Player2->Open();
        Player2->Play();
        ShowMessage(QCoreApplication::translate("Form2", "С Новым годом!!!"));
        return false;
    }
    Player1->Open();
    Player1->Play();
    Form3->Show();
    Form2->Hide();
    return true;
}

void TForm2::Edit1KeyDown(TObject*, WORD& Key, TShiftState)
{
    // Any modifiers count; Key is left as it is for the field.
    if (Key == VK_RETURN)
        PasswordMatched();
}

void TForm2::Button2Click(TObject*)
{
    // Only the Ok path lets the splash screen go for good, and with it the
    // main screen: the application-level close then does nothing.
    if (PasswordMatched())
        FreeAndNil(Form1);
}

void TForm2::Button1Click(TObject*)
{
    Application->EndAtOnce();
}

void TForm2::FormClose(TObject*, TCloseAction&)
{
    Application->EndAtOnce();
}
