/*
 * Decodes the program's Windows-1251 texts to Unicode, whole, by line or first line only, with one
 * table-driven decoder behind every entry point.
 */
#include "shell/Codepage.h"

#include "shell/Exception.h"

#include <QFile>

namespace {

// 0x80-0xBF; 0xC0-0xFF are А-я in Unicode order (U+0410-U+044F).
constexpr char16_t Upper[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
};

} // namespace

QString FromWindows1251(QByteArrayView bytes)
{
    // Left uninitialised because the loop writes every position: one byte gives exactly one UTF-16
    // unit.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (char c : bytes) {
        // Unsigned first, since a signed char would make bytes from 0x80 up negative. 0xB9 then
        // reads Upper[0x39], U+2116, and 0xC1 gives 0x0410 + 1, U+0411.
        const auto b = static_cast<unsigned char>(c);
        *out++ = b < 0x80 ? char16_t(b) : b < 0xC0 ? Upper[b - 0x80] : char16_t(0x0410 + (b - 0xC0));
    }
    return text;
}

QByteArray StoredText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Text %1 is missing from the program").arg(path));
    return file.readAll();
}

QStringList Windows1251Lines(const QString& path)
{
    return LinesOfWindows1251(StoredText(path));
}

QStringList LinesOfWindows1251(QByteArrayView text)
{
    QString decoded = FromWindows1251(text);
    // Only the final CR LF goes, so the split adds no empty line after it while blank lines before
    // it stay. An empty text gives one empty line.
    if (decoded.endsWith(QLatin1String("\r\n")))
        decoded.chop(2);
    return decoded.split(QStringLiteral("\r\n"));
}

QString FirstLineOfWindows1251(QByteArrayView text)
{
    const qsizetype end = text.indexOf("\r\n");
    return FromWindows1251(end < 0 ? text : text.first(end));
}
