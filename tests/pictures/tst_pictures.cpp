// Picture objects: JPEG header at load and one decode later, with libjpeg's
// own results as the reference (djpeg); the 236-colour path of low-colour
// displays; carried records; bitmaps copied pixel for pixel and halftoned
// only where the display needs it; icons.

#include "support/Support.h"

#include "shell/Bitmap.h"
#include "shell/Icon.h"
#include "shell/JPEGImage.h"
#include "shell/Pictures.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <jpeglib.h>
// jerror.h turns libjpeg's message table into the enumeration of its codes.
#include <jerror.h>

namespace {

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

QByteArray Fixture(const QString& name)
{
    return ReadFile(QStringLiteral(QUIB_SOURCE_DIR "/tests/fixtures/pictures/") + name);
}

// The first `rows` rows as packed RGB bytes, palette entries expanded.
QByteArray PackedRgb(const QImage& image, int rows)
{
    QByteArray out;
    out.reserve(qsizetype(image.width()) * rows * 3);
    for (int y = 0; y < rows; ++y) {
        if (image.format() == QImage::Format_RGB888) {
            out.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 3);
            continue;
        }
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            out.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
        }
    }
    return out;
}

QByteArray Sha1(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

// libjpeg's own decode of the same bytes: djpeg with `args`, its PPM pixels.
struct Reference {
    int width = 0;
    int height = 0;
    QByteArray rgb;
};

Reference Djpeg(const QByteArray& jpeg, const QStringList& args)
{
    const QString djpeg = QStandardPaths::findExecutable(QStringLiteral("djpeg"));
    if (djpeg.isEmpty())
        qFatal("djpeg is missing: install libjpeg-turbo-progs");
    QTemporaryDir dir;
    QFile in(dir.filePath(QStringLiteral("in.jpg")));
    in.open(QIODevice::WriteOnly);
    in.write(jpeg);
    in.close();
    QProcess p;
    p.start(djpeg,
            args + QStringList{QStringLiteral("-outfile"), dir.filePath(QStringLiteral("out.ppm")), in.fileName()});
    p.waitForFinished(60000);
    const QByteArray ppm = ReadFile(dir.filePath(QStringLiteral("out.ppm")));
    // P6 header: four whitespace-separated fields, then one whitespace byte.
    QList<QByteArray> fields;
    qsizetype i = 0;
    while (fields.size() < 4) {
        while (i < ppm.size() && std::isspace(uchar(ppm[i])))
            ++i;
        const qsizetype start = i;
        while (i < ppm.size() && !std::isspace(uchar(ppm[i])))
            ++i;
        fields << ppm.mid(start, i - start);
    }
    Reference r;
    r.width = fields[1].toInt();
    r.height = fields[2].toInt();
    r.rgb = ppm.mid(i + 1);
    return r;
}

// A 24-bit BMP file written field by field, rows padded to 4 bytes; the
// rows bottom-up as usual, or top-down (a negative height).
QByteArray MakeBmp(const QImage& image, bool topDown = false)
{
    const int w = image.width();
    const int h = image.height();
    const int stride = (w * 3 + 3) & ~3;
    QByteArray bmp(54 + stride * h, '\0');
    char* d = bmp.data();
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, d + at); };
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, d + at); };
    d[0] = 'B';
    d[1] = 'M';
    put32(2, quint32(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(w));
    put32(22, quint32(topDown ? -h : h));
    put16(26, 1);
    put16(28, 24);
    put32(34, quint32(stride * h));
    for (int y = 0; y < h; ++y) {
        char* row = d + 54 + (topDown ? y : h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            const QRgb c = image.pixel(x, y);
            row[x * 3] = char(qBlue(c));
            row[x * 3 + 1] = char(qGreen(c));
            row[x * 3 + 2] = char(qRed(c));
        }
    }
    return bmp;
}

