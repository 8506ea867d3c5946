// Holiday snapshots pinned to a cork board under a big caption. Each
// snapshot is painted as a small scene, then softened, grained and faded a
// little so it reads as a photograph rather than a drawing.
#include "canvas.h"
#include "pictures.h"

#include <cmath>
#include <functional>

namespace picgen {

namespace {

using Scene = std::function<void(QPainter&, QSizeF, Rng&)>;

// Fills only the band above the horizon, so the calling scene has to paint everything below it.
// The gradient ends exactly at the horizon, which puts the bottom colour where sky and ground meet
// whatever the picture's height.
void sky(QPainter& p, QSizeF s, qreal horizon, const QColor& top, const QColor& bottom)
{
    p.fillRect(QRectF(0, 0, s.width(), horizon), linear({0, 0}, {0, horizon}, {{0, top}, {1, bottom}}));
}

// Builds the cloud from a wide flat base of width w and two puffs above it. The ellipses are
// translucent and drawn one by one, so overlaps come out denser. The painter is left with no pen
// and a white brush, so callers set their own before drawing on.
void cloud(QPainter& p, QPointF c, qreal w)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 210));
    p.drawEllipse(QRectF(c.x() - w / 2, c.y() - w * 0.12, w, w * 0.28));
    p.drawEllipse(QRectF(c.x() - w * 0.3, c.y() - w * 0.26, w * 0.42, w * 0.34));
    p.drawEllipse(QRectF(c.x() - w * 0.02, c.y() - w * 0.2, w * 0.34, w * 0.3));
}

// Paints from back to front, each layer covering the edges of the one behind. Large shapes are
// fractions of the frame, while clouds, sun and towel have pixel sizes that suit the small print
// made in drawCollage.
void seaside(QPainter& p, QSizeF s, Rng& rng)
{
    const qreal horizon = s.height() * 0.48;
    sky(p, s, horizon, QColor(60, 130, 220), QColor(190, 225, 250));
    cloud(p, {s.width() * 0.25, s.height() * 0.18}, 60);
    cloud(p, {s.width() * 0.75, s.height() * 0.12}, 44);
    p.setPen(Qt::NoPen);
    p.setBrush(radial({s.width() * 0.82, s.height() * 0.22}, 26,
                      {{0, QColor(255, 255, 230)}, {0.4, QColor(255, 250, 200)}, {1, QColor(255, 250, 200, 0)}}));
    p.drawEllipse(QPointF(s.width() * 0.82, s.height() * 0.22), 26, 26);
    // The water runs from 0.48 to 0.78 of the height, deliberately past the shoreline. The surf
    // curve below dips to about 0.77 at its lowest, so no strip of bare canvas shows between sea
    // and sand.
    p.fillRect(QRectF(0, horizon, s.width(), s.height() * 0.3),
               linear({0, horizon}, {0, s.height() * 0.78}, {{0, QColor(20, 90, 160)}, {1, QColor(60, 170, 190)}}));
    // A hazy headland far across the bay.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 120, 150));
    QPainterPath cape;
    cape.moveTo(0, horizon + 1);
    cape.cubicTo(20, horizon - 16, 50, horizon - 12, 74, horizon + 1);
    cape.closeSubpath();
    p.drawPath(cape);
    p.setPen(QPen(QColor(255, 255, 255, 120), 1.2));
    // Short glints scattered over the water. They start 3 pixels below the horizon so that none
    // lands in the sky, and they are drawn before the beach, which covers any that fall on the
    // sand.
    for (int i = 0; i < 30; ++i) {
        const qreal x = rng.range(0, s.width()), y = rng.range(horizon + 3, s.height() * 0.76);
        p.drawLine(QPointF(x, y), QPointF(x + rng.range(4, 12), y));
    }
    const QPainterPath beach = groundPath(
        {0, s.height() * 0.74},
        {{{s.width() * 0.4, s.height() * 0.7}, {s.width() * 0.7, s.height() * 0.8}, {s.width(), s.height() * 0.76}}},
        s.height());
    p.setPen(Qt::NoPen);
    p.setBrush(linear({0, s.height() * 0.7}, {0, s.height()},
                      {{0, QColor(200, 186, 150)}, {0.12, QColor(240, 222, 176)}, {1, QColor(210, 180, 120)}}));
    p.drawPath(beach);
    p.setPen(QPen(QColor(255, 255, 255, 200), 2.5, Qt::SolidLine, Qt::RoundCap)); // surf
    p.setBrush(Qt::NoBrush);
    // Follows the same control points as the beach edge, lifted by 1.5 pixels so the foam sits on
    // the waterline. Change the two curves together or the surf drifts away from the sand.
    QPainterPath surf;
    surf.moveTo(0, s.height() * 0.74 - 1.5);
    surf.cubicTo(s.width() * 0.4, s.height() * 0.7 - 1.5, s.width() * 0.7, s.height() * 0.8 - 1.5, s.width(),
                 s.height() * 0.76 - 1.5);
    p.drawPath(surf);
    // A striped beach umbrella.
    const QPointF top(s.width() * 0.3, s.height() * 0.56);
    p.setPen(QPen(QColor(90, 70, 60), 2));
    p.drawLine(top, top + QPointF(4, s.height() * 0.36));
    // Qt measures pie angles in sixteenths of a degree, counterclockwise from three o'clock. Four
    // slices of 45 degrees cover 0 to 180, the upper half of the ellipse: slice 1 starts at 45 *
    // 16 = 720 and is white, slice 0 is red.
    for (int i = 0; i < 4; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(i % 2 ? QColor(250, 250, 250) : QColor(230, 40, 50));
        p.drawPie(QRectF(top.x() - 36, top.y() - 18, 72, 40), (i * 45) * 16, 45 * 16);
    }
    p.setBrush(QColor(40, 120, 230));
    p.drawRoundedRect(QRectF(s.width() * 0.55, s.height() * 0.86, 44, 10), 3, 3); // a towel
}

