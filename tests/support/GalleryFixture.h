#pragma once
// The starting point of the gallery, panel and box tests: every case begins
// with a fresh tour and the gallery shown, and ends the tour again.

#include <QObject>

class GalleryFixture : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
};
