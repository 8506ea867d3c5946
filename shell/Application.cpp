#include "shell/Application.h"

#include "shell/ApplicationWindow.h"
#include "shell/Boxes.h"
#include "shell/EventBoundary.h"
#include "shell/Process.h"
#include "shell/Trace.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>
#include <utility>

namespace {

TApplication theApplication;

// The name of the exception being handled, as the language spells it
// ("std::bad_alloc").
QString ExceptionTypeName()
{
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type)
        return QStringLiteral("unknown");
    int status = 0;
    char* name = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    const QString out = QString::fromLatin1(status == 0 && name ? name : type->name());
    std::free(name);
    return out;
}

QString HexAddress(const void* address)
{
    return QString::number(reinterpret_cast<quintptr>(address), 16).toUpper().rightJustified(8, QLatin1Char('0'));
}

// When a box closes, the window that was active before it is activated
// again, unless a handler running during the box moved on to another screen.
// Its screen is active already, so this is no new activation.
void ReactivateAfterBox(TForm* before)
{
    if (before && Application->ActiveForm() == before && before->Showing() && !Application->AppWindow()->Minimized())
        before->Window()->activateWindow();
}

// How long the program's first screen may go without being painted or
// exposed before the taskbar entry comes anyway: a screen the window manager
// maps under other windows, or does not map yet, gets neither.
constexpr int FirstPaintPatienceMs = 400;

// Sees the first paint or expose of the first screen, or that time pass
// without either, then the wait for it ends: start-up pays only for what the
// first screen shows, and the widgets of the other screens are made while
// the loop is idle after it.
class FirstPaintWatcher : public QObject {
public:
    // Owned by the watched surface, so a program that ends before its first
    // paint leaves nothing behind.
    FirstPaintWatcher(QWidget* window, QWidget* surface, std::function<void()> then)
        : QObject(surface)
        , then_(std::move(then))
    {
        surface->installEventFilter(this);
        if (QWindow* handle = window->windowHandle())
            handle->installEventFilter(this);
        QTimer::singleShot(FirstPaintPatienceMs, this, [this] { Seen(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint
            || (e->type() == QEvent::Expose && watched->isWindowType() && static_cast<QWindow*>(watched)->isExposed()))
            Seen();
        return false;
    }

private:
    void Seen()
    {
        if (!then_)
            return;
        // Two turns of the loop later, behind whatever the paint itself
        // queued (the flush to the window system, anyone waiting for the
        // paint).
        QTimer::singleShot(0, qApp, [then = std::exchange(then_, nullptr)] { QTimer::singleShot(0, qApp, then); });
        deleteLater();
    }

    std::function<void()> then_;
};

} // namespace

TApplication* const Application = &theApplication;

void ShowMessage(const QString& text)
{
    Application->ShowMessage(text);
}

void TApplication::Initialize()
{
    if (initialized_)
        return;
    initialized_ = true;
    KeepLargeBuffersOutOfTheHeap();
    SetUpLook();
    // A program whose screens may all be hidden (a viewer closed by Alt+F4)
    // still runs: only the exit path ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(DeferredFileIcon(QStringLiteral(":/pictures/mainicon.ico")));
    // One identity on the desktop: the window class (taken from the
    // application name, not from whatever name the program file has) and the
    // desktop entry's name, which names the class as StartupWMClass.
    QApplication::setApplicationName(QStringLiteral("Quib"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.quib"));
    window_ = new ApplicationWindow();
    InstallShutdownNotice([] { Application->EndAtOnce(0); });
    // Asked at log-off whether it may close, every screen agrees.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, [](QSessionManager&) {});
}

void TApplication::SetTitle(const QString& title)
{
    title_ = title;
    if (window_)
        window_->setWindowTitle(title);
}

void TApplication::Register(TForm* form)
{
    forms_.push_back(form);
    if (!mainFormSet_) {
        mainFormSet_ = true;
        mainForm_ = form;
    }
}

void TApplication::Unregister(TForm* form)
{
    if (form->Showing())
        HideForm(form);
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
    zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), form), zOrder_.end());
    if (active_ == form)
        active_ = nullptr;
    if (mainForm_ == form)
        mainForm_ = nullptr;
    if (entryAfterPaintOf_ == form)
        entryAfterPaintOf_ = nullptr;
    Trace::Step(QStringLiteral("destroy"), form->Name());
}

TForm* TApplication::FindForm(const QString& name) const
{
    for (TForm* f : forms_)
        if (f->Name() == name)
            return f;
    return nullptr;
}

void TApplication::ShowForm(TForm* form)
{
    QWidget* w = form->Window();
    if (w->isVisible())
        return; // not raised, not activated, not moved
    if (!form->TabOrderApplied())
        form->ApplyTabOrder();
    Trace::Step(QStringLiteral("show"), form->Name());
    // The entry first: the screen, mapped after it, takes the focus.
    if (form != entryAfterPaintOf_)
        window_->SetEntryShown(true);
    w->show();
    Activate(form, true);
}

