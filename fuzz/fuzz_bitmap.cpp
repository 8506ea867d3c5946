// BMP bytes as a bitmap is loaded (in full, by Qt's reader) and as a button
// glyph's record (byte count, then the bytes), each drawn as on a true-colour
// display and, when small, halftoned as on a 256-colour one. Bytes Qt cannot
// read, or a header claiming more pixels than the file could hold, give an
// empty bitmap; a glyph count beyond the record is an Exception. Loading the
// same bytes twice gives the same pixels, so nothing of what the memory held
// before can show through rows a short file lacks.

#include "FuzzSupport.h"

#include "shell/Bitmap.h"

#include <QImage>
#include <QPainter>
#include <QtEndian>

namespace {

// The halftone works pixel by pixel over the whole picture, the same way
// for every pixel: small pictures are enough to reach every branch of it,
// and a large one would cost the fuzzer its pace.
void DrawBothWays(TBitmap& bitmap)
{
    QImage canvas(48, 48, QImage::Format_RGB32);
    QPainter painter(&canvas);
    SetDisplayBitsPerPixel(24);
    bitmap.Draw(painter, -2, 0);
    if (qint64(bitmap.Width()) * bitmap.Height() <= 256 * 256) {
        SetDisplayBitsPerPixel(8);
        bitmap.Draw(painter, 0, 0);
    }
    SetDisplayBitsPerPixel(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = Fuzz::Bytes(data, size);

    TBitmap bitmap(bytes);
    FUZZ_EXPECT(bitmap.Width() >= 0 && bitmap.Height() >= 0);
    FUZZ_EXPECT(bitmap.Empty() == bitmap.Image().isNull());
    DrawBothWays(bitmap);

    QByteArray glyph(4, 0);
    qToLittleEndian<quint32>(quint32(size), glyph.data());
    glyph += bytes;
    std::unique_ptr<TBitmap> fromGlyph = TBitmap::FromGlyphRecord(glyph);
    FUZZ_EXPECT(fromGlyph && fromGlyph->Image() == bitmap.Image());

    // The same bytes read as a glyph record of their own: its count may lie.
    try {
        std::unique_ptr<TBitmap> raw = TBitmap::FromGlyphRecord(bytes);
        FUZZ_EXPECT(raw);
        DrawBothWays(*raw);
    } catch (const Exception&) {
        FUZZ_EXPECT(size >= 4 && qFromLittleEndian<quint32>(data) > size - 4);
    }
    return 0;
}
