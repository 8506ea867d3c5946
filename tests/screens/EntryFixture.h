#pragma once
// What the gate and hall tests share: a private configuration folder, so no
// test reads or changes the user's own settings, and a working folder
// holding copies of the four cues, which a test may take away or spoil.

#include "support/Support.h"

#include <QDir>
#include <QFile>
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

// A folder with the shipped cues that becomes the working folder, where the
// players look first.
class CueFolder {
public:
    CueFolder() { QDir::setCurrent(dir_.path()); }
    QString Path() const { return dir_.path(); }
    QString FilePath(const QString& name) const { return dir_.filePath(name); }

    // Every cue back as shipped.
    void Restore() const
    {
        for (const QString& name : {"s_ys1.rlk", "s_ys2.rlk", "s_ys3.rlk", "s_ys4.rlk"}) {
            QFile::remove(FilePath(name));
            QFile::copy(QStringLiteral(QUIB_SOURCE_DIR "/assets/sounds/") + name, FilePath(name));
        }
    }
    void Remove(const QString& name) const { QFile::remove(FilePath(name)); }
    // A file of that name that is no wave audio.
    void Spoil(const QString& name) const
    {
        QFile::remove(FilePath(name));
        QFile f(FilePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write("This is a text file, not a RIFF WAVE sound.\n");
    }

private:
    QTemporaryDir dir_;
};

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
