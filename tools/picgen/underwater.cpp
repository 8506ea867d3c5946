// Under the sea: the bow of a sunken sailing ship, and the crew, still
// aboard, enjoying the view.
#include "canvas.h"
#include "pictures.h"

#include <cmath>

namespace picgen {

namespace {

const QColor kBone(228, 224, 198);
const QColor kBoneShade(168, 170, 160);
const QColor kBoneInk(30, 40, 52);

// Gives a at t = 0 and b at t = 1. The value isn't clamped, so t outside that range continues
// along the same line.
QPointF lerp(QPointF a, QPointF b, qreal t)
{
    return a + (b - a) * t;
}

// The direction from a to b, turned by a quarter and scaled to length 1: (0, 0) to (3, 4) gives
// (-0.8, 0.6). Two equal points have no direction and give (0, 0), which avoids a division by
// zero.
QPointF perpendicular(QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const qreal len = std::hypot(d.x(), d.y());
    return len > 0 ? QPointF(-d.y() / len, d.x() / len) : QPointF(0, 0);
}

// A long bone: a shaft with a pair of knuckles at each end.
void bone(QPainter& p, QPointF a, QPointF b, qreal w)
{
    // The knuckles sit 0.45 w to either side of the shaft and have a radius of 0.55 w, so each end
    // is 2 w across, twice the shaft.
    const QPointF n = perpendicular(a, b) * (w * 0.45);
    QPainterPath shape;
    QPainterPathStroker stroker;
    stroker.setWidth(w);
    stroker.setCapStyle(Qt::RoundCap);
    QPainterPath line;
    line.moveTo(a);
    line.lineTo(b);
    // The stroker turns the line into a closed area, which can be merged with the knuckles. One
    // united shape gets one outline; separate parts would show ink lines where they overlap.
    shape = stroker.createStroke(line);
    for (const QPointF& end : {a, b}) {
        shape = shape.united(ellipsePath(QRectF(end + n - QPointF(w * 0.55, w * 0.55), QSizeF(w * 1.1, w * 1.1))));
        shape = shape.united(ellipsePath(QRectF(end - n - QPointF(w * 0.55, w * 0.55), QSizeF(w * 1.1, w * 1.1))));
    }
    toon(p, shape, kBone, kBoneShade, {-1.5, -1.5}, kBoneInk, 1.6);
}

// Everything is drawn around the origin at the middle of the cranium and then moved and turned,
// with tilt in degrees, clockwise when positive. The jaw reaches 1.25 r below that point, so a
// skull of radius 15 ends almost 19 px under c.
void skull(QPainter& p, QPointF c, qreal r, qreal tilt)
{
    p.save();
    p.translate(c);
    p.rotate(tilt);
    QPainterPath head = ellipsePath(QRectF(-r, -r, 2 * r, 1.9 * r));
    QPainterPath jaw;
    jaw.addRoundedRect(QRectF(-r * 0.62, r * 0.3, r * 1.24, r * 0.95), r * 0.3, r * 0.3);
    // Merging the jaw into the head removes the line where they overlap.
    head = head.united(jaw);
    toon(p, head, kBone, kBoneShade, {-2, -2}, kBoneInk, 1.8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 26, 36));
    p.drawEllipse(QRectF(-r * 0.68, -r * 0.2, r * 0.56, r * 0.6));
    p.drawEllipse(QRectF(r * 0.12, -r * 0.2, r * 0.56, r * 0.6));
    p.drawPath(polygonPath({{0, r * 0.45}, {-r * 0.14, r * 0.72}, {r * 0.14, r * 0.72}}));
    p.setPen(QPen(kBoneInk, 1.2));
    p.drawLine(QPointF(-r * 0.45, r * 0.98), QPointF(r * 0.45, r * 0.98));
    // Five short strokes, 0.18 r apart, cross the mouth line and divide it into teeth.
    for (int i = -2; i <= 2; ++i)
        p.drawLine(QPointF(i * r * 0.18, r * 0.86), QPointF(i * r * 0.18, r * 1.1));
    p.restore();
}

// Joints are absolute canvas positions. The scale affects only the thickness of bones and the size
// of ribs, hips, hands and skull, so a smaller figure also needs its joints moved closer together.
// The poses below are filled in by position, and reordering these fields would silently swap
// limbs, since nearly all have the same type.
struct Pose {
    QPointF head, neck, pelvis;
    QPointF shoulderL, elbowL, handL;
    QPointF shoulderR, elbowR, handR;
    QPointF kneeL, footL, kneeR, footR;
    qreal headTilt;
    qreal scale;
};

void hand(QPainter& p, QPointF wrist, QPointF dir, qreal s)
{
    p.setPen(QPen(kBoneInk, 3.4 * s, Qt::SolidLine, Qt::RoundCap));
    // Only the angle of dir counts, not its length. The four fingers run from 0.56 radians on one
    // side of it to 0.28 on the other, so the hand is deliberately lopsided.
    const qreal a = std::atan2(dir.y(), dir.x());
    for (int f = -2; f <= 1; ++f) {
        const qreal fa = a + f * 0.28;
        p.drawLine(wrist, wrist + QPointF(std::cos(fa), std::sin(fa)) * 9 * s);
    }
    // All the ink strokes are finished before the first bone stroke. Drawing finger by finger
    // would let the ink of one cut across the bone of its neighbour near the wrist.
    p.setPen(QPen(kBone, 1.8 * s, Qt::SolidLine, Qt::RoundCap));
    for (int f = -2; f <= 1; ++f) {
        const qreal fa = a + f * 0.28;
        p.drawLine(wrist, wrist + QPointF(std::cos(fa), std::sin(fa)) * 9 * s);
    }
}

// One side's leg and arm, each from the body outwards, a hand at either end.
void limbs(QPainter& p, const Pose& pose, QPointF knee, QPointF foot, QPointF shoulder, QPointF elbow, QPointF wrist)
{
    const qreal s = pose.scale;
    bone(p, pose.pelvis, knee, 5.5 * s);
    bone(p, knee, foot, 5 * s);
    // Feet reuse the hand shape. The extra 12 px to the right turns the toes away from the line of
    // the shin: a shin of (-4, 50) gives a foot direction of (8, 50).
    hand(p, foot, foot - knee + QPointF(12, 0), s);
    bone(p, shoulder, elbow, 5 * s);
    bone(p, elbow, wrist, 4.5 * s);
    hand(p, wrist, wrist - elbow, s);
}

void skeleton(QPainter& p, const Pose& pose)
{
    const qreal s = pose.scale;
    // Far limbs first, so the near ones overlap them.
    limbs(p, pose, pose.kneeR, pose.footR, pose.shoulderR, pose.elbowR, pose.handR);

    // Spine and ribs.
    for (int i = 0; i <= 8; ++i) {
        // Nine vertebrae are spread evenly, with the first on the neck and the last on the pelvis.
        // Dividing by 8.0 keeps the fraction, which integer division would lose.
        const QPointF v = lerp(pose.neck, pose.pelvis, i / 8.0);
        outlined(p, ellipsePath(QRectF(v - QPointF(3.2 * s, 2.6 * s), QSizeF(6.4 * s, 5.2 * s))), kBone, kBoneInk, 1.2);
    }
    const QPointF across = perpendicular(pose.neck, pose.pelvis);
    for (int i = 0; i < 4; ++i) {
        // The ribs start 14% of the way down the spine and end at 50%, while their half width
        // shrinks from 15 to 10.5 before scaling.
        const qreal t = 0.14 + i * 0.12;
        const QPointF c = lerp(pose.neck, pose.pelvis, t);
        const qreal half = (15 - i * 1.5) * s;
        QPainterPath rib;
        rib.moveTo(c + across * half);
        // The control point is shifted down the spine by 9% of its length, so the middle of the
        // rib sags by half of that.
        rib.quadTo(c + (pose.pelvis - pose.neck) * 0.09, c - across * half);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kBoneInk, 5 * s, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(rib);
        p.setPen(QPen(kBone, 3 * s, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(rib);
    }
    // Pelvis: a broad saddle shape.
    QPainterPath hips;
    hips.addEllipse(QRectF(pose.pelvis - QPointF(12 * s, 7 * s), QSizeF(24 * s, 13 * s)));
    // Cutting an ellipse out of the lower middle leaves two hip bones joined by a bridge.
    hips = hips.subtracted(ellipsePath(QRectF(pose.pelvis - QPointF(4 * s, 1 * s), QSizeF(8 * s, 7 * s))));
    toon(p, hips, kBone, kBoneShade, {-1.5, -1.5}, kBoneInk, 1.6);
    // Collarbone.
    bone(p, pose.shoulderL, pose.shoulderR, 3.6 * s);

    // The left limbs count as the near side and go over the ribs and pelvis. The skull comes last
    // and covers the top of the neck.
    limbs(p, pose, pose.kneeL, pose.footL, pose.shoulderL, pose.elbowL, pose.handL);
    skull(p, pose.head, 15 * s, pose.headTilt);
}

void lightRays(QPainter& p, Rng& rng)
{
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        // The rays start 85 px apart, each moved by up to 20 px, so they look irregular but still
        // cover the width.
        const qreal x = 40 + i * 85 + rng.range(-20, 20);
        const qreal w = rng.range(18, 40);
        const qreal slant = 120;
        // The gradient follows the slant of the ray and reaches zero alpha at y = 420, so the beam
        // has no visible lower edge. The beam also widens to 2.2 times its width on the way down.
        p.setBrush(linear({x, 0}, {x + slant, 420}, {{0, QColor(200, 255, 250, 70)}, {1, QColor(200, 255, 250, 0)}}));
        p.drawPath(polygonPath({{x, 0}, {x + w, 0}, {x + w * 2.2 + slant, 420}, {x + slant, 420}}));
    }
}

void seabed(QPainter& p, Rng& rng)
{
    const QPainterPath sand =
        groundPath({0, 392}, {{{120, 372}, {220, 404}, {340, 392}}, {{440, 382}, {520, 396}, {600, 386}}}, 450);
    p.setPen(Qt::NoPen);
    p.setBrush(linear({0, 380}, {0, 450}, {{0, QColor(120, 150, 130)}, {1, QColor(70, 96, 100)}}));
    p.drawPath(sand);
    // Ripples and pebbles.
    p.setPen(QPen(QColor(150, 180, 160, 120), 1.5));
    for (int i = 0; i < 26; ++i) {
        const qreal x = rng.range(0, 600), y = rng.range(400, 448);
        // A half circle of 180 degrees, in the sixteenths that drawArc expects. The box is only 6
        // px high, so it becomes a flat hump.
        p.drawArc(QRectF(x, y, rng.range(20, 40), 6), 0, 180 * 16);
    }
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 30; ++i) {
        p.setBrush(QColor(60, 80, 80, int(rng.range(80, 200))));
        p.drawEllipse(QPointF(rng.range(0, 600), rng.range(405, 448)), rng.range(1.5, 4), rng.range(1, 2.5));
    }
}

// Three fronds grow from roots 7 px apart and reach 80, 90 and 100% of the height, so a height of
// 150 gives 120, 135 and 150 px. The sign of sway decides which way they bend first.
void seaweed(QPainter& p, qreal x, qreal baseY, qreal height, qreal sway, const QColor& c)
{
    for (int k = 0; k < 3; ++k) {
        QPainterPath frond;
        const qreal dx = (k - 1) * 7;
        frond.moveTo(x + dx, baseY);
        frond.cubicTo(x + dx + sway, baseY - height * 0.35, x + dx - sway, baseY - height * 0.7,
                      x + dx + sway * 0.6 + k * 4, baseY - height * (0.8 + 0.1 * k));
        // A wider, darker stroke under the coloured one serves as the outline.
        p.setPen(QPen(shade(c, 0.6), 7, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(frond);
        p.setPen(QPen(c, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(frond);
    }
}

void fish(QPainter& p, QPointF c, qreal len, bool facingLeft, const QColor& body, const QColor& stripe)
{
    p.save();
    p.translate(c);
    // The fish is modelled with its snout at -len / 2, facing left, and is mirrored to face right.
    // The mirroring ends with the restore.
    if (!facingLeft)
        p.scale(-1, 1);
    QPainterPath shape;
    shape.moveTo(-len / 2, 0);
    shape.cubicTo(-len / 4, -len * 0.32, len * 0.2, -len * 0.3, len * 0.32, 0);
    shape.cubicTo(len * 0.2, len * 0.3, -len / 4, len * 0.32, -len / 2, 0);
    shape.closeSubpath();
    const QPainterPath tail =
        polygonPath({{len * 0.28, 0}, {len * 0.55, -len * 0.22}, {len * 0.5, 0}, {len * 0.55, len * 0.22}});
    // The tail goes first because its root, at 0.28 len, lies under the end of the body at 0.32
    // len.
    outlined(p, tail, stripe, QColor(20, 30, 40), 1.4);
    outlined(p, shape, linear({0, -len * 0.3}, {0, len * 0.3}, {{0, shade(body, 1.3)}, {1, shade(body, 0.75)}}),
             QColor(20, 30, 40), 1.4);
    // The stripes are drawn far longer than the fish is high, and the clip trims them to the curve
    // of the body.
    p.setClipPath(shape);
    p.setPen(QPen(stripe, len * 0.08));
    p.drawLine(QPointF(-len * 0.12, -len), QPointF(-len * 0.12, len));
    p.drawLine(QPointF(len * 0.12, -len), QPointF(len * 0.12, len));
    p.setClipping(false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(-len * 0.32, -len * 0.05), len * 0.07, len * 0.07);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(-len * 0.33, -len * 0.05), len * 0.035, len * 0.035);
    p.restore();
}

void bubbles(QPainter& p, Rng& rng, QPointF from, int count)
{
    QPointF b = from;
    for (int i = 0; i < count; ++i) {
        // Bubbles grow as they rise: the first has a radius of 2 to 3.2 and the sixth 5.5 to 6.7.
        // Each position is a step from the previous one, up by 12 to 20 px and sideways by at most
        // 7, so the trail wanders and does not scatter.
        const qreal r = 2 + i * 0.7 + rng.range(0, 1.2);
        b += QPointF(rng.range(-7, 7), -rng.range(12, 20));
        p.setPen(QPen(QColor(220, 255, 255, 200), 1.2));
        p.setBrush(QColor(200, 255, 255, 40));
        p.drawEllipse(b, r, r);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        // A small highlight towards the upper left makes the ring look like a sphere.
        p.drawEllipse(b + QPointF(-r * 0.35, -r * 0.35), r * 0.25, r * 0.25);
    }
}

// The hull rises from the sand towards the stem at the upper left.
const QPointF kStem(236, 196);

// The deck, hull, planks and railing all hang on kStem and on the gunwale's far end at (600, 236).
// That second point is written out in several places, so moving it means changing every one of
// them.
void shipBow(QPainter& p, Rng& rng)
{
    const QColor wood(96, 70, 48), ink(24, 20, 22);
    // Deck surface seen from a little above.
    const QPainterPath deck = polygonPath({kStem, {600, 196}, {600, 236}});
    QPainterPath hull;
    hull.moveTo(kStem);
    hull.lineTo(600, 236);
    hull.lineTo(600, 450);
    hull.lineTo(470, 450);
    // The bow edge sweeps up from the keel and stops just beside the stem; closing the path adds
    // the last short piece.
    hull.cubicTo(380, 360, 300, 300, kStem.x() + 4, kStem.y() + 10);
    hull.closeSubpath();

    // Bowsprit: a spar jutting from the stem, its tip broken off.
    QPainterPath spar = polygonPath(
        {{kStem.x() + 10, kStem.y() - 4}, {110, 116}, {104, 126}, {116, 128}, {kStem.x() + 14, kStem.y() + 8}});
    // The spar is painted before the hull, which then covers the lower part of its root.
    outlined(p, spar, linear({110, 116}, {120, 132}, {{0, shade(wood, 1.2)}, {1, shade(wood, 0.7)}}), ink, 2);
    p.setPen(QPen(QColor(150, 140, 110), 1.6));
    p.setBrush(Qt::NoBrush);
    QPainterPath rope;
    rope.moveTo(150, 146);
    rope.cubicTo(160, 190, 190, 200, 214, 210);
    p.drawPath(rope);

    outlined(p, deck, linear({0, 196}, {0, 236}, {{0, QColor(110, 96, 70)}, {1, QColor(80, 66, 50)}}), ink, 2);
    outlined(p, hull, linear({300, 200}, {420, 430}, {{0, shade(wood, 1.15)}, {0.6, wood}, {1, shade(wood, 0.55)}}),
             ink, 2.5);

    p.save();
    // Seams, growth and the hawse hole are kept inside the hull by this clip. The growth needs it
    // most, since its random points fill a plain rectangle that also takes in water in front of
    // the bow.
    p.setClipPath(hull);
    // Planks run along the hull and crowd together at the stem.
    for (int i = 1; i < 16; ++i) {
        QPainterPath seam;
        // Each seam starts (5.5, 9) further from the stem, about 10.5 px, but ends 14 px lower at
        // the right edge, so the planks fan out towards the stern.
        seam.moveTo(kStem + QPointF(i * 5.5, i * 9));
        seam.cubicTo(QPointF(360, 236 + i * 10), QPointF(480, 240 + i * 13), QPointF(600, 236 + i * 14));
        p.setPen(QPen(QColor(40, 30, 26, 200), 1.6));
        p.drawPath(seam);
    }
    // Algae and barnacles.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 160; ++i) {
        const QPointF at(rng.range(240, 600), rng.range(220, 450));
        // Two in three marks are large, faint green patches and every third is a small pale speck.
        // The radius below uses the same test, so colour and size stay matched.
        p.setBrush(i % 3 ? QColor(60, 120, 70, 60) : QColor(200, 210, 190, 150));
        const qreal r = i % 3 ? rng.range(4, 12) : rng.range(1, 2.5);
        p.drawEllipse(at, r, r * 0.7);
    }
    // Hawse hole with the anchor chain.
    p.setBrush(QColor(20, 16, 16));
    p.drawEllipse(QPointF(300, 244), 9, 7);
    p.restore();

    p.setPen(QPen(QColor(60, 62, 60), 3));
    QPainterPath chain;
    // The chain comes after the restore because it hangs free of the hull and the clip would cut
    // it off.
    chain.moveTo(300, 246);
    chain.cubicTo(290, 300, 280, 350, 262, 400);
    for (int i = 0; i <= 16; ++i) {
        const QPointF l = chain.pointAtPercent(i / 16.0);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(60, 64, 62), 2));
        // Links alternate between wide and tall ellipses, which makes them look threaded through
        // one another.
        p.drawEllipse(l, i % 2 ? 2.5 : 4.5, i % 2 ? 4.5 : 2.5);
    }

    // Railing posts and rail along the gunwale; some posts are gone.
    p.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 9; ++i) {
        // Skipping two of the nine places leaves gaps in an otherwise even row of posts.
        if (i == 3 || i == 6)
            continue;
        const qreal t = 0.08 + i * 0.11;
        const QPointF base = lerp(kStem, {600, 236}, t);
        p.setPen(QPen(ink, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(base, base + QPointF(0, -24));
        p.setPen(QPen(shade(wood, 1.2), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(base, base + QPointF(0, -24));
    }
    p.setPen(QPen(ink, 6, Qt::SolidLine, Qt::RoundCap));
    // The rail uses the same 24 px lift as the post tops, so it rests on them. It stops at 0.6 of
    // the gunwale, and the posts from 0.63 on stand without it.
    const QPointF r0 = lerp(kStem, {600, 236}, 0.06) + QPointF(0, -24);
    const QPointF r1 = lerp(kStem, {600, 236}, 0.6) + QPointF(0, -24);
    p.drawLine(r0, r1);
    p.setPen(QPen(shade(wood, 1.3), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(r0, r1);
}

// The origin is at the middle of the brim. The caller passes the same tilt as the head beneath, so
// the two must be changed together.
void pirateHat(QPainter& p, QPointF c, qreal tilt)
{
    p.save();
    p.translate(c);
    p.rotate(tilt);
    QPainterPath hat;
    hat.moveTo(-26, 4);
    hat.cubicTo(-20, -8, -12, -24, 0, -22);
    hat.cubicTo(12, -24, 20, -8, 26, 4);
    hat.cubicTo(10, -2, -10, -2, -26, 4);
    hat.closeSubpath();
    outlined(p, hat, linear({0, -24}, {0, 4}, {{0, QColor(50, 44, 50)}, {1, QColor(20, 16, 22)}}), QColor(10, 8, 12),
             1.6);
    // A little white skull badge.
    p.setPen(Qt::NoPen);
    p.setBrush(kBone);
    p.drawEllipse(QPointF(0, -10), 3.6, 3.2);
    p.setPen(QPen(kBone, 1.4));
    p.drawLine(QPointF(-5, -4), QPointF(5, -8));
    p.drawLine(QPointF(-5, -8), QPointF(5, -4));
    p.restore();
}

// The origin is the open end of the neck and the body extends along positive x before turning. At
// -150 degrees the body therefore points up and to the left of the neck.
void bottle(QPainter& p, QPointF neckEnd, qreal angle)
{
    p.save();
    p.translate(neckEnd);
    p.rotate(angle);
    QPainterPath b;
    b.addRoundedRect(QRectF(8, -7, 24, 14), 4, 4);
    b.addRect(QRectF(0, -2.5, 10, 5));
    // Neck and body overlap by 2 px. Simplifying merges them, so no seam is drawn and the odd-even
    // fill leaves no hole there.
    b = b.simplified();
    outlined(p, b, linear({0, -7}, {0, 7}, {{0, QColor(80, 170, 90, 230)}, {1, QColor(20, 90, 40, 230)}}),
             QColor(10, 30, 20), 1.4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 230, 200));
    p.drawRect(QRectF(16, -5, 9, 10));
    p.restore();
}

} // namespace

// There is no depth sorting: whatever is painted later lies in front. The scene goes from the
// distant reef through sand, ship and crew to the nearest weed and fish.
QImage drawUnderwater()
{
    QImage img = newCanvas(600, 450, Qt::black);
    QPainter p(&img);
    beginPainting(p);
    // The shoal, rays, seabed, ship and bubbles all draw from this one generator in turn. An extra
    // draw in an early step shifts the random details of every later one.
    Rng rng(0xdee95ea);

    p.fillRect(
        img.rect(),
        linear({0, 0}, {0, 450}, {{0, QColor(60, 170, 180)}, {0.45, QColor(20, 100, 140)}, {1, QColor(6, 40, 80)}}));
    // Distant shapes in the murk: a reef and a shoal of small fish.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 90, 120, 160));
    QPainterPath reef;
    reef.moveTo(0, 360);
    reef.cubicTo(60, 300, 110, 330, 160, 310);
    reef.cubicTo(200, 296, 230, 340, 260, 380);
    reef.lineTo(0, 400);
    reef.closeSubpath();
    p.drawPath(reef);
    for (int i = 0; i < 14; ++i) {
        const QPointF f(440 + rng.range(-60, 90), 70 + rng.range(-30, 40));
        p.setBrush(QColor(20, 70, 100, 150));
        p.drawEllipse(f, 6, 2.4);
        p.drawPath(polygonPath({f + QPointF(5, 0), f + QPointF(10, -3), f + QPointF(10, 3)}));
    }
    lightRays(p, rng);
    seabed(p, rng);

    seaweed(p, 30, 420, 150, 18, QColor(70, 150, 70));
    seaweed(p, 200, 404, 90, -12, QColor(90, 160, 80));
    shipBow(p, rng);

    // A crewman sitting on the gunwale, waving.
    skeleton(p,
             Pose{{356, 118},
                  {360, 140},
                  {366, 196},
                  {348, 146},
                  {330, 128},
                  {324, 100},
                  {372, 148},
                  {388, 172},
                  {398, 196},
                  {384, 212},
                  {380, 262},
                  {372, 216},
                  {362, 266},
                  -8,
                  1.0});
    bubbles(p, rng, {346, 112}, 6);
    // The captain on the bowsprit, hat on, bottle in hand.
    skeleton(p,
             Pose{{196, 96},
                  {192, 118},
                  {178, 162},
                  {184, 122},
                  {170, 118},
                  {180, 98},
                  {202, 124},
                  {218, 146},
                  {226, 170},
                  {160, 178},
                  {150, 222},
                  {170, 182},
                  {176, 226},
                  14,
                  0.95});
    // The hat must follow the skeleton, whose skull would otherwise cover it.
    pirateHat(p, {198, 84}, 14);
    bottle(p, {186, 100}, -150);

    // On the sand: a skull that lost the rest of itself, and a starfish.
    skull(p, {110, 424}, 13, -20);
    {
        QPainterPath starfish;
        for (int i = 0; i < 10; ++i) {
            const qreal a = -M_PI / 2 + i * M_PI / 5;
            // Tips at radius 16 alternate with notches at 6, giving five arms with the first
            // pointing up. Flattening y to 0.6 lays the star on the sand, and that first tip lands
            // about 9.6 px above the centre.
            const QPointF pt = QPointF(346, 426) + QPointF(std::cos(a), std::sin(a) * 0.6) * (i % 2 ? 6 : 16);
            i ? starfish.lineTo(pt) : starfish.moveTo(pt);
        }
        starfish.closeSubpath();
        outlined(p, starfish, QColor(240, 110, 60), QColor(80, 30, 20), 1.5);
    }
    // Sand drifted against the wreck, burying the keel.
    QPainterPath drift;
    // Painted after the ship so that it hides the lower hull. Its gradient ends in the same colour
    // as the seabed at y = 450, so the two run together at the bottom.
    drift.moveTo(380, 450);
    drift.cubicTo(440, 404, 520, 392, 600, 384);
    drift.lineTo(600, 450);
    drift.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(linear({0, 384}, {0, 450}, {{0, QColor(112, 142, 124)}, {1, QColor(70, 96, 100)}}));
    p.drawPath(drift);
    seaweed(p, 574, 440, 170, 16, QColor(60, 140, 80));
    fish(p, {86, 250}, 46, false, QColor(250, 190, 30), QColor(40, 40, 60));
    fish(p, {500, 120}, 34, true, QColor(240, 90, 60), QColor(255, 240, 220));

    // Depth haze over everything: deeper means bluer and darker.
    p.setPen(Qt::NoPen);
    // The layer tints everything painted so far, with alpha rising from 40 at the surface to 90 at
    // the bottom, so nothing should be added after it that belongs in the water.
    p.setBrush(linear({0, 0}, {0, 450}, {{0, QColor(40, 160, 180, 40)}, {1, QColor(0, 30, 70, 90)}}));
    p.drawRect(img.rect());
    p.end();
    // The grain has its own generator, so changes to the scene above do not alter the numbers it
    // starts from.
    Rng grain(77);
    addGrain(img, grain, 3);
    vignette(img, 0.45);
    return img.convertToFormat(QImage::Format_RGB32);
}

} // namespace picgen
