#pragma once

#include <QCoreApplication>
#include <QString>

// A name (a file, a folder, a setting's file) as the program's messages set
// it apart from their words: in the quotation marks of the language spoken
// (guillemets in Russian).
inline QString Quoted(const QString& s)
{
    return QCoreApplication::translate("Quoted", "«%1»").arg(s);
}
