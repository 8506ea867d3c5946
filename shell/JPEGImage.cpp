#include "shell/JPEGImage.h"

#include <QPainter>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <optional>

#include <jpeglib.h>
#include <jerror.h>

// ------------------------------------------------------------------ EJPEG

EJPEG::EJPEG(int code)
    : Exception(QStringLiteral("JPEG error #%1").arg(code))
    , code_(code)
{
}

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
