#pragma once
// A JPEG picture: kept as its file bytes, its header read at load, decoded by
// libjpeg on the first draw with the program's fixed settings.

#include "shell/Exception.h"
#include "shell/Pictures.h"

#include <QByteArray>
#include <QImage>
#include <QString>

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
