#pragma once
// A push button with a picture on its face: the picture menu's thumbnails.
// The face is composed pixel by pixel into an image the button's own size,
// so what the user sees does not depend on the style or the paint engine.

#include "shell/Bitmap.h"
#include "shell/StandardControls.h"

#include <QImage>
#include <memory>

class TBitBtn : public TButton {
public:
    // The glyph is the BMP file named by Picture, carried as a glyph record
    // (its byte count, then its bytes). A glyph that cannot be read raises
    // Exception, which at start-up is a start-up failure.
    TBitBtn(TComponent* owner, TWinControl* parent, const TProps& props);

    TBitmap* Glyph() const { return glyph_.get(); }
    // The colour standing for "transparent": that of the glyph's bottom-left pixel.
    QRgb TransparentColor() const;
    // Where the glyph's top-left pixel lands, in button coordinates.
    QPoint GlyphOrigin(bool focused, bool pressed) const;
    // The whole face for a state, as the button paints it.
    QImage Face(bool focused, bool pressed) const;

private:
    // The glyph's pixels are read when the button's widget is made or its
    // face first drawn or measured, not while the screens are built at
    // start-up.
    void ReadPixels() const;

    std::unique_ptr<TBitmap> glyph_;
    mutable QImage pixels_; // the glyph as 32-bit RGB
    mutable QImage keyed_; // the same, transparent pixels in the face colour
};
