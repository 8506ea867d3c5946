#pragma once

#include "shell/Application.h"

class TForm3 : public TForm {
public:
    TForm3();

    void FormClose(TObject* Sender, TCloseAction& Action);
};

extern TForm3* Form3;
