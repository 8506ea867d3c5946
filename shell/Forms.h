#pragma once
// A screen: one top-level window built from its layout, hidden at creation.
// Showing, hiding, activation and close requests go through TApplication,
// which keeps the registry and decides activation itself rather than trusting
// each window manager's order.

#include "shell/Controls.h"

class QScrollArea;
class FormWindow;
class AutoScrollArea;

enum TBorderStyle { bsNone, bsDialog, bsSizeable };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

struct TFormProps {
    QString Name;
    QString Caption;
    TBorderStyle BorderStyle = bsSizeable;
    int Left = 0;
    int Top = 0;
    int ClientWidth = -1; // stored for bsNone and bsDialog screens
    int ClientHeight = -1;
    int Width = 320; // outer size, stored for bsSizeable screens instead
    int Height = 240;
    TColor Color = clBtnFace;
    TFont Font;
    QString Icon; // resource path of an ICO file
    QString AccessibleName; // what a screen reader calls a screen whose caption is never shown
};

// Classic window metrics by which an outer size becomes a client size.
namespace ClassicMetrics {
constexpr int SizingBorder = 4;
constexpr int Caption = 19;
constexpr int MenuBar = 19;
constexpr int ScrollBar = 16;
} // namespace ClassicMetrics

class TForm : public TWinControl {
public:
    explicit TForm(const TFormProps& props);
    ~TForm() override;

    // Registry operations: showing a visible screen or hiding a hidden one
    // does nothing at all.
    void SetVisible(bool visible) override;
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    // A close request, as from the frame's close button or Alt+F4.
    void Close();

    TCloseEvent OnClose;
    TNotifyEvent OnActivate;

    TBorderStyle BorderStyle() const { return borderStyle_; }
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    bool AutoScroll() const { return borderStyle_ == bsSizeable; }
    bool Active() const;
    bool IsDestroying() const { return destroying_; }
    bool TabOrderApplied() const { return tabOrderApplied_; }

    QWidget* Window() const { return Widget(); }
    QWidget* ClientWidget() const override;
    QScrollArea* ScrollArea() const;
    // The window is made and shown; asks for nothing.
    bool Showing() const { return widget_ && widget_->isVisible(); }

    // Internal.
    void AttachMenu(TMainMenu* menu) override;
    void MenuChanged() override;
    void FitMenu();
    void ControlVisibilityChanged(TControl* control) override;
    void UpdateScrollRange();
    void ApplyTabOrder();
    void FocusFirstOrLast();
    // Notes what has the focus as the screen stops being active, for
    // FocusFirstOrLast to give it back.
    void KeepFocus();
    // Focuses the first (or last) visible tab stop; false when there is
    // none, and the focus stays where it is.
    bool FocusTabStop(bool first);
    // Moves the focus to the screen itself when it is on `widget` or inside it.
    void TakeFocusFrom(QWidget* widget) override;
    void PaintSurface(QPainter& painter) override;

protected:
    void VisibleChanged() override { }
    void CreateWidget() override;

private:
    friend class FormWindow;
    QString icon_;
    TMainMenu* menu_ = nullptr;
    TBorderStyle borderStyle_;
    int clientWidth_;
    int clientHeight_;
    QWidget* surface_ = nullptr;
    AutoScrollArea* scroll_ = nullptr;
    bool tabOrderApplied_ = false;
    bool destroying_ = false;
    bool activatedBefore_ = false;
    QPointer<QWidget> keptFocus_;
};

// Destroys a screen and clears the reference to it.
template <class T>
void FreeAndNil(T*& form)
{
    T* f = form;
    form = nullptr;
    delete f;
}
