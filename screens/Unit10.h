#pragma once

#include "shell/Application.h"

class TForm10 : public TForm {
public:
    TForm10();

    void FormClose(TObject* Sender, TCloseAction& Action);
};

extern TForm10* Form10;
