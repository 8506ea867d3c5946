/*
 * Turns images into JPEG, BMP and ICO byte arrays and writes such arrays to disk. JPEG data comes
 * from libjpeg through a destination manager that appends to a QByteArray, while the other two
 * formats are put together with small little-endian helpers and share one 40-byte info header. For
 * an icon, quantizeIcon first reduces the drawing to palette indices plus an opacity flag per
 * pixel, and encodeIco then packs that result. Nothing is kept between calls. An error inside
 * libjpeg ends the process, whereas writeFile reports failure through its return value.
 */
#include "encoders.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace picgen {

namespace {

// Shifting the value out low byte first makes the result independent of the host's byte order:
// 0x1234 becomes 34 12. Bits above the lowest sixteen are dropped.
void putLe16(QByteArray& out, int v)
{
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}

void putLe32(QByteArray& out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xff));
}

// Rounds up to the multiple of four that BMP rows need by adding 3 and clearing the two lowest
// bits: 15 becomes 16, and 16 stays 16.
int paddedRow(int bytes)
{
    return (bytes + 3) & ~3;
}

void putInfoHeader(QByteArray& out, int width, int height, int bitCount, quint32 sizeImage, int pixelsPerMetre,
                   int coloursUsed)
{
    putLe32(out, 40);
    putLe32(out, quint32(width));
    putLe32(out, quint32(height));
    putLe16(out, 1);
    putLe16(out, bitCount);
    putLe32(out, 0); // BI_RGB
    putLe32(out, sizeImage);
    putLe32(out, quint32(pixelsPerMetre));
    putLe32(out, quint32(pixelsPerMetre));
    putLe32(out, quint32(coloursUsed));
    putLe32(out, 0);
}

// The manager must stay the first member, because the callbacks receive only a pointer to it and
// cast that back to the whole struct. The output array is borrowed and has to outlive the
// compression.
struct JpegMemoryDest {
    jpeg_destination_mgr mgr;
    QByteArray* out;
    unsigned char buffer[16384];
};

void initDest(j_compress_ptr cinfo)
{
    auto* d = reinterpret_cast<JpegMemoryDest*>(cinfo->dest);
    d->mgr.next_output_byte = d->buffer;
    d->mgr.free_in_buffer = sizeof d->buffer;
}

boolean emptyDest(j_compress_ptr cinfo)
{
    auto* d = reinterpret_cast<JpegMemoryDest*>(cinfo->dest);
    // The callback runs when the buffer is full, and libjpeg expects all of it to be written
    // whatever the free count says. Resetting both fields then makes the space available again.
    d->out->append(reinterpret_cast<const char*>(d->buffer), sizeof d->buffer);
    d->mgr.next_output_byte = d->buffer;
    d->mgr.free_in_buffer = sizeof d->buffer;
    return TRUE;
}

void termDest(j_compress_ptr cinfo)
{
    auto* d = reinterpret_cast<JpegMemoryDest*>(cinfo->dest);
    // Appends just the used part of the last buffer: with 16000 bytes still free, 384 are written.
    d->out->append(reinterpret_cast<const char*>(d->buffer), int(sizeof d->buffer - d->mgr.free_in_buffer));
}

// libjpeg does not allow its error_exit handler to return, so this prints the formatted message
// and exits.
[[noreturn]] void jpegFailed(j_common_ptr cinfo)
{
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    std::fprintf(stderr, "picgen: JPEG encoding failed: %s\n", message);
    std::exit(1);
}

} // namespace

QByteArray encodeJpeg(const QImage& image, const JpegOptions& options)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray out;

    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jerr.error_exit = jpegFailed;
    jpeg_create_compress(&cinfo);

    JpegMemoryDest dest{};
    dest.out = &out;
    dest.mgr.init_destination = initDest;
    dest.mgr.empty_output_buffer = emptyDest;
    dest.mgr.term_destination = termDest;
    cinfo.dest = &dest.mgr;

    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Fills in defaults based on the input colour space, which must therefore be set already. It
    // also overwrites most parameters, so quality, density and sampling have to follow it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, JCS_YCbCr);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    cinfo.dct_method = JDCT_ISLOW; // exact integer DCT: same bytes on every CPU

    cinfo.write_JFIF_header = TRUE;
    cinfo.JFIF_major_version = 1;
    cinfo.JFIF_minor_version = 1;
    cinfo.density_unit = 1; // dots per inch
    cinfo.X_density = 96;
    cinfo.Y_density = 96;

    // Sampling factors are relative. Luma at 2 by 2 against chroma at 1 by 1 stores one chroma
    // sample for four pixels; equal factors keep full colour detail. They are set after the colour
    // space call, which resets them.
    const int lumaFactor = options.subsampleChroma ? 2 : 1;
    cinfo.comp_info[0].h_samp_factor = lumaFactor;
    cinfo.comp_info[0].v_samp_factor = lumaFactor;
    for (int c = 1; c < 3; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    if (options.progressive)
        jpeg_simple_progression(&cinfo);

    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Flushes the remaining data through termDest, so the output is complete only after this call.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return out;
}

