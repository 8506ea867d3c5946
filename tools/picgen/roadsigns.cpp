// A chart of twenty road signs, each drawn to the usual European shapes and
// colours, with a joking caption underneath.
#include "canvas.h"
#include "pictures.h"

#include <cmath>
#include <functional>

namespace picgen {

namespace {

// One shared palette for signs and pictograms. Black and white are both slightly off pure, and
// kEdge is the thin grey line that keeps a white rim visible against the pale card.
const QColor kRed(204, 24, 30);
const QColor kBlue(20, 84, 170);
const QColor kBlack(18, 18, 18);
const QColor kWhite(252, 252, 250);
const QColor kYellow(255, 200, 0);
const QColor kEdge(90, 90, 90);

using Pictogram = std::function<void(QPainter&)>;

// Thick round-ended strokes: the building block of sign pictograms.
void limb(QPainter& p, std::initializer_list<QPointF> pts, qreal width, const QColor& c = kBlack)
{
    // Joins the points in the order given: the first only positions the path, the others add
    // segments, so an empty list draws nothing. Both ends and the corners are rounded by half the
    // width, so a limb reaches width / 2 past its end points.
    QPainterPath path;
    bool first = true;
    for (const QPointF& pt : pts) {
        first ? path.moveTo(pt) : path.lineTo(pt);
        first = false;
    }
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Without this, a bent limb would also be filled across its open side. The pen and the empty
    // brush stay set on the painter afterwards, so a caller that wants a filled shape next has to
    // set both again.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void dot(QPainter& p, QPointF c, qreal r, const QColor& colour = kBlack)
{
    // Replaces the caller's pen and brush and does not put them back.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(c, r, r);
}

void arrowHead(QPainter& p, QPointF tip, qreal angle, qreal size, const QColor& c)
{
    // The angle is in radians with y growing downwards, so 0 points right and -M_PI / 2 points up.
    // The base lies `size` behind the tip and is 1.5 * size wide. With tip (0, -34), angle -M_PI /
    // 2 and size 22, the base corners are (-16.5, -12) and (16.5, -12).
    const QPointF dir(std::cos(angle), std::sin(angle)), side(-dir.y(), dir.x());
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(polygonPath({tip, tip - dir * size + side * size * 0.75, tip - dir * size - side * size * 0.75}));
}

// A walking person: foot line at y, overall height h, facing right.
void walker(QPainter& p, qreal x, qreal footY, qreal h, const QColor& c = kBlack)
{
    // Every offset is a multiple of a tenth of the height, so the figure keeps its proportions at
    // any size. The head's centre is 9 units up with a radius of 1.1, which puts its top just
    // above h.
    const qreal u = h / 10;
    dot(p, {x + 0.6 * u, footY - 9.0 * u}, 1.1 * u, c);
    limb(p, {{x + 0.3 * u, footY - 7.4 * u}, {x - 0.2 * u, footY - 4.2 * u}}, 1.7 * u, c); // body
    // Front leg, planted on the foot line; the rear leg below stops 0.4 units higher, as if
    // pushing off.
    limb(p, {{x - 0.2 * u, footY - 4.2 * u}, {x + 1.4 * u, footY - 2.2 * u}, {x + 1.9 * u, footY}}, 1.3 * u, c);
    limb(p, {{x - 0.2 * u, footY - 4.2 * u}, {x - 1.5 * u, footY - 2.0 * u}, {x - 2.6 * u, footY - 0.4 * u}}, 1.3 * u,
         c);
    // The arms start together at the shoulder and swing to opposite sides.
    limb(p, {{x + 0.2 * u, footY - 7.0 * u}, {x + 1.6 * u, footY - 5.4 * u}, {x + 2.4 * u, footY - 4.2 * u}}, 1.0 * u,
         c);
    limb(p, {{x + 0.2 * u, footY - 7.0 * u}, {x - 1.2 * u, footY - 5.6 * u}, {x - 1.8 * u, footY - 4.4 * u}}, 1.0 * u,
         c);
}

// A car seen from behind, centred on c, `w` wide.
void carRear(QPainter& p, QPointF c, qreal w, const QColor& body)
{
    // All parts are in tenths of the width. The car reaches from 4.6 units above c to 4.2 below,
    // so c is not the middle of the bodywork.
    const qreal u = w / 10;
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    QPainterPath shell;
    shell.addRoundedRect(QRectF(c.x() - 5 * u, c.y() - 1.5 * u, 10 * u, 4 * u), 1.2 * u, 1.2 * u);
    shell.addPolygon(QPolygonF({QPointF(c.x() - 4 * u, c.y() - 1.4 * u), QPointF(c.x() - 2.8 * u, c.y() - 4.6 * u),
                                QPointF(c.x() + 2.8 * u, c.y() - 4.6 * u), QPointF(c.x() + 4 * u, c.y() - 1.4 * u)}));
    shell.addRect(QRectF(c.x() - 4.6 * u, c.y() + 2.2 * u, 2 * u, 2 * u));
    shell.addRect(QRectF(c.x() + 2.6 * u, c.y() + 2.2 * u, 2 * u, 2 * u));
    // Body, cabin and wheels overlap slightly. Merging them first matters because a path fills by
    // the odd-even rule by default, which would leave the overlaps as holes.
    p.drawPath(shell.simplified());
    // The rear window and the two lamps are painted over the body, so they have to come after it.
    p.setBrush(kWhite);
    p.drawPath(polygonPath({{c.x() - 3.0 * u, c.y() - 1.8 * u},
                            {c.x() - 2.2 * u, c.y() - 3.8 * u},
                            {c.x() + 2.2 * u, c.y() - 3.8 * u},
                            {c.x() + 3.0 * u, c.y() - 1.8 * u}}));
    p.drawRect(QRectF(c.x() - 4.2 * u, c.y() + 0.2 * u, 1.4 * u, 0.9 * u));
    p.drawRect(QRectF(c.x() + 2.8 * u, c.y() + 0.2 * u, 1.4 * u, 0.9 * u));
}

// Sign shapes. Each draws into a 100-unit box centred on the origin.

void shadowUnder(QPainter& p, const QPainterPath& shape)
{
    // Call this before painting the sign itself: the shape then covers all of the shadow except
    // the strip that sticks out to the lower right.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    p.drawPath(shape.translated(3, 4));
}

// Draws the red triangle, its white field and then the pictogram. The picto callback may be empty,
// which leaves the field blank. It draws around its own origin, and the white field there runs
// from about y = -31 at the apex to y = 17 at the base, so feet and ground belong near 13 to 16.
void warning(QPainter& p, const Pictogram& picto, bool upsideDown = false)
{
    // Height of an equilateral triangle with side 100: 100 * sqrt(3) / 2.
    const qreal h = 86.6;
    QPainterPath outer = upsideDown ? polygonPath({{-50, -h / 2}, {50, -h / 2}, {0, h / 2}})
                                    : polygonPath({{0, -h / 2}, {50, h / 2}, {-50, h / 2}});
    shadowUnder(p, outer);
    // The wide round-joined pen rounds the corners and pushes the red 4.5 units beyond the path.
    // That is why the white line drawn next on the same path appears inside the red rim and not at
    // its edge.
    p.setPen(QPen(kRed, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kRed);
    p.drawPath(outer);
    p.setPen(QPen(kWhite, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outer);
    // The path is centred by its height, so its centroid is h / 6, about 14.4 units, away from the
    // origin towards the flat side. Shrinking about that point, not the origin, keeps the red
    // border equally wide on all three sides.
    const QPointF centroid(0, upsideDown ? -h / 6 : h / 6);
    QTransform t;
    t.translate(centroid.x(), centroid.y());
    t.scale(0.64, 0.64);
    t.translate(-centroid.x(), -centroid.y());
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    p.drawPath(t.map(outer));
    if (picto) {
        // Keeps the pictogram's shift, scale, pen and brush from reaching whatever is drawn next.
        p.save();
        p.translate(0, centroid.y() - 1);
        p.scale(1.15, 1.15);
        picto(p);
        p.restore();
    }
}

void roundSign(QPainter& p, const QColor& ring, const QColor& field, qreal ringWidth = 11)
{
    // The disc has radius 48 and the field radius 48 - ringWidth, so a ring of 11 leaves a field
    // of 37. With a ringWidth of 0 the field covers the whole disc, which is how the plain
    // one-colour signs are made.
    const QPainterPath disc = ellipsePath(QRectF(-48, -48, 96, 96));
    shadowUnder(p, disc);
    p.setPen(QPen(QColor(255, 255, 255), 1.5));
    p.setBrush(ring);
    p.drawPath(disc);
    p.setPen(Qt::NoPen);
    p.setBrush(field);
    p.drawEllipse(QRectF(-48 + ringWidth, -48 + ringWidth, 96 - 2 * ringWidth, 96 - 2 * ringWidth));
}

void squareSign(QPainter& p, const QColor& field, qreal height = 92)
{
    QPainterPath plate;
    plate.addRoundedRect(QRectF(-46, -height / 2, 92, height), 8, 8);
    shadowUnder(p, plate);
    // The wide white line and the thin grey one follow the same path, so the grey ends up in the
    // middle of the white rim.
    p.setPen(QPen(kWhite, 3));
    p.setBrush(field);
    p.drawPath(plate);
    p.setPen(QPen(kEdge, 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(plate);
}

// The twenty signs.

void stopSign(QPainter& p)
{
    QPainterPath oct;
    for (int i = 0; i < 8; ++i) {
        // Starting at 22.5 degrees instead of 0 puts flat sides at the top, bottom, left and
        // right; starting at 0 would stand the octagon on a corner.
        const qreal a = M_PI / 8 + i * M_PI / 4;
        const QPointF pt(48 * std::cos(a), 48 * std::sin(a));
        i ? oct.lineTo(pt) : oct.moveTo(pt);
    }
    oct.closeSubpath();
    shadowUnder(p, oct);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawPath(oct);
    // The shape is centred on the origin, so plain scaling gives an evenly inset white line.
    QTransform t;
    t.scale(0.88, 0.88);
    p.setPen(QPen(kWhite, 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(t.map(oct));
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    p.drawPath(fittedTextPath(font(Face::ArialBold, 36), QStringLiteral("STOP"), {0, 0}, 70));
}

void giveWay(QPainter& p)
{
    // The null pointer becomes an empty Pictogram, which warning() tests for before calling.
    warning(p, nullptr, true);
}

void mainRoad(QPainter& p)
{
    const QPainterPath outer = polygonPath({{0, -50}, {50, 0}, {0, 50}, {-50, 0}});
    shadowUnder(p, outer);
    p.setPen(QPen(kEdge, 1));
    p.setBrush(kWhite);
    p.drawPath(outer);
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawPath(polygonPath({{0, -34}, {34, 0}, {0, 34}, {-34, 0}}));
}

void noEntry(QPainter& p)
{
    // Ring and field share one colour and the ring has no width, giving a solid red disc.
    roundSign(p, kRed, kRed, 0);
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    p.drawRect(QRectF(-34, -8, 68, 16));
}

void noVehicles(QPainter& p)
{
    roundSign(p, kRed, kWhite, 12);
}

void speedLimit(QPainter& p)
{
    roundSign(p, kRed, kWhite, 11);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlack);
    p.drawPath(textPath(font(Face::ArialBold, 46), QStringLiteral("40"), {0, 0}));
}

void noOvertaking(QPainter& p)
{
    roundSign(p, kRed, kWhite, 11);
    // Each car is 24 wide and centred 15 from the middle, so they span -27 to -3 and 3 to 27,
    // inside the field of radius 37.
    carRear(p, {-15, 4}, 24, kRed);
    carRear(p, {15, 4}, 24, kBlack);
}

void noStopping(QPainter& p)
{
    roundSign(p, kRed, kBlue, 10);
    p.save();
    // The diagonals run to the corners of a square, well past the disc. The clip of radius 40 cuts
    // them 2 units inside the ring, whose inner edge is at 38, so the cross joins the ring without
    // crossing it. The restore below lifts the clip.
    p.setClipPath(ellipsePath(QRectF(-40, -40, 80, 80)));
    p.setPen(QPen(kRed, 10));
    p.drawLine(QPointF(-40, -40), QPointF(40, 40));
    p.drawLine(QPointF(40, -40), QPointF(-40, 40));
    p.restore();
}

void crossing(QPainter& p)
{
    squareSign(p, kBlue);
    const QPainterPath tri = polygonPath({{0, -38}, {38, 30}, {-38, 30}});
    p.setPen(QPen(kWhite, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kWhite);
    p.drawPath(tri);
    for (int i = 0; i < 4; ++i) // zebra stripes under the feet
        p.fillRect(QRectF(-22 + i * 12, 20, 7, 6), kBlack);
    // Drawn last so that the figure lies on top of the white triangle.
    walker(p, 0, 18, 46);
}

void children(QPainter& p)
{
    warning(p, [](QPainter& q) {
        // Both figures share one foot line; only the height makes the second one smaller.
        walker(q, -7, 13, 30);
        walker(q, 9, 13, 22);
    });
}

void slippery(QPainter& p)
{
    warning(p, [](QPainter& q) {
        carRear(q, {0, -6}, 22, kBlack);
        QPainterPath track;
        // Only the starting side changes sign; the bends do not. The two tracks therefore swerve
        // the same way and stay parallel: one runs from x = -7 to -11, the other from 7 to 3.
        for (qreal side : {-1.0, 1.0}) {
            track.moveTo(side * 7, 6);
            track.cubicTo(side * 7 - 10, 9, side * 7 + 10, 12, side * 7 - 4, 16);
        }
        q.setPen(QPen(kBlack, 2.4, Qt::SolidLine, Qt::RoundCap));
        q.setBrush(Qt::NoBrush);
        q.drawPath(track);
    });
}

void dangerousCurve(QPainter& p)
{
    warning(p, [](QPainter& q) {
        QPainterPath road;
        road.moveTo(-6, 16);
        road.lineTo(-6, 2);
        road.cubicTo(-6, -8, 2, -10, 8, -10);
        // The flat cap ends the road exactly at x = 8, which is also the base of the arrowhead:
        // tip 18 less size 10.
        q.setPen(QPen(kBlack, 6.5, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        q.setBrush(Qt::NoBrush);
        q.drawPath(road);
        arrowHead(q, {18, -10}, 0, 10, kBlack);
    });
}

void roadWorks(QPainter& p)
{
    warning(p, [](QPainter& q) {
        q.setPen(Qt::NoPen);
        q.setBrush(kBlack);
        // Chord angles are in sixteenths of a degree. Half a turn from 0 keeps the upper half of
        // the ellipse, a mound with its flat side at y = 16.
        q.drawChord(QRectF(4, 6, 22, 20), 0, 180 * 16); // the heap
        dot(q, {-6, -13}, 3.4);
        limb(q, {{-7, -8}, {-10, 2}}, 5); // body, bent
        limb(q, {{-10, 2}, {-6, 8}, {-6, 15}}, 3.6); // front leg
        limb(q, {{-10, 2}, {-15, 9}, {-16, 15}}, 3.6); // back leg
        limb(q, {{-8, -6}, {-2, -1}, {2, 2}}, 2.8); // arms on the handle
        limb(q, {{-10, -10}, {6, 9}}, 2); // shovel handle
        // limb() has left a stroke pen and no brush, so both are set again for the filled shovel
        // blade.
        q.setPen(Qt::NoPen);
        q.setBrush(kBlack);
        q.drawPath(polygonPath({{4, 7}, {10, 5}, {13, 10}, {8, 13}}));
    });
}

void wildAnimals(QPainter& p)
{
    warning(p, [](QPainter& q) {
        // A leaping elk.
        q.setPen(Qt::NoPen);
        q.setBrush(kBlack);
        q.drawEllipse(QRectF(-14, -4, 24, 11));
        // The neck and legs begin inside the body ellipse, which hides their round ends.
        limb(q, {{6, 0}, {11, -7}}, 5); // neck
        limb(q, {{11, -8}, {17, -5}}, 4); // head
        limb(q, {{10, -9}, {8, -15}, {4, -16}}, 1.6); // antlers
        limb(q, {{8, -13}, {12, -16}}, 1.6);
        limb(q, {{6, 5}, {14, 8}, {18, 6}}, 2.2); // front legs reach forward
        limb(q, {{3, 5}, {10, 10}, {14, 11}}, 2.2);
        limb(q, {{-11, 4}, {-16, 9}, {-20, 14}}, 2.4); // hind legs push off
        limb(q, {{-8, 5}, {-12, 10}, {-14, 15}}, 2.4);
        limb(q, {{-14, -2}, {-17, -4}}, 2); // tail
    });
}

void bumpyRoad(QPainter& p)
{
    warning(p, [](QPainter& q) {
        QPainterPath ground;
        ground.moveTo(-22, 14);
        ground.lineTo(-16, 14);
        // Each curve peaks at y = 5, not at its control points' 2: (14 + 3 * 2 + 3 * 2 + 14) / 8.
        // The path then closes along y = 18 to give a solid strip of ground.
        ground.cubicTo(-13, 2, -5, 2, -2, 14);
        ground.cubicTo(1, 2, 9, 2, 12, 14);
        ground.lineTo(22, 14);
        ground.lineTo(22, 18);
        ground.lineTo(-22, 18);
        ground.closeSubpath();
        q.setPen(Qt::NoPen);
        q.setBrush(kBlack);
        q.drawPath(ground);
    });
}

void otherDanger(QPainter& p)
{
    warning(p, [](QPainter& q) {
        // The round cap carries the bar down to y = 8.5 and the dot starts at 9, so a longer or
        // thicker bar would run into it.
        limb(q, {{0, -14}, {0, 5}}, 7);
        dot(q, {0, 13}, 4);
    });
}

void straightOn(QPainter& p)
{
    roundSign(p, kBlue, kBlue, 0);
    p.setPen(QPen(kWhite, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(-46, -46, 92, 92));
    // The shaft stops at the base of the arrowhead, y = -12, and the head covers its rounded end.
    limb(p, {{0, 32}, {0, -12}}, 12, kWhite);
    arrowHead(p, {0, -34}, -M_PI / 2, 22, kWhite);
}

void roundabout(QPainter& p)
{
    roundSign(p, kBlue, kBlue, 0);
    p.setPen(QPen(kWhite, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(-46, -46, 92, 92));
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.rotate(i * 120);
        // Anticlockwise arcs, each ending in an arrowhead.
        p.setPen(QPen(kWhite, 8, Qt::SolidLine, Qt::FlatCap));
        // Arc angles are in sixteenths of a degree, counted anticlockwise from three o'clock: this
        // runs from 100 to 175 degrees.
        p.drawArc(QRectF(-25, -25, 50, 50), 100 * 16, 75 * 16);
        // The head is placed 4 degrees past the end of the arc, with its tip 8 units further down,
        // so its base overlaps the stroke. At the left of the circle, anticlockwise travel points
        // down the page, hence the angle M_PI / 2.
        const qreal a = (175 + 4) * M_PI / 180;
        const QPointF end(25 * std::cos(a), -25 * std::sin(a));
        arrowHead(p, end + QPointF(0, 8), M_PI / 2, 14, kWhite);
        p.restore();
    }
}

void deadEnd(QPainter& p)
{
    squareSign(p, kBlue);
    // The white road meets the red bar at y = -14. fillRect takes its own colour, so the pen and
    // brush left by squareSign() do not matter.
    p.fillRect(QRectF(-8, -14, 16, 52), kWhite);
    p.fillRect(QRectF(-26, -30, 52, 16), kRed);
}

void food(QPainter& p)
{
    squareSign(p, kBlue);
    p.fillRect(QRectF(-32, -32, 64, 64), kWhite);
    // Fork.
    limb(p, {{-10, 26}, {-10, -4}}, 5);
    // Three tines at x = -15, -10 and -5; the rounded bar below ties them to the handle.
    for (int i = -1; i <= 1; ++i)
        limb(p, {{-10 + i * 5.0, -4}, {-10 + i * 5.0, -22}}, 2.4);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlack);
    p.drawRoundedRect(QRectF(-17.5, -8, 15, 6), 3, 3);
    // Knife.
    limb(p, {{11, 26}, {11, 2}}, 5);
    p.drawPath(polygonPath({{8.5, 4}, {8.5, -22}, {16, -14}, {15, 4}}));
}

// The two lines of a caption, as UTF-8 literals that drawRoadSigns() decodes.
struct Caption {
    const char* line1;
    const char* line2;
};

// One place in the chart. Position in the table decides position on the page, four to a row. The
// drawing loop calls `draw` for all 20 entries without a null test, so each needs a function.
struct Cell {
    void (*draw)(QPainter&);
    Caption ru;
    Caption en; // the same joke, made again for an English reader
};

// Captions are our own jokes on what each sign says.
const Cell kCells[20] = {
    {stopSign, {"Приехали.", "Дальше пешком"}, {"End of the road.", "On foot from here"}},
    {giveWay, {"Пропусти всех,", "ты же не спешишь"}, {"Let them all go,", "you've got all day"}},
    {mainRoad, {"Ты здесь главный", "(до первой тёщи)"}, {"You're the boss here", "(till the in-laws visit)"}},
    {noEntry, {"Въезд запрещён:", "тёща дома"}, {"No entry:", "mother-in-law's in"}},
    {noVehicles, {"Пустая тарелка:", "всё уже съели"}, {"Empty plate:", "they ate it all"}},
    {speedLimit, {"Сорок градусов —", "не для водителя"}, {"Forty per cent?", "Passengers only"}},
    {noOvertaking, {"Красная машина", "всегда первая"}, {"The red car", "always goes first"}},
    {noStopping, {"Не останавливайся", "на достигнутом"}, {"Don't rest", "on your laurels"}},
    {crossing, {"Зебра ушла,", "полоски остались"}, {"The zebra's gone,", "the stripes stayed"}},
    {children, {"Дети!", "Прячь конфеты"}, {"Children!", "Hide the sweets"}},
    {slippery, {"Машина танцует.", "Не мешай ей"}, {"The car's dancing.", "Don't cut in"}},
    {dangerousCurve, {"Жизнь делает", "крутой поворот"}, {"Life takes", "a sharp turn"}},
    {roadWorks, {"Копают.", "Всегда копают"}, {"Digging.", "Always digging"}},
    {wildAnimals, {"Лось тоже", "торопится"}, {"The elk's late", "for work too"}},
    {bumpyRoad, {"Держи зубы", "покрепче"}, {"Hold on", "to your fillings"}},
    {otherDanger, {"Что-то не так,", "но что — не скажем"}, {"Something's up,", "we won't say what"}},
    {straightOn, {"Только вперёд!", "Назад — никак"}, {"Forward only!", "No going back"}},
    {roundabout, {"Карусель.", "Третий круг пошёл"}, {"Merry-go-round.", "That's lap three"}},
    {deadEnd, {"Тупик. Зато", "без пробок"}, {"Dead end. But", "no traffic jams"}},
    {food, {"Самый нужный", "знак на свете"}, {"The one sign", "everybody obeys"}},
};

} // namespace

// Paints from back to front: paper, header, then for each cell its card, sign and captions. The
// language changes only the words, so both versions share one layout.
QImage drawRoadSigns(Lang lang)
{
    const bool ru = lang == Lang::Ru;
    QImage img = newCanvas(600, 733, QColor(246, 242, 228));
    QPainter p(&img);
    beginPainting(p);

    // Ruled paper, like a page from a driving-school handbook.
    p.setPen(QPen(QColor(200, 214, 226), 1));
    for (int y = 12; y < 733; y += 12)
        p.drawLine(0, y, 600, y);

    // Header, kept right of the corner where the window puts its button.
    p.fillRect(QRectF(0, 0, 600, 58), linear({0, 0}, {0, 58}, {{0, QColor(30, 70, 150)}, {1, QColor(16, 44, 110)}}));
    p.fillRect(QRectF(0, 58, 600, 4), kRed);
    const QString title = ru ? QStringLiteral("ДОРОЖНЫЕ ЗНАКИ") : QStringLiteral("ROAD SIGNS");
    const QString subtitle =
        ru ? QStringLiteral("с пояснениями для начинающих") : QStringLiteral("explained for learner drivers");
    outlined(p, fittedTextPath(font(Face::SansBold, 28), title, {380, 22}, 400), kWhite, QColor(0, 0, 40), 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 90));
    p.drawPath(fittedTextPath(font(Face::Sans, 14), subtitle, {380, 46}, 400));

    // Four columns of 150 fill the width of 600, and five rows of 133 below the header end at 731
    // of 733. Changing one of these numbers means checking the others.
    const qreal top = 66, cellW = 150, cellH = 133;
    const QFont captionFont = font(Face::NarrowBold, 15);
    for (int i = 0; i < 20; ++i) {
        const int col = i % 4, row = i / 4;
        // The insets leave a card of 142 x 127 with gaps between neighbours. Entry 5 is column 1,
        // row 1, so its card starts at (154, 201).
        const QRectF cell(col * cellW + 4, top + row * cellH + 2, cellW - 8, cellH - 6);
        QPainterPath card;
        card.addRoundedRect(cell, 8, 8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 30));
        p.drawPath(card.translated(2, 2));
        p.setPen(QPen(QColor(170, 160, 140), 1));
        p.setBrush(QColor(255, 253, 246));
        p.drawPath(card);

        // Moves the origin to the sign's centre, 46 below the card's top. At 0.8 the 100-unit box
        // takes up 80, leaving the captions free below it. The restore also drops any pen, brush
        // or transform the sign function left behind.
        p.save();
        p.translate(cell.center().x(), cell.top() + 46);
        p.scale(0.8, 0.8);
        kCells[i].draw(p);
        p.restore();

        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 30, 40));
        const qreal cx = cell.center().x();
        for (int line = 0; line < 2; ++line) {
            const Caption& caption = ru ? kCells[i].ru : kCells[i].en;
            const QString text = QString::fromUtf8(line ? caption.line2 : caption.line1);
            QPainterPath t;
            // Laid out at the origin first, so that its real width can be measured before it is
            // placed.
            t.addText(0, 0, captionFont, text);
            qreal w = t.boundingRect().width();
            // A line wider than 132 is narrowed to fit, in width only, so the letters keep their
            // height: a width of 165 gives a factor of 0.8. Shorter lines are not stretched.
            if (w > cell.width() - 10) {
                QTransform squeeze;
                squeeze.scale((cell.width() - 10) / w, 1);
                t = squeeze.map(t);
                w = cell.width() - 10;
            }
            // Letters need not start exactly at x = 0, so the left edge of the outline is
            // subtracted to centre what is actually visible. The baselines fall 104 and 121 below
            // the card's top.
            p.drawPath(t.translated(cx - w / 2 - t.boundingRect().left() + 0, cell.top() + 104 + line * 17));
        }
    }
    // Ends painting before the image is converted; the returned copy has no alpha channel.
    p.end();
    return img.convertToFormat(QImage::Format_RGB32);
}

} // namespace picgen
