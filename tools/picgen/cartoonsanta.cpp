// A cartoon: Grandfather Frost hangs a bauble on a snowy fir tree at dusk.
// Flat colours, cel shading and heavy outlines. The window crops the bottom
// rows, so the ground there is only snow.
#include "canvas.h"
#include "pictures.h"

#include <cmath>

namespace picgen {

namespace {

const QColor kInk(34, 22, 40);
constexpr qreal kLine = 3.2;
const QPointF kLight(-5, -5); // light from the upper left

// Applies the scene's shared ink, line width and light. The light offset of 5 pixels up and left
// puts the shadow on the lower right. Its colour is derived from base: at 0.72, (214, 36, 44)
// becomes roughly (154, 26, 32).
void toonShape(QPainter& p, const QPainterPath& shape, const QColor& base, qreal shadowFactor = 0.72)
{
    toon(p, shape, base, shade(base, shadowFactor), kLight, kInk, kLine);
}

QPainterPath circle(QPointF c, qreal r)
{
    return ellipsePath(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
}

// One tier of the tree: a triangle whose bottom edge hangs in scallops.
QPainterPath tier(QPointF apex, qreal bottom, qreal halfWidth, int scallops)
{
    // The path runs down the right side, back along the hem from right to left, and up the left
    // side. The side control points sit halfway down at 0.45 of halfWidth, just inside a straight
    // edge, so the slopes bow slightly inwards.
    QPainterPath t;
    t.moveTo(apex);
    t.quadTo(QPointF(apex.x() + halfWidth * 0.45, (apex.y() + bottom) / 2), QPointF(apex.x() + halfWidth, bottom));
    // The hem is split into equal arcs: half width 52 around x = 132 with 4 scallops gives steps
    // of 26, meeting at 184, 158, 132, 106 and 80. Control points 14 below the hem make the arcs
    // sag by 7.
    const qreal step = 2 * halfWidth / scallops;
    for (int i = 0; i < scallops; ++i) {
        const qreal x0 = apex.x() + halfWidth - i * step;
        t.quadTo(QPointF(x0 - step / 2, bottom + 14), QPointF(x0 - step, bottom));
    }
    t.quadTo(QPointF(apex.x() - halfWidth * 0.45, (apex.y() + bottom) / 2), apex);
    t.closeSubpath();
    return t;
}

void star(QPainter& p, QPointF c, qreal r)
{
    QPainterPath s;
    for (int i = 0; i < 10; ++i) {
        // Points are 36 degrees apart, starting at the top because y grows downwards. Even ones
        // lie at r and odd ones at 0.45 r, which gives five tips.
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt = c + QPointF(std::cos(a), std::sin(a)) * (i % 2 ? r * 0.45 : r);
        i ? s.lineTo(pt) : s.moveTo(pt);
    }
    s.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(radial(c, r * 2.2, {{0, QColor(255, 250, 180, 160)}, {1, QColor(255, 250, 180, 0)}}));
    p.drawEllipse(c, r * 2.2, r * 2.2);
    toonShape(p, s, QColor(255, 214, 30), 0.8);
}

void bauble(QPainter& p, QPointF c, qreal r, const QColor& colour)
{
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(230, 200, 90));
    p.drawRect(QRectF(c.x() - r * 0.3, c.y() - r - 4, r * 0.6, 5));
    toonShape(p, circle(c, r), colour, 0.7);
    // toonShape restores the painter and so brings back the ink pen set for the cap; it has to be
    // switched off again or the highlight would get an outline.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 210));
    p.drawEllipse(QRectF(c.x() - r * 0.55, c.y() - r * 0.6, r * 0.45, r * 0.35));
}

void giftBox(QPainter& p, const QRectF& r, const QColor& box, const QColor& ribbon)
{
    QPainterPath b;
    b.addRect(r);
    toonShape(p, b, box);
    p.setPen(Qt::NoPen);
    p.setBrush(ribbon);
    p.drawRect(QRectF(r.center().x() - 4, r.top(), 8, r.height()));
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(r.center().x() - 4, r.top(), 8, r.height()));
    // Bow loops.
    for (qreal side : {-1.0, 1.0}) {
        QPainterPath loop;
        loop.moveTo(r.center().x(), r.top());
        loop.cubicTo(r.center().x() + side * 22, r.top() - 18, r.center().x() + side * 22, r.top() + 2, r.center().x(),
                     r.top());
        outlined(p, loop, ribbon, kInk, 2);
    }
}

void drawSky(QPainter& p, Rng& rng)
{
    // These sizes repeat the 417 by 606 canvas made in drawCartoonSanta and have to change with
    // it. Below y = 450 the gradient holds its last colour.
    p.fillRect(
        QRectF(0, 0, 417, 606),
        linear({0, 0}, {0, 450}, {{0, QColor(18, 24, 70)}, {0.6, QColor(60, 70, 140)}, {1, QColor(150, 140, 190)}}));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) { // stars
        const QPointF s(rng.range(0, 417), rng.range(0, 260));
        p.setBrush(QColor(255, 255, 230, int(rng.range(120, 255))));
        p.drawEllipse(s, 1.2, 1.2);
    }
    // A big moon behind everything.
    p.setBrush(radial({70, 80}, 60, {{0, QColor(255, 255, 220, 90)}, {1, QColor(255, 255, 220, 0)}}));
    p.drawEllipse(QPointF(70, 80), 60, 60);
    p.setBrush(QColor(250, 246, 210));
    p.drawEllipse(QPointF(70, 80), 28, 28);
    p.setBrush(QColor(220, 214, 180));
    p.drawEllipse(QPointF(62, 72), 6, 6);
    p.drawEllipse(QPointF(80, 90), 4, 4);
    // Far hills of snow.
    p.setBrush(QColor(170, 180, 220));
    p.drawPath(groundPath({0, 380}, {{{100, 330}, {180, 360}, {260, 350}}, {{330, 340}, {380, 320}, {417, 330}}}, 606));
}

