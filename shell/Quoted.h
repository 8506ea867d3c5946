#pragma once

#include <QString>

// A name (a file, a folder, a setting's file) as the program's messages set
// it apart from their words: in guillemets, as Russian text quotes.
inline QString Quoted(const QString& s)
{
    return QStringLiteral("«%1»").arg(s);
}
