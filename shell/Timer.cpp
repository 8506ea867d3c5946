#include "shell/Timer.h"

#include "shell/EventBoundary.h"

#include <QTimer>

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
            EventBoundary::Run([this] { onTimer_(this); });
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
