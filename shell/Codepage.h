#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Windows-1251 (Cyrillic) text to Unicode. The program's texts are stored in
// it; decoded here by table rather than through the system's converters,
// which would pull in ICU and its data at start-up for eight small files.
// Byte 0x98, which the code page leaves unassigned, passes through as the
// control character U+0098, as Windows and ICU have it.
QString FromWindows1251(QByteArrayView bytes);

// The lines of the Windows-1251 text at `path` (a resource path such as
// ":/texts/text1.txt"), each stored line ended by CR LF, the last one too.
// A text missing from the program raises Exception.
QStringList Windows1251Lines(const QString& path);
