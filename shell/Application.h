#pragma once
// The application object: title, icon, the registry of screens in creation
// order, activation, the main screen, the run loop and the exit path. The
// event boundary, the boxes and the process's end live in files of their own.
//
// The registry and the screens know each other on purpose: a screen
// registers itself as it is built and asks the registry to show, hide and
// activate it, and the registry holds the screens in creation order. That
// pair is the program's one two-way dependency; the controls need neither.

#include "shell/Exception.h"
#include "shell/Forms.h"
#include "shell/Process.h"

#include <QIcon>
#include <QPointer>
#include <functional>
#include <vector>

class ApplicationWindow;

// How a window is shown: the launch state of the program's first screen.
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

class TApplication {
public:
    // Sets up the look, the log-off and shutdown notices, the icon, the
    // program's identity on the desktop and the application window. The
    // platform (QApplication) must exist already.
    void Initialize();

    // Also the label of the program's taskbar entry.
    void SetTitle(const QString& title);
    const QString& Title() const { return title_; }

    // Creates a screen. Any failure here, the program's own or not (memory
    // running out while a screen is built), is a start-up failure: the
    // failure box, then the exit path with exit code 1.
    template <class T>
    void CreateForm(T*& ref)
    {
        try {
            ref = Build<T>();
        } catch (...) {
            StartupFailure(reinterpret_cast<const void*>(&Build<T>));
        }
    }

    // How the program was launched (--minimized, --maximized): Run shows the
    // main screen maximised, or starts as the taskbar entry alone.
    void SetLaunchState(TWindowState state) { launchState_ = state; }

    // Shows the main screen and runs the event loop until the orderly end;
    // then the exit path, and the process ends with exit code 0.
    [[noreturn]] int Run();

    // Orderly end: the loop stops once the running handler has finished.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // End at once: the exit path, then the process ends. Never returns.
    [[noreturn]] void EndAtOnce(int exitCode = 0);

    // The application-level close (the taskbar entry's Close): a close request
    // to the main screen while there is one, otherwise nothing.
    void Close();

    TForm* MainForm() const { return mainForm_; }
    const std::vector<TForm*>& Forms() const { return forms_; }
    TForm* ActiveForm() const { return active_; }
    TForm* FindForm(const QString& name) const;

    // Runs a handler through the event boundary (EventBoundary.h).
    void Dispatch(const std::function<void()>& handler);
    void ShowException(const Exception& e);
    // The plain message box with one "OK"; returns once it is dismissed.
    void ShowMessage(const QString& text);

    // Internal, for TForm.
    void Register(TForm* form);
    void Unregister(TForm* form);
    void ShowForm(TForm* form);
    void HideForm(TForm* form);
    void WindowActivated(TForm* form);

    // For the application window: the window manager activated the entry;
    // the program's visible screens and boxes, back to front; the window to
    // activate (the box up, or the active screen); activating it.
    void EntryActivated();
    std::vector<QWidget*> DesktopWindows() const;
    QWidget* WindowToActivate() const;
    void RaiseAndActivate(QWidget* window);
    // The window that carries the taskbar entry (made by Initialize).
    ApplicationWindow* AppWindow() const { return window_; }

    // Hides and destroys every screen, newest first (the exit path's first
    // two steps). Tests use it to start each case afresh.
    void DestroyForms();
    void ResetForTesting();

private:
    void Activate(TForm* form, bool fromOwnStep);
    // The run loop's first showing, in the launch state.
    void ShowMainForm();
    // Makes the widgets of the next screen that has none, one screen per turn
    // of the loop, until every screen has them.
    void MakeWidgetsAhead();
    void UpdateEntry();
    // The first screen painted or exposed, gone unpainted, or not seen for a
    // while: the application icon goes back to the windows and the other
    // screens' widgets are made ahead. True if the entry was still waiting.
    bool EndWaitForFirstPaint();
    void RunExitPath();
    template <class T>
    static T* Build()
    {
        return new T();
    }
    // Reports the exception being handled; `builder` stands for the failing
    // code when the exception does not say where it was raised.
    [[noreturn]] void StartupFailure(const void* builder);

    QString title_;
    ApplicationWindow* window_ = nullptr;
    std::vector<TForm*> forms_; // creation order
    std::vector<TForm*> zOrder_; // most recently activated first
    TForm* mainForm_ = nullptr;
    bool mainFormSet_ = false;
    TForm* active_ = nullptr;
    bool terminated_ = false;
    bool exiting_ = false;
    bool initialized_ = false;
    TWindowState launchState_ = wsNormal;
    // From the run loop's first showing to the first screen's first paint.
    bool awaitingFirstPaint_ = false;
    QPointer<QObject> firstPaintWatcher_;
    // The screen shown before the taskbar entry, which follows its first paint.
    TForm* entryAfterPaintOf_ = nullptr;
    // The application icon, withheld from the windows until then.
    QIcon iconAfterPaint_;
};

extern TApplication* const Application;

// The plain message box, as the screens call it.
void ShowMessage(const QString& text);
