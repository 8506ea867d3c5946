/*
 * Builds bare forms for the component tests and resets the application around each case.
 */
#include "support/SmallScreens.h"

// The name counts the forms already there: with none it is A, with two it is C.
Screen::Screen()
    : Screen(QString(QChar(u'A' + int(Application->Forms().size()))))
{
}

Screen::Screen(const QString& name, TBorderStyle style, int cw, int ch)
    : TForm({.Name = name,
             .Caption = name,
             .BorderStyle = style,
             .Left = 10,
             .Top = 10,
             .ClientWidth = cw,
             .ClientHeight = ch,
             .Width = cw + 8,
             .Height = ch + 27})
{
    OnActivate = [this](TObject*) { ++activations; };
}

void SmallScreensFixture::init()
{
    Application->Initialize();
    Application->SetTitle(QStringLiteral("Quib"));
}

void SmallScreensFixture::cleanup()
{
    Application->ResetForTesting();
}
