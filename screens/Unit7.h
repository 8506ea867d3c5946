#pragma once

#include "shell/Application.h"

class TForm7 : public TForm {
public:
    TForm7();

    void FormClose(TObject* Sender, TCloseAction& Action);
};

extern TForm7* Form7;
