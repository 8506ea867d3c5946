#pragma once
// A surface: the client area of a screen or a panel. It paints its control's
// background and graphic children; windowed children are widgets above it.

#include <QWidget>

class TWinControl;

class SurfaceWidget : public QWidget {
public:
    explicit SurfaceWidget(TWinControl* control, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TWinControl* control_;
};
