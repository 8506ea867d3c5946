#pragma once

#include "shell/Application.h"

class TForm4 : public TForm {
public:
    TForm4();

    void FormClose(TObject* Sender, TCloseAction& Action);
};

extern TForm4* Form4;
