#pragma once
// A bitmap: a BMP file read by Qt's reader, drawn as it is or halftoned on a
// low-colour display. Button glyphs are bitmaps too.

#include "shell/Pictures.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>

class TBitmap : public TGraphic {
public:
    // Takes BMP file bytes in full; bytes Qt cannot read, or a header that
    // claims far more pixels than the file could describe, give an empty
    // bitmap. The pixels are read when first asked for: a screen built at
    // start-up and shown much later does not hold them, or pay for them,
    // before then.
    explicit TBitmap(QByteArray bmp);
    // A button glyph's record: 32-bit little-endian length, then BMP bytes.
    static std::unique_ptr<TBitmap> FromGlyphRecord(const QByteArray& record);

    QString ClassName() const override { return QStringLiteral("TBitmap"); }
    int Width() const override { return stored_.isNull() ? Image().width() : stored_.width(); }
    int Height() const override { return stored_.isNull() ? Image().height() : stored_.height(); }
    int BitsPerPixel() const { return bitsPerPixel_; }
    const QImage& Image() const;
    void Draw(QPainter& painter, int left, int top) override;

private:
    mutable QByteArray bytes_; // until the pixels have been read
    // A plain 24-bit bitmap (uncompressed, whole) is drawn straight from its
    // file's bytes at the display's own scale, its rows as they lie (last
    // row first unless the header says otherwise), until something asks for
    // its pixels. A viewer's picture then costs its file and no copy.
    mutable QImage stored_;
    bool storedTopDown_ = false;
    mutable QImage image_;
    QImage halftoned_;
    int bitsPerPixel_ = 0;
};
