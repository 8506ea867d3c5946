#pragma once
// The gallery (Form4): its menu opens the text panels on it, the picture menu, Help and About, or ends.

#include "shell/Application.h"
#include "shell/Menus.h"
#include "shell/StandardControls.h"

class TForm4 : public TForm {
public:
    TForm4();

    TLabel* Label1;
    TPanel* Panel1;
    TMemo* Memo1;
    TButton* Button1;
    TPanel* Panel2;
    TMemo* Memo2;
    TButton* Button2;
    TPanel* Panel3;
    TMemo* Memo3;
    TButton* Button3;
    TPanel* Panel4;
    TMemo* Memo4;
    TButton* Button4;
    TPanel* Panel5;
    TButton* Button5;
    TMemo* Memo5;
    TPanel* Panel6;
    TButton* Button6;
    TMemo* Memo6;
    TPanel* Panel7;
    TMemo* Memo7;
    TButton* Button7;
    TPanel* Panel8;
    TButton* Button8;
    TMemo* Memo8;
    TMainMenu* MainMenu1;
    TMenuItem* N1;
    TMenuItem* N5;
    TMenuItem* N2;
    TMenuItem* N6;
    TMenuItem* N3;
    TMenuItem* N10;
    TMenuItem* Windows951;
    TMenuItem* Windows952;
    TMenuItem* N11;
    TMenuItem* SysOp1;
    TMenuItem* CpHCCc1;
    TMenuItem* N12;
    TMenuItem* N13;
    TMenuItem* N4;
    TMenuItem* N9;
    TMenuItem* N7;

    void FormClose(TObject* Sender, TCloseAction& Action);
    void N5Click(TObject* Sender);
    void N6Click(TObject* Sender);
    void N10Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Windows951Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Windows952Click(TObject* Sender);
    void N11Click(TObject* Sender);
    void Button4Click(TObject* Sender);
    void Button5Click(TObject* Sender);
    void SysOp1Click(TObject* Sender);
    void Button6Click(TObject* Sender);
    void CpHCCc1Click(TObject* Sender);
    void Button7Click(TObject* Sender);
    void N12Click(TObject* Sender);
    void Button8Click(TObject* Sender);
    void N13Click(TObject* Sender);
    void N7Click(TObject* Sender);
    void N9Click(TObject* Sender);
};

extern TForm4* Form4;

// The stored lines of reading-room text n (1 to 8), as the gallery loads
// them: Windows-1251, one line per CR LF.
QStringList GalleryText(int n);
