#pragma once

// The reference the start-up and visit benchmarks measure the program
// against: a bare Qt program of the program's shape, thirteen windows of ten
// plain children each, one of them shown with a surface painted in the
// screens' face colour over its client area.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

#include <vector>

namespace Bare {

class Surface : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(192, 192, 192));
    }
};

// Thirteen hidden windows of ten children each.
inline std::vector<QWidget*> Windows()
{
    std::vector<QWidget*> windows;
    for (int w = 0; w < 13; ++w) {
        auto* window = new QWidget;
        for (int c = 0; c < 10; ++c) {
            QWidget* child = nullptr;
            switch (c % 4) {
            case 0: child = new QPushButton(QStringLiteral("Ok"), window); break;
            case 1: child = new QLabel(QStringLiteral("Label"), window); break;
            case 2: child = new QLineEdit(window); break;
            default: child = new QCheckBox(window); break;
            }
            child->setGeometry(8, 8 + c * 24, 100, 21);
        }
        windows.push_back(window);
    }
    return windows;
}

// Gives `window` the client size `size`, covered by a painted surface (not
// shown yet); returns the surface.
inline QWidget* Cover(QWidget* window, QSize size)
{
    auto* surface = new Surface;
    surface->setParent(window);
    surface->setGeometry(QRect(QPoint(0, 0), size));
    surface->lower();
    window->resize(size);
    return surface;
}

} // namespace Bare
