#pragma once
// The picture menu (Form5): a cue at each activation, six thumbnails to the viewers, the way back.

#include "shell/Application.h"
#include "shell/StandardControls.h"
#include "shell/BitBtn.h"
#include "sound/MediaPlayer.h"

class TForm5 : public TForm {
public:
    TForm5();

    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;
    TBitBtn* BitBtn3;
    TBitBtn* BitBtn4;
    TBitBtn* BitBtn5;
    TBitBtn* BitBtn6;
    TButton* Button1;
    TMediaPlayer* Player1;

    void BitBtn1Click(TObject* Sender);
    void BitBtn2Click(TObject* Sender);
    void BitBtn3Click(TObject* Sender);
    void BitBtn4Click(TObject* Sender);
    void BitBtn5Click(TObject* Sender);
    void BitBtn6Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
};

extern TForm5* Form5;
