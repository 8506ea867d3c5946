#pragma once
// The picture control: its picture drawn at the picture's own size from the
// control's top-left corner, cut off at the control's edges and at the
// parent's client area; where the picture does not cover the control the
// parent's colour shows. With DragMode dmAutomatic a left press starts a drag
// that nothing accepts instead of a click.

#include "shell/Controls.h"
#include "shell/Pictures.h"

#include <memory>

class TImage : public TGraphicControl {
public:
    // props.Picture is the resource path of the picture file.
    TImage(TComponent* owner, TWinControl* parent, const TProps& props);
    ~TImage() override;

    TPicture* Picture() const { return picture_.get(); }
    TDragMode DragMode() const { return dragMode_; }
    bool Dragging() const;

    // Decodes a JPEG picture on the first paint; a failure is reported once,
    // by the exception box, after the paint.
    void Paint(QPainter& painter) override;

private:
    class AutoDrag;
    std::unique_ptr<TPicture> picture_;
    TDragMode dragMode_;
    AutoDrag* drag_ = nullptr;
};
