#pragma once
// The Help box (Form13): opened beside the gallery from its "?" menu; its button hides it.

#include "shell/Application.h"
#include "shell/StandardControls.h"

class TForm13 : public TForm {
public:
    TForm13();

    TMemo* Memo1;
    TButton* Button1;

    void Button1Click(TObject* Sender);
};

extern TForm13* Form13;
