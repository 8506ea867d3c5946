/*
 * Drives one device of the current wave-audio service; deviceId_ is zero while none is open. Open
 * replaces the device and Play starts it, so Open must come first. Completion notices return later
 * through a shared cell that the destructor nulls.
 */
#include "sound/MediaPlayer.h"

#include "shell/EventBoundary.h"
#include "shell/Trace.h"

namespace {

constexpr int DefaultWidth = 253;
constexpr int DefaultHeight = 30;

} // namespace

TMediaPlayer::TMediaPlayer(TComponent* owner, const TMediaPlayerProps& props)
    : TComponent(owner, props.Name)
    , designBounds_(props.Left, props.Top, props.Width >= 0 ? props.Width : DefaultWidth,
                    props.Height >= 0 ? props.Height : DefaultHeight)
    , tabOrder_(props.TabOrder)
    , fileName_(props.FileName)
    , self_(std::make_shared<TMediaPlayer*>(this))
{
}

TMediaPlayer::~TMediaPlayer()
{
    *self_ = nullptr;
    // The cell is already null here, so a notice caused by this close finds no player.
    CloseDevice();
}

void TMediaPlayer::CloseDevice()
{
    if (deviceId_ == 0)
        return;
    const WaveAudio::DeviceId id = deviceId_;
    deviceId_ = 0;
    WaveAudio::Current().Close(id);
    Trace::Step(QStringLiteral("close"), Name());
}

void TMediaPlayer::Open()
{
    CloseDevice();

    WaveAudio::Service& audio = WaveAudio::Current();
    WaveAudio::DeviceId id = 0;
    lastResult_ = audio.Open(fileName_, id);
    if (lastResult_ != WaveAudio::Ok) {
        const std::optional<QString> text = audio.ErrorText(lastResult_);
        throw EMCIDeviceError(text ? *text : QStringLiteral("Unknown error code"));
    }
    deviceId_ = id;
    Trace::Step(QStringLiteral("open"), Name());
}

void TMediaPlayer::Play()
{
    if (deviceId_ == 0)
        throw EMCIDeviceError(QStringLiteral("No MCI device open"));

    WaveAudio::Service& audio = WaveAudio::Current();
    // A 1000-frame sound that played out stands at 1000 and is rewound; one that failed at frame
    // 400 goes on from there.
    if (autoRewind_) {
        std::int64_t position = -1, length = -2;
        if (audio.Position(deviceId_, position) == WaveAudio::Ok && audio.Length(deviceId_, length) == WaveAudio::Ok
            && position == length)
            audio.SeekToStart(deviceId_);
    }

    Trace::Step(QStringLiteral("play"), Name());
    // Weak, so a handler still held by the service does not keep the cell alive.
    std::weak_ptr<TMediaPlayer*> weak = self_;
    lastResult_ = audio.Play(deviceId_, [weak](WaveAudio::Completion how) {
        const auto self = weak.lock();
        if (!self || !*self)
            return;
        TMediaPlayer* player = *self;
        // Updated before OnNotify runs, so the handler already sees this notice.
        player->lastNotify_ = how;
        ++player->notifyCount_;
        if (player->OnNotify)
            EventBoundary::Run([player] { player->OnNotify(player); });
    });
}
