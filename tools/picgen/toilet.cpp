// A toilet in a tiled cubicle, seen straight on: tiled walls and floor in
// one-point perspective, the porcelain shaded as glazed white.
#include "canvas.h"
#include "pictures.h"

#include <cmath>

namespace picgen {

namespace {

// The eye looks at the back wall; world units are pixels on that wall.
const QPointF kVanish(193, 228);
// The depth at which project scales by exactly 1. Smaller z is nearer to the eye and larger on the
// canvas.
constexpr qreal kBackZ = 300;
constexpr qreal kHalfWidth = 124; // from the middle to a side wall
constexpr qreal kFloorY = 150; // floor, below eye level
constexpr qreal kTile = 25;

// The scale is kBackZ / z, so z must stay above zero. The right-hand floor corner (124, 150) lands
// on (317, 378) at z = 300, and at z = 150 it doubles its distance from kVanish to reach (441,
// 528), already off the canvas.
QPointF project(qreal x, qreal y, qreal z)
{
    return kVanish + QPointF(x, y) * (kBackZ / z);
}

// The corners must be given in order around the outline, or the sides would cross.
QPainterPath quad(QPointF a, QPointF b, QPointF c, QPointF d)
{
    return polygonPath({a, b, c, d});
}

// One random step is added to all three channels, so a tile gets lighter or darker with little
// change of hue. The cast drops the fraction towards zero: both -0.9 and 0.9 leave the base colour
// as it is. Each call draws from rng once, so the order in which tiles are painted decides their
// shades.
QColor tileColour(Rng& rng, const QColor& base)
{
    const int v = int(rng.range(-7, 7));
    return QColor(std::clamp(base.red() + v, 0, 255), std::clamp(base.green() + v, 0, 255),
                  std::clamp(base.blue() + v, 0, 255));
}

// Glazed tile: a faint sheen from the upper left plus grout around it.
void paintTile(QPainter& p, const QPainterPath& tile, const QColor& c, const QColor& grout, qreal groutWidth)
{
    const QRectF b = tile.boundingRect();
    p.setPen(QPen(grout, groutWidth));
    p.setBrush(linear(b.topLeft(), b.bottomRight(), {{0, shade(c, 1.12)}, {0.5, c}, {1, shade(c, 0.93)}}));
    p.drawPath(tile);
}

// Rows count upwards from the floor. Row 6 spans world y 0 to -25, which puts the band just above
// eye level; the rows below it are slightly darker than those above.
QColor wallTileBase(int row)
{
    if (row == 6)
        return QColor(40, 120, 150); // a decorative band at elbow height
    return row < 6 ? QColor(196, 226, 232) : QColor(214, 236, 238);
}

void drawBackWall(QPainter& p, Rng& rng)
{
    const QColor grout(140, 160, 165);
    const qreal left = -kHalfWidth, right = kHalfWidth;
    // Sixteen rows reach world y -250, or canvas y -22, just past the top edge.
    for (int row = 0; row * kTile < 400; ++row) {
        const qreal y1 = kFloorY - row * kTile, y0 = y1 - kTile;
        for (qreal x = left; x < right; x += kTile) {
            // The wall is 248 wide, which is not a multiple of 25, so the tenth column is cut to
            // 23 to end exactly at the corner.
            const qreal x1 = std::min(x + kTile, right);
            paintTile(
                p,
                quad(project(x, y0, kBackZ), project(x1, y0, kBackZ), project(x1, y1, kBackZ), project(x, y1, kBackZ)),
                tileColour(rng, wallTileBase(row)), grout, 1.6);
        }
    }
}

// The side is -1 for the left wall and +1 for the right one and simply mirrors x.
void drawSideWall(QPainter& p, Rng& rng, qreal side)
{
    const QColor grout(120, 140, 146);
    const qreal x = side * kHalfWidth;
    for (int row = 0; row * kTile < 420; ++row) {
        const qreal y1 = kFloorY - row * kTile, y0 = y1 - kTile;
        // Tiles step from the back wall towards the eye, and the last one ends at z = 100. There
        // the wall is 372 px from kVanish, well outside the canvas, and z is still safely above
        // the zero that project can't take.
        for (qreal z = kBackZ; z > 120; z -= kTile) {
            const qreal z1 = z - kTile;
            // Side walls catch less light than the back wall.
            const QColor c = shade(tileColour(rng, wallTileBase(row)), 0.86);
            paintTile(p, quad(project(x, y0, z), project(x, y0, z1), project(x, y1, z1), project(x, y1, z)), c, grout,
                      1.4);
        }
    }
}

void drawFloor(QPainter& p)
{
    const QColor grout(90, 90, 100);
    // A quarter of the half width, 31, so the eight columns from -4 to 3 fill the floor from wall
    // to wall with no cut tiles.
    const qreal size = kHalfWidth / 4;
    for (int row = 0; row < 12; ++row) {
        const qreal z0 = kBackZ - row * size, z1 = z0 - size;
        // The break comes at row 7, whose near edge would be at z = 52. The seven rows painted
        // before it end at z = 83, which projects to about y = 770, far below the canvas.
        if (z1 < 60)
            break;
        for (int col = -4; col < 4; ++col) {
            const qreal x0 = col * size, x1 = x0 + size;
            // The remainder is compared with 0 because it is negative for a negative sum: row 0,
            // column -3 gives -1, and a test for 1 would lose that dark tile.
            const bool dark = (row + col) % 2 != 0;
            const QColor c = dark ? QColor(50, 80, 140) : QColor(228, 224, 210);
            paintTile(p,
                      quad(project(x0, kFloorY, z0), project(x1, kFloorY, z0), project(x1, kFloorY, z1),
                           project(x0, kFloorY, z1)),
                      c, grout, 1.2);
        }
    }
}

const QColor kPorcelainInk(64, 74, 88);

// The gradient runs from the top left corner to a point on the right edge 40% of the way down, so
// each part shades from its own rectangle as if lit from the left.
QBrush porcelain(const QRectF& r)
{
    return linear(r.topLeft(), QPointF(r.right(), r.top() + r.height() * 0.4),
                  {{0, QColor(255, 255, 255)},
                   {0.45, QColor(246, 248, 250)},
                   {0.8, QColor(206, 214, 224)},
                   {1, QColor(160, 172, 188)}});
}

// Unlike the room, the fixture is placed directly in canvas pixels and does not follow project or
// the wall constants. Parts are painted back to front and rely on later ones to hide their joins,
// so the order of the blocks matters.
void drawToilet(QPainter& p)
{
    // Shadow on the floor.
    p.setPen(Qt::NoPen);
    // The alpha falls to 0 at radius 110, the half width of the ellipse, so the shadow fades out
    // at its sides. At the top and bottom, about 33 px from the middle, it still has roughly 70%
    // of its strength.
    p.setBrush(radial({193, 452}, 110, {{0, QColor(0, 0, 20, 120)}, {1, QColor(0, 0, 20, 0)}}));
    p.drawEllipse(QRectF(83, 420, 220, 66));

    // Cistern.
    const QRectF tank(126, 176, 134, 108);
    QPainterPath tankPath;
    tankPath.addRoundedRect(tank, 16, 16);
    outlined(p, tankPath, porcelain(tank), kPorcelainInk, 3);
    // The cover is 8 px wider than the tank on each side and overlaps its top by 10 px, which
    // hides the tank's upper edge.
    const QRectF cover(118, 164, 150, 22);
    QPainterPath coverPath;
    coverPath.addRoundedRect(cover, 9, 9);
    outlined(p, coverPath, porcelain(cover), kPorcelainInk, 3);
    // Chrome flush lever.
    p.setPen(QPen(kPorcelainInk, 2));
    p.setBrush(radial({146, 204}, 10, {{0, Qt::white}, {1, QColor(140, 150, 160)}}));
    p.drawEllipse(QPointF(146, 204), 8, 8);
    QPainterPath lever = polygonPath({{140, 201}, {110, 206}, {110, 212}, {140, 208}});
    outlined(p, lever, linear({0, 200}, {0, 212}, {{0, Qt::white}, {1, QColor(130, 140, 150)}}), kPorcelainInk, 2);

    // Raised lid, standing against the cistern.
    const QRectF lid(136, 232, 114, 112);
    QPainterPath lidPath;
    lidPath.moveTo(lid.left() + 10, lid.bottom());
    // The two curves mirror each other about x = 193. Both have a control point level with the
    // top, so they meet there without a kink.
    lidPath.cubicTo(lid.left() - 8, lid.top() + 30, lid.left() + 20, lid.top(), lid.center().x(), lid.top());
    lidPath.cubicTo(lid.right() - 20, lid.top(), lid.right() + 8, lid.top() + 30, lid.right() - 10, lid.bottom());
    lidPath.closeSubpath();
    outlined(p, lidPath, porcelain(lid), kPorcelainInk, 3);
    QPainterPath lidInner;
    lidInner.addEllipse(QRectF(158, 252, 70, 76));
    p.setPen(QPen(QColor(180, 190, 204), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(lidInner);

    // Pedestal and foot, drawn before the bowl so the rim overlaps them.
    const QPainterPath body = twoCurvePath({102, 362}, {{104, 410}, {150, 420}, {156, 452}}, {230, 452},
                                           {{236, 420}, {282, 410}, {284, 362}});
    // Both gradient points have the same y, so the shading varies only from left to right, as on
    // an upright round column.
    outlined(p, body,
             linear({102, 0}, {284, 0},
                    {{0, QColor(175, 186, 200)},
                     {0.3, QColor(250, 252, 253)},
                     {0.6, QColor(236, 240, 244)},
                     {1, QColor(150, 162, 178)}}),
             kPorcelainInk, 3);
    QPainterPath foot;
    foot.addRoundedRect(QRectF(144, 446, 98, 16), 7, 7);
    outlined(p, foot,
             linear({144, 0}, {242, 0}, {{0, QColor(185, 195, 208)}, {0.35, Qt::white}, {1, QColor(150, 162, 178)}}),
             kPorcelainInk, 3);

    // Bowl rim with the seat ring on it, and water inside.
    const QRectF rim(96, 318, 194, 92);
    outlined(p, ellipsePath(rim), porcelain(rim), kPorcelainInk, 3);
    const QRectF seat(104, 320, 178, 82);
    QPainterPath seatRing = ellipsePath(seat).subtracted(ellipsePath(QRectF(128, 332, 130, 56)));
    outlined(
        p, seatRing,
        radial({160, 330}, 150, {{0, QColor(255, 255, 255)}, {0.6, QColor(236, 240, 246)}, {1, QColor(180, 190, 204)}}),
        kPorcelainInk, 2.5);
    // This repeats the rectangle cut out of seatRing above. The two must stay equal, or a gap or
    // an overlap appears along the inner edge of the seat.
    const QRectF hole(128, 332, 130, 56);
    p.setPen(QPen(kPorcelainInk, 2));
    // Darkest at the top and lighter towards the bottom, the reverse of a raised surface, which
    // makes the bowl look hollow.
    p.setBrush(linear(hole.topLeft(), hole.bottomLeft(),
                      {{0, QColor(150, 160, 176)}, {0.35, QColor(205, 214, 226)}, {1, QColor(240, 244, 248)}}));
    p.drawEllipse(hole);
    const QRectF water(146, 350, 94, 32);
    p.setPen(Qt::NoPen);
    p.setBrush(radial(water.center(), 50,
                      {{0, QColor(150, 210, 230)}, {0.7, QColor(80, 160, 200)}, {1, QColor(60, 130, 170)}}));
    p.drawEllipse(water);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(QRectF(170, 356, 30, 6));

    // Glints on the glaze.
    p.setPen(QPen(QColor(255, 255, 255, 220), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(140, 186), QPointF(140, 262));
    // Arc angles are in sixteenths of a degree, counted anticlockwise from three o'clock. This one
    // runs from 150 to 190 degrees, along the left end of the rim.
    p.drawArc(QRectF(112, 326, 120, 70), 150 * 16, 40 * 16);
}

void drawPaperRoll(QPainter& p)
{
    // Chrome holder on the back wall, right of the cistern.
    p.setPen(QPen(kPorcelainInk, 2));
    p.setBrush(linear({0, 262}, {0, 276}, {{0, QColor(240, 240, 240)}, {1, QColor(120, 125, 130)}}));
    p.drawRoundedRect(QRectF(288, 262, 8, 24), 3, 3);
    p.drawRoundedRect(QRectF(296, 270, 12, 8), 2, 2);
    const QRectF roll(274, 250, 46, 40);
    QPainterPath rollPath;
    rollPath.addRoundedRect(roll, 12, 12);
    outlined(p, rollPath,
             linear(roll.topLeft(), roll.bottomLeft(),
                    {{0, Qt::white}, {0.6, QColor(240, 238, 230)}, {1, QColor(190, 186, 176)}}),
             kPorcelainInk, 2);
    // The loose end hangs down.
    QPainterPath sheet =
        polygonPath({{276, 276}, {300, 278}, {302, 316}, {295, 312}, {288, 318}, {281, 313}, {276, 317}});
    // The lower corners alternate between about y 312 and 318, which gives the sheet a torn edge.
    outlined(p, sheet, QColor(246, 244, 236), kPorcelainInk, 1.6);
    p.setPen(QPen(QColor(200, 196, 186), 1, Qt::DotLine));
    p.drawLine(QPointF(277, 297), QPointF(301, 297));
}

// The handle is painted first and runs down to y = 422. The pot and then its rim cover it from
// about 404 on, so it seems to stand inside.
void drawBrush(QPainter& p)
{
    // A toilet brush in its pot, left of the bowl.
    p.setPen(QPen(kPorcelainInk, 2.5));
    p.setBrush(linear({44, 0}, {60, 0}, {{0, QColor(120, 40, 40)}, {1, QColor(220, 80, 70)}}));
    p.drawRoundedRect(QRectF(50, 352, 8, 70), 3, 3);
    outlined(p, ellipsePath(QRectF(46, 340, 16, 16)), QColor(220, 80, 70), kPorcelainInk, 2);
    QPainterPath pot;
    pot.moveTo(32, 410);
    pot.lineTo(76, 410);
    pot.lineTo(70, 460);
    pot.lineTo(38, 460);
    pot.closeSubpath();
    outlined(
        p, pot,
        linear({32, 0}, {76, 0}, {{0, QColor(150, 20, 30)}, {0.35, QColor(235, 70, 70)}, {1, QColor(120, 10, 20)}}),
        QColor(60, 10, 10), 2.5);
    outlined(p, ellipsePath(QRectF(30, 404, 48, 12)), QColor(90, 10, 20), QColor(60, 10, 10), 2);
}

} // namespace

// The room is painted first, then the light, then the fixtures from back to front. The lamp
// overlay therefore tints only the tiles, while the vignette at the end darkens the whole picture.
QImage drawToiletCubicle()
{
    QImage img = newCanvas(387, 512, Qt::white);
    QPainter p(&img);
    beginPainting(p);
    // One generator with a fixed seed passes through the three walls in turn, so swapping those
    // calls or changing a tile count gives the later tiles other shades. The floor takes nothing
    // from it.
    Rng rng(0x701137);

    drawSideWall(p, rng, -1);
    drawSideWall(p, rng, +1);
    drawFloor(p);
    drawBackWall(p, rng);
    // Corners where the walls meet.
    p.setPen(QPen(QColor(90, 104, 110), 2));
    for (qreal side : {-1.0, 1.0}) {
        // World y -400 lies above the top of the canvas, so the vertical line runs out of the
        // picture. The next line follows the joint between floor and wall towards the viewer until
        // it leaves the canvas too.
        p.drawLine(project(side * kHalfWidth, -400, kBackZ), project(side * kHalfWidth, kFloorY, kBackZ));
        p.drawLine(project(side * kHalfWidth, kFloorY, kBackZ), project(side * kHalfWidth, kFloorY, 60));
    }
    p.drawLine(project(-kHalfWidth, kFloorY, kBackZ), project(kHalfWidth, kFloorY, kBackZ));

    // A ceiling lamp lights the middle; corners fall into shade.
    p.setPen(Qt::NoPen);
    // The middle stop is fully transparent: up to 210 px from the lamp the layer warms the tiles,
    // and beyond that it darkens them. The lower corners are about 437 px away and get the full
    // shade, while the upper ones, at about 227, hardly change.
    p.setBrush(radial({193, 120}, 420,
                      {{0, QColor(255, 250, 220, 40)}, {0.5, QColor(0, 0, 0, 0)}, {1, QColor(0, 10, 30, 110)}}));
    p.drawRect(img.rect());

    drawPaperRoll(p);
    drawBrush(p);
    drawToilet(p);
    // The painter has to let go of the image before vignette works on it directly.
    p.end();
    vignette(img, 0.25);
    return img.convertToFormat(QImage::Format_RGB32);
}

} // namespace picgen
