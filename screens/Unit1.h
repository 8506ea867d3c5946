#pragma once
// The splash screen (Form1, the main screen): the program's picture for three seconds, then the gate.

#include "shell/Application.h"
#include "shell/Timer.h"
#include "shell/Image.h"

class TForm1 : public TForm {
public:
    TForm1();

    TImage* Image1;
    TTimer* startup;

    void startupTimer(TObject* Sender);
};

extern TForm1* Form1;
