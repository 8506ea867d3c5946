#pragma once
// Quib needs a graphical session. Without one Qt ends the program with an
// abort (a core dump where those are kept) and the advice to reinstall it,
// which fixes nothing. Before the platform starts, the X display Qt is about
// to open is tried once; a display that is not set, cannot be reached or does
// not answer is named on standard error, and the program ends with exit code 1.
// Any other platform that cannot start is reported the same way.

// Called just before the platform (QApplication) is made, with the command
// line it will read. False, with the message printed, when there is no
// graphical session to open: the program then ends with exit code 1.
bool GraphicalSessionAvailable(int argc, const char* const* argv);

// The platform has started: its failures are Qt's own again.
void GraphicalSessionOpened();
