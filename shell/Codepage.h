#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Windows-1251 (Cyrillic) text to Unicode. The program's texts are stored in
// it; decoded here by table rather than through the system's converters,
// which would pull in ICU and its data at start-up for eight small files.
// Byte 0x98, which the code page leaves unassigned, passes through as the
// control character U+0098, as Windows and ICU have it.
QString FromWindows1251(QByteArrayView bytes);

// The bytes of the text at `path` (a resource path such as
// ":/texts/text1.txt"). A text missing from the program raises Exception.
QByteArray StoredText(const QString& path);

// The lines of a Windows-1251 text, each stored line ended by CR LF, the
// last one too: of the text at `path`, or of its bytes.
QStringList Windows1251Lines(const QString& path);
QStringList LinesOfWindows1251(QByteArrayView text);

// The first of those lines, without decoding the rest of the text.
QString FirstLineOfWindows1251(QByteArrayView text);
