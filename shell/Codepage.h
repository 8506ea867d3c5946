#pragma once

#include <QByteArrayView>
#include <QString>

// Windows-1251 (Cyrillic) text to Unicode. The program's texts are stored in
// it; decoded here by table rather than through the system's converters,
// which would pull in ICU and its data at start-up for eight small files.
// Byte 0x98, which the code page leaves unassigned, passes through as the
// control character U+0098, as Windows and ICU have it.
QString FromWindows1251(QByteArrayView bytes);
