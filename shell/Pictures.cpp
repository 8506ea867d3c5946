#include "shell/Pictures.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QtEndian>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include <jpeglib.h>
#include <jerror.h>

// ------------------------------------------------------------------ EJPEG

EJPEG::EJPEG(int code)
    : Exception(QStringLiteral("JPEG error #%1").arg(code))
    , code_(code)
{
}

// --------------------------------------------------------- display depth

namespace {
int injectedDepth = 0;
} // namespace

int DisplayBitsPerPixel()
{
    if (injectedDepth > 0)
        return injectedDepth;
    // Asked once: a depth change while the program runs is not followed.
    static const int screenDepth = [] {
        const QScreen* s = QGuiApplication::primaryScreen();
        return s ? s->depth() : 24;
    }();
    return screenDepth;
}

bool LowColourDisplay()
{
    return DisplayBitsPerPixel() <= 8;
}

void SetDisplayBitsPerPixel(int bits)
{
    injectedDepth = bits;
}

TGraphic::~TGraphic() = default;

// ------------------------------------------------------------- libjpeg glue
//
// libjpeg's default error handler ends the process. Ours jumps back to the
// call that started the work with the message number; warnings (a file cut
// short inside its entropy data, say) are counted and otherwise ignored.
// The functions that call setjmp keep nothing but pointers in their own
// frame, so the jump skips no C++ destructor.

namespace {

struct Decompressor {
    jpeg_decompress_struct info;
    jpeg_error_mgr err;
    std::jmp_buf jump;
    int code;
};

extern "C" void JumpOut(j_common_ptr info)
{
    auto* d = reinterpret_cast<Decompressor*>(info->client_data);
    d->code = info->err->msg_code;
    std::longjmp(d->jump, 1);
}

extern "C" void CountWarning(j_common_ptr info, int level)
{
    if (level < 0)
        info->err->num_warnings++;
}

extern "C" void SayNothing(j_common_ptr)
{
}

void Prepare(Decompressor* d)
{
    d->info = {};
    d->info.err = jpeg_std_error(&d->err);
    d->err.error_exit = JumpOut;
    d->err.emit_message = CountWarning;
    d->err.output_message = SayNothing;
    d->info.client_data = d;
    d->code = 0;
}

struct Header {
    int width = 0;
    int height = 0;
    bool grayscale = false;
    bool progressive = false;
};

int ReadHeader(Decompressor* d, const unsigned char* data, unsigned long size, Header* out)
{
    if (setjmp(d->jump)) {
        jpeg_destroy_decompress(&d->info);
        return d->code;
    }
    jpeg_create_decompress(&d->info);
    jpeg_mem_src(&d->info, data, size);
    jpeg_read_header(&d->info, TRUE);
    out->width = int(d->info.image_width);
    out->height = int(d->info.image_height);
    out->grayscale = d->info.jpeg_color_space == JCS_GRAYSCALE;
    out->progressive = jpeg_has_multiple_scans(&d->info);
    jpeg_destroy_decompress(&d->info);
    return 0;
}

// The decoding settings. They are libjpeg's own defaults after the header,
// spelled out so that a change of library default cannot change a picture.
void ApplySettings(jpeg_decompress_struct* info, int colours)
{
    info->scale_num = 1;
    info->scale_denom = 1;
    info->out_color_space = JCS_RGB;
    info->output_gamma = 1.0;
    info->raw_data_out = FALSE;
    info->dct_method = JDCT_ISLOW;
    info->do_fancy_upsampling = TRUE;
    info->do_block_smoothing = TRUE;
    info->buffered_image = FALSE; // a progressive file comes out whole, never scan by scan
    info->quantize_colors = colours > 0 ? TRUE : FALSE;
    if (colours > 0) {
        info->desired_number_of_colors = colours;
        info->two_pass_quantize = TRUE;
        info->dither_mode = JDITHER_FS;
        info->colormap = nullptr;
    }
}

// What one picture may take: the limit Qt's own image readers keep to (128 MB
// unless QT_IMAGEIO_MAXALLOC says otherwise), so a JPEG picture is held to
// the same as a bitmap or an icon. A header may claim up to 65500 x 65500
// pixels, 12 GB of bitmap, in a few hundred bytes.
qint64 PictureMemoryLimit()
{
    const int mb = QImageReader::allocationLimit();
    return mb > 0 ? qint64(mb) * 1024 * 1024 : 0;
}

// Called between libjpeg calls, never from inside libjpeg. A bitmap beyond
// the limit, or one the system will not give, fails like libjpeg's own
// allocations do.
void MakeBitmap(jpeg_decompress_struct* info, QImage* image)
{
    const int w = int(info->output_width);
    const int h = int(info->output_height);
    const qint64 limit = PictureMemoryLimit();
    if (limit > 0 && qint64(w) * h * (info->quantize_colors ? 1 : 3) > limit)
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    if (info->quantize_colors) {
        *image = QImage(w, h, QImage::Format_Indexed8);
        QList<QRgb> table;
        for (int i = 0; i < info->actual_number_of_colors; ++i)
            table << qRgb(info->colormap[0][i], info->colormap[1][i], info->colormap[2][i]);
        image->setColorTable(table);
    } else {
        *image = QImage(w, h, QImage::Format_RGB888);
    }
    if (image->isNull())
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
}

// Rows the decoder never reached, after a failure, are black rather than
// whatever the memory held. A decode that succeeds writes every row, and
// pays for no clearing.
void ClearRowsFrom(QImage* image, int from)
{
    for (int y = std::max(0, from); y < image->height(); ++y)
        std::memset(image->scanLine(y), 0, size_t(image->bytesPerLine()));
}

int RunDecode(Decompressor* d, const unsigned char* data, unsigned long size, int colours, QImage* image, int* rows)
{
    if (setjmp(d->jump)) {
        jpeg_destroy_decompress(&d->info);
        ClearRowsFrom(image, *rows);
        return d->code;
    }
    jpeg_create_decompress(&d->info);
    jpeg_mem_src(&d->info, data, size);
    jpeg_read_header(&d->info, TRUE);
    ApplySettings(&d->info, colours);
    // libjpeg's own working memory (a progressive picture keeps all its
    // coefficients) stays within the same limit; beyond it libjpeg would need
    // a backing store, which it does not have, and says so.
    d->info.mem->max_memory_to_use = long(PictureMemoryLimit());
    jpeg_start_decompress(&d->info);
    MakeBitmap(&d->info, image);
    while (d->info.output_scanline < d->info.output_height) {
        JSAMPROW row = image->scanLine(int(d->info.output_scanline));
        jpeg_read_scanlines(&d->info, &row, 1);
        *rows = int(d->info.output_scanline);
    }
    jpeg_finish_decompress(&d->info);
    jpeg_destroy_decompress(&d->info);
    return 0;
}

} // namespace

