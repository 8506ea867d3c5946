#pragma once
// A picture viewer (Form6): the cubicle, from the picture menu's first thumbnail; Ok goes back.

#include "shell/Application.h"
#include "shell/StandardControls.h"
#include "shell/Image.h"

class TForm6 : public TForm {
public:
    TForm6();

    TImage* Image1;
    TButton* Button1;

    void Button1Click(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
};

extern TForm6* Form6;
