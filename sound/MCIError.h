#pragma once
// The media player's failure: its message is the audio service's text for
// the result code, or one of the player's own.

#include "shell/Exception.h"

class EMCIDeviceError : public Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EMCIDeviceError"); }
};
