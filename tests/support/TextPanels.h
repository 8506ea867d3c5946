#pragma once
// The gallery's texts and the panels that show them, one row a text in panel
// order. Every test and benchmark that goes through the texts takes them
// from here, so a new text is one more row (besides its file in assets/texts
// and its panel and menu entry on the gallery screen, screens/Unit4.*).

#include "shell/Menus.h"
#include "shell/StandardControls.h"

#include <QList>
#include <QString>
#include <vector>

struct TextPanel {
    // Designer names on the gallery screen.
    QString item; // the "Тексты" entry that opens the panel
    QString panel;
    QString memo;
    QString button; // "Прочитал...", which hides the panel
    bool buttonFirst; // laid out button first, so the button leads the tab order
    QString caption; // the menu entry's caption
    QString file; // the text's file among the program's texts
    QString title; // its first line; empty when the text has no title
    // The stored text's figures, which its panel was laid out for.
    int lines;
    int emptyLines;
    int longest; // characters in the longest line
    int characters;
    int trailingSpace; // lines ending in exactly one space
    bool endsEmpty; // the last stored line is empty
    // What a screen reader calls the panel where the title will not do;
    // empty for the others.
    QString spoken;
    // The English text's own figures, as above: a translation has lines of
    // its own, broken for the same memo.
    struct Figures {
        QString title;
        int lines;
        int emptyLines;
        int longest;
        int characters;
        int trailingSpace;
        bool endsEmpty;
    } english;

    // Its controls on the gallery screen (Form4 must exist); a name that
    // leads nowhere stops the test with that name.
    TMenuItem* Item() const;
    TPanel* Panel() const;
    TMemo* Memo() const;
    TButton* Button() const;
    // Where the program reads the text.
    QString Resource() const;
    // The panel's name for a screen reader: the title, the menu caption for
    // a text without one, or what stands in for either.
    QString Spoken() const;
};

// Every text, Panel1's first.
const std::vector<TextPanel>& TextPanels();

// Panel numbers (1 for Panel1): those given that exist, in that order, then
// every other panel in panel order. A mixed order written through it takes
// in a panel added later.
QList<int> PanelOrder(const QList<int>& first = {});
// Every panel number, the topmost (the last made) first.
QList<int> PanelsFromTheTop();