QByteArray encodeBmp(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width();
    const int h = rgb.height();
    const int stride = paddedRow(w * 3);
    const quint32 dataSize = quint32(stride) * quint32(h);

    QByteArray out;
    out.reserve(int(54 + dataSize));
    out.append("BM");
    putLe32(out, 54 + dataSize);
    putLe32(out, 0);
    putLe32(out, 54);
    // 3780 pixels per metre times 0.0254 is about 96 dots per inch. The 54 bytes counted above are
    // the 14-byte file header plus this 40-byte one.
    putInfoHeader(out, w, h, 24, dataSize, 3780, 0);

    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.append(char(qBlue(line[x])));
            out.append(char(qGreen(line[x])));
            out.append(char(qRed(line[x])));
        }
        out.append(QByteArray(stride - w * 3, '\0'));
    }
    return out;
}

QByteArray encodeIco(const IndexedIcon& icon)
{
    const int n = icon.size;
    const int bpp = icon.bitsPerPixel;
    const int colours = 1 << bpp;
    const int colourStride = paddedRow((n * bpp + 7) / 8);
    const int maskStride = paddedRow((n + 7) / 8);
    // A 32 pixel icon with 4 bits has 16-byte colour rows and 4-byte mask rows, so 640 bytes of
    // pixels. With the header and 16 palette entries the image takes 40 + 64 + 640 = 744.
    const quint32 pixelBytes = quint32(colourStride * n + maskStride * n);
    const quint32 imageBytes = 40 + quint32(colours * 4) + pixelBytes;

    QByteArray out;
    putLe16(out, 0);
    putLe16(out, 1);
    putLe16(out, 1);

    // One byte cannot hold 256, so the format writes that size, and likewise 256 colours, as 0.
    out.append(char(n < 256 ? n : 0));
    out.append(char(n < 256 ? n : 0));
    out.append(char(colours < 256 ? colours : 0));
    out.append('\0');
    putLe16(out, 0); // planes
    putLe16(out, 0); // bit count
    putLe32(out, imageBytes);
    putLe32(out, 22);

    // ICO stores the colour rows and the mask rows as one stacked bitmap, hence the doubled
    // height.
    putInfoHeader(out, n, 2 * n, bpp, pixelBytes, 0, 0);
    for (int i = 0; i < colours; ++i) {
        const QRgb c = i < icon.palette.size() ? icon.palette[i] : 0;
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append('\0');
    }

    for (int y = n - 1; y >= 0; --y) {
        QByteArray row(colourStride, '\0');
        for (int x = 0; x < n; ++x) {
            const int i = y * n + x;
            const uchar index = icon.opaque[i] ? icon.indices[i] : 0;
            if (bpp == 8)
                row[x] = char(index);
            else
                row[x / 2] = char(uchar(row[x / 2]) | (x % 2 ? index : index << 4));
        }
        out.append(row);
    }
    for (int y = n - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        // A set bit means transparent, and the leftmost pixel takes the highest bit. Pixel 10
        // lands in byte 1 as 0x80 >> 2 = 0x20.
        for (int x = 0; x < n; ++x)
            if (!icon.opaque[y * n + x])
                row[x / 8] = char(uchar(row[x / 8]) | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

// The size is taken from the width alone, and encodeIco reads size by size pixels, so the drawing
// should be square. Indices are single bytes, which limits the palette to 256 entries.
IndexedIcon quantizeIcon(const QImage& argb, const QVector<QRgb>& palette, int bitsPerPixel)
{
    const QImage img = argb.convertToFormat(QImage::Format_ARGB32);
    IndexedIcon icon;
    icon.size = img.width();
    icon.bitsPerPixel = bitsPerPixel;
    icon.palette = palette;
    icon.indices.resize(img.width() * img.height());
    icon.opaque.resize(img.width() * img.height());
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            const int i = y * img.width() + x;
            icon.opaque[i] = qAlpha(c) >= 128;
            // Weighted distance: the eye forgives blue errors most, green least.
            long best = -1;
            for (int k = 0; k < palette.size(); ++k) {
                const long dr = qRed(c) - qRed(palette[k]);
                const long dg = qGreen(c) - qGreen(palette[k]);
                const long db = qBlue(c) - qBlue(palette[k]);
                const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                // The strict comparison keeps the earliest entry when two are equally near. An
                // error of 10 costs 400 in green but only 200 in blue.
                if (best < 0 || d < best) {
                    best = d;
                    icon.indices[i] = uchar(k);
                }
            }
        }
    }
    return icon;
}

QVector<QRgb> vgaPalette()
{
    return {0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
            0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff};
}

QVector<QRgb> richPalette256()
{
    // A 6x6x6 colour cube, then warm ramps (the lettering is yellow and
    // red) and a grey ramp for outlines and shadows.
    QVector<QRgb> pal;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                pal.append(qRgb(r * 51, g * 51, b * 51));
    for (int i = 0; i < 14; ++i) // dark red to orange to light yellow
        pal.append(qRgb(110 + i * 145 / 13, i * 235 / 13, i * 120 / 13));
    for (int i = 0; i < 10; ++i) // deep red ramp
        pal.append(qRgb(60 + i * 20, i * 8, i * 6));
    for (int i = 0; i < 16; ++i)
        pal.append(qRgb(8 + i * 15, 8 + i * 15, 8 + i * 15));
    // The parts add up to 216 + 14 + 10 + 16 = 256 entries, exactly what an 8-bit index can
    // address.
    return pal;
}

// An existing file is emptied as soon as it opens, so its old content is gone even if the write
// then falls short and the result is false.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

} // namespace picgen
