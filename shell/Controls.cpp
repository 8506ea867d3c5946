/*
 * Implements the controls of a screen: windowed ones, each backed by a Qt widget, and graphic
 * ones, painted on their parent's client widget. Visibility, font and hint live in fields from
 * construction on, and the widgets are made later from those fields, for a whole tree at once.
 * Font, colour and hint display fall back to the parent's when a control has none of its own.
 * Changes of visibility and requests to give up the focus climb the parent chain.
 */
#include "shell/Controls.h"

#include "shell/StandardControls.h"
#include "shell/Trace.h"

#include <QPainter>
#include <QVariant>
#include <algorithm>

namespace {

constexpr const char* controlProperty = "quibControl";

} // namespace

void SetControlOf(QObject* object, TControl* control)
{
    // Stored as a TControl pointer exactly: ControlOf casts the void pointer straight back to that
    // type, so any other pointer type stored here would come back wrong.
    object->setProperty(controlProperty, QVariant::fromValue(static_cast<void*>(control)));
}

TControl* ControlOf(const QObject* object)
{
    // An object without the property yields null, as a null object does.
    return object ? static_cast<TControl*>(object->property(controlProperty).value<void*>()) : nullptr;
}

// ------------------------------------------------------------------ TControl

TControl::TControl(TComponent* owner, TWinControl* parent, const TProps& p, int w, int h)
    : TComponent(owner, p.Name)
    , parent_(parent)
    , left_(p.Left)
    , top_(p.Top)
    , width_(p.Width >= 0 ? p.Width : w)
    , height_(p.Height >= 0 ? p.Height : h)
    , visible_(p.Visible)
    , caption_(Translated(p.Caption))
    , hint_(Translated(p.Hint))
    , showHint_(p.ShowHint)
    , font_(p.Font)
    , color_(p.Color)
    , accessibleName_(Translated(p.AccessibleName))
{
}

void TControl::SetVisible(bool visible)
{
    // Setting the same value again leaves no trace step and tells the parent nothing.
    if (visible_ == visible)
        return;
    visible_ = visible;
    Trace::Step(visible ? QStringLiteral("show") : QStringLiteral("hide"), Name());
    VisibleChanged();
    if (parent_)
        parent_->ControlVisibilityChanged(this);
}

bool TControl::ShowHintInForce() const
{
    // A value of its own wins even when it is false; only an unset one asks the parent.
    if (showHint_)
        return *showHint_;
    return parent_ ? parent_->ShowHintInForce() : false;
}

const TFont& TControl::Font() const
{
    if (font_)
        return *font_;
    if (parent_)
        return parent_->Font();
    // Static because the method returns a reference, which must outlive the call.
    static const TFont screenFont;
    return screenFont;
}

TColor TControl::Color() const
{
    if (color_)
        return *color_;
    return parent_ ? parent_->Color() : clBtnFace;
}

