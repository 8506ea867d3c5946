#include "shell/Image.h"

#include "shell/EventBoundary.h"
#include "shell/JPEGImage.h"
#include "shell/Trace.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

// An automatic drag: the press that starts it is swallowed, so the control
// never sees a click; until the left button is released or Esc is pressed
// every mouse and key event goes to the drag, and the cursor says "no drop"
// wherever the pointer is, since nothing in the program accepts one.
class TImage::AutoDrag : public QObject {
public:
    explicit AutoDrag(TImage* image)
        : image_(image)
    {
        if (QWidget* surface = Surface())
            surface->installEventFilter(this);
    }
    ~AutoDrag() override { End(); }

    bool Active() const { return active_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (active_)
            return DuringDrag(e);
        if (watched != Surface())
            return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::LeftButton && Hit(m->position().toPoint())) {
                Begin();
                return true;
            }
            return false;
        }
        default: return false;
        }
    }

private:
    QWidget* Surface() const { return image_->Parent() ? image_->Parent()->ClientWidget() : nullptr; }

    // The press lands on this image when it is the topmost visible graphic
    // control under the pointer (windowed controls take their own presses).
    bool Hit(const QPoint& p) const
    {
        if (!image_->Visible() || !image_->BoundsRect().contains(p))
            return false;
        const auto& siblings = image_->Parent()->Controls();
        bool after = false;
        for (TControl* c : siblings) {
            if (c == image_) {
                after = true;
                continue;
            }
            if (after && !c->IsWindowed() && c->Visible() && c->BoundsRect().contains(p))
                return false;
        }
        return true;
    }

    void Begin()
    {
        active_ = true;
        Trace::Step(QStringLiteral("drag"), image_->Name());
        QGuiApplication::setOverrideCursor(QCursor(Qt::ForbiddenCursor));
        qApp->installEventFilter(this);
    }

    void End()
    {
        if (!active_)
            return;
        active_ = false;
        qApp->removeEventFilter(this);
        QGuiApplication::restoreOverrideCursor();
        Trace::Step(QStringLiteral("enddrag"), image_->Name());
    }

    bool DuringDrag(QEvent* e)
    {
        switch (e->type()) {
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
                End();
            return true;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
                End();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel: return true;
        case QEvent::ApplicationDeactivate:
            End(); // the button's release will never reach us
            return false;
        default: return false;
        }
    }

    TImage* image_;
    bool active_ = false;
};

TImage::TImage(TComponent* owner, TWinControl* parent, const TProps& p)
    : TGraphicControl(owner, parent, p, 105, 105)
    , picture_(std::make_unique<TPicture>())
    , dragMode_(p.DragMode)
{
    // The display's depth is asked while the screens are built, so it is
    // fixed before any picture is decoded.
    DisplayBitsPerPixel();
    picture_->LoadFromFile(p.Picture);
    if (dragMode_ == dmAutomatic)
        drag_ = new AutoDrag(this);
}

TImage::~TImage()
{
    delete drag_;
}

bool TImage::Dragging() const
{
    return drag_ && drag_->Active();
}

void TImage::Paint(QPainter& painter)
{
    TGraphic* graphic = picture_->Graphic();
    if (!graphic)
        return;
    if (auto* jpeg = dynamic_cast<TJPEGImage*>(graphic); jpeg && !jpeg->Decoded()) {
        // Named as the screen (the control at the top of the parents) sees it.
        const TControl* screen = this;
        while (screen->Parent())
            screen = screen->Parent();
        Trace::Step(QStringLiteral("decode"), screen != this ? screen->Name() + QLatin1Char('.') + Name() : Name());
    }
    // Pixel for pixel, also when HiDPI scaling magnifies the surface.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    try {
        graphic->Draw(painter, 0, 0);
    } catch (const EJPEG& e) {
        // Reported outside the paint: a modal box must not run inside it.
        QTimer::singleShot(0, qApp, [e] { EventBoundary::Report(e); });
    } catch (const Exception& e) {
        QTimer::singleShot(0, qApp, [e] { EventBoundary::Report(e); });
    }
}
