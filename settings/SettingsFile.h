#pragma once
// One setting of the [General] group changed in an INI file as a careful
// editor changes it: every other line (other keys, comments, blank lines)
// stays byte for byte, and the file is replaced at once or not at all. The
// new text goes to a file beside it (mode 0600), is flushed to the disk, read
// back with Qt's own reader (the one the program reads settings with), and
// only then renamed over the old file. A failure at any step leaves the old
// file as it was and raises Exception with a message naming the file.
//
// The file is read once, under the lock file Qt's own settings writer takes,
// held until the rename. A link is followed only where it, its target and
// their folders belong to the user alone; anything but a regular file is
// refused. Missing folders are made readable by the user alone.

#include "shell/Exception.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace SettingsFile {

// Told once when another program holds the file's lock and the edit waits
// for it to finish.
using Waiting = std::function<void(const QString& what)>;

// Raises the Exception Set would raise for the file as it is now (a link that
// may not be followed, not a regular file, unreadable, not INI, a folder
// that cannot be written), so that the user hears of it before typing.
void Check(const QString& file);

// Sets `key` to `value`, written in double quotes; `value` holds no quote
// and no backslash. Creates the file and its folder when they are missing.
void Set(const QString& file, const QString& key, const QByteArray& value, const Waiting& waiting = {});

// Removes `key`. False when the file had no such key: then nothing is
// written, and a missing file stays missing.
bool Remove(const QString& file, const QString& key, const Waiting& waiting = {});

// The text edits alone: `text` with the key set or removed.
QByteArray WithValue(const QByteArray& text, const QString& key, const QByteArray& value);
QByteArray WithoutKey(const QByteArray& text, const QString& key);

} // namespace SettingsFile