void TControl::SetBoundsFields(int left, int top, int width, int height)
{
    // Fields only: an existing widget is not moved here and nothing is repainted.
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

// ----------------------------------------------------------- TGraphicControl

TGraphicControl::TGraphicControl(TComponent* owner, TWinControl* parent, const TProps& p, int w, int h)
    : TControl(owner, parent, p, w, h)
{
    if (parent_)
        parent_->InsertControl(this);
}

TGraphicControl::~TGraphicControl()
{
    // The surface may have deleted it first; the guarded pointer is then null and the delete does
    // nothing.
    delete accessibleObject_.data();
    if (parent_)
        parent_->RemoveControl(this);
}

QObject* TGraphicControl::AccessibleObject()
{
    if (!accessibleObject_) {
        // Owned by the surface it is painted on as well, so it never outlives it.
        accessibleObject_ = new QObject(parent_ ? parent_->ClientWidget() : nullptr);
        accessibleObject_->setObjectName(Name());
        SetControlOf(accessibleObject_, this);
    }
    return accessibleObject_;
}

void TGraphicControl::Invalidate()
{
    // Nothing to repaint on a screen whose widgets are not made yet.
    if (parent_ && parent_->HandleAllocated())
        parent_->ClientWidget()->update(BoundsRect());
}

// --------------------------------------------------------------- TWinControl

TWinControl::TWinControl(TComponent* owner, TWinControl* parent, const TProps& p, int w, int h)
    : TControl(owner, parent, p, w, h)
    , label_(p.AccessibleLabel)
{
    // Counted before this control joins the parent's list, so it does not count itself: with two
    // windowed siblings already there, the default tab order is 2.
    int siblings = 0;
    if (parent_) {
        for (TControl* c : parent_->Controls())
            siblings += c->IsWindowed();
        parent_->InsertControl(this);
    }
    tabOrder_ = p.TabOrder >= 0 ? p.TabOrder : siblings;
}

TWinControl::~TWinControl()
{
    if (parent_)
        parent_->RemoveControl(this);
    delete widget_.data();
}

void TWinControl::InsertControl(TControl* control)
{
    controls_.push_back(control);
}

void TWinControl::RemoveControl(TControl* control)
{
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    // A removed graphic control has no widget to disappear with it, so the surface is repainted to
    // clear its picture.
    if (HandleAllocated() && ClientWidget())
        ClientWidget()->update();
}

void TWinControl::ControlVisibilityChanged(TControl* control)
{
    if (parent_)
        parent_->ControlVisibilityChanged(control);
}

void TWinControl::TakeFocusFrom(QWidget* widget)
{
    if (parent_)
        parent_->TakeFocusFrom(widget);
}

void TWinControl::AttachMenu(TMainMenu*)
{
}

void TWinControl::HandleNeeded() const
{
    if (widget_)
        return;
    // The widgets of a screen are made all at once, from the screen down, so
    // that each finds its parent's and the tab order can be set across them.
    const TWinControl* root = this;
    while (root->parent_)
        root = root->parent_;
    // A const query may be the first to need a widget, hence the cast. Asking for one control's
    // widget builds those of the whole screen.
    const_cast<TWinControl*>(root)->CreateWidgetTree();
}

void TWinControl::CreateWidgetTree()
{
    // An existing widget is kept, so a second call makes only what is missing, such as a control
    // added later. The parent's comes first because AttachWidget puts each child into its parent's
    // client widget.
    if (!widget_)
        CreateWidget();
    for (TControl* c : controls_) {
        if (auto* w = dynamic_cast<TWinControl*>(c))
            w->CreateWidgetTree();
        else
            c->ResolveBounds(); // the screen is about to be seen: its fonts are needed now
    }
}

void TWinControl::MenuChanged()
{
}

void TWinControl::AttachWidget(QWidget* widget, bool tabStop)
{
    widget_ = widget;
    tabStop_ = tabStop;
    widget->setObjectName(Name());
    SetControlOf(widget, this);
    if (parent_) {
        widget->setParent(parent_->ClientWidget());
        widget->setGeometry(left_, top_, width_, height_);
    }
    widget->setFont(Font().ToQFont());
    widget->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus);
    // What a screen reader says: the layout's own name for it, else the
    // label that names it, else its caption, else its hint. A hint that is
    // not the name describes the control.
    const QString spoken = (!accessibleName_.isEmpty() ? accessibleName_
                                : label_               ? label_->Caption()
                                : !caption_.isEmpty()  ? caption_
                                                       : hint_)
                               .trimmed();
    if (!spoken.isEmpty())
        widget->setAccessibleName(spoken);
    if (!hint_.trimmed().isEmpty() && hint_.trimmed() != spoken)
        widget->setAccessibleDescription(hint_.trimmed());
    ApplyHint();
    // Qt hides a widget when its parent is set, so visibility is applied last. A control without a
    // parent is not shown here.
    if (parent_)
        widget->setVisible(visible_);
}

void TWinControl::ApplyHint()
{
    if (!widget_)
        return;
    // Needs both a hint and ShowHint in force; otherwise any earlier tool tip is cleared. The
    // duration is in milliseconds, 2.5 seconds.
    if (ShowHintInForce() && !hint_.isEmpty()) {
        widget_->setToolTip(hint_);
        widget_->setToolTipDuration(2500);
    } else {
        widget_->setToolTip(QString());
    }
}

void TWinControl::VisibleChanged()
{
    // Without a widget the field alone holds the change, and AttachWidget applies it later.
    if (!widget_)
        return;
    // A hidden control takes no focus: when the control that has it, or one
    // inside it, goes, the screen itself takes the focus.
    if (!visible_ && parent_)
        parent_->TakeFocusFrom(widget_);
    // Hidden only after the focus was dealt with: Qt, hiding the widget that has the focus, would
    // pass it to the next one in the tab order.
    widget_->setVisible(visible_);
}

bool TWinControl::Focused() const
{
    return widget_ && widget_->hasFocus();
}

void TWinControl::SetFocus()
{
    // Before the widget exists the request is dropped, not remembered.
    if (widget_)
        widget_->setFocus(Qt::OtherFocusReason);
}

void TWinControl::PaintSurface(QPainter& painter)
{
    // The background goes first, or it would cover the graphic controls.
    painter.fillRect(ClientWidget()->rect(), ToQColor(Color()));
    PaintGraphicControls(painter);
}

void TWinControl::PaintGraphicControls(QPainter& painter)
{
    // Painted in the order they were inserted, so a later one lies over an earlier one. Windowed
    // children are skipped, as their widgets paint themselves.
    for (TControl* c : controls_) {
        auto* g = dynamic_cast<TGraphicControl*>(c);
        if (!g || !g->Visible())
            continue;
        painter.save();
        // The clip is set before the origin moves, since BoundsRect is in the parent's
        // coordinates: for a control at (10, 20), clipping after the translation would start at
        // (20, 40). The restore below undoes both for the next control.
        painter.setClipRect(g->BoundsRect(), Qt::IntersectClip);
        painter.translate(g->Left(), g->Top());
        g->Paint(painter);
        painter.restore();
    }
}
