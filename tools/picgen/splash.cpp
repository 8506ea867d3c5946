// The title card shown while Quib starts: loud lettering on a sunburst with
// the flat, outlined confetti shapes of mid-90s packaging.
#include "canvas.h"
#include "pictures.h"

#include <cmath>

namespace picgen {

namespace {

const QColor kInk(20, 10, 40);

// Each wedge fills half of its angular step and the colours alternate by index. With 28 rays and a
// transparent b, 14 visible wedges of about 6.4 degrees remain. The length of 600 carries them
// past the canvas edge, as the farthest corner is about 299 px from the centre used below.
void sunburst(QPainter& p, QPointF centre, int rays, const QColor& a, const QColor& b)
{
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < rays; ++i) {
        const qreal a0 = 2 * M_PI * i / rays, a1 = 2 * M_PI * (i + 0.5) / rays;
        p.setBrush(i % 2 ? a : b);
        p.drawPath(polygonPath({centre, centre + QPointF(std::cos(a0), std::sin(a0)) * 600,
                                centre + QPointF(std::cos(a1), std::sin(a1)) * 600}));
    }
    p.restore();
}

// The corners lie at distance r from c, 120 degrees apart. The angle is in radians and turns
// clockwise, because y grows downwards.
void triangleAt(QPainter& p, QPointF c, qreal r, qreal angle, const QColor& fill)
{
    QPainterPath t;
    for (int k = 0; k < 3; ++k) {
        const qreal a = angle + k * 2 * M_PI / 3;
        const QPointF pt = c + QPointF(std::cos(a), std::sin(a)) * r;
        k ? t.lineTo(pt) : t.moveTo(pt);
    }
    t.closeSubpath();
    outlined(p, t, fill, kInk, 3);
}

// The wave is built along the x axis from the origin and only then turned and moved, so the angle
// pivots on the start point. The length is cut down to whole 14 px arcs: 98 gives 7, and anything
// under 14 gives none.
void squiggle(QPainter& p, QPointF start, qreal length, qreal angle, const QColor& colour)
{
    QPainterPath s;
    s.moveTo(0, 0);
    const int waves = int(length / 14);
    for (int i = 0; i < waves; ++i)
        s.quadTo(QPointF(i * 14 + 7, i % 2 ? 9 : -9), QPointF(i * 14 + 14, 0));
    QTransform t;
    t.translate(start.x(), start.y());
    t.rotateRadians(angle);
    s = t.map(s);
    p.save();
    p.setBrush(Qt::NoBrush);
    // The 4 px colour stroke over this 8 px one leaves a 2 px ink border on both sides.
    p.setPen(QPen(kInk, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(s);
    p.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(s);
    p.restore();
}

// All four curves use the centre as their control point, which pulls the sides inwards and leaves
// four thin tips.
void sparkle(QPainter& p, QPointF c, qreal r, const QColor& colour)
{
    QPainterPath s;
    s.moveTo(c + QPointF(0, -r));
    s.quadTo(c, c + QPointF(r, 0));
    s.quadTo(c, c + QPointF(0, r));
    s.quadTo(c, c + QPointF(-r, 0));
    s.quadTo(c, c + QPointF(0, -r));
    outlined(p, s, colour, kInk, 2);
}

void dotGrid(QPainter& p, QPointF origin, int cols, int rows, const QColor& colour)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x)
            p.drawEllipse(origin + QPointF(x * 10, y * 10), 2.2, 2.2);
    p.restore();
}

} // namespace

