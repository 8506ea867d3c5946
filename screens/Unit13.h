#pragma once

#include "shell/Application.h"

class TForm13 : public TForm {
public:
    TForm13();
};

extern TForm13* Form13;
