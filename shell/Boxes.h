#pragma once
// The one presenter of the program's modal boxes: the plain message box, the
// exception box and the start-up failure box, each with a single "OK". It is
// also the seam through which tests find the box that is up and dismiss it
// the way a user would.

#include <QString>

class QMessageBox;

enum class BoxKind { Message, Exception, StartupFailure };

namespace Boxes {

// Shows the box and returns once it is dismissed. The trace records the box
// with its text, and (but for the start-up failure box, after which the
// program ends) its dismissal.
void Present(BoxKind kind, const QString& title, const QString& text);

// The box that is up, the innermost when one opened over another; null when
// none is.
QMessageBox* Current();

// True from a box's showing until Present returns: also while a dismissed box
// is already hidden and its loop is still dispatching what was queued.
bool Presenting();

} // namespace Boxes