QImage drawSplash(Lang lang)
{
    const bool ru = lang == Lang::Ru;
    QImage img = newCanvas(400, 400, QColor(70, 20, 140));
    QPainter p(&img);
    beginPainting(p);

    // The glow and the rays share this centre. The gradient radius of 320 is a little more than
    // the distance to the farthest corner, so the last colour stop is approached but not reached
    // inside the canvas.
    const QPointF centre(200, 178);
    p.fillRect(
        img.rect(),
        radial(centre, 320, {{0, QColor(255, 120, 200)}, {0.45, QColor(150, 40, 190)}, {1, QColor(40, 10, 110)}}));
    p.setOpacity(0.22);
    sunburst(p, centre, 28, QColor(255, 255, 255), QColor(0, 0, 0, 0));
    // Opacity applies to everything painted later, so it must go back to 1 before the confetti.
    p.setOpacity(1);

    // Confetti around the edges, hand placed so nothing crowds the title.
    dotGrid(p, {18, 20}, 6, 4, QColor(0, 240, 230));
    dotGrid(p, {322, 330}, 6, 5, QColor(255, 240, 0));
    triangleAt(p, {340, 54}, 26, 0.4, QColor(255, 230, 0));
    triangleAt(p, {54, 330}, 22, 1.9, QColor(0, 230, 220));
    triangleAt(p, {368, 250}, 14, 2.8, QColor(255, 60, 150));
    squiggle(p, {120, 30}, 98, 0.12, QColor(120, 255, 60));
    squiggle(p, {16, 170}, 70, 1.35, QColor(255, 80, 170));
    squiggle(p, {220, 366}, 84, -0.1, QColor(0, 230, 255));
    outlined(p, ellipsePath(QRectF(252, 18, 26, 26)), QColor(255, 70, 160), kInk, 3);
    outlined(p, ellipsePath(QRectF(26, 252, 30, 30)), QColor(255, 220, 0), kInk, 3);
    outlined(p, ellipsePath(QRectF(350, 150, 22, 22)), QColor(120, 255, 60), kInk, 3);
    {
        QPainterPath ring;
        ring.addEllipse(QRectF(86, 340, 36, 36));
        // With the path's default odd-even fill the inner ellipse becomes a hole, which leaves a
        // band 9 px wide.
        ring.addEllipse(QRectF(95, 349, 18, 18));
        outlined(p, ring, QColor(0, 230, 255), kInk, 3);
    }
    {
        p.save(); // a zig-zag bolt
        QPainterPath z =
            polygonPath({{316, 92}, {352, 104}, {334, 118}, {372, 134}, {326, 128}, {342, 114}, {306, 106}});
        outlined(p, z, QColor(255, 240, 60), kInk, 3);
        p.restore();
    }

    // The name: fat, tilted, extruded, with a glossy fill.
    p.save();
    p.translate(200, 170);
    p.rotate(-9);
    const QPainterPath word = textPath(font(Face::ComicBold, 178), QStringLiteral("Quib"), {0, 0});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    // The shadow is offset further than the deepest extrusion layer, (16, 22) against (11.2, 14),
    // so that it still shows beyond it.
    p.drawPath(word.translated(16, 22));
    p.setPen(QPen(kInk, 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Thick ink copies run from the farthest offset, (11.2, 14) at i = 14, to the nearest, (0.8,
    // 1), and form a dark silhouette behind the coloured depth. The extrude call takes the same
    // offset, so change the two together.
    for (int i = 14; i >= 1; --i)
        p.drawPath(word.translated(i * 0.8, i));
    extrude(p, word, {11.2, 14}, 14, QColor(150, 30, 200), QColor(60, 0, 110));
    outlined(p, word,
             linear({0, -70}, {0, 70},
                    {{0, QColor(255, 255, 170)},
                     {0.35, QColor(255, 230, 20)},
                     {0.65, QColor(255, 140, 0)},
                     {1, QColor(255, 60, 120)}}),
             kInk, 9);
    // A gloss band across the upper half of the letters.
    p.setClipPath(word);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 110));
    p.drawEllipse(QRectF(-220, -160, 440, 150));
    p.restore();

    // A ribbon with the subtitle.
    p.save();
    p.translate(206, 282);
    p.rotate(-5);
    // The ends are notched 15 px deep, so the ribbon is 310 wide at its middle height. The 290
    // passed for the subtitle stays below that.
    const QPainterPath ribbon = polygonPath({{-170, -24}, {170, -24}, {155, 0}, {170, 24}, {-170, 24}, {-155, 0}});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawPath(ribbon.translated(6, 7));
    outlined(p, ribbon, linear({0, -24}, {0, 24}, {{0, QColor(0, 235, 225)}, {1, QColor(0, 150, 170)}}), kInk, 4);
    const QPainterPath sub =
        fittedTextPath(font(Face::SansBold, 24),
                       ru ? QStringLiteral("ШУТОЧНАЯ ПРОГРАММА") : QStringLiteral("A JOKE PROGRAM"), {0, 0}, 290);
    outlined(p, sub, Qt::white, kInk, 4.5);
    p.restore();

    sparkle(p, {72, 92}, 16, Qt::white);
    sparkle(p, {330, 214}, 12, Qt::white);
    sparkle(p, {40, 122}, 9, QColor(255, 255, 160));
    sparkle(p, {300, 316}, 10, Qt::white);

    const QPainterPath version = textPath(
        font(Face::SansBold, 15), ru ? QStringLiteral("версия 1.0") : QStringLiteral("version 1.0"), {200, 350});
    outlined(p, version, QColor(255, 240, 120), kInk, 3.5);
    // The painter is closed before the image is read for conversion.
    p.end();
    return img.convertToFormat(QImage::Format_RGB32);
}

} // namespace picgen
