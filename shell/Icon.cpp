#include "shell/Icon.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>
#include <limits>

namespace {

// Qt's icon reader makes an image of its own, in a format it chooses from
// the colour count of the image's header, and fills it with the reader it
// chooses from the bit depth; it gives none at all when a row of the colours
// or of the mask is missing. Where the two choices disagree, part of every
// row is never written and would show whatever the memory held: a 4-bit
// image whose colour count reads as negative (0x80000000 and up) gets 32-bit
// pixels of which only the first quarter is filled. Only the pairs that
// write every pixel are let through to the reader; a PNG image inside the
// icon goes to Qt's PNG reader, which gives all its rows or nothing.
bool ReaderWritesEveryPixel(const QByteArray& ico)
{
    const char* d = ico.constData();
    if (ico.size() < 6 + 16)
        return true; // no directory entry: the reader gives nothing
    const quint16 entryBits = qFromLittleEndian<quint16>(d + 6 + 6);
    const quint32 offset = qFromLittleEndian<quint32>(d + 6 + 12);
    static const QByteArray pngMagic = QByteArrayLiteral("\x89PNG\r\n\x1a\n");
    if (offset > quint32(ico.size()) || ico.mid(offset, pngMagic.size()) == pngMagic)
        return true;
    if (ico.size() - offset < 40)
        return true; // no whole image header: the reader gives nothing
    const quint16 headerBits = qFromLittleEndian<quint16>(d + offset + 14);
    const quint32 coloursUsed = qFromLittleEndian<quint32>(d + offset + 32);
    const int bits = headerBits ? headerBits : entryBits;
    switch (bits) {
    case 1: // whole rows of the image as it was made, whatever its format
    case 8:
    case 24: // one pixel each, in a 32-bit image
    case 32: return true;
    case 4: // one byte a pixel: right for the 256-colour image alone
        return coloursUsed <= quint32(std::numeric_limits<qint32>::max());
    default: // 16 bits (refused by the reader) and depths it has no reader for
        return false;
    }
}

} // namespace

TIcon::TIcon(const QByteArray& ico)
{
    if (!ReaderWritesEveryPixel(ico))
        return;
    QBuffer buffer;
    buffer.setData(ico);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ICO");
    reader.setAutoDetectImageFormat(false);
    if (!reader.read(&image_))
        image_ = QImage();
}

void TIcon::Draw(QPainter& painter, int left, int top)
{
    painter.drawImage(QPoint(left, top), image_);
}
