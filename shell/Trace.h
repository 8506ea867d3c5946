#pragma once
// Observable steps (show, hide, destroy, activate, open, play, box, exit...)
// reported to a sink. The program installs none, so nothing is logged; tests
// install a recorder and compare what happened with expected-step tables.

#include <QString>
#include <functional>

namespace Trace {

using Sink = std::function<void(const QString& step, const QString& target)>;

void SetSink(Sink sink);
void Step(const QString& step, const QString& target);

} // namespace Trace
