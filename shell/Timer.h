#pragma once
// A non-visual component that runs its handler, through the event boundary,
// every Interval milliseconds while it is enabled.

#include "shell/Components.h"

class QTimer;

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
