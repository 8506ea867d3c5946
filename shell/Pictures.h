#pragma once
// Pictures as the screens carry them: a JPEG picture (kept as its file bytes
// and decoded by libjpeg on the first draw), a bitmap and an icon. A picture
// control's picture travels as a record (class-name tag, 32-bit length, file
// bytes), a button glyph as length and BMP bytes, an icon as ICO bytes.

#include "shell/Exception.h"

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QString>
#include <memory>

class QPainter;

// A JPEG picture that libjpeg refused. The message carries libjpeg's own
// message number.
class EJPEG : public Exception {
public:
    explicit EJPEG(int code);
    QString ClassName() const override { return QStringLiteral("EJPEG"); }
    int Code() const { return code_; }

private:
    int code_;
};

// The display's colour depth (bits per pixel times planes), decided once on
// first use from the primary screen. Displays of 8 bits or fewer get JPEG
// pictures reduced to 236 colours and bitmaps halftoned. Tests inject a depth;
// 0 goes back to the screen's.
int DisplayBitsPerPixel();
bool LowColourDisplay();
void SetDisplayBitsPerPixel(int bits);

// One picture kind. Pictures are only ever drawn at their own size.
class TGraphic {
public:
    virtual ~TGraphic();
    virtual QString ClassName() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool Empty() const { return Width() == 0 || Height() == 0; }
    // Draws the picture with its top-left pixel at (left, top), unscaled.
    virtual void Draw(QPainter& painter, int left, int top) = 0;
};

class TJPEGImage : public TGraphic {
public:
    // Keeps the bytes and reads the header alone; a header libjpeg refuses
    // leaves the picture empty until the first draw reports it.
    explicit TJPEGImage(QByteArray bytes);
    ~TJPEGImage() override;

    QString ClassName() const override { return QStringLiteral("TJPEGImage"); }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    bool Grayscale() const { return grayscale_; }
    bool ProgressiveEncoding() const { return progressive_; }
    const QByteArray& Bytes() const { return bytes_; }

    // Decodes the kept bytes once. The first failure raises EJPEG; later calls
    // do nothing, and the rows decoded before the failure are what remains.
    void Decode();
    bool Decoded() const { return attempted_; }
    // The decoded picture: 24-bit RGB, or 8-bit with the picture's own
    // 236-colour palette on a low-colour display. Only the first
    // DecodedRows() rows are picture.
    const QImage& Bitmap() const { return bitmap_; }
    int DecodedRows() const { return rows_; }

    // Decodes on first use, then draws the decoded rows.
    void Draw(QPainter& painter, int left, int top) override;

    // Decodes `bytes` with the program's settings, to 24-bit RGB or to
    // `colours` colours (two-pass palette, Floyd-Steinberg). Returns libjpeg's
    // message number of a failure, or 0; `rows` is how many rows came out.
    static int DecodeBytes(const QByteArray& bytes, int colours, QImage& image, int& rows);

private:
    QByteArray bytes_;
    int width_ = 0;
    int height_ = 0;
    bool grayscale_ = false;
    bool progressive_ = false;
    bool attempted_ = false;
    QImage bitmap_;
    int rows_ = 0;
};

class TBitmap : public TGraphic {
public:
    // Takes BMP file bytes in full; bytes Qt cannot read give an empty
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

class TIcon : public TGraphic {
public:
    // Loads ICO file bytes in full.
    explicit TIcon(const QByteArray& ico);
    QString ClassName() const override { return QStringLiteral("TIcon"); }
    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    const QImage& Image() const { return image_; }
    QIcon ToQIcon() const { return QIcon(QPixmap::fromImage(image_)); }
    void Draw(QPainter& painter, int left, int top) override;

private:
    QImage image_;
};

// The picture of a picture control: one graphic or none.
class TPicture {
public:
    TPicture();
    ~TPicture();

    // Creates the graphic a record names ("TJPEGImage" or "TBitmap"). A
    // malformed record or an unknown class fails like a layout that cannot
    // be read: an Exception at creation.
    void LoadFromRecord(QByteArray record);
    // Creates the graphic for the picture file at `path` (a resource path
    // such as ":/pictures/splash.jpg"), its kind chosen by the file's
    // extension; no graphic when there is no such file. An unknown extension
    // or a file that cannot be read whole raises Exception.
    void LoadFromFile(const QString& path);

    TGraphic* Graphic() const { return graphic_.get(); }
    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }

private:
    std::unique_ptr<TGraphic> graphic_;
};

// The record a picture control carries: the class-name tag, the 32-bit
// little-endian length, the picture file's bytes.
QByteArray PictureRecord(const QString& className, const QByteArray& bytes);
// The record a button glyph travels as: the 32-bit little-endian length,
// then the BMP file's bytes. For the file at `path`, an empty array when
// there is no such file.
QByteArray GlyphRecord(const QByteArray& bmp);
QByteArray GlyphRecord(const QString& path);