// The ground, bushes, house, fence and cabbages go on in that order, so nearer things hide farther
// ones. The house spans 0.38 to 0.70 of the height and therefore straddles the horizon at 0.5,
// which makes it stand on the grass.
void dacha(QPainter& p, QSizeF s, Rng& rng)
{
    const qreal horizon = s.height() * 0.5;
    sky(p, s, horizon, QColor(100, 160, 230), QColor(220, 235, 245));
    cloud(p, {s.width() * 0.7, s.height() * 0.16}, 56);
    p.fillRect(QRectF(0, horizon, s.width(), s.height() - horizon),
               linear({0, horizon}, {0, s.height()}, {{0, QColor(110, 160, 60)}, {1, QColor(50, 110, 30)}}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 110, 50));
    // Both bushes run past the picture's sides, 20 pixels on the left and 30 on the right, so the
    // frame appears to crop them.
    p.drawEllipse(QRectF(-20, horizon - 30, 90, 60)); // bushes on the horizon
    p.drawEllipse(QRectF(s.width() - 60, horizon - 24, 90, 50));
    // The little wooden house.
    const QRectF house(s.width() * 0.32, s.height() * 0.38, s.width() * 0.36, s.height() * 0.32);
    p.setBrush(linear(house.topLeft(), house.topRight(), {{0, QColor(170, 110, 60)}, {1, QColor(120, 75, 40)}}));
    p.drawRect(house);
    p.setPen(QPen(QColor(90, 55, 30), 1));
    // Plank seams every 5 pixels, starting below the top edge and stopping before the bottom one.
    // In a 124 pixel high scene the wall is 39.68 high, which gives seven seams, at 5 to 35 pixels
    // down.
    for (qreal y = house.top() + 5; y < house.bottom(); y += 5)
        p.drawLine(QPointF(house.left(), y), QPointF(house.right(), y));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(140, 40, 40));
    p.drawPath(polygonPath(
        {{house.left() - 8, house.top()}, {house.center().x(), house.top() - 30}, {house.right() + 8, house.top()}}));
    p.setBrush(QColor(250, 240, 200));
    // The cream rectangle is the window frame. The pane that follows is 2 pixels smaller on each
    // side, so a rim of this colour stays around it.
    p.drawRect(QRectF(house.center().x() - 10, house.top() + 12, 20, 16));
    p.setPen(QPen(QColor(250, 250, 250), 2));
    p.setBrush(QColor(110, 160, 200));
    p.drawRect(QRectF(house.center().x() - 8, house.top() + 14, 16, 12));
    // Picket fence and a row of cabbages.
    p.setPen(Qt::NoPen);
    // Pickets are 6 pixels wide on a 10 pixel pitch, leaving gaps of 4. The second point of each
    // polygon is its tip, 3 pixels in and higher than the shoulders. The rail comes after the loop
    // so that it crosses in front.
    for (qreal x = 4; x < s.width(); x += 10) {
        p.setBrush(QColor(230, 225, 210));
        p.drawPath(polygonPath({{x, s.height() * 0.82},
                                {x + 3, s.height() * 0.77},
                                {x + 6, s.height() * 0.82},
                                {x + 6, s.height() * 0.95},
                                {x, s.height() * 0.95}}));
    }
    p.fillRect(QRectF(0, s.height() * 0.86, s.width(), 3), QColor(210, 205, 190));
    // Seven plants at a fixed 26 pixel pitch: the last is centred at 12 + 6 * 26 = 168, give or
    // take 3, which suits the 172 pixel scene width used here. A different photo width needs a new
    // pitch or count.
    for (int i = 0; i < 7; ++i) {
        p.setBrush(QColor(150, 200, 110));
        p.drawEllipse(QPointF(12 + i * 26 + rng.range(-3, 3), s.height() * 0.74), 8, 6);
    }
}