// ------------------------------------------------------------- TJPEGImage

TJPEGImage::TJPEGImage(QByteArray bytes)
    : bytes_(std::move(bytes))
{
    auto d = std::make_unique<Decompressor>();
    Prepare(d.get());
    Header h;
    if (ReadHeader(d.get(), reinterpret_cast<const unsigned char*>(bytes_.constData()),
                   static_cast<unsigned long>(bytes_.size()), &h)
        == 0) {
        width_ = h.width;
        height_ = h.height;
        grayscale_ = h.grayscale;
        progressive_ = h.progressive;
    }
}

TJPEGImage::~TJPEGImage() = default;

int TJPEGImage::DecodeBytes(const QByteArray& bytes, int colours, QImage& image, int& rows)
{
    auto d = std::make_unique<Decompressor>();
    Prepare(d.get());
    rows = 0;
    image = QImage();
    return RunDecode(d.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                     static_cast<unsigned long>(bytes.size()), colours, &image, &rows);
}

void TJPEGImage::Decode()
{
    if (attempted_)
        return;
    attempted_ = true;
    const int code = DecodeBytes(bytes_, LowColourDisplay() ? 236 : 0, bitmap_, rows_);
    if (code != 0)
        throw EJPEG(code);
}

void TJPEGImage::Draw(QPainter& painter, int left, int top)
{
    std::optional<EJPEG> failure;
    if (!attempted_) {
        try {
            Decode();
        } catch (const EJPEG& e) {
            failure = e;
        }
    }
    // Whatever came out before a failure is shown, now and on every later draw.
    if (rows_ > 0)
        painter.drawImage(QPoint(left, top), bitmap_, QRect(0, 0, bitmap_.width(), rows_));
    if (failure)
        throw *failure;
}

// ---------------------------------------------------------------- TBitmap

namespace {

// The halftone palette of a 256-colour display: a 6 x 6 x 6 colour cube.
// Colours between its levels are mixed by a 4 x 4 ordered dither.
QImage Halftone(const QImage& source)
{
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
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
            // Each channel: 51 steps between levels, the threshold in 16ths.
            const int t = bayer[y & 3][x & 3];
            auto q = [t](int v) {
                const int base = v / 51;
                const int rest = v - base * 51; // 0..50
                return std::min(5, base + (rest * 16 > t * 51 ? 1 : 0));
            };
            line[x] = uchar(q(qRed(in[x])) * 36 + q(qGreen(in[x])) * 6 + q(qBlue(in[x])));
        }
    }
    return out;
}

} // namespace

