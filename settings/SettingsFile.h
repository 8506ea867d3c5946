#pragma once
// One setting of the [General] group changed in an INI file as a careful
// editor changes it: every other line (other keys, comments, blank lines)
// stays byte for byte, and the file is replaced at once or not at all. The
// new text goes to a file beside it (mode 0600), is flushed to the disk, read
// back with Qt's own reader (the one the program reads settings with), and
// only then renamed over the old file. A failure at any step leaves the old
// file as it was and raises Exception with a message naming the file.

#include "shell/Exception.h"

#include <QByteArray>
#include <QString>

namespace SettingsFile {

// Sets `key` to `value`, written in double quotes; `value` holds no quote
// and no backslash. Creates the file and its folder when they are missing.
void Set(const QString& file, const QString& key, const QByteArray& value);

// Removes `key`. False when the file had no such key: then nothing is
// written, and a missing file stays missing.
bool Remove(const QString& file, const QString& key);

// The text edits alone: `text` with the key set or removed.
QByteArray WithValue(const QByteArray& text, const QString& key, const QByteArray& value);
QByteArray WithoutKey(const QByteArray& text, const QString& key);

} // namespace SettingsFile
