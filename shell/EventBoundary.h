#pragma once
// The event boundary: the one place the program's handlers are run. A
// failure leaving a handler is reported in the exception box and the program
// goes on; no exception ever crosses a toolkit frame.

#include <functional>

class Exception;

namespace EventBoundary {

void Run(const std::function<void()>& handler);

// Reports a failure caught where no handler runs (a picture that fails to
// draw inside a paint), as if it had left a handler. Call it outside the
// paint: the box is modal.
void Report(const Exception& e);

// After a failed start-up no handler runs any more, since the screens a
// handler reaches may never have been built.
void Close();
bool Closed();

} // namespace EventBoundary
