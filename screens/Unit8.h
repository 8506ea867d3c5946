#pragma once
// A picture viewer (Form8): the stern Father Frost, from the third thumbnail; Ok goes back.

#include "shell/Application.h"
#include "shell/StandardControls.h"
#include "shell/Image.h"

class TForm8 : public TForm {
public:
    TForm8();

    TImage* Image1;
    TButton* Button1;

    void Button1Click(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
};

extern TForm8* Form8;
