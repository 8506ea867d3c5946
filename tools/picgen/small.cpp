// The About box strip and the picture-menu thumbnails.
#include "canvas.h"
#include "pictures.h"

namespace picgen {

namespace {

// A round face; mood +1 smiles, -1 frowns.
void drawFace(QPainter& p, QPointF c, qreal r, const QColor& skin, qreal mood)
{
    // All sizes are fractions of r, so the face scales with the radius alone; only the strokes
    // need a fresh pen before each part.
    const QColor ink(30, 25, 20);
    shadedEllipse(p, QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), skin, ink, r * 0.12);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const qreal ew = r * 0.2, eh = r * 0.34;
    for (qreal side : {-1.0, 1.0})
        p.drawEllipse(QRectF(c.x() + side * r * 0.36 - ew / 2, c.y() - r * 0.48, ew, eh));
    if (mood < 0) { // brows slanting down towards the nose
        p.setPen(QPen(ink, r * 0.1, Qt::SolidLine, Qt::RoundCap));
        for (qreal side : {-1.0, 1.0})
            p.drawLine(QPointF(c.x() + side * r * 0.58, c.y() - r * 0.62),
                       QPointF(c.x() + side * r * 0.16, c.y() - r * 0.5));
    }
    QPainterPath mouth;
    // The two ends of the mouth sit at y0 and the curve goes half way to its control point. With r
    // = 15 a smile has its ends 3 px below the centre and dips to about 7.1; a frown has them at
    // 8.25 and rises to about 4.1.
    const qreal y0 = mood > 0 ? c.y() + r * 0.2 : c.y() + r * 0.55;
    mouth.moveTo(c.x() - r * 0.5, y0);
    mouth.quadTo(QPointF(c.x(), y0 + mood * r * 0.55), QPointF(c.x() + r * 0.5, y0));
    p.setPen(QPen(ink, r * 0.13, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(mouth);
}

} // namespace

QImage drawAbout()
{
    QImage img = newCanvas(100, 50, Qt::white);
    QPainter p(&img);
    beginPainting(p);
    // Both halves use these two points as their common slanted edge, and the dark line drawn
    // afterwards covers the join.
    const QPointF top(61, 0), bottom(39, 50);
    const QPainterPath left = polygonPath({{0, 0}, top, bottom, {0, 50}});
    const QPainterPath right = polygonPath({top, {100, 0}, {100, 50}, bottom});
    p.fillPath(left, linear({0, 0}, {58, 50}, {{0, QColor(20, 60, 190)}, {1, QColor(240, 246, 255)}}));
    p.fillPath(right,
               linear({100, 0}, {42, 50},
                      {{0, QColor(170, 90, 0)}, {0.55, QColor(245, 170, 30)}, {1, QColor(255, 220, 120)}}));
    p.setPen(QPen(QColor(40, 30, 20), 1.6));
    p.drawLine(top, bottom);
    drawFace(p, {23, 25}, 15, QColor(255, 215, 40), +1);
    drawFace(p, {78, 25}, 15, QColor(200, 215, 235), -1);
    return img.convertToFormat(QImage::Format_RGB32);
}

QImage makeThumbnail(const QImage& shownPart, ThumbKey key)
{
    QImage img = newCanvas(70, 50, Qt::black).convertToFormat(QImage::Format_RGB32);
    const QRgb keyColour = qRgb(214, 104, 12);
    const QRgb lightOuter = qRgb(255, 206, 128), lightInner = qRgb(250, 170, 64);
    const QRgb darkOuter = qRgb(160, 74, 8), darkInner = qRgb(196, 96, 20);
    const QRgb sill = qRgb(182, 84, 14); // bottom frame rows that are not key

    // A raised bevel: light from the upper left.
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 70; ++x) {
            const int fromLeft = x, fromTop = y, fromRight = 69 - x, fromBottom = 49 - y;
            // Distance to the nearest side: 0 is the outer ring and 1 the inner one. Anything from
            // 2 up belongs to the 66 by 46 picture area.
            const int edge = std::min({fromLeft, fromTop, fromRight, fromBottom});
            if (edge >= 2)
                continue;
            QRgb c;
            // The bottom is tested first, so its two rows run the full width, corners included.
            // The right side yields to the top where it is nearer, which mitres the corner: (68,
            // 0) stays light while (69, 0) is dark.
            if (fromBottom < 2)
                c = fromBottom == 0 ? darkOuter : sill;
            else if (fromRight < 2 && fromRight <= fromTop)
                c = fromRight == 0 ? darkOuter : darkInner;
            else
                c = edge == 0 ? lightOuter : lightInner;
            img.setPixel(x, y, c);
        }
    }
    // Key pixels overwrite the finished bevel, so this has to follow the loop above.
    switch (key) {
    case ThumbKey::BottomTwoRows:
        for (int x = 0; x < 70; ++x) {
            img.setPixel(x, 48, keyColour);
            img.setPixel(x, 49, keyColour);
        }
        break;
    case ThumbKey::BottomRow:
        for (int x = 0; x < 70; ++x)
            img.setPixel(x, 49, keyColour);
        break;
    case ThumbKey::LeftCorner:
        img.setPixel(0, 49, keyColour);
        img.setPixel(1, 49, keyColour);
        break;
    }

    const QImage small =
        shownPart.convertToFormat(QImage::Format_RGB32).scaled(66, 46, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    {
        QPainter p(&img);
        p.drawImage(2, 2, small);
    }
    // Smooth scaling blends neighbouring pixels and can produce the key colour by chance, so this
    // runs after the picture is drawn. The rectangle leaves out the frame, where the key pixels
    // are wanted.
    avoidColour(img, keyColour, QRect(2, 2, 66, 46));
    return img;
}

} // namespace picgen
