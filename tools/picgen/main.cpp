// picgen <output-dir> [icon-dir]
//
// Draws all of Quib's pictures and writes them in the exact formats the
// program expects. The desktop-menu icons go to icon-dir, by default the
// "icons" folder beside output-dir.
#include "canvas.h"
#include "encoders.h"
#include "pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <functional>

using namespace picgen;

namespace {

int failures = 0;

void save(const QDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    if (!writeFile(path, bytes)) {
        std::fprintf(stderr, "picgen: cannot write %s\n", qPrintable(path));
        ++failures;
    }
}

JpegOptions baseline420()
{
    return {false, true, 90};
}
JpegOptions baseline444()
{
    return {false, false, 92};
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: picgen <output-dir> [icon-dir]\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QDir icons(argc == 3 ? QString::fromLocal8Bit(argv[2])
                               : QFileInfo(out.absolutePath()).dir().filePath("icons"));
    if (!out.mkpath(".") || !icons.mkpath(".")) {
        std::fprintf(stderr, "picgen: cannot create the output folders\n");
        return 1;
    }
    if (!loadFonts())
        return 1;

    save(out, "splash.jpg", encodeJpeg(drawSplash(), {true, true, 90}));

    // Some pictures are shown cropped at the bottom; their thumbnails show
    // only what the full-size view shows.
    const QImage toilet = drawToiletCubicle();
    const QImage collage = drawCollage();
    const QImage frost = drawGrimFrost();
    const QImage santa = drawCartoonSanta();
    const QImage signs = drawRoadSigns();
    const QImage sea = drawUnderwater();

    save(out, "form6.bmp", encodeBmp(toilet));
    save(out, "form7.jpg", encodeJpeg(collage, baseline420()));
    save(out, "form8.jpg", encodeJpeg(frost, baseline420()));
    save(out, "form9.jpg", encodeJpeg(santa, baseline420()));
    save(out, "form10.jpg", encodeJpeg(signs, baseline444()));
    save(out, "form11.jpg", encodeJpeg(sea, baseline444()));

    auto shown = [](const QImage& img, int rows) { return img.copy(0, 0, img.width(), rows); };
    save(out, "thumb1.bmp", encodeBmp(makeThumbnail(shown(toilet, 489), ThumbKey::BottomTwoRows)));
    save(out, "thumb2.bmp", encodeBmp(makeThumbnail(collage, ThumbKey::LeftCorner)));
    save(out, "thumb3.bmp", encodeBmp(makeThumbnail(frost, ThumbKey::LeftCorner)));
    save(out, "thumb4.bmp", encodeBmp(makeThumbnail(signs, ThumbKey::BottomTwoRows)));
    save(out, "thumb5.bmp", encodeBmp(makeThumbnail(shown(santa, 537), ThumbKey::BottomRow)));
    save(out, "thumb6.bmp", encodeBmp(makeThumbnail(shown(sea, 449), ThumbKey::BottomTwoRows)));

    save(out, "about.bmp", encodeBmp(drawAbout()));

    const QVector<QRgb> vga = vgaPalette();
    save(out, "mainicon.ico", encodeIco(quantizeIcon(drawSkullIcon(32), vga, 4)));
    save(out, "form2.ico", encodeIco(quantizeIcon(drawTickIcon(32), vga, 4)));
    save(out, "form3.ico", encodeIco(quantizeIcon(drawSmileyIcon(32), vga, 4)));
    save(out, "form4.ico", encodeIco(quantizeIcon(drawLetteringIcon(48), richPalette256(), 8)));

    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString path = icons.filePath(QStringLiteral("quib-%1.png").arg(size));
        const QImage png = drawSkullIcon(size).convertToFormat(QImage::Format_ARGB32);
        if (!png.save(path, "PNG")) {
            std::fprintf(stderr, "picgen: cannot write %s\n", qPrintable(path));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
