/*
 * Builds vector shapes and text with Qt, paints them with shading, and reworks finished images
 * pixel by pixel. Path builders return a QPainterPath, which the painting helpers fill; toon and
 * shadedEllipse both go through outlined and take colours derived by mix and shade. The pixel
 * passes treat scan lines as 32-bit QRgb values, so they need images in such a format. Random
 * effects draw from the caller's Rng, whose state advances with each draw, so adding or dropping
 * one changes what follows. loadFonts fills the table that font reads and has to run before text
 * is built.
 */
#include "canvas.h"

#include <QFontDatabase>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace picgen {

std::uint64_t Rng::next()
{
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

double Rng::unit()
{
    // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53. The
    // largest result is 1 - 2^-53, so 1 is not returned and below(n) stays under n.
    return double(next() >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::gauss()
{
    double s = 0;
    for (int i = 0; i < 4; ++i)
        s += unit();
    // Four uniform draws sum to mean 2 and variance 4/12, a deviation of about 0.577, which the
    // square root of 3 brings to 1. Unlike a true normal the result is bounded, by about -3.46 and
    // 3.46.
    return (s - 2.0) * 1.7320508;
}

namespace {

struct FontFile {
    Face face;
    const char* path;
    bool bold;
    bool italic;
};

// The flags state each file's own style. font() has to set them, because a regular and a bold file
// can share one family name and the name alone would not pick between them.
const FontFile kFontFiles[] = {
    {Face::ComicBold, "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf", true, false},
    {Face::SansBold, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", true, false},
    {Face::Sans, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", false, false},
    {Face::SerifBold, "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf", true, false},
    {Face::ArialBold, "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf", true, false},
    {Face::NarrowBold, "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf", true, false},
    {Face::TimesBoldItalic, "/usr/share/fonts/truetype/liberation/LiberationSerif-BoldItalic.ttf", true, true},
};

QHash<int, QString>& families()
{
    static QHash<int, QString> map;
    return map;
}

} // namespace

// Stops at the first file that fails, leaving the faces before it registered. Both a negative id
// from Qt and an empty family list count as failure.
bool loadFonts()
{
    for (const FontFile& f : kFontFiles) {
        const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(f.path));
        const QStringList names = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (names.isEmpty()) {
            std::fprintf(stderr, "picgen: cannot load font %s (run scripts/setup.sh)\n", f.path);
            return false;
        }
        families().insert(int(f.face), names.first());
    }
    return true;
}

QFont font(Face face, qreal pixelSize)
{
    QFont f(families().value(int(face)));
    for (const FontFile& ff : kFontFiles) {
        if (ff.face == face) {
            f.setBold(ff.bold);
            f.setItalic(ff.italic);
        }
    }
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    f.setHintingPreference(QFont::PreferNoHinting);
    // Without merging, a character the face lacks is not borrowed from another font, so the text
    // must suit the face.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    f.setKerning(true);
    return f;
}

QImage newCanvas(int w, int h, QColor fill)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

void beginPainting(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
}

QColor mix(const QColor& a, const QColor& b, qreal t)
{
    return QColor::fromRgbF(
        float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
        float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Below 1 the colour is scaled towards black, above 1 it is blended towards white, and alpha is
// kept. A factor of 0.72 leaves 72% of each channel, 1.45 goes 45% of the way to white, and 2 or
// more gives plain white.
QColor shade(const QColor& c, qreal factor)
{
    if (factor < 1)
        return mix(QColor(0, 0, 0, c.alpha()), c, factor);
    return mix(c, QColor(255, 255, 255, c.alpha()), std::min<qreal>(1, factor - 1));
}

QLinearGradient linear(QPointF from, QPointF to, Stops stops)
{
    QLinearGradient g(from, to);
    for (const auto& [pos, colour] : stops)
        g.setColorAt(pos, colour);
    return g;
}

QRadialGradient radial(QPointF centre, qreal radius, Stops stops, QPointF focal)
{
    QRadialGradient g(centre, radius, focal.isNull() ? centre : focal);
    for (const auto& [pos, colour] : stops)
        g.setColorAt(pos, colour);
    return g;
}

QPainterPath textPath(const QFont& f, const QString& text, QPointF centre)
{
    QPainterPath path;
    path.addText(0, 0, f, text);
    const QRectF box = path.boundingRect();
    return path.translated(centre - box.center());
}

QPainterPath fittedTextPath(const QFont& f, const QString& text, QPointF centre, qreal maxWidth)
{
    QPainterPath path;
    path.addText(0, 0, f, text);
    QRectF box = path.boundingRect();
    // Only the width is squeezed, so letters keep their height: ink 200 wide with maxWidth 140 is
    // scaled by 0.7. Scaling works from the origin and shifts the box, so it is measured again
    // before centring.
    if (box.width() > maxWidth) {
        const qreal s = maxWidth / box.width();
        QTransform t;
        t.scale(s, 1.0);
        path = t.map(path);
        box = path.boundingRect();
    }
    return path.translated(centre - box.center());
}

void outlined(QPainter& p, const QPainterPath& shape, const QBrush& fill, const QColor& outline, qreal outlineWidth)
{
    p.save();
    // The stroke straddles the path, so half of outlineWidth shows outside an opaque fill: 3.2
    // leaves a rim of 1.6. Zero has to skip the stroke, because Qt draws a pen of width 0 as a
    // one-pixel line.
    if (outlineWidth > 0) {
        p.setPen(QPen(outline, outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(shape);
    p.restore();
}

void extrude(QPainter& p, const QPainterPath& shape, QPointF direction, int steps, const QColor& nearColour,
             const QColor& farColour)
{
    p.save();
    p.setPen(Qt::NoPen);
    // Starts with the farthest copy so that nearer ones cover it: 4 steps give offsets of 1, 0.75,
    // 0.5 and 0.25 of direction. Nothing is drawn at offset 0, so the front face is left to the
    // caller.
    for (int i = steps; i >= 1; --i) {
        p.setBrush(mix(nearColour, farColour, qreal(i) / steps));
        p.drawPath(shape.translated(direction * (qreal(i) / steps)));
    }
    p.restore();
}

void toon(QPainter& p, const QPainterPath& shape, const QColor& base, const QColor& shadow, QPointF towardsLight,
          const QColor& outline, qreal outlineWidth)
{
    outlined(p, shape, base, outline, outlineWidth);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    // This has to follow outlined, or the base fill would hide the crescent. The crescent lies
    // within the shape, so the outer half of the outline stays clear.
    p.drawPath(shape.subtracted(shape.translated(towardsLight)));
    p.restore();
}

void shadedEllipse(QPainter& p, const QRectF& r, const QColor& base, const QColor& outline, qreal outlineWidth)
{
    // The darkest stop falls on the far edge of a circle: in a 100 by 100 box the light is at (35,
    // 30), 25 from the centre, and 25 plus the circle's radius of 50 equals the gradient radius of
    // 75.
    const QPointF light(r.left() + r.width() * 0.35, r.top() + r.height() * 0.3);
    const qreal radius = std::max(r.width(), r.height()) * 0.75;
    outlined(p, ellipsePath(r),
             radial(light, radius, {{0.0, shade(base, 1.45)}, {0.45, base}, {1.0, shade(base, 0.55)}}), outline,
             outlineWidth);
}

QPainterPath ellipsePath(const QRectF& r)
{
    QPainterPath path;
    path.addEllipse(r);
    return path;
}

QPainterPath polygonPath(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& pt : points) {
        if (first)
            path.moveTo(pt);
        else
            path.lineTo(pt);
        first = false;
    }
    path.closeSubpath();
    return path;
}

QPainterPath groundPath(QPointF start, std::initializer_list<Curve> curves, qreal bottom)
{
    QPainterPath path;
    path.moveTo(start);
    QPointF end = start;
    for (const Curve& c : curves) {
        path.cubicTo(c.c1, c.c2, c.to);
        end = c.to;
    }
    path.lineTo(end.x(), bottom);
    path.lineTo(start.x(), bottom);
    path.closeSubpath();
    return path;
}

QPainterPath twoCurvePath(QPointF from, const Curve& out, QPointF across, const Curve& back)
{
    QPainterPath path;
    path.moveTo(from);
    path.cubicTo(out.c1, out.c2, out.to);
    path.lineTo(across);
    path.cubicTo(back.c1, back.c2, back.to);
    path.closeSubpath();
    return path;
}

void strands(QPainter& p, Rng& rng, const QPainterPath& shape, int count, qreal length, const QColor& light,
             const QColor& dark, qreal drift)
{
    const QRectF b = shape.boundingRect();
    p.save();
    p.setClipPath(shape);
    for (int i = 0; i < count; ++i) {
        const QPointF start(rng.range(b.left(), b.right()), rng.range(b.top() - length * 0.3, b.bottom()));
        // Strands fan outwards from the middle of the shape.
        const qreal fan = (start.x() - b.center().x()) / std::max<qreal>(1, b.width()) * drift;
        // fan stays within half of drift either way: with drift 0.4 and length 40, a strand at the
        // side edge leans 8 pixels outwards at its tip, before jitter. The max above avoids
        // dividing by a zero width.
        QPainterPath s;
        s.moveTo(start);
        s.cubicTo(start + QPointF(fan * length * 0.3 + rng.range(-4, 4), length * 0.35),
                  start + QPointF(fan * length * 0.6 + rng.range(-6, 6), length * 0.7),
                  start + QPointF(fan * length + rng.range(-5, 5), length));
        const qreal t = rng.unit();
        QColor c = mix(dark, light, t * t * 0.6 + 0.4 * t);
        c.setAlpha(int(rng.range(120, 230)));
        p.setPen(QPen(c, rng.range(0.8, 2.2), Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(s);
    }
    p.restore();
}

void addGrain(QImage& img, Rng& rng, int amount)
{
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // One offset serves all three channels, so brightness varies without coloured speckle.
            // The upper limit is alpha and not 255, because a premultiplied channel may not exceed
            // it; fully transparent pixels therefore stay at 0.
            const int n = int(std::lround(rng.gauss() * amount));
            const QRgb c = line[x];
            line[x] = qRgba(std::clamp(qRed(c) + n, 0, qAlpha(c)), std::clamp(qGreen(c) + n, 0, qAlpha(c)),
                            std::clamp(qBlue(c) + n, 0, qAlpha(c)), qAlpha(c));
        }
    }
}

void mottle(QImage& img, Rng& rng, qreal cell, int amplitude, int octaves)
{
    const int w = img.width(), h = img.height();
    std::vector<float> field(size_t(w) * h, 0.f);
    float weight = 1.f, total = 0.f;
    for (int o = 0; o < octaves; ++o, cell /= 2, weight *= 0.5f) {
        // Each pixel reads the node of its cell and the next one, hence the extra 2: width 417
        // with cell 100 gives 6 nodes, and x = 416 reads nodes 4 and 5.
        const int gw = int(w / cell) + 2, gh = int(h / cell) + 2;
        std::vector<float> lattice(size_t(gw) * gh);
        for (float& v : lattice)
            v = float(rng.unit() * 2 - 1);
        for (int y = 0; y < h; ++y) {
            const qreal fy = y / cell;
            const int iy = int(fy);
            const qreal ty = fy - iy, sy = ty * ty * (3 - 2 * ty);
            for (int x = 0; x < w; ++x) {
                const qreal fx = x / cell;
                const int ix = int(fx);
                const qreal tx = fx - ix, sx = tx * tx * (3 - 2 * tx);
                const float a = lattice[size_t(iy) * gw + ix], b = lattice[size_t(iy) * gw + ix + 1];
                const float c = lattice[size_t(iy + 1) * gw + ix], d = lattice[size_t(iy + 1) * gw + ix + 1];
                const qreal top = a + (b - a) * sx, bottom = c + (d - c) * sx;
                field[size_t(y) * w + x] += weight * float(top + (bottom - top) * sy);
            }
        }
        // Dividing by the summed weights, 1 + 0.5 + 0.25 = 1.75 for three octaves, keeps the field
        // between -1 and 1, so amplitude is the largest shift of a channel.
        total += weight;
    }
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int n = int(std::lround(field[size_t(y) * w + x] / total * amplitude));
            const QRgb c = line[x];
            line[x] = qRgba(std::clamp(qRed(c) + n, 0, qAlpha(c)), std::clamp(qGreen(c) + n, 0, qAlpha(c)),
                            std::clamp(qBlue(c) + n, 0, qAlpha(c)), qAlpha(c));
        }
    }
}

void vignette(QImage& img, qreal strength)
{
    const qreal cx = img.width() / 2.0, cy = img.height() / 2.0;
    const qreal maxD = std::hypot(cx, cy);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const qreal d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / maxD;
            // Squaring d spares the middle: strength 0.4 gives 0.9 halfway to a corner and 0.6
            // near it. Strengths from 0 to 1 keep k in that range, so colours stay valid under
            // alpha.
            const qreal k = 1.0 - strength * d * d;
            const QRgb c = line[x];
            line[x] = qRgba(int(qRed(c) * k), int(qGreen(c) * k), int(qBlue(c) * k), qAlpha(c));
        }
    }
}

// Slides a window along each line with running sums, so the cost per pixel does not grow with
// radius. Rows and then columns are averaged, twice over, for a softer falloff than one box gives.
// Working on premultiplied values keeps hidden colour in transparent pixels from bleeding out.
QImage boxBlur(const QImage& src, int radius)
{
    QImage img = src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (radius <= 0)
        return img;
    const int w = img.width(), h = img.height();
    std::vector<int> acc(4);
    auto pass = [&](bool horizontal) {
        QImage out(img.size(), img.format());
        const int lines = horizontal ? h : w;
        const int len = horizontal ? w : h;
        for (int l = 0; l < lines; ++l) {
            auto at = [&](const QImage& im, int i) -> QRgb {
                i = std::clamp(i, 0, len - 1);
                return horizontal ? reinterpret_cast<const QRgb*>(im.constScanLine(l))[i]
                                  : reinterpret_cast<const QRgb*>(im.constScanLine(i))[l];
            };
            int s[4] = {0, 0, 0, 0};
            for (int i = -radius; i <= radius; ++i) {
                const QRgb c = at(img, i);
                s[0] += qRed(c);
                s[1] += qGreen(c);
                s[2] += qBlue(c);
                s[3] += qAlpha(c);
            }
            const int n = 2 * radius + 1;
            for (int i = 0; i < len; ++i) {
                const QRgb v = qRgba(s[0] / n, s[1] / n, s[2] / n, s[3] / n);
                if (horizontal)
                    reinterpret_cast<QRgb*>(out.scanLine(l))[i] = v;
                else
                    reinterpret_cast<QRgb*>(out.scanLine(i))[l] = v;
                // With radius 2 and i = 5 the sums cover 3 to 7; adding 8 and dropping 3 prepares
                // i = 6. Both reads use img, since out already holds averages.
                const QRgb add = at(img, i + radius + 1), sub = at(img, i - radius);
                s[0] += qRed(add) - qRed(sub);
                s[1] += qGreen(add) - qGreen(sub);
                s[2] += qBlue(add) - qBlue(sub);
                s[3] += qAlpha(add) - qAlpha(sub);
            }
        }
        img = out;
    };
    for (int k = 0; k < 2; ++k) {
        pass(true);
        pass(false);
    }
    return img;
}

QImage brushStrokes(const QImage& source, Rng& rng, int strokes, qreal length, qreal width, const QRectF& region)
{
    const QRectF area = region.isNull() ? QRectF(source.rect()) : region.intersected(QRectF(source.rect()));
    const QImage src = source.convertToFormat(QImage::Format_ARGB32);
    QImage out = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Edge directions come from this blurred copy, so single-pixel noise does not steer the
    // strokes. Colours are read from src, which is not painted on, so a dab picks up nothing from
    // earlier ones.
    const QImage soft = boxBlur(src, 2).convertToFormat(QImage::Format_ARGB32);
    auto lum = [&](int x, int y) {
        x = std::clamp(x, 0, soft.width() - 1);
        y = std::clamp(y, 0, soft.height() - 1);
        return qGray(soft.pixel(x, y));
    };
    QPainter p(&out);
    beginPainting(p);
    for (int i = 0; i < strokes; ++i) {
        const qreal x = rng.range(area.left(), area.right());
        const qreal y = rng.range(area.top(), area.bottom());
        const int ix = int(x), iy = int(y);
        // Strokes follow the edges (perpendicular to the brightness gradient),
        // like a painter working along forms rather than across them.
        const qreal gx = lum(ix + 2, iy) - lum(ix - 2, iy);
        const qreal gy = lum(ix, iy + 2) - lum(ix, iy - 2);
        qreal angle = std::hypot(gx, gy) > 6 ? std::atan2(gy, gx) + M_PI / 2 : 0.6 + rng.range(-0.5, 0.5);
        angle += rng.range(-0.25, 0.25);
        // Strokes on strong edges are shorter and thinner, which keeps detail: a gradient of 30
        // gives edge 0.5, cutting length by 27.5% and width by 20%. The effect is full from 60
        // upwards.
        const qreal edge = std::min(1.0, std::hypot(gx, gy) / 60.0);
        const qreal len = length * rng.range(0.6, 1.2) * (1.0 - 0.55 * edge);
        QColor c = QColor::fromRgba(src.pixel(ix, iy));
        const int jitter = int(rng.range(-9, 9));
        c = QColor(std::clamp(c.red() + jitter, 0, 255), std::clamp(c.green() + jitter, 0, 255),
                   std::clamp(c.blue() + jitter, 0, 255), 210);
        const QPointF d(std::cos(angle) * len / 2, std::sin(angle) * len / 2);
        p.setPen(QPen(c, width * rng.range(0.7, 1.2) * (1.0 - 0.4 * edge), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x, y) - d, QPointF(x, y) + d);
    }
    p.end();
    return out;
}

void avoidColour(QImage& img, QRgb colour, const QRect& region)
{
    const QRect r = region.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            // The comparison ignores alpha. One step of blue is enough to differ, taken downwards
            // at 255 where there is no room above, and the changed pixel becomes opaque. Later
            // treatments could bring the colour back, so this belongs after them.
            if ((line[x] & 0xffffff) == (colour & 0xffffff)) {
                const int b = qBlue(line[x]);
                line[x] = qRgba(qRed(line[x]), qGreen(line[x]), b < 255 ? b + 1 : b - 1, 255);
            }
        }
    }
}

} // namespace picgen