void drawGround(QPainter& p)
{
    const QPainterPath snow = groundPath({0, 440}, {{{120, 420}, {260, 450}, {417, 430}}}, 606);
    // The sides and bottom of the shape lie on the canvas border, where half the stroke falls
    // outside and the fill covers the other half, so ink shows only along the skyline.
    outlined(p, snow, linear({0, 430}, {0, 606}, {{0, QColor(245, 248, 255)}, {1, QColor(200, 212, 240)}}), kInk,
             kLine);
    p.setPen(QPen(QColor(170, 185, 225), 3, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock.
    // Starting at 20 and spanning 140 degrees gives the upper part of the ellipse, a low mound.
    p.drawArc(QRectF(20, 500, 120, 30), 20 * 16, 140 * 16);
    p.drawArc(QRectF(200, 540, 150, 30), 20 * 16, 140 * 16);
}

void drawTree(QPainter& p)
{
    const qreal cx = 132;
    QPainterPath trunk;
    trunk.addRect(QRectF(cx - 16, 430, 32, 44));
    toonShape(p, trunk, QColor(120, 70, 30));

    struct Tier {
        qreal apex, bottom, half;
        int scallops;
    };
    // Listed from the lowest tier up, so later ones overlap those before: the second spans y = 150
    // to 350 and covers the top of the first, which begins at 210.
    const Tier tiers[] = {{210, 440, 122, 7}, {150, 350, 100, 6}, {96, 266, 78, 5}, {58, 180, 52, 4}};
    for (const Tier& t : tiers) {
        const QPainterPath shape = tier({cx, t.apex}, t.bottom, t.half, t.scallops);
        toonShape(p, shape, QColor(30, 130, 60), 0.62);
        // Snow lying on the upper slopes.
        QPainterPath cap;
        cap.moveTo(cx - t.half * 0.35, t.apex + (t.bottom - t.apex) * 0.42);
        cap.quadTo(QPointF(cx - t.half * 0.1, t.apex + (t.bottom - t.apex) * 0.3),
                   QPointF(cx + t.half * 0.05, t.apex + (t.bottom - t.apex) * 0.38));
        cap.quadTo(QPointF(cx + t.half * 0.2, t.apex + (t.bottom - t.apex) * 0.3),
                   QPointF(cx + t.half * 0.4, t.apex + (t.bottom - t.apex) * 0.44));
        cap.lineTo(cx, t.apex + 6);
        cap.closeSubpath();
        // The save and restore confine the clip to this cap. Left in place, it would cut off the
        // tiers and ornaments drawn afterwards.
        p.save();
        p.setClipPath(shape);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 245, 255));
        p.drawPath(cap);
        p.restore();
    }

    // Garlands of light bulbs, sagging across each tier.
    const QColor bulbs[] = {QColor(255, 230, 60), QColor(255, 90, 90), QColor(90, 200, 255), QColor(140, 255, 120)};
    // k runs on across the garlands. With 7 bulbs on each and 4 colours, they begin at colours 0,
    // 3, 2 and 1, so the colours do not line up from one to the next.
    int k = 0;
    for (const auto& [y0, y1, half] : {std::tuple{168.0, 178.0, 40.0}, std::tuple{250.0, 262.0, 64.0},
                                       std::tuple{332.0, 344.0, 86.0}, std::tuple{418.0, 430.0, 104.0}}) {
        QPainterPath wire;
        wire.moveTo(cx - half, y0 - 14);
        wire.quadTo(QPointF(cx, y1 + 16), QPointF(cx + half, y0 - 22));
        p.setPen(QPen(kInk, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wire);
        for (int i = 1; i < 8; ++i) {
            const QPointF b = wire.pointAtPercent(i / 8.0);
            p.setPen(Qt::NoPen);
            p.setBrush(radial(b, 8,
                              {{0, QColor(bulbs[k % 4].red(), bulbs[k % 4].green(), bulbs[k % 4].blue(), 140)},
                               {1, QColor(255, 255, 255, 0)}}));
            p.drawEllipse(b, 8, 8);
            outlined(p, ellipsePath(QRectF(b.x() - 3, b.y() - 1, 6, 8)), bulbs[k % 4], kInk, 1.4);
            ++k;
        }
    }

    bauble(p, {104, 220}, 10, QColor(220, 30, 40));
    bauble(p, {160, 300}, 11, QColor(40, 110, 230));
    bauble(p, {88, 300}, 10, QColor(250, 190, 20));
    bauble(p, {190, 385}, 12, QColor(220, 30, 40));
    bauble(p, {120, 385}, 11, QColor(180, 60, 200));
    bauble(p, {60, 400}, 10, QColor(40, 180, 210));
    bauble(p, {150, 140}, 8, QColor(250, 190, 20));
    star(p, {cx, 50}, 26);

    giftBox(p, QRectF(40, 452, 58, 40), QColor(60, 120, 220), QColor(255, 220, 60));
    giftBox(p, QRectF(150, 462, 46, 34), QColor(230, 50, 60), QColor(250, 250, 250));
}

// Paints from back to front in absolute canvas pixels. Later parts hide the edges of earlier ones,
// such as the hem over the boot tops and the face over the beard, so moving a call changes what
// overlaps.
void drawSanta(QPainter& p)
{
    const QColor red(214, 36, 44), fur(250, 250, 250), skin(255, 206, 170);

    // Boots.
    for (qreal x : {270.0, 322.0}) {
        QPainterPath boot;
        boot.addRoundedRect(QRectF(x - 8, 470, 44, 28), 12, 12);
        toonShape(p, boot, QColor(50, 40, 50), 0.6);
    }
    // Coat, flaring to the hem.
    toonShape(p,
              twoCurvePath({270, 280}, {{236, 330}, {226, 420}, {236, 480}}, {374, 480},
                           {{382, 420}, {370, 330}, {340, 280}}),
              red);
    QPainterPath hem;
    hem.addRoundedRect(QRectF(230, 466, 150, 22), 11, 11);
    toonShape(p, hem, fur, 0.86);
    QPainterPath placket;
    placket.addRoundedRect(QRectF(296, 300, 20, 170), 8, 8);
    toonShape(p, placket, fur, 0.86);
    // Belt.
    QPainterPath belt;
    belt.moveTo(238, 388);
    belt.quadTo(QPointF(306, 400), QPointF(374, 386));
    belt.lineTo(376, 406);
    belt.quadTo(QPointF(306, 420), QPointF(236, 408));
    belt.closeSubpath();
    toonShape(p, belt, QColor(40, 30, 36), 0.6);
    QPainterPath buckle;
    // Two rectangles share one path, and the default odd-even fill rule turns the inner one into a
    // hole through which the belt shows.
    buckle.addRoundedRect(QRectF(292, 390, 28, 24), 4, 4);
    buckle.addRoundedRect(QRectF(299, 396, 14, 12), 2, 2);
    toonShape(p, buckle, QColor(250, 200, 40), 0.75);

    // Right arm on the hip, left arm reaching to the tree with a bauble.
    toonShape(p,
              twoCurvePath({338, 292}, {{380, 310}, {392, 350}, {372, 372}}, {354, 362},
                           {{366, 346}, {356, 326}, {332, 318}}),
              red);
    outlined(p, circle({366, 372}, 12), QColor(40, 130, 60), kInk, kLine);
    toonShape(p,
              twoCurvePath({276, 290}, {{246, 290}, {226, 272}, {206, 250}}, {222, 236},
                           {{236, 252}, {256, 262}, {286, 262}}),
              red);
    QPainterPath cuff;
    cuff.addRoundedRect(QRectF(-9, -13, 18, 26), 7, 7);
    // The cuff was built around the origin so that it turns about its own centre. Points go
    // through these calls in reverse: first the rotation, then the move to the wrist.
    cuff = QTransform().translate(214, 243).rotate(-42).map(cuff);
    toonShape(p, cuff, fur, 0.86);
    p.setPen(QPen(kInk, 1.5));
    // The thread is drawn first, so the bauble hides its upper end and the mitten its lower one.
    p.drawLine(QPointF(196, 226), QPointF(196, 212));
    bauble(p, {196, 204}, 10, QColor(250, 190, 20));
    outlined(p, circle({200, 230}, 12), QColor(40, 130, 60), kInk, kLine);

    // Beard: a cloud of curls over the chest.
    QPainterPath beard;
    const QPointF curls[] = {{272, 252}, {268, 276}, {276, 298}, {292, 314}, {310, 318}, {328, 312}, {342, 296},
                             {348, 274}, {344, 252}, {306, 290}, {308, 270}, {288, 262}, {328, 262}};
    // The curls are merged before drawing. Shading them one by one would leave ink rings and
    // shadows inside the beard.
    for (const QPointF& c : curls)
        beard = beard.united(circle(c, 21));
    toonShape(p, beard, fur, 0.85);
    // Face.
    toonShape(p, circle({308, 232}, 30), skin, 0.86);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 120, 120, 150));
    p.drawEllipse(QPointF(288, 244), 8, 6);
    p.drawEllipse(QPointF(328, 244), 8, 6);
    // Happy closed eyes and raised brows.
    p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(288, 225, 14, 12), 20 * 16, 140 * 16);
    p.drawArc(QRectF(314, 225, 14, 12), 20 * 16, 140 * 16);
    QPainterPath brows;
    brows.addRoundedRect(QRectF(284, 214, 20, 6), 3, 3);
    brows.addRoundedRect(QRectF(312, 214, 20, 6), 3, 3);
    outlined(p, brows, fur, kInk, 2);
    // Moustache, nose, and a mouth singing "ho-ho".
    const QPainterPath tache = ellipsePath(QRectF(280, 248, 30, 17)).united(ellipsePath(QRectF(306, 248, 30, 17)));
    toonShape(p, tache, fur, 0.85);
    outlined(p, ellipsePath(QRectF(300, 266, 16, 12)), QColor(120, 20, 30), kInk, 2.5);
    toonShape(p, circle({308, 246}, 9), QColor(255, 150, 140), 0.8);
    // Hat: a floppy cone bending back, fur band and pompom.
    QPainterPath hat;
    hat.moveTo(276, 214);
    hat.cubicTo(276, 160, 330, 150, 366, 186);
    hat.cubicTo(372, 194, 376, 206, 370, 214);
    hat.cubicTo(356, 196, 346, 196, 340, 214);
    hat.closeSubpath();
    // Raising the hat by 10 moves its lower edge from y = 214 to 204, the middle of the band,
    // which spans 194 to 214 and hides it. The pompom covers the tip, now at (370, 204).
    const QTransform raise = QTransform::fromTranslate(0, -10);
    toonShape(p, raise.map(hat), red);
    QPainterPath band;
    band.addRoundedRect(QRectF(270, 194, 78, 20), 10, 10);
    toonShape(p, band, fur, 0.86);
    toonShape(p, circle({372, 208}, 12), fur, 0.85);
}