namespace {

// Qt's bitmap reader writes only the rows a file holds: rows missing from a
// file cut short would keep whatever the memory held before. So the reader
// gets an image of the size and format it is about to make, filled with
// zeros (black, or the palette's first colour), which it fills in place; of
// any other size or format it would make an image of its own.
QImage ReadWhole(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    // The format is known: without this Qt would load every image plugin it
    // has to ask each whether it reads the bytes, before its own reader.
    reader.setAutoDetectImageFormat(false);
    QImage image;
    QSize size = reader.size();
    // Rows stored top-down: the size is given with the height negative.
    if (size.height() < 0 && size.height() != std::numeric_limits<int>::min())
        size.setHeight(-size.height());
    const QImage::Format kind = reader.imageFormat();
    const qint64 limit = PictureMemoryLimit();
    if (size.isValid() && kind != QImage::Format_Invalid
        && (limit == 0 || qint64(size.width()) * size.height() * 4 <= limit)) {
        image = QImage(size, kind);
        image.fill(0);
    }
    if (!reader.read(&image))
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

// ------------------------------------------------------------------ TIcon

TIcon::TIcon(const QByteArray& ico)
{
    QBuffer buffer;
    buffer.setData(ico);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ICO");
    reader.setAutoDetectImageFormat(false);
    // Qt's icon reader makes an image of its own whatever it is given, and
    // gives none at all when a row of the colours or of the mask is missing:
    // nothing the memory held can show through, with no image filled first.
    if (!reader.read(&image_))
        image_ = QImage();
}

void TIcon::Draw(QPainter& painter, int left, int top)
{
    painter.drawImage(QPoint(left, top), image_);
}

// --------------------------------------------------------------- TPicture

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

namespace {

// The graphic of a kind the program knows, made from its file's bytes.
std::unique_ptr<TGraphic> MakeGraphic(const QString& className, QByteArray bytes)
{
    if (className == QLatin1String("TJPEGImage"))
        return std::make_unique<TJPEGImage>(std::move(bytes));
    if (className == QLatin1String("TBitmap"))
        return std::make_unique<TBitmap>(std::move(bytes));
    if (className == QLatin1String("TIcon"))
        return std::make_unique<TIcon>(bytes);
    throw Exception(QStringLiteral("Class %1 not found").arg(className));
}

// A record with its head written and room for `size` bytes after it: the
// bytes are put straight into it, not first into an array of their own.
QByteArray RecordWithRoom(const QByteArray& head, qint64 size)
{
    if (size < 0 || size > std::numeric_limits<quint32>::max())
        throw Exception(QStringLiteral("Stream write error"));
    QByteArray record(head.size() + 4 + qsizetype(size), Qt::Uninitialized);
    std::memcpy(record.data(), head.constData(), size_t(head.size()));
    qToLittleEndian<quint32>(quint32(size), record.data() + head.size());
    return record;
}

QByteArray RecordOf(const QByteArray& head, const QByteArray& bytes)
{
    QByteArray record = RecordWithRoom(head, bytes.size());
    std::memcpy(record.data() + record.size() - bytes.size(), bytes.constData(), size_t(bytes.size()));
    return record;
}

} // namespace

void TPicture::LoadFromRecord(QByteArray record)
{
    graphic_.reset();
    if (record.isEmpty())
        return;
    const int tagLength = uchar(record[0]);
    if (record.size() < 1 + tagLength + 4)
        throw Exception(QStringLiteral("Stream read error"));
    const QString className = QString::fromLatin1(record.constData() + 1, tagLength);
    const quint32 n = qFromLittleEndian<quint32>(record.constData() + 1 + tagLength);
    const qsizetype start = 1 + tagLength + 4;
    if (n > quint32(record.size() - start))
        throw Exception(QStringLiteral("Stream read error"));
    // Cut down to the picture's own bytes in place: a record that is
    // nobody else's is not copied (a large bitmap's is over half a megabyte).
    QByteArray bytes = std::move(record);
    bytes.truncate(start + qsizetype(n));
    bytes.remove(0, start);
    graphic_ = MakeGraphic(className, std::move(bytes));
}

void TPicture::LoadFromFile(const QString& path)
{
    graphic_.reset();
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    QString className;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        className = QStringLiteral("TJPEGImage");
    else if (suffix == QLatin1String("bmp"))
        className = QStringLiteral("TBitmap");
    else if (suffix == QLatin1String("ico"))
        className = QStringLiteral("TIcon");
    else
        throw Exception(QStringLiteral("Unknown picture file extension (.%1)").arg(suffix));
    // A picture built into the program is stored uncompressed, and its bytes
    // are used where they lie instead of being copied onto the heap.
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression && resource.data()) {
        graphic_ = MakeGraphic(
            className,
            QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size())));
        return;
    }
    QByteArray bytes = f.readAll();
    if (bytes.size() != f.size())
        throw Exception(QStringLiteral("Stream read error"));
    graphic_ = MakeGraphic(className, std::move(bytes));
}

QByteArray PictureRecord(const QString& className, const QByteArray& bytes)
{
    const QByteArray tag = className.toLatin1();
    return RecordOf(char(tag.size()) + tag, bytes);
}

QByteArray GlyphRecord(const QByteArray& bmp)
{
    return RecordOf(QByteArray(), bmp);
}

QByteArray GlyphRecord(const QString& path)
{
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    // Read straight into the record, not read and then copied.
    const qint64 size = f.size();
    QByteArray record = RecordWithRoom(QByteArray(), size);
    if (f.read(record.data() + record.size() - size, size) != size)
        throw Exception(QStringLiteral("Stream read error"));
    return record;
}
