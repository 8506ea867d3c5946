#pragma once

// The reference decode the JPEG and start-up benchmarks hold the program
// against: libjpeg as its own example program uses it, with the default error
// handler and a memory source, and the settings spelled out as the program
// sets them.

#include <QByteArray>

#include <cstdio> // before jpeglib.h, which uses FILE without declaring it
#include <jpeglib.h>

namespace Plain {

// Decodes `bytes`, quantised to `colours` when that is above 0. Where the
// rows go is the caller's: `rowsFor(width, height, components)` is asked once
// the size is known and returns a function giving row y's first byte.
template <class RowsFor>
void DecodeJpeg(const QByteArray& bytes, int colours, RowsFor&& rowsFor)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    info.dct_method = JDCT_ISLOW;
    info.do_fancy_upsampling = TRUE;
    info.do_block_smoothing = TRUE;
    info.buffered_image = FALSE;
    if (colours > 0) {
        info.quantize_colors = TRUE;
        info.desired_number_of_colors = colours;
        info.two_pass_quantize = TRUE;
        info.dither_mode = JDITHER_FS;
    }
    jpeg_start_decompress(&info);
    auto row = rowsFor(int(info.output_width), int(info.output_height), int(info.output_components));
    while (info.output_scanline < info.output_height) {
        JSAMPROW at = row(int(info.output_scanline));
        jpeg_read_scanlines(&info, &at, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
}

} // namespace Plain
