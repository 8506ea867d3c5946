#include "shell/Bitmap.h"

#include "shell/Exception.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace {

// The halftone palette of a 256-colour display: a 6 x 6 x 6 colour cube.
// Colours between its levels are mixed by a 4 x 4 ordered dither.
QImage Halftone(const QImage& source)
{
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The level of every channel value at every threshold, worked out once:
    // 51 steps between levels, the threshold in 16ths.
    static const auto levels = [] {
        std::array<std::array<uchar, 256>, 16> out{};
        for (int t = 0; t < 16; ++t)
            for (int v = 0; v < 256; ++v) {
                const int base = v / 51;
                const int rest = v - base * 51; // 0..50
                out[t][v] = uchar(std::min(5, base + (rest * 16 > t * 51 ? 1 : 0)));
            }
        return out;
    }();
    QList<QRgb> table;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                table << qRgb(r * 51, g * 51, b * 51);
    const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
    QImage out(rgb.size(), QImage::Format_Indexed8);
    out.setColorTable(table);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* line = out.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const auto& level = levels[bayer[y & 3][x & 3]];
            line[x] = uchar(level[qRed(in[x])] * 36 + level[qGreen(in[x])] * 6 + level[qBlue(in[x])]);
        }
    }
    return out;
}

// The most image a bitmap file can describe per byte of itself: a
// run-length code gives a run of up to 255 pixels in two bytes, a byte of
// image each, about 128 bytes of image a byte of file; plain rows give far
// less. A header that claims more than that is refused before anything is
// made for it: without it, a few hundred bytes could ask for an image of
// the whole memory limit, cleared and then halftoned. Small pictures are
// let through whatever their file holds, so a short file still shows the
// rows it has.
constexpr qint64 kImageBytesPerFileByte = 128;
constexpr qint64 kImageBytesAlwaysAllowed = 64 * 1024; // 128 x 128 pixels of 32 bits

// Qt's bitmap reader writes only the rows a file holds: rows missing from a
// file cut short would keep whatever the memory held before. So the reader
// gets an image of the size and format it is about to make, filled with
// zeros (black, or the palette's first colour), which it fills in place; of
// any other size or format it would make an image of its own, and that is
// refused.
QImage ReadWhole(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    // The format is known: without this Qt would load every image plugin it
    // has to ask each whether it reads the bytes, before its own reader.
    reader.setAutoDetectImageFormat(false);
    QSize size = reader.size();
    // Rows stored top-down: the size is given with the height negative.
    if (size.height() < 0 && size.height() != std::numeric_limits<int>::min())
        size.setHeight(-size.height());
    const QImage::Format kind = reader.imageFormat();
    if (!size.isValid() || size.isEmpty() || kind == QImage::Format_Invalid)
        return {};
    const qint64 bitsPerPixel = QImage::toPixelFormat(kind).bitsPerPixel();
    const qint64 imageBytes = (qint64(size.width()) * bitsPerPixel + 31) / 32 * 4 * size.height();
    const qint64 limit = PictureMemoryLimit();
    if ((limit != 0 && imageBytes > limit)
        || imageBytes > std::max(kImageBytesAlwaysAllowed, kImageBytesPerFileByte * bytes.size()))
        return {};
    QImage image(size, kind);
    if (image.isNull())
        return {};
    image.fill(0);
    const uchar* cleared = image.constBits();
    if (!reader.read(&image) || image.constBits() != cleared)
        return {};
    return image;
}

} // namespace

TBitmap::TBitmap(QByteArray bmp)
    : bytes_(std::move(bmp))
{
    if (bytes_.size() >= 30 && bytes_.startsWith("BM"))
        bitsPerPixel_ = qFromLittleEndian<quint16>(bytes_.constData() + 28);
    if (bytes_.size() < 54 || bitsPerPixel_ != 24)
        return;
    const char* b = bytes_.constData();
    const quint32 offset = qFromLittleEndian<quint32>(b + 10);
    const quint32 headerSize = qFromLittleEndian<quint32>(b + 14);
    const qint32 width = qFromLittleEndian<qint32>(b + 18);
    const qint32 height = qFromLittleEndian<qint32>(b + 22);
    const quint16 planes = qFromLittleEndian<quint16>(b + 26);
    const quint32 compression = qFromLittleEndian<quint32>(b + 30);
    if (headerSize < 40 || planes != 1 || compression != 0 || width <= 0 || height == 0 || width > 65535
        || height < -65535 || height > 65535 || qint64(offset) < 14 + qint64(headerSize))
        return;
    const qint64 stride = (qint64(width) * 3 + 3) & ~qint64(3);
    const qint64 rows = std::abs(qint64(height));
    if (qint64(offset) + stride * rows > bytes_.size())
        return;
    stored_ = QImage(reinterpret_cast<const uchar*>(b + offset), width, int(rows), stride, QImage::Format_BGR888);
    storedTopDown_ = height < 0;
}

const QImage& TBitmap::Image() const
{
    if (!bytes_.isNull()) {
        image_ = ReadWhole(bytes_);
        // Read once, drawn from what was read (a button's glyph, a scaled
        // display): the file is no longer needed.
        stored_ = QImage();
        bytes_ = QByteArray();
    }
    return image_;
}

std::unique_ptr<TBitmap> TBitmap::FromGlyphRecord(const QByteArray& record)
{
    if (record.size() < 4)
        return std::make_unique<TBitmap>(QByteArray());
    const quint32 n = qFromLittleEndian<quint32>(record.constData());
    if (n > quint32(record.size() - 4))
        throw Exception(QStringLiteral("Stream read error"));
    return std::make_unique<TBitmap>(record.mid(4, qsizetype(n)));
}

void TBitmap::Draw(QPainter& painter, int left, int top)
{
    if (LowColourDisplay() && DisplayBitsPerPixel() < bitsPerPixel_) {
        if (halftoned_.isNull())
            halftoned_ = Halftone(Image());
        painter.drawImage(QPoint(left, top), halftoned_);
        return;
    }
    // Scaled, a mirrored draw may pick other source pixels at the seams than
    // the upright one; there the pixels are read once and drawn upright.
    if (!stored_.isNull() && painter.deviceTransform().type() <= QTransform::TxTranslate) {
        if (storedTopDown_) {
            painter.drawImage(QPoint(left, top), stored_);
        } else {
            painter.save();
            painter.translate(left, top + stored_.height());
            painter.scale(1, -1);
            painter.drawImage(QPoint(0, 0), stored_);
            painter.restore();
        }
        return;
    }
    painter.drawImage(QPoint(left, top), Image());
}
