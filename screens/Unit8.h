#pragma once

#include "shell/Application.h"

class TForm8 : public TForm {
public:
    TForm8();

    void FormClose(TObject* Sender, TCloseAction& Action);
};

extern TForm8* Form8;
