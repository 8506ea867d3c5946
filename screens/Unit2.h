#pragma once

#include "shell/Application.h"

class TForm2 : public TForm {
public:
    TForm2();

    void FormClose(TObject* Sender, TCloseAction& Action);
};

extern TForm2* Form2;