void speechBubble(QPainter& p, Lang lang)
{
    // The two base corners of the tail lie inside the ellipse, so the union absorbs them and the
    // ink runs around bubble and tail without a line between them.
    const QPainterPath bubble =
        ellipsePath(QRectF(232, 40, 172, 82)).united(polygonPath({{300, 112}, {326, 118}, {316, 168}}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 30, 80));
    p.drawPath(bubble.translated(5, 5));
    outlined(p, bubble, QColor(255, 255, 245), kInk, kLine);
    const QString words = lang == Lang::Ru ? QStringLiteral("Хо-хо-хо!") : QStringLiteral("Ho-ho-ho!");
    // font() turns off borrowing from other fonts, so the face chosen here needs Cyrillic as well
    // as Latin letters. The limit of 140 leaves 16 pixels on either side of the 172-wide ellipse.
    const QPainterPath text = fittedTextPath(font(Face::SansBold, 26), words, {318, 81}, 140);
    outlined(p, text, QColor(220, 30, 40), kInk, 2);
}

// Runs after the other layers, so flakes also fall over the figure and the bubble. The draws
// continue the sequence begun in drawSky: changing the number of stars there shifts the flakes
// too.
void snowfall(QPainter& p, Rng& rng)
{
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 110; ++i) {
        const QPointF s(rng.range(0, 417), rng.range(0, 530));
        const qreal r = rng.range(1.2, 3.4);
        p.setBrush(QColor(255, 255, 255, int(rng.range(150, 240))));
        p.drawEllipse(s, r, r);
    }
}

} // namespace

// Layers the scene from back to front. One Rng with a fixed seed serves first the sky and then the
// snowfall. loadFonts has to succeed beforehand, since the speech bubble uses a loaded face.
QImage drawCartoonSanta(Lang lang)
{
    QImage img = newCanvas(417, 606, Qt::white);
    QPainter p(&img);
    beginPainting(p);
    Rng rng(0x5a47a);
    drawSky(p, rng);
    drawGround(p);
    drawTree(p);
    // Santa's shadow on the snow.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 90, 150, 90));
    // Has to come before the figure: the ellipse spans y = 480 to 510, so the boots, which end at
    // 498, stand on it.
    p.drawEllipse(QRectF(220, 480, 180, 30));
    drawSanta(p);
    speechBubble(p, lang);
    snowfall(p, rng);
    p.end();
    return img.convertToFormat(QImage::Format_RGB32);
}

} // namespace picgen
