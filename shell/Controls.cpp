#include "shell/Controls.h"

#include "shell/Application.h"
#include "shell/Forms.h"
#include "shell/Trace.h"

#include <QAction>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

namespace {

// A surface: the client area of a form or a panel. It paints its control's
// background and graphic children; windowed children are widgets above it.
class SurfaceWidget : public QWidget {
public:
    SurfaceWidget(TWinControl* control, QWidget* parent)
        : QWidget(parent)
        , control_(control)
    {
        SetControlOf(this, control);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        control_->PaintSurface(painter);
    }

private:
    TWinControl* control_;
};

WORD VirtualKey(const QKeyEvent* e)
{
    const int k = e->key();
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Space: return 32;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    default: break;
    }
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z))
        return WORD(k);
    return WORD(e->nativeVirtualKey() & 0xFFFF);
}

TShiftState ShiftOf(Qt::KeyboardModifiers m)
{
    TShiftState s = 0;
    if (m & Qt::ShiftModifier)
        s |= ssShift;
    if (m & Qt::AltModifier)
        s |= ssAlt;
    if (m & Qt::ControlModifier)
        s |= ssCtrl;
    return s;
}

class LineEdit : public QLineEdit {
public:
    LineEdit(TEdit* edit, QWidget* parent)
        : QLineEdit(parent)
        , edit_(edit)
    {
        SetControlOf(this, edit);
    }

protected:
    // The key-down handler sees the key before the field handles it.
    void keyPressEvent(QKeyEvent* e) override
    {
        if (edit_->OnKeyDown) {
            WORD key = VirtualKey(e);
            const TShiftState shift = ShiftOf(e->modifiers());
            QPointer<QLineEdit> self(this);
            Application->Dispatch([&] { edit_->OnKeyDown(edit_, key, shift); });
            if (!self || !isVisible())
                return;
        }
        if (e->key() == Qt::Key_Escape) {
            e->accept();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
    // AutoSelect: the whole text is selected when the focus moves into the
    // field other than by a mouse click. The window getting its activation
    // back (a box over it closed, the user returned from another program)
    // or a context menu closing moves no focus, and selects nothing.
    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        const Qt::FocusReason r = e->reason();
        if (r != Qt::MouseFocusReason && r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
            selectAll();
    }

private:
    TEdit* edit_;
};

class MemoEdit : public QPlainTextEdit {
public:
    // The text goes into the editor when the memo is first shown: the
    // reading room's eight long texts are built at start-up but seen only
    // later, if at all, and filling an editor costs time and memory.
    explicit MemoEdit(QString text)
        : pending_(std::move(text))
    {
    }

protected:
    void showEvent(QShowEvent* e) override
    {
        if (!pending_.isNull()) {
            setPlainText(pending_);
            moveCursor(QTextCursor::Start);
            pending_ = QString();
        }
        QPlainTextEdit::showEvent(e);
    }

    void keyPressEvent(QKeyEvent* e) override
    {
        // Tab moves the focus on, as in a dialog; Esc does nothing.
        if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
            e->ignore();
            return;
        }
        if (e->key() == Qt::Key_Escape) {
            e->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }

private:
    QString pending_;
};

constexpr const char* controlProperty = "quibControl";

} // namespace

void SetControlOf(QObject* object, TControl* control)
{
    object->setProperty(controlProperty, QVariant::fromValue(static_cast<void*>(control)));
}

TControl* ControlOf(const QObject* object)
{
    return object ? static_cast<TControl*>(object->property(controlProperty).value<void*>()) : nullptr;
}

// ---------------------------------------------------------------- TComponent

TComponent::TComponent(TComponent* owner, QString name)
    : name_(std::move(name))
    , owner_(owner)
{
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent()
{
    // Components go newest first, so children of a panel go before the panel.
    while (!components_.empty()) {
        TComponent* c = components_.back();
        components_.pop_back();
        c->owner_ = nullptr;
        delete c;
    }
    if (owner_) {
        auto& list = owner_->components_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

TComponent* TComponent::FindComponent(QStringView name) const
{
    for (TComponent* c : components_)
        if (name.compare(c->name_, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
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
    , caption_(p.Caption)
    , hint_(p.Hint)
    , showHint_(p.ShowHint)
    , font_(p.Font)
    , color_(p.Color)
    , accessibleName_(p.AccessibleName)
{
}

TForm* TControl::Form() const
{
    for (const TControl* c = this; c; c = c->parent_) {
        if (!c->parent_)
            return dynamic_cast<TForm*>(const_cast<TControl*>(c));
    }
    return nullptr;
}

void TControl::SetVisible(bool visible)
{
    if (visible_ == visible)
        return;
    visible_ = visible;
    Trace::Step(visible ? QStringLiteral("show") : QStringLiteral("hide"), Name());
    VisibleChanged();
    if (TForm* f = Form(); f && f != this)
        f->UpdateScrollRange();
}

bool TControl::ShowHintInForce() const
{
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
    if (parent_ && parent_->ClientWidget())
        parent_->ClientWidget()->update(BoundsRect());
}

// --------------------------------------------------------------- TWinControl

TWinControl::TWinControl(TComponent* owner, TWinControl* parent, const TProps& p, int w, int h)
    : TControl(owner, parent, p, w, h)
    , label_(p.AccessibleLabel)
{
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
    if (ClientWidget())
        ClientWidget()->update();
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
    if (parent_)
        widget->setVisible(visible_);
}

void TWinControl::ApplyHint()
{
    if (!widget_)
        return;
    if (ShowHintInForce() && !hint_.isEmpty()) {
        widget_->setToolTip(hint_);
        widget_->setToolTipDuration(2500);
    } else {
        widget_->setToolTip(QString());
    }
}

void TWinControl::VisibleChanged()
{
    if (!widget_)
        return;
    // A hidden control takes no focus: when the control that has it, or one
    // inside it, goes, the screen itself takes the focus.
    if (!visible_)
        if (TForm* form = Form(); form && form != this)
            form->TakeFocusFrom(widget_);
    widget_->setVisible(visible_);
}

bool TWinControl::Focused() const
{
    return widget_ && widget_->hasFocus();
}

void TWinControl::SetFocus()
{
    if (widget_)
        widget_->setFocus(Qt::OtherFocusReason);
}

void TWinControl::PaintSurface(QPainter& painter)
{
    painter.fillRect(ClientWidget()->rect(), ToQColor(Color()));
    PaintGraphicControls(painter);
}

void TWinControl::PaintGraphicControls(QPainter& painter)
{
    for (TControl* c : controls_) {
        auto* g = dynamic_cast<TGraphicControl*>(c);
        if (!g || !g->Visible())
            continue;
        painter.save();
        painter.setClipRect(g->BoundsRect(), Qt::IntersectClip);
        painter.translate(g->Left(), g->Top());
        g->Paint(painter);
        painter.restore();
    }
}

// -------------------------------------------------------------------- TLabel

TLabel::TLabel(TComponent* owner, TWinControl* parent, const TProps& p)
    : TGraphicControl(owner, parent, p, 0, 0)
{
    // AutoSize: the label is as large as its one line of text.
    const QFontMetrics fm(Font().ToQFont());
    SetBoundsFields(left_, top_, fm.horizontalAdvance(caption_), fm.height());
}

void TLabel::Paint(QPainter& painter)
{
    // Not transparent: the label fills its rectangle with its colour.
    painter.fillRect(QRect(0, 0, width_, height_), ToQColor(Color()));
    painter.setFont(Font().ToQFont());
    painter.setPen(ToQColor(Font().Color));
    painter.drawText(QRect(0, 0, width_, height_), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption_);
}

// ------------------------------------------------------------------- TButton

void ClassicPushButton::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
        click();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QPushButton::keyPressEvent(e);
}

TButton::TButton(TComponent* owner, TWinControl* parent, const TProps& p)
    : TButton(owner, parent, p, new ClassicPushButton(p.Caption))
{
}

TButton::TButton(TComponent* owner, TWinControl* parent, const TProps& p, ClassicPushButton* b)
    : TWinControl(owner, parent, p, 75, 25)
{
    b->setAutoDefault(false);
    b->setDefault(false);
    AttachWidget(b, true);
    QObject::connect(b, &QPushButton::clicked, b, [this] {
        if (OnClick)
            Application->Dispatch([this] { OnClick(this); });
    });
}

void TButton::Click()
{
    if (auto* b = qobject_cast<QPushButton*>(widget_.data()))
        b->click();
}

// --------------------------------------------------------------------- TEdit

TEdit::TEdit(TComponent* owner, TWinControl* parent, const TProps& p)
    : TWinControl(owner, parent, p, 121, 21)
{
    auto* e = new LineEdit(this, nullptr);
    if (p.MaxLength > 0)
        e->setMaxLength(p.MaxLength);
    if (!p.PasswordChar.isNull())
        e->setEchoMode(QLineEdit::Password);
    e->setContextMenuPolicy(Qt::DefaultContextMenu);
    AttachWidget(e, true);
}

QString TEdit::Text() const
{
    auto* e = qobject_cast<QLineEdit*>(widget_.data());
    return e ? e->text() : QString();
}

int TEdit::MaxLength() const
{
    auto* e = qobject_cast<QLineEdit*>(widget_.data());
    return e ? e->maxLength() : 0;
}

// --------------------------------------------------------------------- TMemo

TMemo::TMemo(TComponent* owner, TWinControl* parent, const TProps& p)
    : TWinControl(owner, parent, p, 185, 89)
    , lines_(p.Lines)
{
    // Each stored line is followed by a line break, so the caret can also
    // stand on the empty line after the last one.
    auto* m = new MemoEdit(lines_.isEmpty() ? QString() : lines_.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    m->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setVerticalScrollBarPolicy(p.ScrollBars == ssVertical || p.ScrollBars == ssBoth ? Qt::ScrollBarAlwaysOn
                                                                                       : Qt::ScrollBarAlwaysOff);
    m->setTabChangesFocus(true);
    m->document()->setDocumentMargin(2); // an edit control's narrow inner margin
    if (p.ReadOnly) {
        // Read-only, yet focusable with a caret; text can be selected and copied.
        m->setReadOnly(true);
        m->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    QPalette pal = m->palette();
    pal.setColor(QPalette::Base, ToQColor(p.Color.value_or(clWindow)));
    pal.setColor(QPalette::Text, ToQColor(Font().Color));
    m->setPalette(pal);
    color_ = p.Color.value_or(clWindow);
    AttachWidget(m, true);
    // A text is known by the title of the panel it is shown in, else by its
    // first line; its scroll bar by the same name.
    if (m->accessibleName().isEmpty()) {
        if (auto* panel = dynamic_cast<TPanel*>(parent_); panel && !panel->AccessibleName().isEmpty())
            m->setAccessibleName(panel->AccessibleName().trimmed());
        else
            for (const QString& line : lines_)
                if (!line.trimmed().isEmpty()) {
                    m->setAccessibleName(line.trimmed());
                    break;
                }
    }
    m->verticalScrollBar()->setAccessibleName(m->accessibleName());
    m->horizontalScrollBar()->setAccessibleName(m->accessibleName());
}

QString TMemo::Text() const
{
    QString text;
    for (const QString& line : lines_)
        text += line + QStringLiteral("\r\n");
    return text;
}

// -------------------------------------------------------------------- TPanel

TPanel::TPanel(TComponent* owner, TWinControl* parent, const TProps& p)
    : TWinControl(owner, parent, p, 185, 41)
{
    AttachWidget(new SurfaceWidget(this, nullptr), false);
}

void TPanel::PaintSurface(QPainter& painter)
{
    const QRect r(0, 0, width_, height_);
    painter.fillRect(r, ToQColor(Color()));
    // One raised bevel, one pixel wide.
    painter.setPen(ToQColor(clBtnHighlight));
    painter.drawLine(0, 0, width_ - 1, 0);
    painter.drawLine(0, 0, 0, height_ - 1);
    painter.setPen(ToQColor(clBtnShadow));
    painter.drawLine(width_ - 1, 0, width_ - 1, height_ - 1);
    painter.drawLine(0, height_ - 1, width_ - 1, height_ - 1);
    painter.setFont(Font().ToQFont());
    painter.setPen(ToQColor(Font().Color));
    painter.drawText(r.adjusted(1, 1, -1, -1), Qt::AlignCenter | Qt::TextSingleLine, caption_);
    // Over the face and bevel, not under a second fill of the face.
    PaintGraphicControls(painter);
}

// -------------------------------------------------------------------- TTimer

TTimer::TTimer(TComponent* owner, const TProps& p)
    : TComponent(owner, p.Name)
    , timer_(new QTimer)
    , interval_(p.Interval)
{
    // A coarse timer may fire up to 5% early; a tick must never come before
    // its interval has passed.
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] {
        if (onTimer_)
            Application->Dispatch([this] { onTimer_(this); });
    });
}

TTimer::~TTimer()
{
    delete timer_;
}

void TTimer::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    Update();
}

void TTimer::SetOnTimer(TNotifyEvent handler)
{
    onTimer_ = std::move(handler);
    Update();
}

bool TTimer::Armed() const
{
    return timer_->isActive();
}

void TTimer::Update()
{
    if (enabled_ && interval_ > 0 && onTimer_)
        timer_->start(interval_);
    else
        timer_->stop();
}

// ----------------------------------------------------------------- TMainMenu

TMainMenu::TMainMenu(TForm* owner, const TProps& p)
    : TComponent(owner, p.Name)
    , bar_(new QMenuBar)
{
    bar_->setObjectName(p.Name);
    bar_->setNativeMenuBar(false);
    bar_->setFont(owner->Font().ToQFont());
    bar_->setAccessibleName(owner->Caption()); // the screen's menu
    owner->AttachMenu(bar_);
}

TMenuItem* TMainMenu::Find(const QString& name) const
{
    std::function<TMenuItem*(const std::vector<TMenuItem*>&)> find =
        [&](const std::vector<TMenuItem*>& items) -> TMenuItem* {
        for (TMenuItem* i : items) {
            if (i->Name() == name)
                return i;
            if (TMenuItem* f = find(i->Items()))
                return f;
        }
        return nullptr;
    };
    return find(items_);
}

TMenuItem::TMenuItem(TMainMenu* menu, const TProps& p)
    : TComponent(menu, p.Name)
    , mainMenu_(menu)
    , caption_(p.Caption)
{
    menu_ = menu->bar_->addMenu(caption_);
    menu_->setObjectName(p.Name);
    menu_->setAccessibleName(caption_);
    action_ = menu_->menuAction();
    action_->setObjectName(p.Name);
    menu->items_.push_back(this);
    if (auto* form = dynamic_cast<TForm*>(menu->Owner()))
        form->FitMenu();
}

TMenuItem::TMenuItem(TMenuItem* parent, const TProps& p)
    : TComponent(parent, p.Name)
    , mainMenu_(parent->mainMenu_)
    , caption_(p.Caption)
{
    action_ = parent->menu_->addAction(caption_);
    action_->setObjectName(p.Name);
    QObject::connect(action_, &QAction::triggered, action_, [this] {
        if (OnClick)
            Application->Dispatch([this] { OnClick(this); });
    });
    parent->items_.push_back(this);
}

void TMenuItem::Click()
{
    if (action_)
        action_->trigger();
}
