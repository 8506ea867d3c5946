#pragma once
// The component model the screens are written in: components with designer
// names, controls with bounds relative to their parent's client area,
// graphic controls painted by their parent, windowed controls backed by a
// Qt widget. Layout values arrive as one TProps per control; each kind reads
// the fields it uses and keeps its own defaults for the rest.

#include "shell/Graphics.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QPainter;
class QTimer;
class TForm;
class TLabel;
class TWinControl;

class TObject {
public:
    virtual ~TObject() = default;
};

using WORD = std::uint16_t;
enum TShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
using TShiftState = unsigned;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;

// Binds a screen's member function as an event handler.
template <class C, class... A>
std::function<void(A...)> Handler(C* self, void (C::*method)(A...))
{
    return [self, method](A... args) { (self->*method)(std::forward<A>(args)...); };
}

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TDragMode { dmManual, dmAutomatic };

// Layout values of one control, in a fixed order for designated initialisers.
// Width/Height of -1 take the kind's default; ShowHint and Font, when given,
// switch ParentShowHint and ParentFont off.
struct TProps {
    QString Name;
    int Left = 0;
    int Top = 0;
    int Width = -1;
    int Height = -1;
    QString Caption;
    QString Hint;
    std::optional<bool> ShowHint;
    std::optional<TFont> Font;
    std::optional<TColor> Color;
    int TabOrder = -1;
    bool Visible = true;
    int MaxLength = 0; // TEdit
    QChar PasswordChar; // TEdit
    QStringList Lines; // TMemo
    bool ReadOnly = false; // TMemo
    TScrollStyle ScrollBars = ssNone; // TMemo
    int Interval = 1000; // TTimer
    TDragMode DragMode = dmManual; // TImage
    QString Picture; // TImage, TBitBtn: resource path of the picture file
    QString AccessibleName; // when neither caption nor hint says what the control is
    TLabel* AccessibleLabel = nullptr; // the label that names a field, for a screen reader
};

class TComponent : public TObject {
public:
    TComponent(TComponent* owner, QString name);
    ~TComponent() override;

    const QString& Name() const { return name_; }
    TComponent* Owner() const { return owner_; }
    const std::vector<TComponent*>& Components() const { return components_; }
    // The owned component called `name` (designer names ignore case), or
    // null: how handlers, tests and the monkey run reach a control by name.
    TComponent* FindComponent(QStringView name) const;

private:
    QString name_;
    TComponent* owner_;
    std::vector<TComponent*> components_; // owned, in creation order
};

class TControl : public TComponent {
public:
    TControl(TComponent* owner, TWinControl* parent, const TProps& props, int defaultWidth, int defaultHeight);

    TWinControl* Parent() const { return parent_; }
    TForm* Form() const;

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    QRect BoundsRect() const { return {left_, top_, width_, height_}; }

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
    virtual void VisibleChanged() = 0;
    void SetBoundsFields(int left, int top, int width, int height);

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
    QWidget* Widget() const { return widget_; }
    // Where children are placed and graphic children painted.
    virtual QWidget* ClientWidget() const { return widget_; }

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

protected:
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

class TLabel : public TGraphicControl {
public:
    TLabel(TComponent* owner, TWinControl* parent, const TProps& props);
    void Paint(QPainter& painter) override;
};

// A push button as the classic desktop has it: Enter clicks the focused
// button like Space, there is no default button, and Esc does nothing.
class ClassicPushButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

class TButton : public TWinControl {
public:
    TButton(TComponent* owner, TWinControl* parent, const TProps& props);
    TNotifyEvent OnClick;
    void Click(); // as a user's click: through the event boundary

protected:
    // For kinds of button that draw their own face.
    TButton(TComponent* owner, TWinControl* parent, const TProps& props, ClassicPushButton* button);
};

class TEdit : public TWinControl {
public:
    TEdit(TComponent* owner, TWinControl* parent, const TProps& props);
    QString Text() const;
    int MaxLength() const;
    TKeyEvent OnKeyDown;
};

class TMemo : public TWinControl {
public:
    TMemo(TComponent* owner, TWinControl* parent, const TProps& props);
    const QStringList& Lines() const { return lines_; }
    // The memo's text: every stored line followed by CR LF.
    QString Text() const;

private:
    QStringList lines_;
};

class TPanel : public TWinControl {
public:
    TPanel(TComponent* owner, TWinControl* parent, const TProps& props);
    void PaintSurface(QPainter& painter) override;
};

class TTimer : public TComponent {
public:
    TTimer(TComponent* owner, const TProps& props);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int Interval() const { return interval_; }
    bool Armed() const;

    // Assigning the handler arms the timer when it is enabled with an interval.
    void SetOnTimer(TNotifyEvent handler);

private:
    void Update();
    QTimer* timer_;
    bool enabled_ = true;
    int interval_;
    TNotifyEvent onTimer_;
};

class TMenuItem;

class TMainMenu : public TComponent {
public:
    TMainMenu(TForm* owner, const TProps& props);
    QMenuBar* MenuBar() const { return bar_; }
    TMenuItem* Find(const QString& name) const;

private:
    friend class TMenuItem;
    QPointer<QMenuBar> bar_;
    std::vector<TMenuItem*> items_;
};

class TMenuItem : public TComponent {
public:
    TMenuItem(TMainMenu* menu, const TProps& props); // a top item on the bar
    TMenuItem(TMenuItem* parent, const TProps& props); // an item in its list
    const QString& Caption() const { return caption_; }
    QMenu* Menu() const { return menu_; }
    QAction* Action() const { return action_; }
    const std::vector<TMenuItem*>& Items() const { return items_; }
    TNotifyEvent OnClick;
    void Click(); // as a user's choice: through the event boundary

private:
    TMainMenu* mainMenu_;
    QString caption_;
    QPointer<QMenu> menu_;
    QPointer<QAction> action_;
    std::vector<TMenuItem*> items_;
};