// Five by three, every pixel different, odd width so every row is padded.
QImage SmallCard()
{
    QImage card(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            card.setPixel(x, y, qRgb(x * 60, y * 110, 255 - x * 20 - y * 30));
    return card;
}

// An 8-bit run-length coded BMP file, `width` x `height`, every pixel
// the palette's colour 7 (a bright green), each row in runs of up to 255.
QByteArray Rle8Bmp(int width, int height)
{
    QByteArray pixels;
    for (int y = 0; y < height; ++y) {
        for (int left = width; left > 0; left -= 255)
            pixels.append(char(std::min(left, 255))).append('\x07');
        pixels.append('\0').append('\0'); // end of row
    }
    pixels.append('\0').append('\x01'); // end of bitmap
    QByteArray bmp(54 + 256 * 4, '\0');
    char* d = bmp.data();
    d[0] = 'B';
    d[1] = 'M';
    qToLittleEndian(quint32(bmp.size() + pixels.size()), d + 2);
    qToLittleEndian(quint32(bmp.size()), d + 10);
    qToLittleEndian(quint32(40), d + 14);
    qToLittleEndian(qint32(width), d + 18);
    qToLittleEndian(qint32(height), d + 22);
    qToLittleEndian(quint16(1), d + 26);
    qToLittleEndian(quint16(8), d + 28);
    qToLittleEndian(quint32(1), d + 30); // run-length, 8 bits
    qToLittleEndian(quint32(pixels.size()), d + 34);
    qToLittleEndian(quint32(0x0000ff00), d + 54 + 7 * 4);
    return bmp + pixels;
}

// A canvas `scale` times the size, scaled by the painter or, for a display
// of more than one device pixel per pixel, by the canvas's own ratio.
enum class ScaledBy { Painter, Canvas };

QImage Canvas(QSize size, qreal scale, ScaledBy by)
{
    QImage out(size * scale, QImage::Format_RGB32);
    out.fill(Qt::black);
    if (by == ScaledBy::Canvas)
        out.setDevicePixelRatio(scale);
    return out;
}

template <class DrawFn>
QImage DrawnOn(QSize canvas, qreal scale, ScaledBy by, DrawFn draw)
{
    QImage out = Canvas(canvas, scale, by);
    {
        QPainter p(&out);
        if (by == ScaledBy::Painter)
            p.scale(scale, scale);
        draw(p);
    }
    out.setDevicePixelRatio(1);
    return out;
}

QImage Drawn(TGraphic& graphic, QSize canvas, QPoint at, qreal scale = 1, ScaledBy by = ScaledBy::Painter)
{
    return DrawnOn(canvas, scale, by, [&](QPainter& p) { graphic.Draw(p, at.x(), at.y()); });
}

const char* const kShippedJpegs[] = {"splash.jpg", "form7.jpg", "form8.jpg", "form9.jpg", "form10.jpg", "form11.jpg"};

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT
public:
    PicturesTest()
    {
        // Loads the picture file QUIB_PICTURE (.bmp or .ico) as the program
        // does and saves what came out as QUIB_PICTURE_OUT (no file when
        // nothing came out). Meant for an allocator that fills new memory
        // with a pattern; refuses to run where new memory is zeros.
        RegisterScenario(QStringLiteral("load-poisoned"), [] {
            {
                const QImage fresh(64, 64, QImage::Format_RGB32);
                const uchar* bits = fresh.constBits();
                if (std::all_of(bits, bits + fresh.sizeInBytes(), [](uchar b) { return b == 0; })) {
                    std::fprintf(stderr, "new memory comes zero-filled: nothing could show through\n");
                    return 2;
                }
            }
            const QString path = qEnvironmentVariable("QUIB_PICTURE");
            const QByteArray bytes = ReadFile(path);
            const QImage image = path.endsWith(QLatin1String(".ico")) ? TIcon(bytes).Image() : TBitmap(bytes).Image();
            if (!image.isNull() && !image.save(qEnvironmentVariable("QUIB_PICTURE_OUT"), "PNG"))
                return 3;
            return 0;
        });
    }

private slots:
    void cleanup() { SetDisplayBitsPerPixel(0); }

    void shouldReadHeaderAtLoadAndDecodeTheFixturesOnce_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("grayscale");
        QTest::addColumn<bool>("progressive");
        QTest::addColumn<int>("code"); // libjpeg's message code, 0 for none
        QTest::addColumn<int>("rows");
        QTest::addColumn<QByteArray>("sha1"); // of the decoded RGB rows, as djpeg -dct int -rgb gives them

        const QByteArray baseline = "56b058af244b40a889c7df1008ed54e0f3c32cfb";
        QTest::newRow("baseline, chroma 2x2") << "baseline.jpg" << 37 << 23 << false << false << 0 << 23 << baseline;
        // The same coefficients sent in scans: the same picture, whole.
        QTest::newRow("progressive") << "progressive.jpg" << 37 << 23 << false << true << 0 << 23 << baseline;
        QTest::newRow("4:4:4") << "full-chroma.jpg" << 37 << 23 << false << false << 0 << 23
                               << QByteArray("f6aff2a5ab2d9f490e5b2633c351ac99bdf339e7");
        QTest::newRow("grayscale, out as RGB") << "grayscale.jpg" << 37 << 23 << true << false << 0 << 23
                                               << QByteArray("fb6221c6f77c219ac1285983b1c8d3e424750531");
        // Only a warning (premature end): the missing data comes out grey.
        QTest::newRow("cut inside the entropy data") << "cut-in-data.jpg" << 37 << 23 << false << false << 0 << 23
                                                     << QByteArray("23ff27fdd33787b78363bb3512468f3fb0cefa4e");
        QTest::newRow("cut inside the headers")
            << "cut-in-header.jpg" << 0 << 0 << false << false << int(JERR_NO_IMAGE) << 0 << QByteArray();
        QTest::newRow("not a JPEG") << "not-a-jpeg.jpg" << 0 << 0 << false << false << int(JERR_NO_SOI) << 0
                                    << QByteArray();
        QTest::newRow("empty") << "empty.jpg" << 0 << 0 << false << false << int(JERR_INPUT_EMPTY) << 0 << QByteArray();
        // Every row is out when the bad table after them is read: they stay.
        QTest::newRow("bad table after the last row")
            << "bad-table-after-data.jpg" << 37 << 23 << false << false << int(JERR_DQT_INDEX) << 23 << baseline;
        // A progressive file is read whole before the first row: none comes out.
        QTest::newRow("bad table between progressive scans")
            << "bad-table-between-scans.jpg" << 37 << 23 << false << true << int(JERR_DQT_INDEX) << 0 << QByteArray();
        // Found by fuzzing: 370 bytes whose header claims 51493 x 12055 pixels,
        // a bitmap of 1.8 GB. Refused before anything is allocated, as libjpeg
        // refuses what it cannot allocate.
        QTest::newRow("header claiming 1.8 GB of pixels")
            << "../fuzz/jpeg-51493x12055-header.jpg" << 51493 << 12055 << true << false << int(JERR_OUT_OF_MEMORY) << 0
            << QByteArray();
    }

    void shouldReadHeaderAtLoadAndDecodeTheFixturesOnce()
    {
        QFETCH(QString, file);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, grayscale);
        QFETCH(bool, progressive);
        QFETCH(int, code);
        QFETCH(int, rows);
        QFETCH(QByteArray, sha1);

        const QByteArray bytes = Fixture(file);
        TJPEGImage jpeg(bytes);
        QCOMPARE(jpeg.Width(), width);
        QCOMPARE(jpeg.Height(), height);
        QCOMPARE(jpeg.Grayscale(), grayscale);
        QCOMPARE(jpeg.ProgressiveEncoding(), progressive);
        QVERIFY(!jpeg.Decoded());
        QVERIFY(jpeg.Bitmap().isNull()); // nothing decoded at load
        QCOMPARE(jpeg.Bytes(), bytes);

        int raised = 0;
        QString message;
        try {
            jpeg.Decode();
        } catch (const EJPEG& e) {
            raised = e.Code();
            message = e.Message();
            QCOMPARE(e.ClassName(), QStringLiteral("EJPEG"));
        }
        QCOMPARE(raised, code);
        if (code)
            QCOMPARE(message, QStringLiteral("JPEG error #%1").arg(code));
        QCOMPARE(jpeg.DecodedRows(), rows);
        if (rows) {
            QCOMPARE(jpeg.Bitmap().size(), QSize(width, height));
            QCOMPARE(jpeg.Bitmap().format(), QImage::Format_RGB888);
            QCOMPARE(Sha1(PackedRgb(jpeg.Bitmap(), rows)), sha1);
        }

        // Once: a second request neither decodes nor raises again.
        const QImage first = jpeg.Bitmap();
        jpeg.Decode();
        QCOMPARE(jpeg.Bitmap().cacheKey(), first.cacheKey());
        QCOMPARE(jpeg.DecodedRows(), rows);
    }

    void shouldDrawOnlyTheRowsThatCameOut()
    {
        // The draw that decodes shows what came out and then reports.
        TJPEGImage broken(Fixture(QStringLiteral("bad-table-after-data.jpg")));
        QImage canvas(40, 30, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        QPainter p(&canvas);
        QVERIFY_THROWS_EXCEPTION(EJPEG, broken.Draw(p, 1, 2));
        broken.Draw(p, 1, 2); // no second report
        p.end();
        TJPEGImage good(Fixture(QStringLiteral("baseline.jpg")));
        QCOMPARE(canvas, Drawn(good, {40, 30}, {1, 2}));

        TJPEGImage nothing(Fixture(QStringLiteral("bad-table-between-scans.jpg")));
        QVERIFY_THROWS_EXCEPTION(EJPEG, Drawn(nothing, {40, 30}, {0, 0}));
        QImage black(40, 30, QImage::Format_RGB32);
        black.fill(Qt::black);
        QCOMPARE(Drawn(nothing, {40, 30}, {0, 0}), black);
    }

    void shouldDecodeShippedPicturesLikeLibjpeg_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("progressive");
        QTest::newRow("splash") << "splash.jpg" << QSize(400, 400) << true;
        QTest::newRow("Form7") << "form7.jpg" << QSize(525, 400) << false;
        QTest::newRow("Form8") << "form8.jpg" << QSize(526, 480) << false;
        QTest::newRow("Form9") << "form9.jpg" << QSize(417, 606) << false;
        QTest::newRow("Form10") << "form10.jpg" << QSize(600, 733) << false;
        QTest::newRow("Form11") << "form11.jpg" << QSize(600, 450) << false;
    }

    void shouldDecodeShippedPicturesLikeLibjpeg()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(bool, progressive);
        const QByteArray bytes = ReadFile(QStringLiteral(":/pictures/") + name);

        TJPEGImage jpeg(bytes);
        QCOMPARE(QSize(jpeg.Width(), jpeg.Height()), size);
        QCOMPARE(jpeg.ProgressiveEncoding(), progressive);
        QVERIFY(!jpeg.Grayscale());
        jpeg.Decode();
        QCOMPARE(jpeg.DecodedRows(), size.height());
        const Reference full = Djpeg(bytes, {QStringLiteral("-dct"), QStringLiteral("int"), QStringLiteral("-rgb")});
        QCOMPARE(QSize(full.width, full.height), size);
        QVERIFY(PackedRgb(jpeg.Bitmap(), size.height()) == full.rgb);

        // A low-colour display: the picture's own 236-colour palette,
        // exactly as libjpeg's two-pass quantiser with Floyd-Steinberg.
        SetDisplayBitsPerPixel(8);
        TJPEGImage reduced(bytes);
        reduced.Decode();
        QCOMPARE(reduced.Bitmap().format(), QImage::Format_Indexed8);
        QVERIFY(reduced.Bitmap().colorCount() <= 236);
        QSet<QRgb> used;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                used.insert(reduced.Bitmap().pixel(x, y));
        QVERIFY2(used.size() <= 236, qPrintable(QString::number(used.size())));
        const Reference quantised = Djpeg(bytes, {QStringLiteral("-colors"), QStringLiteral("236")});
        QVERIFY(PackedRgb(reduced.Bitmap(), size.height()) == quantised.rgb);
    }

    void shouldReduceColoursOnlyOnLowColourDisplays_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<bool>("reduced");
        QTest::newRow("monochrome") << 1 << true;
        QTest::newRow("16 colours") << 4 << true;
        QTest::newRow("256 colours") << 8 << true;
        QTest::newRow("high colour 15") << 15 << false;
        QTest::newRow("high colour 16") << 16 << false;
        QTest::newRow("true colour 24") << 24 << false;
        QTest::newRow("true colour 32") << 32 << false;
    }

    void shouldReduceColoursOnlyOnLowColourDisplays()
    {
        QFETCH(int, bits);
        QFETCH(bool, reduced);
        SetDisplayBitsPerPixel(bits);
        QCOMPARE(DisplayBitsPerPixel(), bits);
        QCOMPARE(LowColourDisplay(), reduced);
        TJPEGImage jpeg(Fixture(QStringLiteral("full-chroma.jpg")));
        jpeg.Decode();
        QCOMPARE(jpeg.Bitmap().format(), reduced ? QImage::Format_Indexed8 : QImage::Format_RGB888);
    }

    void shouldBuildRecordsThatLoadTheirKind()
    {
        const QByteArray jpeg = Fixture(QStringLiteral("baseline.jpg"));
        const QByteArray record = PictureRecord(QStringLiteral("TJPEGImage"), jpeg);
        // One length byte, the class name, the 32-bit little-endian byte count.
        QCOMPARE(record.left(11), QByteArray("\x0aTJPEGImage"));
        QCOMPARE(qFromLittleEndian<quint32>(record.constData() + 11), quint32(jpeg.size()));
        QCOMPARE(record.mid(15), jpeg);
        // A glyph's record has no class name: the byte count, the bytes.
        const QByteArray bmp = MakeBmp(SmallCard());
        const QByteArray glyph = GlyphRecord(bmp);
        QCOMPARE(qFromLittleEndian<quint32>(glyph.constData()), quint32(bmp.size()));
        QCOMPARE(glyph.mid(4), bmp);
        QCOMPARE(GlyphRecord(QStringLiteral(":/pictures/thumb1.bmp")),
                 GlyphRecord(ReadFile(QStringLiteral(":/pictures/thumb1.bmp"))));
        QVERIFY(GlyphRecord(QStringLiteral(":/pictures/no-such-glyph.bmp")).isEmpty());
    }

    void shouldLoadThePictureFileItsExtensionNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("className"); // empty: no graphic
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("failure"); // the Exception at load, if any

        QTest::newRow("splash resource") << ":/pictures/splash.jpg"
                                         << "TJPEGImage" << QSize(400, 400) << QString();
        QTest::newRow("About resource") << ":/pictures/about.bmp"
                                        << "TBitmap" << QSize(100, 50) << QString();
        QTest::newRow("icon resource") << ":/pictures/form2.ico"
                                       << "TIcon" << QSize(32, 32) << QString();
        QTest::newRow("file, extension in capitals")
            << QStringLiteral("%1/BASELINE.JPG").arg(scratch_.path()) << "TJPEGImage" << QSize(37, 23) << QString();
        QTest::newRow("no such file") << ":/pictures/no-such-picture.jpg" << QString() << QSize(0, 0) << QString();
        QTest::newRow("no path") << QString() << QString() << QSize(0, 0) << QString();
        QTest::newRow("unknown extension") << QStringLiteral("%1/baseline.gif").arg(scratch_.path()) << QString()
                                           << QSize() << "Unknown picture file extension (.gif)";
    }

    void shouldLoadThePictureFileItsExtensionNames()
    {
        QFETCH(QString, path);
        QFETCH(QString, className);
        QFETCH(QSize, size);
        QFETCH(QString, failure);
        const QByteArray jpeg = Fixture(QStringLiteral("baseline.jpg"));
        for (const char* name : {"BASELINE.JPG", "baseline.gif"}) {
            QFile f(scratch_.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(jpeg) == jpeg.size());
        }
        CheckLoad([&path](TPicture& picture) { picture.LoadFromFile(path); }, className, size, failure);
    }

    void shouldCreateTheGraphicTheRecordNames_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("className"); // empty: no graphic
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("failure"); // the Exception at load, if any

        const QByteArray jpeg = Fixture(QStringLiteral("baseline.jpg"));
        const QByteArray bmp = MakeBmp(SmallCard());
        QTest::newRow("JPEG picture") << PictureRecord(QStringLiteral("TJPEGImage"), jpeg) << "TJPEGImage"
                                      << QSize(37, 23) << QString();
        QTest::newRow("bitmap") << PictureRecord(QStringLiteral("TBitmap"), bmp) << "TBitmap" << QSize(5, 3)
                                << QString();
        QTest::newRow("icon") << PictureRecord(QStringLiteral("TIcon"),
                                               ReadFile(QStringLiteral(":/pictures/form2.ico")))
                              << "TIcon" << QSize(32, 32) << QString();
        // A broken JPEG loads; it only fails when it is first drawn.
        QTest::newRow("broken JPEG") << PictureRecord(QStringLiteral("TJPEGImage"), QByteArray("junk")) << "TJPEGImage"
                                     << QSize(0, 0) << QString();
        QTest::newRow("no picture") << QByteArray() << QString() << QSize(0, 0) << QString();
        QTest::newRow("unknown class") << PictureRecord(QStringLiteral("TMetafile"), jpeg) << QString() << QSize()
                                       << "Class TMetafile not found";
        QTest::newRow("count beyond the record") << PictureRecord(QStringLiteral("TJPEGImage"), jpeg).chopped(1)
                                                 << QString() << QSize() << "Stream read error";
        QTest::newRow("cut inside the tag") << QByteArray("\x0aTJPEG") << QString() << QSize() << "Stream read error";
    }

    void shouldCreateTheGraphicTheRecordNames()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, className);
        QFETCH(QSize, size);
        QFETCH(QString, failure);
        CheckLoad([&record](TPicture& picture) { picture.LoadFromRecord(record); }, className, size, failure);
    }

    void shouldCopyBitmapsPixelForPixel()
    {
        const QImage card = SmallCard();
        TBitmap bitmap(MakeBmp(card));
        QCOMPARE(bitmap.BitsPerPixel(), 24);
        QCOMPARE(QSize(bitmap.Width(), bitmap.Height()), QSize(5, 3));
        const QImage drawn = Drawn(bitmap, {9, 6}, {3, 2});
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 9; ++x) {
                const bool inside = x >= 3 && x < 8 && y >= 2 && y < 5;
                QCOMPARE(drawn.pixel(x, y), inside ? card.pixel(x - 3, y - 2) : qRgb(0, 0, 0));
            }
    }

    void shouldDrawBitmapsAsQtReadsThem_data()
    {
        QTest::addColumn<QByteArray>("bmp");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<ScaledBy>("by");
        const QByteArray form6 = ReadFile(QStringLiteral(":/pictures/form6.bmp"));
        QTest::newRow("Form6's picture") << form6 << 1.0 << ScaledBy::Painter;
        // Scaled by a whole number, the upright and the mirrored draw pick the
        // same pixels; by a fraction they part at the seams.
        for (const qreal scale : {1.25, 1.5, 1.75, 2.0, 2.5})
            QTest::addRow("Form6's picture at %g the scale", scale) << form6 << scale << ScaledBy::Painter;
        for (const qreal scale : {1.25, 1.5, 2.0})
            QTest::addRow("Form6's picture, %g device pixels a pixel", scale) << form6 << scale << ScaledBy::Canvas;
        QTest::newRow("rows stored top-down") << MakeBmp(SmallCard(), true) << 1.0 << ScaledBy::Painter;
        QTest::newRow("rows stored top-down, twice the scale")
            << MakeBmp(SmallCard(), true) << 2.0 << ScaledBy::Painter;
        QTest::newRow("rows stored top-down, 1.5 the scale") << MakeBmp(SmallCard(), true) << 1.5 << ScaledBy::Painter;
    }

    // Drawn from the stored rows or from the pixels read: the same picture
    // as Qt's own reader makes of the file, pixel for pixel, at any offset
    // and any scale.
    void shouldDrawBitmapsAsQtReadsThem()
    {
        QFETCH(QByteArray, bmp);
        QFETCH(qreal, scale);
        QFETCH(ScaledBy, by);
        QImage read;
        QVERIFY(read.loadFromData(bmp, "BMP"));
        const QSize canvas = read.size() + QSize(4, 3);
        const QImage expected = DrawnOn(canvas, scale, by, [&](QPainter& p) { p.drawImage(QPoint(3, 2), read); });
        TBitmap bitmap(bmp);
        QCOMPARE(QSize(bitmap.Width(), bitmap.Height()), read.size());
        QCOMPARE(Drawn(bitmap, canvas, {3, 2}, scale, by), expected);
        QCOMPARE(bitmap.Image().convertToFormat(QImage::Format_RGB32), read.convertToFormat(QImage::Format_RGB32));
    }

    void shouldShowZerosWhereAPictureFileIsCutShort_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QSize>("size"); // empty: nothing to show
        QTest::addColumn<int>("firstMissing");
        QTest::addColumn<int>("missingRows");
        // Rows of 16 bytes (15 and padding); the file holds the last row first,
        // or, top-down, the first row first.
        const QByteArray card = MakeBmp(SmallCard());
        const QByteArray topDown = MakeBmp(SmallCard(), true);
        QTest::newRow("top row cut in the middle") << card.chopped(9) << "bmp" << QSize(5, 3) << 0 << 1;
        QTest::newRow("top row missing") << card.chopped(16) << "bmp" << QSize(5, 3) << 0 << 1;
        QTest::newRow("headers alone: nothing to show") << card.left(54) << "bmp" << QSize() << 0 << 0;
        QTest::newRow("top-down, bottom row cut in the middle") << topDown.chopped(9) << "bmp" << QSize(5, 3) << 2 << 1;
        QTest::newRow("top-down, two rows missing") << topDown.chopped(32) << "bmp" << QSize(5, 3) << 1 << 2;
        // Found by fuzzing: a thumbnail that stops after 28 of its 50 rows.
        QTest::newRow("thumbnail cut short")
            << Fixture(QStringLiteral("../fuzz/bmp-thumbnail-cut-short.bmp")) << "bmp" << QSize(70, 50) << 0 << 22;
        // Found by fuzzing: 70 x 83, top-down, its pixels said to start past
        // the end of its 169 bytes.
        QTest::newRow("top-down, no row at all")
            << Fixture(QStringLiteral("../fuzz/bmp-top-down-cut-short.bmp")) << "bmp" << QSize(70, 83) << 0 << 83;
        // An icon is whole or nothing: 256-colour 48 x 48, colours then mask.
        const QByteArray icon = ReadFile(QStringLiteral(":/pictures/form4.ico"));
        QTest::newRow("icon cut in its colours") << icon.left(22 + 40 + 1024 + 1000) << "ico" << QSize() << 0 << 0;
        QTest::newRow("icon cut in its mask") << icon.chopped(100) << "ico" << QSize() << 0 << 0;
        QTest::newRow("icon one byte short") << icon.chopped(1) << "ico" << QSize() << 0 << 0;
        // Found by fuzzing: 4 bits a pixel, a colour count of 0xbbbbbbbb. Qt's
        // reader makes it 32-bit pixels and writes a quarter of each row.
        QTest::newRow("icon whose colour count reads as negative")
            << Fixture(QStringLiteral("../fuzz/ico-4-bit-colour-count-negative.ico")) << "ico" << QSize() << 0 << 0;
    }

    // Qt's bitmap reader writes only the rows the file holds. The rest must
    // not show whatever the memory held before: they are black (a palette's
    // first colour), every time. Loaded in a child whose allocator fills all
    // new memory with a pattern, so a row nobody wrote shows it for certain,
    // not only when the heap happens to hold old pixels.
    void shouldShowZerosWhereAPictureFileIsCutShort()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, suffix);
        QFETCH(QSize, size);
        QFETCH(int, firstMissing);
        QFETCH(int, missingRows);
        const QString in = scratch_.filePath(QStringLiteral("short.") + suffix);
        const QString out = scratch_.filePath(QStringLiteral("short-out.png"));
        QFile::remove(out);
        {
            QFile f(in);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(file);
        }
        const ChildResult child = RunChild(
            QStringLiteral("load-poisoned"),
            {QStringLiteral("MALLOC_PERTURB_=170"), QStringLiteral("GLIBC_TUNABLES=glibc.malloc.tcache_count=0"),
             QStringLiteral("QUIB_PICTURE=") + in, QStringLiteral("QUIB_PICTURE_OUT=") + out});
        QVERIFY2(child.exitCode == 0, qPrintable(child.stderrText));
        const QImage loaded(out);
        QCOMPARE(loaded.size(), size.isValid() ? size : QSize(0, 0));
        for (int y = 0; y < loaded.height(); ++y) {
            const bool missing = y >= firstMissing && y < firstMissing + missingRows;
            if (!missing && size != QSize(5, 3))
                continue;
            for (int x = 0; x < loaded.width(); ++x) {
                const QRgb want = missing ? qRgb(0, 0, 0) : SmallCard().pixel(x, y);
                QVERIFY2(loaded.pixel(x, y) == want,
                         qPrintable(QStringLiteral("row %1, column %2: %3, not %4")
                                        .arg(y)
                                        .arg(x)
                                        .arg(loaded.pixel(x, y), 8, 16)
                                        .arg(want, 8, 16)));
            }
        }
    }

    void shouldHalftoneBitmapsOnlyOnDisplaysWithFewerBits_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<bool>("halftoned");
        QTest::newRow("256 colours") << 8 << true;
        QTest::newRow("16 colours") << 4 << true;
        QTest::newRow("true colour 24") << 24 << false;
        QTest::newRow("true colour 32") << 32 << false;
    }

    void shouldHalftoneBitmapsOnlyOnDisplaysWithFewerBits()
    {
        QFETCH(int, bits);
        QFETCH(bool, halftoned);
        SetDisplayBitsPerPixel(bits);
        // Mid grey lies between two levels of the halftone cube (102, 153).
        QImage grey(8, 8, QImage::Format_RGB32);
        grey.fill(qRgb(128, 128, 128));
        TBitmap bitmap(MakeBmp(grey));
        const QImage drawn = Drawn(bitmap, {8, 8}, {0, 0});
        QSet<QRgb> colours;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                colours.insert(drawn.pixel(x, y));
        if (!halftoned) {
            QCOMPARE(colours, QSet<QRgb>{qRgb(128, 128, 128)});
            return;
        }
        QCOMPARE(colours, (QSet<QRgb>{qRgb(102, 102, 102), qRgb(153, 153, 153)}));
        // Mixed so that the average stays near the colour.
        qint64 sum = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                sum += qRed(drawn.pixel(x, y));
        QVERIFY(qAbs(sum / 64 - 128) <= 4);
    }

    void shouldRefuseBitmapsClaimingMorePixelsThanTheirFileCouldHold_data()
    {
        QTest::addColumn<QByteArray>("bmp");
        QTest::addColumn<QSize>("size"); // empty: refused
        QByteArray claim = MakeBmp(SmallCard());
        qToLittleEndian(qint32(5000), claim.data() + 18);
        qToLittleEndian(qint32(6000), claim.data() + 22);
        // 102 bytes asking for 120 MB of pixels, all but 48 bytes of them
        // missing: refused before the memory is taken.
        QTest::newRow("5000 x 6000 claimed by 102 bytes") << claim << QSize();
        // The best a bitmap file does: runs of 255 pixels in two bytes.
        const QByteArray rle = Rle8Bmp(2000, 400);
        QTest::newRow("run-length coded, 800 KB from 8 KB") << rle << QSize(2000, 400);
        // Small pictures show the rows a short file has, whatever it lacks.
        QTest::newRow("70 x 83 claimed by 169 bytes")
            << Fixture(QStringLiteral("../fuzz/bmp-top-down-cut-short.bmp")) << QSize(70, 83);
    }

    void shouldRefuseBitmapsClaimingMorePixelsThanTheirFileCouldHold()
    {
        QFETCH(QByteArray, bmp);
        QFETCH(QSize, size);
        TBitmap bitmap(bmp);
        QCOMPARE(bitmap.Image().size(), size.isValid() ? size : QSize(0, 0));
        QCOMPARE(QSize(bitmap.Width(), bitmap.Height()), size.isValid() ? size : QSize(0, 0));
        if (size == QSize(2000, 400)) {
            QCOMPARE(bitmap.Image().pixel(0, 0), qRgb(0, 255, 0));
            QCOMPARE(bitmap.Image().pixel(1999, 399), qRgb(0, 255, 0));
        }
    }

    void shouldLoadShippedBitmapsAndGlyphs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("Form6 viewer") << "form6.bmp" << QSize(387, 512);
        QTest::newRow("About") << "about.bmp" << QSize(100, 50);
        for (int i = 1; i <= 6; ++i)
            QTest::addRow("thumbnail %d", i) << QStringLiteral("thumb%1.bmp").arg(i) << QSize(70, 50);
    }

    void shouldLoadShippedBitmapsAndGlyphs()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const QByteArray bmp = ReadFile(QStringLiteral(":/pictures/") + name);
        TBitmap bitmap(bmp);
        QCOMPARE(QSize(bitmap.Width(), bitmap.Height()), size);
        QCOMPARE(bitmap.BitsPerPixel(), 24);
        // A glyph travels as its byte count and the same bytes.
        const auto glyph = TBitmap::FromGlyphRecord(GlyphRecord(bmp));
        QCOMPARE(glyph->Image(), bitmap.Image());
    }

    void shouldLoadIcons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("application icon") << "mainicon.ico" << QSize(32, 32);
        QTest::newRow("gate") << "form2.ico" << QSize(32, 32);
        QTest::newRow("welcome hall") << "form3.ico" << QSize(32, 32);
        QTest::newRow("gallery") << "form4.ico" << QSize(48, 48);
    }

    void shouldLoadIcons()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        TIcon icon(ReadFile(QStringLiteral(":/pictures/") + name));
        QCOMPARE(QSize(icon.Width(), icon.Height()), size);
        QVERIFY(icon.Image().hasAlphaChannel()); // the mask made it through
    }

    void shouldPutTheApplicationIconOnEveryWindow()
    {
        StartTour();
        const QImage expected =
            TIcon(ReadFile(QStringLiteral(":/pictures/mainicon.ico"))).Image().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(QApplication::windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32), expected);
        // Form10 carries no icon of its own: it shows the application's.
        QCOMPARE(Application->FindForm(QStringLiteral("Form10"))
                     ->Window()
                     ->windowIcon()
                     .pixmap(32, 32)
                     .toImage()
                     .convertToFormat(QImage::Format_ARGB32),
                 expected);
        EndTour();
    }

private:
    // Loads a picture by `load` and holds it to a row: the graphic's class
    // (empty: none) and size, or the Exception raised at load. A JPEG
    // picture is not decoded until it is first drawn.
    static void CheckLoad(const std::function<void(TPicture&)>& load, const QString& className, QSize size,
                          const QString& failure)
    {
        TPicture picture;
        try {
            load(picture);
        } catch (const Exception& e) {
            QCOMPARE(e.Message(), failure);
            QVERIFY(!picture.Graphic());
            return;
        }
        QVERIFY2(failure.isEmpty(), "no failure at load");
        QCOMPARE(picture.Graphic() ? picture.Graphic()->ClassName() : QString(), className);
        QCOMPARE(QSize(picture.Width(), picture.Height()), size);
        if (auto* jpeg = dynamic_cast<TJPEGImage*>(picture.Graphic()))
            QVERIFY(!jpeg->Decoded());
    }

    QTemporaryDir scratch_; // picture files outside the program's resources
};

QUIB_TEST_MAIN(PicturesTest)
#include "tst_pictures.moc"
