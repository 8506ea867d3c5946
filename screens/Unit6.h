#pragma once

#include "shell/Application.h"

class TForm6 : public TForm {
public:
    TForm6();

    void FormClose(TObject* Sender, TCloseAction& Action);
};

extern TForm6* Form6;
