#pragma once

#include <QString>

// A name (a file, a folder, a setting's file) as the program's boxes set it
// apart from their Russian words: in guillemets, as Russian text quotes.
// What the command line prints on the terminal is English and quotes names
// in ASCII apostrophes, as GNU tools do ('file'): app/CommandLine.cpp and
// settings/SettingsFile.cpp have their own helper for that.
inline QString Quoted(const QString& s)
{
    return QStringLiteral("«%1»").arg(s);
}
