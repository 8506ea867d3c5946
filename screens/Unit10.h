#pragma once
// A picture viewer (Form10), framed and scrolling: the road signs, from the bottom middle thumbnail.

#include "shell/Application.h"
#include "shell/StandardControls.h"
#include "shell/Image.h"

class TForm10 : public TForm {
public:
    TForm10();

    TImage* Image1;
    TButton* Button1;

    void Button1Click(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
};

extern TForm10* Form10;
