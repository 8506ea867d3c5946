#include "shell/Icon.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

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
