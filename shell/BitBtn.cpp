#include "shell/BitBtn.h"

#include "shell/Pictures.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <qdrawutil.h>

namespace {

// The width of the standard raised push-button frame (two bevels).
constexpr int RaisedFrameWidth = 2;
// The dotted focus rectangle lies this far inside the button's edges.
constexpr int FocusInset = 4;

class GlyphButton : public ClassicPushButton {
public:
    explicit GlyphButton(TBitBtn* button)
        : button_(button)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), button_->Face(hasFocus(), isDown()));
    }

private:
    TBitBtn* button_;
};

// A 1-pixel frame along the inside of `r`, as the window system's FrameRect.
void FrameRect(QPainter& p, const QRect& r, const QColor& colour)
{
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), colour);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
    p.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), colour);
    p.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), colour);
}

// The dotted focus rectangle: every other pixel of the frame along the inside
// of `r` inverted, in a checkerboard aligned to the button's top-left corner,
// each corner once. Drawing it twice restores the pixels.
void InvertDottedFrame(QImage& image, const QRect& r)
{
    auto invert = [&image](int x, int y) {
        if ((x + y) % 2 != 0 || !image.rect().contains(x, y))
            return;
        image.setPixel(x, y, ~image.pixel(x, y) | 0xFF000000u);
    };
    for (int x = r.left(); x <= r.right(); ++x) {
        invert(x, r.top());
        if (r.bottom() != r.top())
            invert(x, r.bottom());
    }
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        invert(r.left(), y);
        if (r.right() != r.left())
            invert(r.right(), y);
    }
}

} // namespace

TBitBtn::TBitBtn(TComponent* owner, TWinControl* parent, const TProps& p)
    : TButton(owner, parent, p, [this] {
        // With the widget, in the idle time after the splash's first paint,
        // so the picture menu's first showing does not pay for it either.
        // (Without a glyph yet, the face reads it when first drawn.)
        if (glyph_)
            ReadPixels();
        return new GlyphButton(this);
    })
{
    const QByteArray record = GlyphRecord(p.Picture);
    if (record.isEmpty())
        throw Exception(QStringLiteral("Glyph %1 of %2 is missing from the program").arg(p.Picture, p.Name));
    glyph_ = TBitmap::FromGlyphRecord(record);
    if (glyph_->Empty())
        throw Exception(QStringLiteral("Glyph %1 of %2 is not a valid bitmap").arg(p.Picture, p.Name));
    // Added to a screen whose widgets exist: its own, now that it is whole.
    if (parent_ && parent_->HandleAllocated())
        CreateWidgetTree();
}

void TBitBtn::ReadPixels() const
{
    if (!pixels_.isNull())
        return;
    QImage pixels = glyph_->Image().convertToFormat(QImage::Format_RGB32);
    // Pixels of the transparent colour show the button's face colour.
    keyed_ = pixels.copy();
    const QRgb key = pixels.pixel(0, pixels.height() - 1);
    const QRgb face = ToQColor(clBtnFace).rgb();
    for (int y = 0; y < keyed_.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed_.scanLine(y));
        for (int x = 0; x < keyed_.width(); ++x)
            if (line[x] == key)
                line[x] = face;
    }
    pixels_ = pixels;
}

QRgb TBitBtn::TransparentColor() const
{
    ReadPixels();
    return pixels_.pixel(0, pixels_.height() - 1);
}

QPoint TBitBtn::GlyphOrigin(bool focused, bool pressed) const
{
    // The working rectangle as the face steps leave it: the focus frame, then
    // the raised frame or the pressed one; with the focus it is reset to the
    // button less its focus frame; pressed, it moves one pixel right and down.
    QRect r(0, 0, width_, height_);
    if (focused)
        r.adjust(1, 1, -1, -1);
    if (!pressed)
        r.adjust(RaisedFrameWidth, RaisedFrameWidth, -RaisedFrameWidth, -RaisedFrameWidth);
    else
        r.adjust(1, 1, -1, -1);
    if (focused)
        r = QRect(1, 1, width_ - 2, height_ - 2);
    if (pressed)
        r.translate(1, 1);
    ReadPixels();
    // Centred, the halves truncated toward zero (C++ division does that).
    return {r.left() + (r.width() - pixels_.width() + 1) / 2, r.top() + (r.height() - pixels_.height() + 1) / 2};
}

// The focus frame, the raised face or the pressed one, the glyph over them
// (with the focus or not pressed it covers the whole button), and last the
// dotted focus rectangle.
QImage TBitBtn::Face(bool focused, bool pressed) const
{
    QImage face(width_, height_, QImage::Format_RGB32);
    const QColor btnFace = ToQColor(clBtnFace);
    face.fill(btnFace);
    QPainter p(&face);
    QRect r = face.rect();
    if (focused) {
        FrameRect(p, r, ToQColor(clWindowFrame));
        r.adjust(1, 1, -1, -1);
    }
    if (!pressed) {
        const QBrush fill(btnFace);
        qDrawWinButton(&p, r, widget_ ? widget_->palette() : QPalette(), false, &fill);
    } else {
        p.fillRect(r, btnFace);
        FrameRect(p, r, ToQColor(clBtnShadow));
    }

    // At its own size, clipped to the button.
    ReadPixels();
    p.drawImage(GlyphOrigin(focused, pressed), keyed_);
    p.end();

    if (focused)
        InvertDottedFrame(face, face.rect().adjusted(FocusInset, FocusInset, -FocusInset, -FocusInset));
    return face;
}