void TApplication::HideForm(TForm* form)
{
    if (!form->Showing())
        return;
    QWidget* w = form->Window();
    Trace::Step(QStringLiteral("hide"), form->Name());
    const bool wasActive = active_ == form;
    if (wasActive)
        form->KeepFocus();
    // Gone unpainted: the next screen brings the entry, and the other
    // screens' widgets are made ahead all the same.
    if (form == mainForm_ && awaitingFirstPaint_)
        EndWaitForFirstPaint();
    w->hide();
    UpdateEntry();
    zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), form), zOrder_.end());
    if (wasActive) {
        active_ = nullptr;
        // The frontmost other visible and enabled screen takes over.
        for (TForm* other : zOrder_) {
            if (other->Showing() && other->Window()->isEnabled()) {
                Activate(other, true);
                break;
            }
        }
    }
}

void TApplication::Activate(TForm* form, bool fromOwnStep)
{
    TForm* previous = active_;
    if (previous && previous != form)
        previous->KeepFocus();
    active_ = form;
    zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), form), zOrder_.end());
    zOrder_.insert(zOrder_.begin(), form);
    // While the program is minimised the screen becomes active in the
    // registry; the window system activates it when the program is restored.
    if (fromOwnStep && !window_->Minimized())
        RaiseAndActivate(form->Window());
    form->FocusFirstOrLast();
    if (previous == form)
        return;
    Trace::Step(QStringLiteral("activate"), form->Name());
    // The focus entered this screen from another screen of ours, or none.
    if (form->OnActivate)
        Dispatch([form] { form->OnActivate(form); });
}

void TApplication::WindowActivated(TForm* form)
{
    // Reports from the window system count only when they change the active
    // screen: a user's click on another screen. Returning from another
    // program, or a box over the screen closing, reactivates the same one.
    if (form == active_ || !form->Showing() || exiting_)
        return;
    // Nor do reports that arrive while a box is up or still closing: the
    // window system catching up with an earlier screen change is no click.
    if (QApplication::activeModalWidget() || Boxes::Presenting() || window_->IgnoresActivation())
        return;
    Activate(form, false);
}

void TApplication::RaiseAndActivate(QWidget* window)
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        window->raise(); // the offscreen platform has no stacking to change
    window->activateWindow();
}

void TApplication::EntryActivated()
{
    // The same screen stays active: no new activation, no OnActivate.
    if (QWidget* target = WindowToActivate())
        RaiseAndActivate(target);
}

QWidget* TApplication::WindowToActivate() const
{
    if (QWidget* box = QApplication::activeModalWidget())
        return box;
    if (active_ && active_->Showing())
        return active_->Window();
    return nullptr;
}

std::vector<QWidget*> TApplication::DesktopWindows() const
{
    std::vector<QWidget*> windows;
    for (TForm* f : forms_)
        if (f->Showing() && std::find(zOrder_.begin(), zOrder_.end(), f) == zOrder_.end())
            windows.push_back(f->Window());
    for (auto it = zOrder_.rbegin(); it != zOrder_.rend(); ++it)
        if ((*it)->Showing())
            windows.push_back((*it)->Window());
    // Boxes lie over the screens.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && IsProgramWindow(w) && std::find(windows.begin(), windows.end(), w) == windows.end())
            windows.push_back(w);
    return windows;
}

void TApplication::UpdateEntry()
{
    const bool anyVisible = std::any_of(forms_.begin(), forms_.end(), [](TForm* f) { return f->Showing(); });
    window_->SetEntryShown(anyVisible);
}

void TApplication::Dispatch(const std::function<void()>& handler)
{
    EventBoundary::Run(handler);
}

void TApplication::ShowException(const Exception& e)
{
    TForm* before = active_;
    Boxes::Present(BoxKind::Exception, title_, WithFullStop(e.Message()));
    ReactivateAfterBox(before);
}

void TApplication::ShowMessage(const QString& text)
{
    TForm* before = active_;
    Boxes::Present(BoxKind::Message, title_, text);
    ReactivateAfterBox(before);
}

void TApplication::StartupFailure(const void* builder)
{
    // From here on the program only ends: a timer of a screen built already
    // (the splash's) must not run its handler inside the box below and reach
    // for a screen that was never made.
    EventBoundary::Close();
    QString className;
    QString message;
    const void* address = builder;
    try {
        throw;
    } catch (const Exception& e) {
        className = e.ClassName();
        message = e.Message();
        address = e.Address();
    } catch (const std::exception& e) {
        className = ExceptionTypeName();
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        className = ExceptionTypeName();
    }
    const QString module = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString text =
        QCoreApplication::translate("TApplication", "Exception %1 in module %2 at %3.\n%4")
            .arg(className, module, HexAddress(address),
                 message.isEmpty() || message.endsWith(QLatin1Char('.')) ? message : message + QLatin1Char('.'));
    Boxes::Present(BoxKind::StartupFailure, QCoreApplication::translate("TApplication", "Application Error"), text);
    EndAtOnce(1);
}

