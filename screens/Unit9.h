#pragma once
// A picture viewer (Form9): Father Frost by the tree, from the bottom row's first thumbnail; Ok goes back.

#include "shell/Application.h"
#include "shell/StandardControls.h"
#include "shell/Image.h"

class TForm9 : public TForm {
public:
    TForm9();

    TImage* Image1;
    TButton* Button1;

    void Button1Click(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
};

extern TForm9* Form9;
