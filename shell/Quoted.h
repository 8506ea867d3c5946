#pragma once

#include <QCoreApplication>
#include <QString>

// A name (a file, a folder, a setting's file) as the program's boxes set it
// apart from their words: in the quotation marks of the language spoken
// (guillemets in Russian). What the command line prints on the terminal is
// English and quotes names in ASCII apostrophes, as GNU tools do ('file'):
// app/CommandLine.cpp and settings/SettingsFile.cpp have their own helper
// for that.
inline QString Quoted(const QString& s)
{
    return QCoreApplication::translate("Quoted", "«%1»").arg(s);
}
