#include "shell/Forms.h"

#include "shell/Application.h"
#include "shell/Menus.h"
#include "shell/SurfaceWidget.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <functional>

// The screen's top-level window. Close requests and activation changes are
// handed to the component layer; Qt never closes or hides it by itself.
class FormWindow : public QWidget {
public:
    explicit FormWindow(TForm* form)
        : form_(form)
    {
        SetControlOf(this, form);
    }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        e->ignore();
        if (!form_->IsDestroying())
            form_->Close();
    }
    void changeEvent(QEvent* e) override
    {
        if (e->type() == QEvent::ActivationChange && isActiveWindow() && !form_->IsDestroying())
            Application->WindowActivated(form_);
        QWidget::changeEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override { e->accept(); } // Esc and friends do nothing
    // Tab while the screen itself holds the focus (no control has it) goes
    // to the first tab stop, Shift+Tab to the last.
    bool focusNextPrevChild(bool next) override
    {
        if (QWidget* f = focusWidget(); f && f != this)
            return QWidget::focusNextPrevChild(next);
        form_->FocusTabStop(next);
        return true;
    }
    void hideEvent(QHideEvent* e) override
    {
        // A hidden screen gives back its window's pixel buffer, which is as
        // large as the window (a viewer's is over a megabyte); it is made
        // again, and the whole window painted, when the screen next shows.
        // One pixel, not an empty size: the X11 buffer takes an invalid size
        // for 65535 x 65535.
        if (!e->spontaneous())
            if (QBackingStore* store = backingStore())
                store->resize(QSize(1, 1));
        QWidget::hideEvent(e);
    }

private:
    TForm* form_;
};

// Automatic scroll bars of a sizeable screen: the range is the largest right
// and bottom edge of the visible controls; arrows step 8 pixels, the trough a
// page, the thumb moves the content only when released; neither the wheel
// nor the keyboard scrolls.
class AutoScrollArea : public QScrollArea {
public:
    AutoScrollArea(TForm* form, QWidget* parent)
        : QScrollArea(parent)
        , form_(form)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(false);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
            bar->setAccessibleName(form->Caption()); // what it scrolls
            bar->setTracking(false);
            bar->setSingleStep(8);
            bar->installEventFilter(this);
        }
        viewport()->installEventFilter(this);
        setFocusPolicy(Qt::NoFocus);
    }

    QSize range;

    void Relayout()
    {
        if (!widget())
            return;
        // The content is the range, and at least the visible area, so the
        // screen's colour fills whatever the controls leave free.
        const QSize area = maximumViewportSize();
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        bool needH = range.width() > area.width();
        bool needV = range.height() > area.height();
        if (needH && !needV)
            needV = range.height() > area.height() - bar;
        if (needV && !needH)
            needH = range.width() > area.width() - bar;
        const QSize view(area.width() - (needV ? bar : 0), area.height() - (needH ? bar : 0));
        widget()->resize(std::max(range.width(), view.width()), std::max(range.height(), view.height()));
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QScrollArea::resizeEvent(e);
        Relayout();
    }
    void keyPressEvent(QKeyEvent* e) override { e->ignore(); }
    void wheelEvent(QWheelEvent* e) override { e->ignore(); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Wheel)
            return true;
        if (e->type() == QEvent::KeyPress && qobject_cast<QScrollBar*>(o))
            return true;
        return QScrollArea::eventFilter(o, e);
    }
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

private:
    TForm* form_;
};

TForm::TForm(const TFormProps& p)
    : TWinControl(nullptr, nullptr,
                  TProps{.Name = p.Name,
                         .Left = p.Left,
                         .Top = p.Top,
                         .Caption = p.Caption,
                         .ShowHint = false,
                         .Font = p.Font,
                         .Color = p.Color,
                         .Visible = false,
                         .AccessibleName = p.AccessibleName},
                  0, 0)
    , icon_(p.Icon)
    , borderStyle_(p.BorderStyle)
{
    using namespace ClassicMetrics;
    if (borderStyle_ == bsSizeable) {
        clientWidth_ = p.Width - 2 * SizingBorder;
        clientHeight_ = p.Height - 2 * SizingBorder - ClassicMetrics::Caption; // the menu bar comes off later
    } else {
        clientWidth_ = p.ClientWidth;
        clientHeight_ = p.ClientHeight;
    }

    Application->Register(this);
}

void TForm::CreateWidget()
{
    using namespace ClassicMetrics;
    auto* window = new FormWindow(this);
    widget_ = window;
    window->setObjectName(Name());
    window->setWindowTitle(caption_);
    if (!accessibleName_.isEmpty())
        window->setAccessibleName(accessibleName_);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setFont(Font().ToQFont());
    switch (borderStyle_) {
    case bsNone: window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint); break;
    case bsDialog:
        // A dialog frame: caption and close button only, and never an icon,
        // even when the layout carries one.
        window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                               | Qt::MSWindowsFixedSizeDialogHint);
        {
            QPixmap none(16, 16);
            none.fill(Qt::transparent);
            window->setWindowIcon(QIcon(none));
        }
        break;
    case bsSizeable: window->setWindowFlags(Qt::Window); break;
    }
    if (!icon_.isEmpty() && borderStyle_ != bsDialog)
        window->setWindowIcon(DeferredFileIcon(icon_));

    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (AutoScroll()) {
        scroll_ = new AutoScrollArea(this, window);
        surface_ = new SurfaceWidget(this);
        scroll_->setWidget(surface_);
        layout->addWidget(scroll_);
    } else {
        surface_ = new SurfaceWidget(this, window);
        layout->addWidget(surface_);
    }
    surface_->setObjectName(Name() + QStringLiteral("Client"));
    if (menu_)
        layout->setMenuBar(menu_->CreateBar());
    window->resize(clientWidth_, clientHeight_);
    if (borderStyle_ != bsSizeable)
        window->setFixedSize(clientWidth_, clientHeight_);
    window->move(left_, top_);
    if (menu_)
        FitMenu();
    UpdateScrollRange();
}

