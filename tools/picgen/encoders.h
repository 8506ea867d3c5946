// File formats written byte by byte, so the program that reads them can rely
// on exact headers, sizes and JPEG coding parameters.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QVector>

namespace picgen {

struct JpegOptions {
    bool progressive = false;
    bool subsampleChroma = true; // 2x2 luminance sampling (4:2:0) when set
    int quality = 90;
};

QByteArray encodeJpeg(const QImage& image, const JpegOptions& options);

// 24-bit bottom-up BMP with a BITMAPINFOHEADER and 96 dpi resolution.
QByteArray encodeBmp(const QImage& image);

// A one-image ICO. `indices` holds one palette index per pixel (row-major,
// top row first); `opaque` marks the pixels that belong to the shape.
struct IndexedIcon {
    int size = 32;
    int bitsPerPixel = 4; // 4 or 8
    QVector<QRgb> palette;
    QVector<uchar> indices;
    QVector<bool> opaque;
};

QByteArray encodeIco(const IndexedIcon& icon);

// Reduces an antialiased ARGB drawing to a palette: pixels at least half
// opaque keep their nearest palette colour, the rest become transparent.
IndexedIcon quantizeIcon(const QImage& argb, const QVector<QRgb>& palette, int bitsPerPixel);

QVector<QRgb> vgaPalette();
QVector<QRgb> richPalette256();

bool writeFile(const QString& path, const QByteArray& bytes);

} // namespace picgen
