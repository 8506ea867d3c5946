#pragma once
// An icon: an ICO file read by Qt's reader.

#include "shell/Pictures.h"

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QString>

class TIcon : public TGraphic {
public:
    // Loads ICO file bytes in full; bytes Qt cannot read, or would read
    // only in part, give an empty icon.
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
