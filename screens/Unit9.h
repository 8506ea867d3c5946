#pragma once

#include "shell/Application.h"

class TForm9 : public TForm {
public:
    TForm9();

    void FormClose(TObject* Sender, TCloseAction& Action);
};

extern TForm9* Form9;