// Places the head by its centre c and radius r, so most features scale with the picture width.
// Order matters: ears go behind the head, fur strands over it, and muzzle, eyes and whiskers last
// so that no fur covers them.
void catPortrait(QPainter& p, QSizeF s, Rng& rng)
{
    p.fillRect(QRectF(QPointF(0, 0), s),
               linear({0, 0}, {s.width(), s.height()}, {{0, QColor(120, 90, 70)}, {1, QColor(60, 40, 35)}}));
    const QPointF c(s.width() / 2, s.height() * 0.58);
    const qreal r = s.width() * 0.36;
    const QColor fur(230, 140, 50);
    p.setPen(Qt::NoPen);
    // The factor side mirrors every x offset about the centre, drawing the left ear and then the
    // right. The ears reach down inside the head ellipse, which is painted next and hides their
    // lower ends.
    for (qreal side : {-1.0, 1.0}) { // ears
        p.setBrush(shade(fur, 0.85));
        p.drawPath(polygonPath({c + QPointF(side * r * 0.95, -r * 0.3), c + QPointF(side * r * 0.75, -r * 1.25),
                                c + QPointF(side * r * 0.2, -r * 0.8)}));
        p.setBrush(QColor(240, 170, 160));
        p.drawPath(polygonPath({c + QPointF(side * r * 0.8, -r * 0.45), c + QPointF(side * r * 0.72, -r * 1.0),
                                c + QPointF(side * r * 0.38, -r * 0.78)}));
    }
    p.setBrush(
        radial(c + QPointF(-r * 0.3, -r * 0.4), r * 1.6, {{0, shade(fur, 1.25)}, {0.6, fur}, {1, shade(fur, 0.6)}}));
    p.drawEllipse(QRectF(c.x() - r, c.y() - r * 0.9, 2 * r, 1.8 * r));
    p.setPen(QPen(shade(fur, 0.7), 3, Qt::SolidLine, Qt::RoundCap)); // tabby stripes
    for (int i = -1; i <= 1; ++i)
        p.drawLine(c + QPointF(i * 9, -r * 0.85), c + QPointF(i * 6, -r * 0.5));
    // The strands follow the same ellipse as the head above, so a change to the head's proportions
    // has to be made in both places.
    strands(p, rng, ellipsePath(QRectF(c.x() - r, c.y() - r * 0.9, 2 * r, 1.8 * r)), 900, 7, shade(fur, 1.35),
            shade(fur, 0.6), 1.6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 240, 220));
    p.drawEllipse(QRectF(c.x() - r * 0.45, c.y() + r * 0.05, r * 0.9, r * 0.6)); // muzzle
    for (qreal side : {-1.0, 1.0}) {
        p.setBrush(QColor(120, 190, 70));
        // This overload takes radii, not full widths. With r near 45 the iris is about 7.7 by 6.4,
        // and the pupil after it, 0.05 r by 0.12 r, is taller than wide and reads as a slit.
        p.drawEllipse(c + QPointF(side * r * 0.4, -r * 0.2), r * 0.17, r * 0.14);
        p.setBrush(QColor(15, 15, 10));
        p.drawEllipse(c + QPointF(side * r * 0.4, -r * 0.2), r * 0.05, r * 0.12);
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawEllipse(c + QPointF(side * r * 0.36, -r * 0.25), 2, 2);
    }
    p.setBrush(QColor(220, 110, 120));
    p.drawPath(polygonPath({c + QPointF(-7, r * 0.08), c + QPointF(7, r * 0.08), c + QPointF(0, r * 0.2)}));
    p.setPen(QPen(QColor(60, 40, 40), 1.5));
    p.setBrush(Qt::NoBrush);
    // Starting at 180 degrees and sweeping another 180 counterclockwise traces the lower half of
    // each circle. The two halves meet under the nose at c.x() and form the curled mouth.
    p.drawArc(QRectF(c.x() - 10, c.y() + r * 0.14, 10, 10), 180 * 16, 180 * 16);
    p.drawArc(QRectF(c.x(), c.y() + r * 0.14, 10, 10), 180 * 16, 180 * 16);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1));
    // The three whiskers on a side share one root and end at 0.12, 0.26 and 0.40 of r below the
    // centre, which spreads them like a fan.
    for (qreal side : {-1.0, 1.0})
        for (int i = 0; i < 3; ++i)
            p.drawLine(c + QPointF(side * r * 0.3, r * 0.28), c + QPointF(side * r * 1.1, r * (0.12 + i * 0.14)));
}

