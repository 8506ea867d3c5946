// Drawing helpers shared by all of picgen's pictures: a reproducible random
// source, fonts loaded from known files, outlined lettering, shading and a
// few whole-image treatments (grain, vignette, blur, brush strokes).
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace picgen {

// splitmix64: tiny, fast and identical on every platform, unlike the
// distributions of <random>.
class Rng {
public:
    explicit Rng(std::uint64_t seed)
        : state_(seed)
    {
    }
    std::uint64_t next();
    double unit(); // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    int below(int n) { return int(unit() * n); }
    double gauss(); // roughly normal, mean 0, deviation 1
private:
    std::uint64_t state_;
};

enum class Face {
    ComicBold, // Latin only: the title lettering
    SansBold, // DejaVu Sans Bold
    Sans, // DejaVu Sans
    SerifBold, // DejaVu Serif Bold
    ArialBold, // Liberation Sans Bold
    NarrowBold, // Liberation Sans Narrow Bold
    TimesBoldItalic // Liberation Serif Bold Italic
};

// Registers the font files with Qt; false (with a message) when one is missing.
bool loadFonts();
QFont font(Face face, qreal pixelSize);

QImage newCanvas(int w, int h, QColor fill = Qt::transparent);
void beginPainting(QPainter& p); // antialiasing and smooth transforms on

QColor mix(const QColor& a, const QColor& b, qreal t);
QColor shade(const QColor& c, qreal factor); // <1 darker, >1 lighter

using Stops = std::initializer_list<std::pair<qreal, QColor>>;
QLinearGradient linear(QPointF from, QPointF to, Stops stops);
QRadialGradient radial(QPointF centre, qreal radius, Stops stops, QPointF focal = {});

// Glyph outlines of `text`, placed so that its ink box is centred on `centre`.
QPainterPath textPath(const QFont& f, const QString& text, QPointF centre);
// The same, scaled (if needed) so its ink fits within maxWidth.
QPainterPath fittedTextPath(const QFont& f, const QString& text, QPointF centre, qreal maxWidth);

// Fills a shape with a stroke of `outlineWidth` around it (drawn underneath,
// so the fill keeps its full size).
void outlined(QPainter& p, const QPainterPath& shape, const QBrush& fill, const QColor& outline, qreal outlineWidth);
// Stacks copies of `shape` along `direction` to make a solid 3-D extrusion.
void extrude(QPainter& p, const QPainterPath& shape, QPointF direction, int steps, const QColor& nearColour,
             const QColor& farColour);
// Cartoon cel shading: flat base colour, a shadow crescent on the side away
// from the light (the shape minus itself shifted towards the light), outline.
void toon(QPainter& p, const QPainterPath& shape, const QColor& base, const QColor& shadow, QPointF towardsLight,
          const QColor& outline, qreal outlineWidth);
// A round shape lit from the upper left.
void shadedEllipse(QPainter& p, const QRectF& r, const QColor& base, const QColor& outline, qreal outlineWidth);
QPainterPath ellipsePath(const QRectF& r);
QPainterPath polygonPath(std::initializer_list<QPointF> points);
// One cubic Bezier segment: its two control points and where it ends.
struct Curve {
    QPointF c1, c2, to;
};
// Land seen from the side: from `start` along `curves`, then straight down to
// `bottom`, across under `start` and up to it.
QPainterPath groundPath(QPointF start, std::initializer_list<Curve> curves, qreal bottom);
// A shape between two curves: along `out` from `from`, straight across to
// `across`, along `back` and straight home: a coat, a sleeve.
QPainterPath twoCurvePath(QPointF from, const Curve& out, QPointF across, const Curve& back);

// Many thin wavy strands inside `shape`, flowing downwards: beard, brows, fur.
void strands(QPainter& p, Rng& rng, const QPainterPath& shape, int count, qreal length, const QColor& light,
             const QColor& dark, qreal drift);

// Whole-image treatments.
void addGrain(QImage& img, Rng& rng, int amount);
// Smooth, cloudy brightness variation (value noise over `octaves` lattices,
// the coarsest with cells of `cell` pixels): breaks up flat fills the way
// real surfaces and lighting do.
void mottle(QImage& img, Rng& rng, qreal cell, int amplitude, int octaves = 3);
void vignette(QImage& img, qreal strength);
QImage boxBlur(const QImage& img, int radius);
// Repaints the picture with short oriented brush strokes, the way an oil
// painting breaks colour into dabs.
// Only strokes centred inside `region` are laid when it is given.
QImage brushStrokes(const QImage& source, Rng& rng, int strokes, qreal length, qreal width,
                    const QRectF& region = QRectF());

// Makes sure no pixel of `img` in `region` equals `colour`, nudging any that do.
void avoidColour(QImage& img, QRgb colour, const QRect& region);

} // namespace picgen
