#pragma once
// A picture viewer (Form11): the sunken ship, from the last thumbnail; Ok or a close request goes back.

#include "shell/Application.h"
#include "shell/StandardControls.h"
#include "shell/Image.h"

class TForm11 : public TForm {
public:
    TForm11();

    TImage* Image1;
    TButton* Button1;

    void Button1Click(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
};

extern TForm11* Form11;
