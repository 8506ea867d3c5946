#pragma once
// A sound cue: a hidden media player bound to one wave file. The screens only
// ever call Open() and then Play(). Each player opens its own device
// instance, so cues on different players overlap, and opening a player again
// cuts its own sound and starts it afresh.

#include "shell/Controls.h"
#include "sound/MCIError.h"
#include "sound/WaveAudio.h"

#include <memory>
#include <optional>

class TMediaPlayer : public TWinControl {
public:
    // Reads Name, FileName, the bounds and TabOrder; the player is never
    // visible and takes no focus, whatever the layout says.
    TMediaPlayer(TComponent* owner, TWinControl* parent, const TProps& props);
    // Closes the device, silencing a sound still playing.
    ~TMediaPlayer() override;

    // Closes the device if open, then opens the file anew. Raises
    // EMCIDeviceError when the file cannot be opened; the player is then
    // left closed.
    void Open();
    // Starts playing and returns at once. Raises EMCIDeviceError only when
    // no device is open; a failure to start is kept in LastResult().
    void Play();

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

    QString fileName_;
    bool autoRewind_ = true;
    WaveAudio::DeviceId deviceId_ = 0;
    unsigned lastResult_ = 0;
    std::optional<WaveAudio::Completion> lastNotify_;
    int notifyCount_ = 0;
    // Notices may arrive after the player is gone; they check this first.
    std::shared_ptr<TMediaPlayer*> self_;
};
