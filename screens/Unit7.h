#pragma once
// A picture viewer (Form7): the photo collage, from the second thumbnail; Ok goes back.

#include "shell/Application.h"
#include "shell/StandardControls.h"
#include "shell/Image.h"

class TForm7 : public TForm {
public:
    TForm7();

    TImage* Image1;
    TButton* Button1;

    void Button1Click(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
};

extern TForm7* Form7;
