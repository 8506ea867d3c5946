// picgen <output-dir> [icon-dir]
//
// Draws all of Quib's pictures and writes them in the exact formats the
// program expects. The pictures that carry words are drawn once more with
// English words: those twins go to the "en" folder inside output-dir, under
// the Russian pictures' names. The desktop-menu icons go to icon-dir, by
// default the "icons" folder beside output-dir.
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
    const QDir english(out.filePath("en"));
    if (!out.mkpath(".") || !english.mkpath(".") || !icons.mkpath(".")) {
        std::fprintf(stderr, "picgen: cannot create the output folders\n");
        return 1;
    }
    if (!loadFonts())
        return 1;

    // Some pictures are shown cropped at the bottom; their thumbnails show
    // only what the full-size view shows.
    auto shown = [](const QImage& img, int rows) { return img.copy(0, 0, img.width(), rows); };

    // The pictures with words, and the thumbnails that show those words.
    auto saveWorded = [&](const QDir& dir, Lang lang) {
        save(dir, "splash.jpg", encodeJpeg(drawSplash(lang), {true, true, 90}));
        const QImage collage = drawCollage(lang);
        const QImage santa = drawCartoonSanta(lang);
        const QImage signs = drawRoadSigns(lang);
        save(dir, "form7.jpg", encodeJpeg(collage, baseline420()));
        save(dir, "form9.jpg", encodeJpeg(santa, baseline420()));
        save(dir, "form10.jpg", encodeJpeg(signs, baseline444()));
        save(dir, "thumb2.bmp", encodeBmp(makeThumbnail(collage, ThumbKey::LeftCorner)));
        save(dir, "thumb4.bmp", encodeBmp(makeThumbnail(signs, ThumbKey::BottomTwoRows)));
        save(dir, "thumb5.bmp", encodeBmp(makeThumbnail(shown(santa, 537), ThumbKey::BottomRow)));
    };
    saveWorded(out, Lang::Ru);
    saveWorded(english, Lang::En);

    const QImage toilet = drawToiletCubicle();
    const QImage frost = drawGrimFrost();
    const QImage sea = drawUnderwater();
    save(out, "form6.bmp", encodeBmp(toilet));
    save(out, "form8.jpg", encodeJpeg(frost, baseline420()));
    save(out, "form11.jpg", encodeJpeg(sea, baseline444()));
    save(out, "thumb1.bmp", encodeBmp(makeThumbnail(shown(toilet, 489), ThumbKey::BottomTwoRows)));
    save(out, "thumb3.bmp", encodeBmp(makeThumbnail(frost, ThumbKey::LeftCorner)));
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
