#pragma once
// The component layer on small screens built by the test itself rather than
// the program's thirteen: a screen class that counts its activations, and the
// fixture that gives every case a fresh application titled "Quib".

#include "shell/Application.h"

#include <QObject>

class Screen : public TForm {
public:
    // Named A, B, C... in creation order.
    Screen();
    explicit Screen(const QString& name, TBorderStyle style = bsDialog, int clientWidth = 200, int clientHeight = 150);
    int activations = 0;
};

class SmallScreensFixture : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
};