// Distant spruces are drawn before the birches, and the ski tracks last. Each birch is finished,
// from branches to shadow, before the next begins, so where neighbours touch the one further right
// lies on top.
void winterForest(QPainter& p, QSizeF s, Rng& rng)
{
    const qreal horizon = s.height() * 0.62;
    sky(p, s, horizon, QColor(120, 170, 230), QColor(230, 240, 250));
    p.fillRect(QRectF(0, horizon, s.width(), s.height()),
               linear({0, horizon}, {0, s.height()}, {{0, QColor(225, 235, 250)}, {1, QColor(250, 252, 255)}}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 100, 90));
    // Dividing by 11 for twelve trees puts the first and last at the two side edges before jitter.
    // The feet sink 2 pixels below the horizon so that no sky shows under them.
    for (int i = 0; i < 12; ++i) { // spruces far off
        const qreal x = i * s.width() / 11 + rng.range(-5, 5), h = rng.range(26, 44);
        p.drawPath(polygonPath({{x, horizon - h}, {x + 10, horizon + 2}, {x - 10, horizon + 2}}));
    }
    for (int i = 0; i < 5; ++i) { // birches close by
        // Five trunks are spread so that the last still fits. At a scene width of 172 it starts at
        // 18 + 4 * 172 / 5 = 155.6, and with the largest jitter and width it ends at 171.6.
        const qreal x = 18 + i * s.width() / 5 + rng.range(-6, 6);
        const qreal w = rng.range(6, 10);
        // Bare branches, then the trunk, round and lit from the left.
        p.setPen(QPen(QColor(90, 80, 80, 180), 1));
        for (int k = 0; k < 4; ++k) {
            const qreal y = rng.range(4, s.height() * 0.4);
            const qreal dir = k % 2 ? 1 : -1;
            // Branches start on the trunk's centre line and the trunk is painted over their roots,
            // so they seem to grow from its sides. The y offset is subtracted, which makes them
            // point upwards.
            p.drawLine(QPointF(x + w / 2, y), QPointF(x + w / 2 + dir * rng.range(10, 22), y - rng.range(6, 14)));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(linear({x, 0}, {x + w, 0},
                          {{0, QColor(255, 255, 252)}, {0.5, QColor(236, 236, 230)}, {1, QColor(170, 170, 175)}}));
        p.drawRect(QRectF(x, 0, w, s.height() * 0.86));
        p.setBrush(QColor(40, 40, 40));
        // Bark marks are 0.6 of the trunk wide. Even ones start at the left edge and odd ones at
        // 0.4, so the odd ones end exactly at the right edge and none sticks out.
        for (int k = 0; k < 9; ++k)
            p.drawRect(QRectF(x + (k % 2 ? w * 0.4 : 0), rng.range(0, s.height() * 0.8), w * 0.6, 2.5));
        p.setBrush(QColor(170, 185, 210, 130)); // shadow on the snow
        // The ellipse reaches 26 pixels beyond the trunk on the right but only 4 on the left,
        // which agrees with the light coming from the left.
        p.drawEllipse(QRectF(x - 4, s.height() * 0.84, w + 30, 6));
    }
    // Ski tracks.
    p.setPen(QPen(QColor(180, 195, 220), 1.5));
    // The tracks are 0.08 of the width apart at the bottom and 0.03 near the horizon, and this
    // narrowing gives the snow its depth.
    p.drawLine(QPointF(s.width() * 0.1, s.height()), QPointF(s.width() * 0.6, horizon + 6));
    p.drawLine(QPointF(s.width() * 0.18, s.height()), QPointF(s.width() * 0.63, horizon + 6));
}

void sunsetFishing(QPainter& p, QSizeF s, Rng& rng)
{
    const qreal horizon = s.height() * 0.55;
    sky(p, s, horizon, QColor(90, 60, 130), QColor(255, 170, 80));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 210, 120));
    // The sun is centred on the horizon and drawn before the water, whose fill then hides its
    // lower half.
    p.drawEllipse(QPointF(s.width() * 0.62, horizon), 20, 20);
    p.fillRect(QRectF(0, horizon, s.width(), s.height()),
               linear({0, horizon}, {0, s.height()}, {{0, QColor(200, 110, 70)}, {1, QColor(40, 30, 60)}}));
    p.setPen(QPen(QColor(255, 220, 140, 160), 1.5));
    for (int i = 0; i < 14; ++i) { // the sun's path on the water
        const qreal y = horizon + 4 + i * 4;
        // Streaks shorten with distance from the sun: 30 wide at the top and 17 at the last step,
        // before a jitter of 4 either way. The width therefore stays at 13 or more and never turns
        // negative.
        const qreal w = 30 - i + rng.range(-4, 4);
        p.drawLine(QPointF(s.width() * 0.62 - w / 2, y), QPointF(s.width() * 0.62 + w / 2, y));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 40, 30));
    p.drawPath(polygonPath({{0, horizon}, {0, horizon - 20}, {30, horizon - 26}, {60, horizon - 12}, {90, horizon}}));
    // The boat and the fisherman, in silhouette.
    const QColor dark(25, 18, 30);
    p.setBrush(dark);
    p.drawPath(polygonPath({{s.width() * 0.2, s.height() * 0.74},
                            {s.width() * 0.5, s.height() * 0.74},
                            {s.width() * 0.46, s.height() * 0.8},
                            {s.width() * 0.24, s.height() * 0.8}}));
    p.drawEllipse(QPointF(s.width() * 0.34, s.height() * 0.6), 5, 5);
    // The body runs into the boat on purpose. At a scene height of 126 it ends near 96 while the
    // hull's top edge is near 93, and the shared dark colour merges them into one silhouette.
    p.drawRoundedRect(QRectF(s.width() * 0.34 - 7, s.height() * 0.62, 14, 18), 4, 4);
    p.setPen(QPen(dark, 1.5));
    p.drawLine(QPointF(s.width() * 0.36, s.height() * 0.66), QPointF(s.width() * 0.7, s.height() * 0.42));
    p.setPen(QPen(dark, 0.8));
    // The fishing line starts at the tip of the rod drawn above, so these two points have to move
    // together.
    p.drawLine(QPointF(s.width() * 0.7, s.height() * 0.42), QPointF(s.width() * 0.74, s.height() * 0.78));
}

