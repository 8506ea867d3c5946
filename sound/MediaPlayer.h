#pragma once
// A sound cue: a media player bound to one wave file, a component with no
// window (the screens never show their players). The screens only ever call
// Open() and then Play(). Each player opens its own device instance, so cues
// on different players overlap, and opening a player again cuts its own
// sound and starts it afresh.

#include "shell/Components.h"
#include "sound/MCIError.h"
#include "sound/WaveAudio.h"

#include <QRect>
#include <memory>
#include <optional>

// A player's layout values, in the order the designer lists them. Where the
// designer left it (bounds, tab order, Visible) is kept as data only: it
// makes no window and takes no focus, whatever the layout says.
struct TMediaPlayerProps {
    QString Name;
    int Left = 0;
    int Top = 0;
    int Width = -1;
    int Height = -1;
    int TabOrder = -1;
    bool Visible = false;
    QString FileName;
};

class TMediaPlayer : public TComponent {
public:
    TMediaPlayer(TComponent* owner, const TMediaPlayerProps& props);
    // Closes the device, silencing a sound still playing.
    ~TMediaPlayer() override;

    // Closes the device if open, then opens the file anew. Raises
    // EMCIDeviceError when the file cannot be opened; the player is then
    // left closed.
    void Open();
    // Starts playing and returns at once. Raises EMCIDeviceError only when
    // no device is open; a failure to start is kept in LastResult().
    void Play();

    // Where the designer placed the player, and its place in the tab order.
    QRect DesignBounds() const { return designBounds_; }
    int TabOrder() const { return tabOrder_; }

    const QString& FileName() const { return fileName_; }
    void SetFileName(const QString& name) { fileName_ = name; }
    bool AutoRewind() const { return autoRewind_; }
    void SetAutoRewind(bool on) { autoRewind_ = on; }

    bool IsOpen() const { return deviceId_ != 0; }
    WaveAudio::DeviceId DeviceId() const { return deviceId_; }
    unsigned LastResult() const { return lastResult_; }
    // How the latest play request ended, once its notice has arrived.
    std::optional<WaveAudio::Completion> LastNotify() const { return lastNotify_; }
    int NotifyCount() const { return notifyCount_; }

    // Called with each completion notice, through the event boundary.
    TNotifyEvent OnNotify;

private:
    void CloseDevice();

    QRect designBounds_;
    int tabOrder_;
    QString fileName_;
    bool autoRewind_ = true;
    WaveAudio::DeviceId deviceId_ = 0;
    unsigned lastResult_ = 0;
    std::optional<WaveAudio::Completion> lastNotify_;
    int notifyCount_ = 0;
    // Notices may arrive after the player is gone; they check this first.
    std::shared_ptr<TMediaPlayer*> self_;
};
