#pragma once
// What assistive technology (a screen reader over AT-SPI) is told about the
// screens: the program's windows are its screens and boxes (the window that
// carries the taskbar entry is none of them), each screen a frame or a
// dialog named by its caption, labels and pictures (painted by their parent,
// with no widget of their own) as static text and images, a field labelled
// by the label that names it, and a masked field whose typed text never
// leaves the program.

// Installs the interface factory and the filter on accessibility events.
// Needs the platform (QApplication). Calling it again puts the filter back
// in front of whatever update handler was installed since.
void InstallAccessibility();
