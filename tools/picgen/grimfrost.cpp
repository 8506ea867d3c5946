// An oil painting of a stern Grandfather Frost: first an underpainting of
// soft shapes and hair strands, then several passes of brush strokes from
// broad to fine, and last a few crisp accents where a painter would finish
// (eyes, brows) and the weave of the canvas.
#include "canvas.h"
#include "pictures.h"

#include <cmath>

namespace picgen {

namespace {

// The x value is the axis of the face: eyes, brows and glints are mirrored about it through a side
// factor of -1 or 1.
const QPointF kFace(262, 206);

// Draws a circular gradient with the larger radius and squeezes it into an ellipse about c. For
// radii 10 and 24 the circle has radius 24 and x is scaled by about 0.42. The colour's alpha sets
// the strength at the centre, and the rim keeps the hue at alpha 0. At least one radius must be
// above zero, since both scales divide by the larger.
void softBlob(QPainter& p, QPointF c, qreal rx, qreal ry, const QColor& colour)
{
    QColor clear = colour;
    clear.setAlpha(0);
    QRadialGradient g(c, std::max(rx, ry));
    g.setColorAt(0, colour);
    g.setColorAt(1, clear);
    p.save();
    p.translate(c);
    p.scale(rx / std::max(rx, ry), ry / std::max(rx, ry));
    p.translate(-c);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, std::max(rx, ry), std::max(rx, ry));
    p.restore();
}

// The outline goes down the left side, across the bottom and up the right, then returns under the
// nose. It is in head coordinates, which drawGrimFrost enlarges: the bottom at 480 lands at 250 +
// 230 * 1.22, about 531, so the beard runs off the 480 pixel canvas.
QPainterPath beardShape()
{
    QPainterPath b;
    // Wavy sides: the beard hangs in a few heavy locks.
    b.moveTo(196, 214);
    b.cubicTo(186, 262, 168, 280, 172, 318);
    b.cubicTo(150, 350, 160, 380, 150, 410);
    b.cubicTo(136, 440, 150, 460, 156, 480);
    b.lineTo(372, 480);
    b.cubicTo(378, 460, 392, 440, 376, 410);
    b.cubicTo(366, 380, 376, 350, 354, 318);
    b.cubicTo(358, 280, 340, 262, 330, 214);
    b.cubicTo(320, 262, 300, 270, 262, 274);
    b.cubicTo(226, 270, 206, 262, 196, 214);
    b.closeSubpath();
    return b;
}

void background(QPainter& p, Rng& rng)
{
    p.fillRect(QRectF(0, 0, 526, 480),
               linear({0, 0}, {200, 480}, {{0, QColor(40, 52, 78)}, {0.6, QColor(18, 22, 38)}, {1, QColor(8, 8, 16)}}));
    softBlob(p, {150, 120}, 260, 220, QColor(110, 130, 170, 110)); // cold light behind the head
    softBlob(p, {470, 400}, 200, 200, QColor(0, 0, 0, 140));
    // Blown snow: long pale smears.
    for (int i = 0; i < 260; ++i) {
        const QPointF s(rng.range(0, 526), rng.range(0, 480));
        const qreal len = rng.range(3, 14);
        // Varying both width and alpha gives the flakes different depths, and the constant slope
        // of 0.35 makes them all blow the same way.
        p.setPen(QPen(QColor(200, 215, 235, int(rng.range(40, 140))), rng.range(1, 3), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(s, s + QPointF(len, len * 0.35));
    }
}

void coat(QPainter& p, Rng& rng)
{
    const QPainterPath body =
        twoCurvePath({0, 480}, {{10, 380}, {60, 320}, {170, 292}}, {356, 292}, {{460, 320}, {516, 380}, {526, 480}});
    p.setPen(Qt::NoPen);
    p.setBrush(
        linear({60, 300}, {470, 480}, {{0, QColor(150, 30, 40)}, {0.45, QColor(110, 16, 28)}, {1, QColor(40, 6, 12)}}));
    p.drawPath(body);
    p.save();
    // Folds and embroidery are drawn across the full width and rely on this clip to end at the
    // coat's outline. It is lifted before the collar, which reaches outside the body shape.
    p.setClipPath(body);
    // Folds.
    for (int i = 0; i < 9; ++i) {
        const qreal x = 20 + i * 58 + rng.range(-10, 10);
        QPainterPath fold;
        fold.moveTo(x, 480);
        fold.cubicTo(x + 10, 420, x - 6, 360, x + 30, 300);
        p.setPen(QPen(QColor(30, 0, 8, 120), rng.range(6, 14), Qt::SolidLine, Qt::RoundCap));
        p.drawPath(fold);
        // The same fold again, 8 pixels to the left and lighter, gives each dark crease a lit edge
        // on the side the light comes from.
        p.setPen(QPen(QColor(200, 70, 80, 70), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(fold.translated(-8, 0));
    }
    // Silver embroidery along the shoulders.
    p.setPen(QPen(QColor(200, 210, 230, 170), 2.5));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 14; ++i) {
        const qreal x = 30 + i * 36;
        // The ornaments follow an arch given by 520 - 120 * sin. The end ones sit at y = 520,
        // below the canvas, and the middle ones rise to about 401.
        const qreal y = 480 - std::sin(i / 13.0 * M_PI) * 120 + 40;
        p.drawEllipse(QPointF(x, y), 6, 6);
        p.drawLine(QPointF(x - 10, y), QPointF(x + 10, y));
        p.drawLine(QPointF(x, y - 10), QPointF(x, y + 10));
    }
    p.restore();
    // Fur collar behind the beard.
    QPainterPath collar;
    collar.moveTo(96, 366);
    collar.cubicTo(130, 280, 396, 280, 430, 366);
    collar.cubicTo(380, 330, 146, 330, 96, 366);
    p.setPen(Qt::NoPen);
    p.setBrush(linear({0, 290}, {0, 350}, {{0, QColor(220, 224, 232)}, {1, QColor(120, 126, 140)}}));
    p.drawPath(collar);
    // The collar is finished here, before the head is painted, so that the beard can fall over it.
    strands(p, rng, collar, 400, 14, QColor(250, 250, 255), QColor(110, 115, 130), 0.2);
}

void staff(QPainter& p)
{
    // A silver staff topped with a cold crystal, held in a red mitten.
    p.setPen(Qt::NoPen);
    p.setBrush(
        linear({432, 0}, {452, 0}, {{0, QColor(90, 100, 120)}, {0.4, QColor(220, 228, 240)}, {1, QColor(60, 66, 80)}}));
    // The shaft starts at 96 while the crystal reaches down to 112, so the crystal hides the
    // shaft's square top. The halo is painted between the two and glows over the metal but behind
    // the crystal.
    p.drawRect(QRectF(432, 96, 20, 384));
    softBlob(p, {442, 70}, 70, 70, QColor(150, 200, 255, 150));
    const QPainterPath crystal = polygonPath({{442, 22}, {462, 58}, {456, 100}, {442, 112}, {428, 100}, {422, 58}});
    p.setBrush(linear({422, 30}, {462, 110},
                      {{0, QColor(240, 250, 255)}, {0.5, QColor(150, 200, 240)}, {1, QColor(60, 100, 170)}}));
    p.drawPath(crystal);
    p.setPen(QPen(QColor(255, 255, 255, 160), 1.5));
    p.drawLine(QPointF(442, 22), QPointF(442, 112));
    p.drawLine(QPointF(422, 58), QPointF(456, 100));
    // Mitten.
    p.setPen(Qt::NoPen);
    p.setBrush(radial({430, 330}, 50, {{0, QColor(190, 50, 60)}, {1, QColor(70, 10, 20)}}));
    // The mitten is painted over the shaft and so appears to grip it, and the pale cuff covers the
    // mitten's lower edge in turn.
    p.drawEllipse(QRectF(408, 306, 66, 56));
    p.setBrush(QColor(220, 224, 232));
    p.drawRoundedRect(QRectF(404, 354, 74, 20), 9, 9);
}

void hat(QPainter& p, Rng& rng)
{
    QPainterPath dome;
    dome.moveTo(192, 150);
    dome.cubicTo(190, 60, 336, 60, 334, 150);
    // Closing the path leaves a straight edge at y = 150. The fur band, from 132 to 170, is drawn
    // later to cover it.
    dome.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(radial({228, 90}, 130, {{0, QColor(190, 50, 60)}, {0.5, QColor(130, 20, 34)}, {1, QColor(50, 6, 14)}}));
    p.drawPath(dome);
    p.setPen(QPen(QColor(210, 220, 240, 150), 2));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 5; ++i) { // embroidered snowflakes on the crown
        // The sine lifts the middle flake by 18 pixels and leaves the outer two at 112, so the row
        // bends with the crown.
        const QPointF c(214 + i * 24, 112 - std::sin(i / 4.0 * M_PI) * 18);
        // Three lines through the centre at 0, 60 and 120 degrees make the six arms of a flake.
        for (int k = 0; k < 3; ++k) {
            const qreal a = k * M_PI / 3;
            p.drawLine(c - QPointF(std::cos(a), std::sin(a)) * 6, c + QPointF(std::cos(a), std::sin(a)) * 6);
        }
    }
    QPainterPath band;
    band.addRoundedRect(QRectF(180, 132, 166, 38), 18, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(linear({0, 132}, {0, 170}, {{0, QColor(236, 238, 244)}, {1, QColor(130, 136, 150)}}));
    p.drawPath(band);
    strands(p, rng, band, 500, 10, QColor(255, 255, 255), QColor(110, 116, 130), 0.3);
}

// Everything here is layered with translucent blobs, so the order of calls is part of the look:
// the base skin first, then shading, then features. The brows and the beard are painted afterwards
// and overlap its edges.
void face(QPainter& p)
{
    const QColor skin(214, 150, 124);
    p.setPen(Qt::NoPen);
    p.setBrush(radial({236, 180}, 120, {{0, QColor(236, 184, 156)}, {0.5, skin}, {1, QColor(110, 60, 56)}}));
    p.drawEllipse(QRectF(200, 140, 124, 150));
    // Cold light on the left cheek, deep shade on the right.
    softBlob(p, {310, 220}, 30, 60, QColor(60, 30, 40, 160));
    softBlob(p, {226, 238}, 22, 16, QColor(200, 80, 80, 120));
    softBlob(p, {298, 238}, 22, 16, QColor(170, 60, 70, 110));
    // Forehead furrows.
    p.setPen(QPen(QColor(120, 70, 60, 170), 2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(226, 164, 72, 20), 30 * 16, 120 * 16);
    p.drawArc(QRectF(232, 172, 60, 16), 30 * 16, 120 * 16);
    // Deep-set eyes under the brow.
    for (qreal side : {-1.0, 1.0}) {
        const QPointF eye(kFace.x() + side * 30, 208);
        softBlob(p, eye, 26, 16, QColor(50, 20, 24, 220));
        p.setBrush(QColor(200, 200, 196));
        p.drawPath(polygonPath({eye + QPointF(-12, 1), eye + QPointF(-4, -4), eye + QPointF(8, -3),
                                eye + QPointF(12, 1), eye + QPointF(2, 4)}));
        p.setBrush(QColor(70, 120, 160));
        // The offset of side * -2 moves each iris 2 units towards the nose, to x = 234 and 290.
        // accents places its glints by the same centres, so both must change together.
        p.drawEllipse(eye + QPointF(side * -2, 0), 4.2, 4.2);
        p.setBrush(QColor(10, 10, 16));
        p.drawEllipse(eye + QPointF(side * -2, 0), 2.2, 2.2);
    }
    // Nose: broad and frost-reddened, lit from the left, melting into the
    // cheeks rather than stuck on.
    softBlob(p, {262, 212}, 10, 24, QColor(210, 140, 116, 220));
    softBlob(p, {256, 208}, 4, 16, QColor(240, 190, 164, 170));
    // The ball of the nose is nearly opaque and covers the lower end of the bridge. Shadow,
    // highlights and nostrils then go on top of it, and would vanish if they were painted earlier.
    softBlob(p, {262, 234}, 24, 17, QColor(176, 80, 72, 255));
    softBlob(p, {262, 233}, 17, 12, QColor(184, 84, 76, 255));
    softBlob(p, {277, 232}, 8, 13, QColor(80, 32, 38, 190));
    softBlob(p, {262, 250}, 20, 5, QColor(60, 24, 28, 200));
    softBlob(p, {255, 229}, 6, 5, QColor(255, 214, 194, 220));
    softBlob(p, {252, 245}, 6, 3, QColor(60, 20, 24, 200));
    softBlob(p, {272, 245}, 6, 3, QColor(60, 20, 24, 200));
    softBlob(p, {255, 229}, 5, 4, QColor(255, 220, 200, 170));
}

void beard(QPainter& p, Rng& rng)
{
    // The beard comes first, then the mouth, then the moustache. The moustache's lower edge is at
    // y = 270 in the middle, above the mouth line at 284, so the mouth stays visible between the
    // two hanks.
    const QPainterPath b = beardShape();
    p.setPen(Qt::NoPen);
    p.setBrush(linear({180, 220}, {380, 470},
                      {{0, QColor(226, 230, 238)}, {0.5, QColor(170, 176, 190)}, {1, QColor(70, 74, 90)}}));
    p.drawPath(b);
    strands(p, rng, b, 2200, 60, QColor(255, 255, 255), QColor(70, 76, 92), 0.9);
    // The moustache droops in two heavy hanks past a mouth set hard.
    softBlob(p, {262, 288}, 40, 12, QColor(40, 30, 40, 200));
    p.setPen(QPen(QColor(60, 20, 24), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(246, 284), QPointF(280, 284));
    QPainterPath tache;
    tache.moveTo(262, 250);
    // The shape is symmetrical about x = 262: the tips at 204 and 320 are both 58 away. Moving a
    // point on one side calls for the matching change on the other.
    tache.cubicTo(240, 246, 214, 262, 204, 306);
    tache.cubicTo(224, 286, 244, 278, 262, 270);
    tache.cubicTo(280, 278, 300, 286, 320, 306);
    tache.cubicTo(310, 262, 284, 246, 262, 250);
    tache.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(linear({0, 248}, {0, 306}, {{0, QColor(236, 238, 244)}, {1, QColor(150, 156, 170)}}));
    p.drawPath(tache);
    strands(p, rng, tache, 500, 30, QColor(255, 255, 255), QColor(110, 116, 130), 1.8);
}

// Bushy brows knitted into a scowl.
QPainterPath brow(qreal side)
{
    // Multiplying by side mirrors the brow: it runs from x = 268 to 324 on one side and from 256
    // to 200 on the other. The inner end sits near 198 to 208 and the outer near 166, and this
    // slope towards the nose makes the scowl.
    const qreal x0 = kFace.x() + side * 6, x1 = kFace.x() + side * 62;
    QPainterPath b;
    b.moveTo(x0, 198);
    b.cubicTo(x0 + side * 14, 182, x1 - side * 20, 162, x1 + side * 4, 166);
    b.cubicTo(x1 - side * 10, 182, x0 + side * 18, 198, x0, 208);
    b.closeSubpath();
    return b;
}

void brows(QPainter& p, Rng& rng)
{
    for (qreal side : {-1.0, 1.0}) {
        const QPainterPath b = brow(side);
        softBlob(p, {kFace.x() + side * 34, 204}, 30, 12, QColor(40, 14, 18, 170)); // the shadow they cast
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(190, 194, 206));
        p.drawPath(b);
        // The hairs grow from the brow shape moved up by 6, so they bristle above the flat fill
        // instead of only covering it.
        strands(p, rng, b.translated(0, -6), 320, 18, QColor(255, 255, 255), QColor(90, 96, 110), 2.4);
    }
    // The frown crease between the brows.
    p.setPen(QPen(QColor(90, 40, 40, 200), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(258, 186), QPointF(256, 202));
    p.drawLine(QPointF(267, 186), QPointF(269, 202));
}

// Last touches over the paint: hard glints in the eyes (he is watching you)
// and the crease of the scowl.
void accents(QPainter& p)
{
    // These coordinates belong to the head layout, so the caller has to set the same enlargement
    // as for the face. They are painted after the brush passes because strokes would swallow marks
    // only 1.5 units in radius.
    p.setPen(Qt::NoPen);
    for (qreal side : {-1.0, 1.0}) {
        p.setBrush(QColor(230, 244, 255));
        p.drawEllipse(QPointF(kFace.x() + side * 28 - 1.5, 206.5), 1.5, 1.5);
    }
    p.setPen(QPen(QColor(90, 40, 36, 90), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(259, 192), QPointF(258, 202));
    p.drawLine(QPointF(266, 192), QPointF(267, 202));
}

// The weave of the canvas, faint over the paint.
void canvasWeave(QImage& img)
{
    // Rows are read as QRgb, so the image must have a 32-bit format. The result is written with
    // full alpha.
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // Every third column and row is raised by 2 and the others lowered by 1. Pixel (0, 0)
            // gains 4, (1, 0) gains 1 and (1, 1) loses 2. Over a 3 by 3 tile the changes add up to
            // zero, so overall brightness holds except where values are clamped.
            const int weave = (x % 3 == 0 ? 2 : -1) + (y % 3 == 0 ? 2 : -1);
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + weave, 0, 255), std::clamp(qGreen(c) + weave, 0, 255),
                           std::clamp(qBlue(c) + weave, 0, 255));
        }
    }
}

} // namespace

QImage drawGrimFrost()
{
    QImage under = newCanvas(526, 480, Qt::black);
    // One generator runs through the whole painting, so an added or removed random draw changes
    // everything painted after it, brush strokes included.
    Rng rng(0x6f7257);
    {
        QPainter p(&under);
        beginPainting(p);
        background(p, rng);
        staff(p);
        coat(p, rng);
        // The head is laid out at a smaller scale and enlarged around the chin.
        p.translate(262, 250);
        // Together the three calls scale about (262, 250), which stays in place. The eye line at y
        // = 208 moves up to 250 - 42 * 1.22, about 199.
        p.scale(1.22, 1.22);
        p.translate(-262, -250);
        hat(p, rng);
        face(p);
        brows(p, rng);
        beard(p, rng);
    }
    under = boxBlur(under, 1);

    const QRectF faceArea(176, 110, 174, 220);
    QImage painted = brushStrokes(under, rng, 20000, 20, 5);
    // Each pass works on the result of the one before, with falling size values, so finer strokes
    // lie over broad ones.
    painted = brushStrokes(painted, rng, 6000, 11, 3);
    {
        // The face is worked up again from the underpainting in fine strokes.
        QPainter p(&painted);
        beginPainting(p);
        QImage mask = newCanvas(526, 480);
        {
            QPainter m(&mask);
            beginPainting(m);
            m.setPen(Qt::NoPen);
            m.setBrush(radial(faceArea.center(), 110,
                              {{0, QColor(0, 0, 0, 170)}, {0.7, QColor(0, 0, 0, 120)}, {1, QColor(0, 0, 0, 0)}}));
            m.drawRect(mask.rect());
            // With this mode the underpainting replaces the mask's black but is weighted by its
            // alpha. About 67 percent of it shows at the centre and 47 percent at 0.7 of the
            // radius, fading to nothing at 110 pixels, so the restored face has no visible edge.
            m.setCompositionMode(QPainter::CompositionMode_SourceIn);
            m.drawImage(0, 0, under);
        }
        p.drawImage(0, 0, mask);
    }
    // Repeats the stroke pass with the smallest size values and the face rectangle, so the
    // restored detail gets a painted surface again.
    painted = brushStrokes(painted, rng, 7000, 6, 2, faceArea);
    {
        QPainter p(&painted);
        beginPainting(p);
        p.translate(262, 250);
        // This must match the enlargement used for the underpainting, or the glints miss the eyes.
        p.scale(1.22, 1.22);
        p.translate(-262, -250);
        accents(p);
        // Returns to plain pixel coordinates so that the varnish rectangle fits the image exactly.
        p.resetTransform();
        // Varnish: a warm, darkened old-master tone.
        p.fillRect(painted.rect(), QColor(120, 80, 20, 26));
    }
    // The conversion has to precede canvasWeave, which treats every pixel as a 32-bit value.
    painted = painted.convertToFormat(QImage::Format_RGB32);
    canvasWeave(painted);
    vignette(painted, 0.35);
    return painted;
}

} // namespace picgen
