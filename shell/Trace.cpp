/*
 * Routes steps through one function-local sink, built on first use, empty until SetSink fills it.
 */
#include "shell/Trace.h"

namespace Trace {

namespace {
Sink& sink()
{
    static Sink s;
    return s;
}
} // namespace

void SetSink(Sink s)
{
    sink() = std::move(s);
}

void Step(const QString& step, const QString& target)
{
    if (sink())
        sink()(step, target);
}

} // namespace Trace
