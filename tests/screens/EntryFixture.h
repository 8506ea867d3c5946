#pragma once
// What the gate and hall tests share: a private configuration folder, so no
// test reads or changes the user's own settings.

#include "support/Support.h"

#include <QDir>
#include <QTemporaryDir>

namespace Entry {

// Set before anything reads settings (Qt fixes its settings folders at the
// first use). A child process keeps the folder its parent gave it.
static const bool PrivateConfigHome = [] {
    if (qEnvironmentVariableIsSet("QUIB_CHILD"))
        return true;
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/quib-config-XXXXXX"));
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    // Removed with the platform: a test process ends without running
    // static destructors.
    qAddPostRoutine([] { home.remove(); });
    return true;
}();

// Only the exception's first words and the cue named in it: the service's
// full wording belongs to the sound tests.
inline QStringList WithExceptionsNamed(const QStringList& steps, const QString& cue)
{
    QStringList out;
    for (const QString& s : steps)
        out << (s.startsWith(QLatin1String("exception ")) && s.contains(cue) ? QStringLiteral("exception ") + cue : s);
    return out;
}

} // namespace Entry
