#pragma once

#include "shell/Application.h"

class TForm5 : public TForm {
public:
    TForm5();

    void FormClose(TObject* Sender, TCloseAction& Action);
};

extern TForm5* Form5;
