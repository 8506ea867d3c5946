// Icons: the green skull (application icon, also the desktop-menu PNGs), the
// tick, the smiling face and the lettering. Everything is laid out on a
// 256-unit square and scaled, so each size is drawn, not resampled.
#include "canvas.h"
#include "pictures.h"

#include <algorithm>

namespace picgen {

namespace {

// Outline width in icon units that never drops below about one pixel.
qreal lineUnits(int size, qreal units, qreal minPixels = 1.0)
{
    return std::max(units, minPixels * 256.0 / size);
}

// An icon `size` pixels square whose painter draws in icon units.
class IconCanvas {
public:
    explicit IconCanvas(int size)
        : image_(newCanvas(size, size))
        , painter_(&image_)
    {
        beginPainting(painter_);
        painter_.scale(size / 256.0, size / 256.0);
    }
    QPainter& painter() { return painter_; }
    QImage finish()
    {
        painter_.end();
        return image_;
    }

private:
    QImage image_;
    QPainter painter_;
};

} // namespace

QImage drawSkullIcon(int size)
{
    IconCanvas icon(size);
    QPainter& p = icon.painter();

    const QColor ink(14, 34, 14);
    const QColor bone(40, 220, 40);
    const qreal outline = lineUnits(size, 12, 1.2);

    QPainterPath cranium;
    cranium.addEllipse(QRectF(30, 10, 196, 184));
    QPainterPath jaw;
    jaw.addRoundedRect(QRectF(70, 130, 116, 112), 30, 30);
    QPainterPath skull = cranium.united(jaw);
    // Temples pinch in above the cheekbones.
    QPainterPath notch;
    notch.addEllipse(QRectF(14, 160, 58, 70));
    notch.addEllipse(QRectF(184, 160, 58, 70));
    skull = skull.subtracted(notch);

    outlined(p, skull,
             radial({100, 70}, 200,
                    {{0, QColor(100, 255, 80)}, {0.35, bone}, {0.8, QColor(20, 150, 30)}, {1, QColor(0, 100, 20)}}),
             ink, outline);

    // Eye sockets, slightly slanted, and the nose.
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    auto socket = [&](qreal cx, qreal tilt) {
        p.save();
        p.translate(cx, 116);
        p.rotate(tilt);
        p.drawEllipse(QRectF(-34, -28, 68, 58));
        p.restore();
    };
    socket(84, 12);
    socket(172, -12);
    p.drawPath(polygonPath({{128, 146}, {110, 186}, {128, 180}, {146, 186}}));
    if (size >= 24) { // a glint in each socket keeps the face alive
        p.setBrush(QColor(140, 255, 120));
        const qreal g = std::max<qreal>(10, 256.0 / size * 1.1);
        p.drawEllipse(QRectF(90 - g / 2, 114 - g / 2, g, g));
        p.drawEllipse(QRectF(178 - g / 2, 114 - g / 2, g, g));
    }

    // Teeth: a dark bite line with gaps between the teeth.
    p.setPen(QPen(ink, lineUnits(size, 8, 1.0), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(88, 212), QPointF(168, 212));
    const int teeth = size >= 48 ? 5 : (size >= 24 ? 3 : 2);
    for (int i = 1; i <= teeth; ++i) {
        const qreal x = 88 + 80.0 * i / (teeth + 1);
        p.drawLine(QPointF(x, 196), QPointF(x, 230));
    }
    if (size >= 48) { // a crack in the crown
        p.setPen(QPen(ink, lineUnits(size, 5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath crack;
        crack.moveTo(150, 16);
        crack.lineTo(142, 38);
        crack.lineTo(156, 50);
        crack.lineTo(146, 70);
        p.drawPath(crack);
    }
    return icon.finish();
}

QImage drawTickIcon(int size)
{
    IconCanvas icon(size);
    QPainter& p = icon.painter();
    const QColor ink(20, 20, 20);
    outlined(p, ellipsePath(QRectF(12, 12, 232, 232)),
             radial({100, 90}, 190, {{0, Qt::white}, {0.7, QColor(250, 250, 250)}, {1, QColor(185, 185, 185)}}), ink,
             lineUnits(size, 10, 1.2));
    QPainterPath tick;
    tick.moveTo(58, 132);
    tick.lineTo(108, 186);
    tick.lineTo(200, 64);
    QPainterPathStroker stroker;
    stroker.setWidth(44);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    const QPainterPath tickShape = stroker.createStroke(tick).simplified();
    outlined(p, tickShape, linear({60, 60}, {200, 200}, {{0, QColor(255, 40, 30)}, {1, QColor(200, 0, 0)}}),
             QColor(110, 0, 0), lineUnits(size, 8, 1.0));
    return icon.finish();
}

QImage drawSmileyIcon(int size)
{
    IconCanvas icon(size);
    QPainter& p = icon.painter();
    const QColor ink(15, 15, 10);
    outlined(p, ellipsePath(QRectF(10, 10, 236, 236)),
             radial({100, 86}, 210,
                    {{0, QColor(255, 255, 150)},
                     {0.25, QColor(255, 250, 40)},
                     {0.75, QColor(250, 220, 0)},
                     {1, QColor(150, 130, 0)}}),
             ink, lineUnits(size, 12, 1.2));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(QRectF(76, 60, 34, 60));
    p.drawEllipse(QRectF(146, 60, 34, 60));
    QPainterPath smile;
    smile.moveTo(60, 148);
    smile.cubicTo(86, 214, 170, 214, 196, 148);
    p.setPen(QPen(ink, lineUnits(size, 20, 1.6), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(smile);
    return icon.finish();
}

QImage drawLetteringIcon(int size)
{
    IconCanvas icon(size);
    QPainter& p = icon.painter();
    const QFont f = font(Face::ComicBold, 230);
    QPainterPath q = textPath(f, QStringLiteral("Q"), {104, 124});
    QPainterPath bang = textPath(f, QStringLiteral("!"), {212, 126});
    // Blow the pair up to fill the square, leaving room for outline and shadow.
    const QRectF ink = q.united(bang).boundingRect();
    const qreal k = std::min(212 / ink.width(), 212 / ink.height());
    const QTransform fit =
        QTransform::fromTranslate(124, 124).scale(k, k).translate(-ink.center().x(), -ink.center().y());
    q = fit.map(q);
    bang = fit.map(bang);
    const QColor deepRed(120, 0, 0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 0, 0, 200));
    p.drawPath(q.translated(10, 10));
    p.drawPath(bang.translated(10, 10));
    outlined(
        p, q,
        linear({0, 20}, {0, 230}, {{0, QColor(255, 255, 120)}, {0.5, QColor(255, 225, 0)}, {1, QColor(255, 150, 0)}}),
        QColor(220, 20, 0), 24);
    outlined(p, bang, linear({0, 20}, {0, 230}, {{0, QColor(255, 80, 60)}, {1, QColor(200, 0, 0)}}), deepRed, 18);
    return icon.finish();
}

} // namespace picgen
