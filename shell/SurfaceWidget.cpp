/*
 * Forwards each paint event to the control, which must therefore be non-null and outlive any
 * painting.
 */
#include "shell/SurfaceWidget.h"

#include "shell/Controls.h"

#include <QPainter>

SurfaceWidget::SurfaceWidget(TWinControl* control, QWidget* parent)
    : QWidget(parent)
    , control_(control)
{
    SetControlOf(this, control);
}

void SurfaceWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    control_->PaintSurface(painter);
}
