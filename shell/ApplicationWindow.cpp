#include "shell/ApplicationWindow.h"

#include "shell/Application.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QToolTip>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <xcb/xcb.h>

namespace {

// Qt 6.4 offers no call for the window states and window-manager hints a
// program sets for itself, so on X11 they are written through Qt's own
// connection: in order with Qt's requests, before the window is mapped.
xcb_connection_t* X11()
{
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        return x11->connection();
    return nullptr;
}

// The atoms of the hints below, asked for together at the first need: one
// round trip to the server before the first window is mapped, not one each.
struct HintAtoms {
    xcb_atom_t state, skipTaskbar, skipPager, motif;
};

const HintAtoms& Atoms(xcb_connection_t* c)
{
    static const HintAtoms atoms = [c] {
        const char* const names[] = {"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER",
                                     "_MOTIF_WM_HINTS"};
        xcb_intern_atom_cookie_t asked[std::size(names)];
        for (std::size_t i = 0; i < std::size(names); ++i)
            asked[i] = xcb_intern_atom(c, 0, std::uint16_t(std::strlen(names[i])), names[i]);
        xcb_atom_t got[std::size(names)];
        for (std::size_t i = 0; i < std::size(names); ++i) {
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, asked[i], nullptr);
            got[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            std::free(reply);
        }
        return HintAtoms{got[0], got[1], got[2], got[3]};
    }();
    return atoms;
}

// Skip-taskbar and skip-pager join whatever _NET_WM_STATE holds; Qt merges
// its own states into the property when it maps the window, and the window
// manager drops the property whenever the window is hidden, so this is done
// at every show.
void KeepOffTaskbarAndPager(QWidget* w)
{
    xcb_connection_t* c = X11();
    if (!c || !w->internalWinId())
        return;
    const xcb_atom_t state = Atoms(c).state;
    const xcb_atom_t skip[] = {Atoms(c).skipTaskbar, Atoms(c).skipPager};
    const auto window = xcb_window_t(w->internalWinId());
    std::vector<xcb_atom_t> atoms;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, state, XCB_ATOM_ATOM, 0, 1024), nullptr);
    if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        atoms.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    for (xcb_atom_t a : skip)
        if (std::find(atoms.begin(), atoms.end(), a) == atoms.end())
            atoms.push_back(a);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32, std::uint32_t(atoms.size()),
                        atoms.data());
}

// The entry's window menu holds Restore, Minimize and Close only: the window
// has no frame and cannot be moved, sized or maximised.
void OfferMinimizeAndCloseOnly(QWidget* w)
{
    xcb_connection_t* c = X11();
    if (!c || !w->internalWinId())
        return;
    const xcb_atom_t motif = Atoms(c).motif;
    enum : std::uint32_t { Functions = 1, Decorations = 2, FuncMinimize = 1 << 3, FuncClose = 1 << 5 };
    const std::uint32_t hints[5] = {Functions | Decorations, FuncMinimize | FuncClose, 0, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(w->internalWinId()), motif, motif, 32, 5, hints);
}

// The window system's view, which the widget's own state follows only once
// the report of a change has been handled.
bool IsMinimized(const QWidget* w)
{
    const QWindow* window = w->windowHandle();
    return (window ? window->windowStates() : w->windowState()) & Qt::WindowMinimized;
}

QWidget* WidgetOf(const QWindow* window)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window)
            return w;
    return nullptr;
}

} // namespace

bool IsProgramWindow(const QWidget* w)
{
    if (!w->isWindow() || dynamic_cast<const ApplicationWindow*>(w))
        return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop: return false;
    default: return true;
    }
}

ApplicationWindow::ApplicationWindow()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("ApplicationWindow"));
    // The screen shown with it takes the focus, not this window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(1, 1);
    qApp->installEventFilter(this);
}

void ApplicationWindow::SetEntryShown(bool shown)
{
    if (shown == isVisible())
        return;
    if (!shown) {
        hide();
        minimized_ = false;
        restoring_ = nullptr;
        minimizedWindows_.clear();
        requested_.clear();
        return;
    }
    // Just beyond the desktop's bottom-right corner, where a window manager
    // that keeps windows on the desktop leaves a one-pixel window as well.
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    move(desktop.right() + 1, desktop.bottom() + 1);
    winId();
    OfferMinimizeAndCloseOnly(this);
    // A window manager leaves it inactive (it is shown without activation);
    // the offscreen platform reports it activated, which no user chose.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        ++activatedByShow_;
    // Asked before the window is mapped, so it never reaches the desktop.
    if (minimized_)
        Request(this, true);
    show();
}

void ApplicationWindow::StartMinimized()
{
    if (isVisible())
        return;
    minimized_ = true;
}

void ApplicationWindow::changeEvent(QEvent* e)
{
    // The user chose the entry (a click on it, a window switcher): the
    // active screen, or the box over it, is activated instead.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (activatedByShow_ > 0)
            --activatedByShow_;
        else if (!IgnoresActivation())
            Application->EntryActivated();
    }
    QWidget::changeEvent(e);
}

void ApplicationWindow::closeEvent(QCloseEvent* e)
{
    e->ignore();
    Application->Close();
}

