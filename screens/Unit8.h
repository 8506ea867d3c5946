#pragma once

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