void campfire(QPainter& p, QSizeF s, Rng& rng)
{
    p.fillRect(QRectF(QPointF(0, 0), s),
               linear({0, 0}, {0, s.height()}, {{0, QColor(10, 14, 40)}, {1, QColor(30, 20, 30)}}));
    const QPointF base(s.width() / 2, s.height() * 0.78);
    p.setPen(Qt::NoPen);
    // The glow keeps an orange hue while its alpha falls to zero, and beyond the last stop the
    // gradient stays transparent. That is why a rectangle over the whole frame shows no edge.
    p.setBrush(
        radial(base - QPointF(0, 20), s.width() * 0.6, {{0, QColor(255, 160, 60, 200)}, {1, QColor(255, 120, 40, 0)}}));
    p.drawRect(QRectF(QPointF(0, 0), s));
    p.setBrush(QColor(80, 50, 30));
    p.save();
    p.translate(base);
    p.rotate(18);
    p.drawRoundedRect(QRectF(-30, -4, 60, 9), 4, 4);
    // Rotations add up: 18 and then -36 leaves the second log at -18 degrees, crossing the first.
    // The restore that follows is needed because the flames are placed in plain picture
    // coordinates.
    p.rotate(-36);
    p.drawRoundedRect(QRectF(-30, -4, 60, 9), 4, 4);
    p.restore();
    // Three flames from red outside to pale yellow inside, each drawn over the larger one. The
    // scale k goes 1.0, 0.72, 0.44, so the tips rise 62, about 45 and about 27 pixels from a
    // common base.
    for (int layer = 0; layer < 3; ++layer) {
        const QColor c = layer == 0 ? QColor(230, 70, 20) : layer == 1 ? QColor(255, 160, 30) : QColor(255, 240, 150);
        const qreal k = 1.0 - layer * 0.28;
        QPainterPath flame;
        flame.moveTo(base + QPointF(-22 * k, 0));
        flame.cubicTo(base + QPointF(-26 * k, -30 * k), base + QPointF(-4 * k, -40 * k), base + QPointF(-2, -62 * k));
        flame.cubicTo(base + QPointF(8 * k, -40 * k), base + QPointF(24 * k, -34 * k), base + QPointF(22 * k, 0));
        flame.closeSubpath();
        p.setBrush(c);
        p.drawPath(flame);
    }
    p.setBrush(QColor(255, 200, 120));
    for (int i = 0; i < 14; ++i) // sparks
        p.drawEllipse(base + QPointF(rng.range(-30, 30), -rng.range(50, 100)), 1.2, 1.2);
    // A kettle on a stick.
    p.setPen(QPen(QColor(60, 40, 30), 2.5));
    p.drawLine(QPointF(8, s.height() * 0.2), QPointF(s.width() - 8, s.height() * 0.3));
}