bool ApplicationWindow::eventFilter(QObject* watched, QEvent* e)
{
    // The window system reports a window minimised or restored.
    if (e->type() == QEvent::WindowStateChange && watched->isWindowType() && e->spontaneous()) {
        if (QWidget* w = WidgetOf(static_cast<QWindow*>(watched)); w && (w == this || IsProgramWindow(w)))
            StateReported(w, IsMinimized(w));
        return false;
    }
    if (!watched->isWidgetType())
        return false;
    if (restoring_ && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress)) {
        // The user acts before the window system activated the window the
        // restore waits for: the wait is over.
        restoring_ = nullptr;
        return false;
    }
    auto* w = static_cast<QWidget*>(watched);
    if (w != this && !IsProgramWindow(w))
        return false;
    if (e->type() == QEvent::Show && !e->spontaneous()) {
        // (Spontaneous shows are windows coming back from minimised.)
        if (w != this)
            KeepOffTaskbarAndPager(w);
        if (minimized_ && w != this) {
            // Shown while the program is minimised: it joins the others.
            Request(w, true);
            minimizedWindows_.push_back(w);
        } else if (!minimized_) {
            // Hidden while minimised, it would come back minimised.
            Request(w, false);
        }
    }
    if (e->type() == QEvent::WindowActivate && restoring_) {
        activationHeard_ = true;
        if (w == restoring_ && !WindowsToComeBack())
            CheckRestoreLater();
    }
    return false;
}

void ApplicationWindow::Request(QWidget* w, bool minimized)
{
    if (IsMinimized(w) == minimized)
        return;
    auto it = std::find_if(requested_.begin(), requested_.end(), [w](const auto& r) { return r.first == w; });
    if (it != requested_.end())
        it->second = minimized;
    else
        requested_.emplace_back(w, minimized);
    w->setWindowState(minimized ? w->windowState() | Qt::WindowMinimized : w->windowState() & ~Qt::WindowMinimized);
}

void ApplicationWindow::StateReported(QWidget* w, bool minimized)
{
    // A report about a window whose change the program asked for is the
    // answer to it, or a late report from before it: no one else's act.
    requested_.erase(std::remove_if(requested_.begin(), requested_.end(), [](const auto& r) { return !r.first; }),
                     requested_.end());
    auto it = std::find_if(requested_.begin(), requested_.end(), [w](const auto& r) { return r.first == w; });
    if (it != requested_.end()) {
        if (it->second == minimized)
            requested_.erase(it);
        if (!activationHeard_ && !WindowsToComeBack())
            CheckRestoreLater();
        return;
    }
    if (!w->isVisible())
        return;
    if (minimized && !minimized_)
        MinimizeAll(); // the entry, or one screen by its own button
    else if (!minimized && minimized_)
        RestoreAll(); // the entry, or any window brought back by the window manager
}

void ApplicationWindow::MinimizeAll()
{
    minimized_ = true;
    restoring_ = nullptr;
    QToolTip::hideText();
    minimizedWindows_.clear();
    for (QWidget* w : Application->DesktopWindows())
        minimizedWindows_.push_back(w);
    Request(this, true);
    for (const QPointer<QWidget>& w : minimizedWindows_)
        if (w && w->isVisible())
            Request(w, true);
}

void ApplicationWindow::RestoreAll()
{
    minimized_ = false;
    QWidget* target = Application->WindowToActivate();
    // Until every window is back and this one is active, the window system's
    // reports of activation are the windows coming back.
    restoring_ = target;
    activationHeard_ = false;
    // Back to front, the window to activate last, so the stacking returns
    // as it was.
    Request(this, false);
    for (const QPointer<QWidget>& w : minimizedWindows_)
        if (w && w != target && w->isVisible())
            Request(w, false);
    minimizedWindows_.clear();
    if (target) {
        Request(target, false);
        Application->RaiseAndActivate(target);
    }
    if (!activationHeard_ && !WindowsToComeBack())
        CheckRestoreLater();
}

bool ApplicationWindow::WindowsToComeBack() const
{
    return std::any_of(requested_.begin(), requested_.end(),
                       [](const auto& r) { return r.first && !r.second && r.first->isVisible(); });
}

void ApplicationWindow::CheckRestoreLater()
{
    // Decided once the reports that arrived with this one are handled: Qt
    // hands on the window system's reports of a turn together, and among them
    // a window mapped before this one can be reported active after it.
    QMetaObject::invokeMethod(
        this, [this] { CheckRestore(); }, Qt::QueuedConnection);
}

void ApplicationWindow::CheckRestore()
{
    if (!restoring_ || WindowsToComeBack())
        return;
    QWidget* active = QApplication::activeWindow();
    if (active && active != restoring_ && activationHeard_) {
        // The window system activated another window after this one.
        Application->RaiseAndActivate(restoring_);
        return;
    }
    // Active, or the window system reports no activation as it maps a window
    // (Qt may still hold this one for active from before the program was
    // minimised: it hears late that the focus left, and then this one's
    // activation brings no event).
    restoring_ = nullptr;
}
