#pragma once
// The About box (Form12): opened beside the gallery from its "?" menu; its button hides it.

#include "shell/Application.h"
#include "shell/StandardControls.h"
#include "shell/Image.h"

class TForm12 : public TForm {
public:
    TForm12();

    TImage* Image1;
    TLabel* Label1;
    TMemo* Memo1;
    TButton* Button1;

    void Button1Click(TObject* Sender);
};

extern TForm12* Form12;