// A photograph: the scene with a slightly soft focus, grain, a warm fade and
// a white border.
QImage photo(QSize size, const Scene& scene, std::uint64_t seed)
{
    const int border = 7;
    // The scene gets the print size less the border on both sides: a 196 by 146 print leaves 182
    // by 132 to paint.
    QImage shot = newCanvas(size.width() - 2 * border, size.height() - 2 * border, Qt::black);
    Rng rng(seed);
    {
        QPainter p(&shot);
        beginPainting(p);
        scene(p, shot.size(), rng);
    }
    mottle(shot, rng, 24, 20);
    // Grain is added after this blur, since blurring afterwards would smooth it away. The same
    // generator runs on from the scene into these steps, so extra draws in a scene also change its
    // grain.
    shot = boxBlur(shot, 1);
    addGrain(shot, rng, 4);
    vignette(shot, 0.35);
    {
        QPainter p(&shot);
        p.fillRect(shot.rect(), QColor(255, 220, 160, 26)); // the prints have yellowed a bit
    }
    // The border belongs to a fresh image made after all the ageing, so blur, vignette and
    // yellowing touch the picture but leave the paper rim clean.
    QImage print = newCanvas(size.width(), size.height(), QColor(250, 248, 240));
    QPainter p(&print);
    p.drawImage(border, border, shot);
    return print;
}

