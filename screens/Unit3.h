#pragma once
// The welcome hall (Form3): a greeting, and the button that plays a cue and opens the gallery.

#include "shell/Application.h"
#include "shell/StandardControls.h"
#include "sound/MediaPlayer.h"

class TForm3 : public TForm {
public:
    TForm3();

    TMemo* Memo1;
    TButton* Button1;
    TMediaPlayer* Player3;

    void Button1Click(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
};

extern TForm3* Form3;