TForm::~TForm()
{
    destroying_ = true;
    Application->Unregister(this);
    // Controls first (their widgets live inside the window), then the window.
    while (!Components().empty()) {
        TComponent* c = Components().back();
        delete c;
    }
}

TForm* TControl::Form() const
{
    for (const TControl* c = this; c; c = c->Parent()) {
        if (!c->Parent())
            return dynamic_cast<TForm*>(const_cast<TControl*>(c));
    }
    return nullptr;
}

QWidget* TForm::ClientWidget() const
{
    HandleNeeded();
    return surface_;
}

QScrollArea* TForm::ScrollArea() const
{
    HandleNeeded();
    return scroll_;
}

bool TForm::Active() const
{
    return Application->ActiveForm() == this;
}

void TForm::SetVisible(bool visible)
{
    if (visible)
        Application->ShowForm(this);
    else
        Application->HideForm(this);
}

void TForm::Close()
{
    // A close request: the handler sees the action "hide" and may change it;
    // the main screen's close is the orderly end.
    Application->Dispatch([this] {
        TCloseAction action = caHide;
        if (OnClose)
            OnClose(this, action);
        if (action == caNone)
            return;
        if (Application->MainForm() == this)
            Application->Terminate();
        else if (action == caHide)
            Hide();
    });
}

void TForm::AttachMenu(TMainMenu* menu)
{
    menu_ = menu;
    if (borderStyle_ == bsSizeable)
        clientHeight_ -= ClassicMetrics::MenuBar;
    if (widget_) {
        static_cast<QVBoxLayout*>(widget_->layout())->setMenuBar(menu->CreateBar());
        FitMenu();
    }
}

void TForm::MenuChanged()
{
    if (widget_)
        FitMenu();
}

void TForm::FitMenu()
{
    // The window takes the bar's real height on top of the client area, and
    // that height is known only once the bar holds its items.
    QMenuBar* menuBar = menu_->MenuBar();
    int bar = menuBar->heightForWidth(clientWidth_);
    if (bar < 0)
        bar = menuBar->sizeHint().height();
    widget_->resize(clientWidth_, clientHeight_ + bar);
}

void TForm::ControlVisibilityChanged(TControl*)
{
    UpdateScrollRange();
}

void TForm::UpdateScrollRange()
{
    if (!scroll_)
        return;
    int right = 0;
    int bottom = 0;
    for (TControl* c : Controls()) {
        if (!c->Visible())
            continue;
        right = std::max(right, c->Left() + c->Width());
        bottom = std::max(bottom, c->Top() + c->Height());
    }
    scroll_->range = QSize(right, bottom);
    scroll_->Relayout();
}

void TForm::PaintSurface(QPainter& painter)
{
    TWinControl::PaintSurface(painter);
}

namespace {

// Windowed controls in tab order: siblings by TabOrder (creation order breaks
// ties); a container's children take their turn at the container's place.
void CollectTabOrder(const TWinControl* parent, std::vector<TWinControl*>& out)
{
    std::vector<TWinControl*> siblings;
    for (TControl* c : parent->Controls())
        if (auto* w = dynamic_cast<TWinControl*>(c))
            siblings.push_back(w);
    std::stable_sort(siblings.begin(), siblings.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    for (TWinControl* w : siblings) {
        out.push_back(w);
        CollectTabOrder(w, out);
    }
}

} // namespace

void TForm::ApplyTabOrder()
{
    std::vector<TWinControl*> order;
    CollectTabOrder(this, order);
    QWidget* previous = nullptr;
    for (TWinControl* w : order) {
        if (!w->Widget() || w->Widget()->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, w->Widget());
        previous = w->Widget();
    }
    tabOrderApplied_ = true;
    UpdateScrollRange();
}

void TForm::KeepFocus()
{
    if (!widget_)
        return;
    QWidget* focused = widget_->focusWidget();
    keptFocus_ = focused ? focused : widget_.data();
}

void TForm::FocusFirstOrLast()
{
    // The control that had the focus when the screen was last active, or
    // the screen itself when it held the focus then (the gallery, with no
    // text open, or after the text that had it was closed); the first time,
    // the first tab stop that can take it; else the screen. What had it is
    // our own note, made as the screen stopped being active: Qt's may have
    // changed since (the window manager activating a screen on its way out
    // makes Qt give the focus to its first control).
    const bool firstTime = !activatedBefore_;
    activatedBefore_ = true;
    QWidget* last = keptFocus_ ? keptFocus_.data() : widget_->focusWidget();
    keptFocus_ = nullptr;
    if (last && last != widget_ && last->isVisibleTo(widget_) && last->isEnabled()) {
        last->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    if (!firstTime || !FocusTabStop(true))
        widget_->setFocus(Qt::ActiveWindowFocusReason);
}

bool TForm::FocusTabStop(bool first)
{
    std::vector<TWinControl*> order;
    CollectTabOrder(this, order);
    if (!first)
        std::reverse(order.begin(), order.end());
    for (TWinControl* w : order) {
        QWidget* q = w->Widget();
        if (q && w->TabStop() && q->isVisibleTo(widget_) && q->isEnabled() && (q->focusPolicy() & Qt::TabFocus)) {
            q->setFocus(first ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

void TForm::TakeFocusFrom(QWidget* widget)
{
    QWidget* focused = widget_->focusWidget();
    if (focused && (focused == widget || widget->isAncestorOf(focused)))
        widget_->setFocus(Qt::OtherFocusReason);
}
