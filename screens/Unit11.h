#pragma once

#include "shell/Application.h"

class TForm11 : public TForm {
public:
    TForm11();

    void FormClose(TObject* Sender, TCloseAction& Action);
};

extern TForm11* Form11;
