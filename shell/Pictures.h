#pragma once
// Pictures as the screens carry them: what every kind shares (the display
// depth, the memory one picture may take, the graphic base), the picture of a
// picture control, and the records pictures travel in. The kinds have files
// of their own: JPEGImage, Bitmap, Icon. A picture control's picture travels
// as a record (class-name tag, 32-bit length, file bytes), a button glyph as
// length and BMP bytes, an icon as ICO bytes.

#include "shell/Exception.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>

class QPainter;

// The display's colour depth (bits per pixel times planes), decided once on
// first use from the primary screen. Displays of 8 bits or fewer get JPEG
// pictures reduced to 236 colours and bitmaps halftoned. Tests inject a depth;
// 0 goes back to the screen's.
int DisplayBitsPerPixel();
bool LowColourDisplay();
void SetDisplayBitsPerPixel(int bits);

// What one picture may take, in bytes: the limit Qt's own image readers keep
// to (128 MB unless QT_IMAGEIO_MAXALLOC says otherwise), so a JPEG picture is
// held to the same as a bitmap or an icon. A header may claim up to 65500 x
// 65500 pixels, 12 GB of bitmap, in a few hundred bytes. 0: no limit.
qint64 PictureMemoryLimit();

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
