#pragma once
// The control bases: controls with bounds relative to their parent's client
// area, graphic controls painted by their parent, windowed controls backed by
// a Qt widget. The kinds the screens use are in StandardControls.h.

#include "shell/Components.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

class QPainter;
class TForm;
class TWinControl;
class TMainMenu;

class TControl : public TComponent {
public:
    TControl(TComponent* owner, TWinControl* parent, const TProps& props, int defaultWidth, int defaultHeight);

    TWinControl* Parent() const { return parent_; }
    // The screen the control sits on (defined with the screens, which the
    // controls themselves never need).
    TForm* Form() const;

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const
    {
        ResolveBounds();
        return width_;
    }
    int Height() const
    {
        ResolveBounds();
        return height_;
    }
    QRect BoundsRect() const
    {
        ResolveBounds();
        return {left_, top_, width_, height_};
    }

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    const QString& Caption() const { return caption_; }
    const QString& Hint() const { return hint_; }
    const QString& AccessibleName() const { return accessibleName_; }
    // ShowHint in force, following the parent while ParentShowHint is on.
    bool ShowHintInForce() const;
    const TFont& Font() const;
    TColor Color() const;

    virtual bool IsWindowed() const { return false; }

protected:
    friend class TWinControl;
    virtual void VisibleChanged() = 0;
    void SetBoundsFields(int left, int top, int width, int height);
    // A size that depends on measuring (an auto-sized label) is worked out
    // when first read rather than while the screen is built: measuring text
    // loads fonts, which a screen not yet shown does not need.
    void ResolveBounds() const
    {
        if (boundsPending_)
            const_cast<TControl*>(this)->MeasureBounds();
    }
    virtual void MeasureBounds() { boundsPending_ = false; }
    bool boundsPending_ = false;

    TWinControl* parent_;
    int left_, top_, width_, height_;
    bool visible_;
    QString caption_;
    QString hint_;
    std::optional<bool> showHint_;
    std::optional<TFont> font_;
    std::optional<TColor> color_;
    QString accessibleName_;
};

// Painted on the parent's surface in creation order, below every windowed
// control; takes no focus.
class TGraphicControl : public TControl {
public:
    TGraphicControl(TComponent* owner, TWinControl* parent, const TProps& props, int w, int h);
    ~TGraphicControl() override;

    // The painter is translated to the control's top-left and clipped to it.
    virtual void Paint(QPainter& painter) = 0;
    void Invalidate();

    // A stand-in object through which the accessibility layer exposes this
    // control, which has no widget; made when first asked for.
    QObject* AccessibleObject();

protected:
    void VisibleChanged() override { Invalidate(); }

private:
    QPointer<QObject> accessibleObject_;
};

// The control a widget (or a graphic control's stand-in object) belongs to.
TControl* ControlOf(const QObject* object);
void SetControlOf(QObject* object, TControl* control);

class TWinControl : public TControl {
public:
    TWinControl(TComponent* owner, TWinControl* parent, const TProps& props, int w, int h);
    ~TWinControl() override;

    bool IsWindowed() const override { return true; }
    // The Qt widget behind the control. Building a screen only stores its
    // controls' properties; the screen's widgets are made together, each with
    // every stored property applied, the first time anything asks for one of
    // them (the screen is shown, the accessibility layer or a test asks).
    QWidget* Widget() const
    {
        HandleNeeded();
        return widget_;
    }
    // Where children are placed and graphic children painted.
    virtual QWidget* ClientWidget() const { return Widget(); }
    // Whether the widget has been made; asks for nothing.
    bool HandleAllocated() const { return widget_ != nullptr; }
    // Makes the widgets of the whole screen this control is on, if not yet.
    void HandleNeeded() const;

    int TabOrder() const { return tabOrder_; }
    bool TabStop() const { return tabStop_; }
    TLabel* AccessibleLabel() const { return label_; }
    const std::vector<TControl*>& Controls() const { return controls_; }

    bool Focused() const;
    void SetFocus();

    // Paints background, frame and graphic children of a surface control.
    virtual void PaintSurface(QPainter& painter);
    // The graphic children alone, in creation order, over what is painted.
    void PaintGraphicControls(QPainter& painter);

    // Internal: called by children on creation and destruction.
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);

    // Notifications from the controls inside, each passed on up the parents
    // until a container that cares (a screen) answers it.
    // A control inside was shown or hidden: what it covers has changed.
    virtual void ControlVisibilityChanged(TControl* control);
    // A control inside is going out of sight: the focus must leave `widget`
    // and whatever is inside it.
    virtual void TakeFocusFrom(QWidget* widget);
    // A menu bar over the client area, and its items changing.
    virtual void AttachMenu(TMainMenu* menu);
    virtual void MenuChanged();

protected:
    // Makes this control's widget from its stored properties (by calling
    // AttachWidget); the parent's widget exists already.
    virtual void CreateWidget() = 0;
    // This control's widget, then its windowed children's, in creation order.
    void CreateWidgetTree();
    // Makes `widget` this control's widget: parents and places it, applies
    // the stored font, hint, visibility and focus policy.
    void AttachWidget(QWidget* widget, bool tabStop);
    void VisibleChanged() override;
    void ApplyHint();

    QPointer<QWidget> widget_;
    int tabOrder_;
    bool tabStop_ = false;
    TLabel* label_ = nullptr;
    std::vector<TControl*> controls_;
};