// Works in coordinates whose origin is the middle of the print, so the rotation turns it about its
// own centre. The outer save and restore let the next print start from the unrotated board.
void pin(QPainter& p, const QImage& print, QPointF centre, qreal angle, const QColor& tape)
{
    p.save();
    p.translate(centre);
    p.rotate(angle);
    const QRectF r(-print.width() / 2.0, -print.height() / 2.0, print.width(), print.height());
    // Soft drop shadow.
    for (int i = 6; i >= 1; --i) {
        p.setPen(Qt::NoPen);
        // Six nested shapes of alpha 14 build a soft edge. Only the largest covers the rim, about
        // 5 percent black, while all six overlap in the middle and add up to roughly 29 percent.
        p.setBrush(QColor(0, 0, 0, 14));
        p.drawRoundedRect(r.translated(4, 5).adjusted(-i, -i, i, i), i, i);
    }
    p.drawImage(r.topLeft(), print);
    p.setPen(QPen(QColor(200, 196, 186), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    // A strip of sticky tape across the top edge.
    p.setPen(Qt::NoPen);
    p.setBrush(tape);
    p.save();
    // Moves the origin to the top edge, slightly right of the middle. The strip spans -8 to 8
    // there, half on the print and half on the board, and its tilt of -4 degrees adds to the
    // print's own.
    p.translate(r.center().x() + 10, r.top());
    p.rotate(-4);
    p.drawRect(QRectF(-22, -8, 44, 16));
    p.restore();
    p.restore();
}

} // namespace

QImage drawCollage(Lang lang)
{
    QImage img = newCanvas(525, 400, QColor(190, 140, 90));
    // This generator serves only the cork specks. Each photo brings its own seed, so changing the
    // board or one scene leaves the random details of the others alone.
    Rng rng(0xc011a9e);
    {
        // Cork board: speckled tan.
        QPainter p(&img);
        beginPainting(p);
        p.fillRect(img.rect(), linear({0, 0}, {525, 400}, {{0, QColor(206, 160, 106)}, {1, QColor(170, 120, 74)}}));
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 2600; ++i) {
            const int v = rng.below(3);
            p.setBrush(v == 0       ? QColor(120, 76, 40, 120)
                           : v == 1 ? QColor(230, 190, 140, 110)
                                    : QColor(90, 56, 30, 90));
            p.drawEllipse(QPointF(rng.range(0, 525), rng.range(0, 400)), rng.range(0.6, 2), rng.range(0.6, 1.6));
        }
    }
    QPainter p(&img);
    beginPainting(p);
    const QColor tape(255, 255, 230, 150);
    // Later prints lie on top of earlier ones. Before rotation the first spans x from 18 to 214
    // and the second from 207 to 393, so the second overlaps the first one's right edge.
    pin(p, photo({196, 146}, seaside, 1), {116, 146}, -6, tape);
    pin(p, photo({186, 138}, dacha, 2), {300, 150}, 4, tape);
    pin(p, photo({140, 150}, catPortrait, 3), {448, 158}, 8, tape);
    pin(p, photo({186, 136}, winterForest, 4), {118, 312}, 5, tape);
    pin(p, photo({196, 140}, sunsetFishing, 5), {306, 310}, -4, tape);
    pin(p, photo({124, 112}, campfire, 6), {448, 296}, -7, tape); // clear of the window's button

    // The caption across the top, like a headline clipped from a magazine.
    p.save();
    p.translate(262, 38);
    p.rotate(-2);
    const QString words =
        lang == Lang::Ru ? QStringLiteral("ВОТ ТАК МЫ ОТДЫХАЛИ!") : QStringLiteral("WHAT A HOLIDAY WE HAD!");
    const QPainterPath caption = fittedTextPath(font(Face::SansBold, 46), words, {0, 0}, 500);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawPath(caption.translated(4, 5));
    // A stroke straddles its path, so this one shows 4.5 units outside the letters as a dark rim.
    // It has to come before the coloured lettering, which is painted over its inner half.
    p.setPen(QPen(QColor(20, 10, 10), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(caption);
    outlined(p, caption, linear({0, -22}, {0, 22}, {{0, QColor(255, 250, 120)}, {1, QColor(255, 170, 0)}}),
             QColor(210, 20, 30), 4);
    p.restore();
    p.end();
    return img.convertToFormat(QImage::Format_RGB32);
}

} // namespace picgen
