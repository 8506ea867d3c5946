#pragma once
// The media player's failure: its message is the audio service's text for
// the result code, or one of the player's own. "MCI" is Windows' Media
// Control Interface, whose device errors the player's class name and
// messages ("No MCI device open") follow, as the component layer's other
// names follow the component libraries it is modelled on; nothing here
// uses MCI itself.

#include "shell/Exception.h"

class EMCIDeviceError : public Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EMCIDeviceError"); }
};
