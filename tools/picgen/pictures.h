// One function per picture. Each returns the finished artwork at its final
// size; main.cpp decides the file format.
#pragma once

#include <QImage>

namespace picgen {

// The language of the words a picture carries. The Russian pictures are the
// originals; an English one is the same artwork with its words in English.
enum class Lang { Ru, En };

QImage drawSplash(Lang lang); // 400 x 400 title card
QImage drawToiletCubicle(); // 387 x 512
QImage drawCollage(Lang lang); // 525 x 400
QImage drawGrimFrost(); // 526 x 480, painted
QImage drawCartoonSanta(Lang lang); // 417 x 606
QImage drawRoadSigns(Lang lang); // 600 x 733
QImage drawUnderwater(); // 600 x 450
QImage drawAbout(); // 100 x 50

// Which frame pixels share the bottom-left pixel's colour. The picture
// button paints that colour in its face colour, so this shapes the button.
enum class ThumbKey {
    BottomTwoRows, // all 140 pixels of the two bottom rows
    BottomRow, // the 70 pixels of the bottom row
    LeftCorner // only the two leftmost pixels of the bottom row
};
QImage makeThumbnail(const QImage& shownPart, ThumbKey key); // 70 x 50

// Icons, drawn as vectors at the requested size (ARGB, transparent ground).
QImage drawSkullIcon(int size);
QImage drawTickIcon(int size);
QImage drawSmileyIcon(int size);
QImage drawLetteringIcon(int size);

} // namespace picgen
