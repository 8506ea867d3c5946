#pragma once
// The event boundary: the one place the program's handlers are run. A
// failure leaving a handler is reported in the exception box and the program
// goes on; no exception ever crosses a toolkit frame.

#include <functional>

namespace EventBoundary {

void Run(const std::function<void()>& handler);

// After a failed start-up no handler runs any more, since the screens a
// handler reaches may never have been built.
void Close();
bool Closed();

} // namespace EventBoundary
