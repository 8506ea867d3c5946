#pragma once
// The pass-word gate (Form2): the right word plays a cue and opens the hall, a wrong one greets; Cancel ends.

#include "shell/Application.h"
#include "shell/StandardControls.h"
#include "settings/GatePassword.h"
#include "sound/MediaPlayer.h"

class TForm2 : public TForm {
public:
    TForm2();

    TLabel* Label1;
    TButton* Button1;
    TButton* Button2;
    TEdit* Edit1;
    TMediaPlayer* Player1;
    TMediaPlayer* Player2;

    void Edit1KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void Button2Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

private:
    // The check shared by Enter in the field and Ok; true when it let the
    // user in.
    bool PasswordMatched();

    const TGatePassword gatePassword_;
};

extern TForm2* Form2;
