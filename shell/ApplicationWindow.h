#pragma once
// The application window: how the desktop sees one program although every
// screen and box is a top-level window of its own. This window is never seen
// as a window (one pixel, beyond the desktop's bottom-right corner, without
// frame); it carries the program's one taskbar entry, titled with the
// application title and showing the application icon, while every other
// window of the program stays off the taskbar and the pager. Minimising the
// entry, or one screen by its own title-bar button, takes every window of the
// program off the desktop; restoring brings the same ones back. Neither
// changes a screen's Visible nor runs a handler.

#include <QPointer>
#include <QWidget>
#include <utility>
#include <vector>

class ApplicationWindow : public QWidget {
public:
    ApplicationWindow();

    // The entry is there while at least one screen is visible.
    void SetEntryShown(bool shown);

    // Launched minimised: the entry, when it appears, comes up minimised,
    // and every window shown joins it until the user restores the program.
    void StartMinimized();

    // The program's windows are off the desktop (minimised).
    bool Minimized() const { return minimized_; }

    // While the program is minimised or on its way back, the window system's
    // reports of activation are part of that, not the user's choice of a
    // screen.
    bool IgnoresActivation() const { return minimized_ || restoring_; }

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Asks the window system to minimise or restore one window.
    void Request(QWidget* w, bool minimized);
    void StateReported(QWidget* w, bool minimized);
    void MinimizeAll();
    void RestoreAll();
    // Windows the program asked back that the window system has not yet
    // reported back.
    bool WindowsToComeBack() const;
    void CheckRestoreLater();
    void CheckRestore();

    bool minimized_ = false;
    // The offscreen platform activates every window it shows, this one too:
    // its reports of that, still to come.
    int activatedByShow_ = 0;
    // Restored, waiting for the window system to bring every window back
    // and then activate this one. A window manager focuses each window as it
    // maps it again, the one the user restored the program by first; only an
    // activation of this one after the last window is back ends the wait.
    QPointer<QWidget> restoring_;
    // Some window was reported activated since the restore began.
    bool activationHeard_ = false;
    std::vector<QPointer<QWidget>> minimizedWindows_;
    // Changes asked for and not yet reported done: window, minimised.
    std::vector<std::pair<QPointer<QWidget>, bool>> requested_;
};

// True for a top-level window of the program that the desktop shows as part
// of it: a screen or a box, not a menu, tool tip or the application window.
bool IsProgramWindow(const QWidget* w);