void TApplication::ShowMainForm()
{
    if (launchState_ == wsMinimized) {
        // As if the user had minimised the program before it showed
        // anything: the entry comes up minimised, and the screen joins it.
        window_->StartMinimized();
    } else if (launchState_ == wsMaximized) {
        // A screen of fixed size (the splash) is let out of it to fill the
        // desktop; the window manager decides how large that is.
        QWidget* w = mainForm_->Window();
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        w->setWindowState(w->windowState() | Qt::WindowMaximized);
    }
    mainForm_->Show();
}

int TApplication::Run()
{
    terminated_ = false;
    if (mainForm_ && launchState_ == wsMinimized) {
        // Minimised, the entry is all there is to show, and nothing is
        // painted until the user restores the program, perhaps never: the
        // idle time is there at once.
        ShowMainForm();
        QTimer::singleShot(0, qApp, [this] { MakeWidgetsAhead(); });
    } else if (mainForm_) {
        awaitingFirstPaint_ = true;
        // Under a window manager the entry's window, made, mapped and managed
        // before the first screen, would hold back that screen's first paint:
        // the first screen (off the taskbar) goes first and the entry follows
        // its paint. The offscreen platform has no window manager to wait
        // for, and would activate an entry shown after the screen.
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            entryAfterPaintOf_ = mainForm_;
            // Qt reads a window's icon as it makes the window; the splash,
            // frameless and off the taskbar, shows none, so the application
            // icon (its file read and each size made) comes with the entry.
            iconAfterPaint_ = QApplication::windowIcon();
            QApplication::setWindowIcon(QIcon());
        }
        ShowMainForm();
        // (Unless a handler hid it again as it was shown.)
        if (awaitingFirstPaint_)
            firstPaintWatcher_ = new FirstPaintWatcher(mainForm_->Window(), mainForm_->ClientWidget(), [this] {
                if (EndWaitForFirstPaint() && !exiting_ && !terminated_)
                    UpdateEntry();
            });
    }
    QApplication::exec();
    terminated_ = true;
    RunExitPath();
    Trace::Step(QStringLiteral("exit"), QStringLiteral("0"));
    EndProcess(0);
}

void TApplication::MakeWidgetsAhead()
{
    if (exiting_ || terminated_ || EventBoundary::Closed())
        return;
    for (TForm* f : forms_) {
        if (f->HandleAllocated())
            continue;
        // Through the boundary like any handler: memory running out here is
        // boxed, not the end of the process. After a failure nothing more is
        // made ahead; a screen still without widgets makes them when shown.
        bool made = false;
        EventBoundary::Run([f, &made] {
            f->HandleNeeded();
            made = true;
            Trace::Step(QStringLiteral("ahead"), f->Name());
        });
        if (made)
            QTimer::singleShot(0, qApp, [this] { MakeWidgetsAhead(); });
        return;
    }
}

void TApplication::Terminate()
{
    // Posted: the running handler finishes first.
    QMetaObject::invokeMethod(
        qApp,
        [this] {
            // Taken by the loop: what else is queued in this turn is not
            // the program's work any more.
            terminated_ = true;
            QApplication::exit(0);
        },
        Qt::QueuedConnection);
}

void TApplication::EndAtOnce(int exitCode)
{
    // A log-off while the start-up failure box is up still ends in failure.
    if (EventBoundary::Closed())
        exitCode = 1;
    RunExitPath();
    Trace::Step(QStringLiteral("exit"), QString::number(exitCode));
    EndProcess(exitCode);
}

void TApplication::Close()
{
    if (mainForm_)
        mainForm_->Close();
}

void TApplication::RunExitPath()
{
    if (exiting_)
        return;
    exiting_ = true;
    DestroyForms();
}

void TApplication::DestroyForms()
{
    // All screens disappear together and tool tips go off; then the screens
    // are destroyed newest first. No close handler runs on the way.
    QToolTip::hideText();
    for (TForm* f : forms_)
        if (f->HandleAllocated())
            f->Window()->hide();
    if (window_)
        window_->SetEntryShown(false);
    active_ = nullptr;
    zOrder_.clear();
    while (!forms_.empty())
        delete forms_.back();
}

void TApplication::ResetForTesting()
{
    DestroyForms();
    mainForm_ = nullptr;
    mainFormSet_ = false;
    terminated_ = false;
    exiting_ = false;
    launchState_ = wsNormal;
    EndWaitForFirstPaint();
}

bool TApplication::EndWaitForFirstPaint()
{
    if (!std::exchange(awaitingFirstPaint_, false))
        return false;
    delete firstPaintWatcher_.data();
    if (!iconAfterPaint_.isNull())
        QApplication::setWindowIcon(std::exchange(iconAfterPaint_, QIcon()));
    QTimer::singleShot(0, qApp, [this] { MakeWidgetsAhead(); });
    return std::exchange(entryAfterPaintOf_, nullptr) != nullptr;
}
