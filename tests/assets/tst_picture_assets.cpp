// The pictures compiled into Quib must have exactly the formats the screens
// rely on: sizes, JPEG coding (JFIF 1.01, 96 dpi, scans, sampling), BMP and
// ICO headers byte for byte, and the thumbnail frames whose key colour shapes
// the picture buttons. The English twins of the pictures with words (in en/,
// under the same names) stand in for them, so they obey the same rules.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QtEndian>
#include <QtTest>

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {

enum class Kind { Jpeg, Bmp, Ico };

// Which pixels of a thumbnail carry the colour of its bottom-left pixel.
enum class KeyRule { None, BottomTwoRows, BottomRow, LeftCorner };

struct Expect {
    Kind kind = Kind::Jpeg;
    int width = 0;
    int height = 0;
    qint64 fileBytes = -1; // -1 where the format leaves it free
    bool progressive = false;
    int scans = 1;
    int lumaSampling = 2; // luminance h = v sampling factor; chroma is 1x1
    int icoBits = 0;
    KeyRule key = KeyRule::None;
    QString thumbOf; // the picture a thumbnail reduces
    int thumbOfRows = 0; // rows of that picture the window shows
};

const QString kDir = QStringLiteral(QUIB_SOURCE_DIR "/assets/pictures/");
const QString kEnglish = QStringLiteral("en/");

// The pictures that carry words, and the thumbnails that show those words.
const QStringList kTwinned = {"splash.jpg", "form7.jpg",  "form9.jpg", "form10.jpg",
                              "thumb2.bmp", "thumb4.bmp", "thumb5.bmp"};

QByteArray readAll(const QString& name)
{
    QFile f(kDir + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

quint16 le16(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 le32(const QByteArray& b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
qint32 les32(const QByteArray& b, int at)
{
    return qFromLittleEndian<qint32>(b.constData() + at);
}
int u8(const QByteArray& b, int at)
{
    return uchar(b.at(at));
}

// Walks the marker segments and entropy-coded data; returns how many scans
// (SOS markers) the file has, or -1 if the structure is broken.
int countScans(const QByteArray& b)
{
    if (b.size() < 4 || u8(b, 0) != 0xff || u8(b, 1) != 0xd8)
        return -1;
    int pos = 2, scans = 0;
    while (pos + 2 <= b.size()) {
        if (u8(b, pos) != 0xff)
            return -1;
        const int marker = u8(b, pos + 1);
        if (marker == 0xd9)
            return pos + 2 == b.size() ? scans : -1; // nothing may trail the image
        if (pos + 4 > b.size())
            return -1;
        const int length = (u8(b, pos + 2) << 8) | u8(b, pos + 3);
        pos += 2 + length;
        if (marker == 0xda) {
            ++scans;
            // Skip entropy-coded bytes: a 0xff there is followed by 0 or RSTn.
            while (pos + 1 < b.size()) {
                if (u8(b, pos) == 0xff && u8(b, pos + 1) != 0 && (u8(b, pos + 1) < 0xd0 || u8(b, pos + 1) > 0xd7))
                    break;
                ++pos;
            }
        }
    }
    return -1;
}

struct JpegFacts {
    bool ok = false;
    QString error;
    int width = 0, height = 0, components = 0, precision = 0;
    J_COLOR_SPACE colourSpace = JCS_UNKNOWN;
    bool progressive = false, arithmetic = false, jfif = false;
    int jfifMajor = 0, jfifMinor = 0, densityUnit = 0, xDensity = 0, yDensity = 0;
    int samp[3][2] = {};
    int rowsDecoded = 0;
};

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onJpegError(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Reads the header with libjpeg, then decodes every row, so a damaged or
// truncated file fails here rather than on screen.
JpegFacts inspectJpeg(const QByteArray& bytes)
{
    JpegFacts facts;
    jpeg_decompress_struct cinfo{};
    JpegError err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = onJpegError;
    if (setjmp(err.jump)) {
        facts.error = QString::fromLatin1(err.message);
        jpeg_destroy_decompress(&cinfo);
        return facts;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)bytes.size());
    jpeg_read_header(&cinfo, TRUE);
    facts.width = int(cinfo.image_width);
    facts.height = int(cinfo.image_height);
    facts.components = cinfo.num_components;
    facts.precision = cinfo.data_precision;
    facts.colourSpace = cinfo.jpeg_color_space;
    facts.progressive = cinfo.progressive_mode;
    facts.arithmetic = cinfo.arith_code;
    facts.jfif = cinfo.saw_JFIF_marker;
    facts.jfifMajor = cinfo.JFIF_major_version;
    facts.jfifMinor = cinfo.JFIF_minor_version;
    facts.densityUnit = cinfo.density_unit;
    facts.xDensity = cinfo.X_density;
    facts.yDensity = cinfo.Y_density;
    for (int c = 0; c < std::min(3, cinfo.num_components); ++c) {
        facts.samp[c][0] = cinfo.comp_info[c].h_samp_factor;
        facts.samp[c][1] = cinfo.comp_info[c].v_samp_factor;
    }
    jpeg_start_decompress(&cinfo);
    std::vector<unsigned char> row(size_t(cinfo.output_width) * cinfo.output_components);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&cinfo, &r, 1);
        ++facts.rowsDecoded;
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    facts.ok = true;
    return facts;
}

bool expectedKey(KeyRule rule, int x, int y, int w, int h)
{
    switch (rule) {
    case KeyRule::BottomTwoRows: return y >= h - 2;
    case KeyRule::BottomRow: return y == h - 1;
    case KeyRule::LeftCorner: return y == h - 1 && x < 2;
    case KeyRule::None: break;
    }
    Q_UNUSED(w);
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Expect)

class PictureAssets : public QObject {
    Q_OBJECT

    static QMap<QString, Expect> expectations();

private slots:
    void fileFormat_data();
    void fileFormat();
    void englishTwinHasOnlyOtherWords_data();
    void englishTwinHasOnlyOtherWords();
    void noUnexpectedFiles();
};

QMap<QString, Expect> PictureAssets::expectations()
{
    auto jpeg = [](int w, int h, int luma, bool progressive = false) {
        Expect e;
        e.kind = Kind::Jpeg;
        e.width = w;
        e.height = h;
        e.lumaSampling = luma;
        e.progressive = progressive;
        e.scans = progressive ? 10 : 1;
        return e;
    };
    auto bmp = [](int w, int h, qint64 bytes) {
        Expect e;
        e.kind = Kind::Bmp;
        e.width = w;
        e.height = h;
        e.fileBytes = bytes;
        return e;
    };
    auto thumb = [&](KeyRule rule, const char* of, int rows) {
        Expect e = bmp(70, 50, 10654);
        e.key = rule;
        e.thumbOf = QString::fromLatin1(of);
        e.thumbOfRows = rows;
        return e;
    };
    auto ico = [](int n, int bits, qint64 bytes) {
        Expect e;
        e.kind = Kind::Ico;
        e.width = e.height = n;
        e.icoBits = bits;
        e.fileBytes = bytes;
        return e;
    };
    QMap<QString, Expect> all = {
        {"splash.jpg", jpeg(400, 400, 2, true)},
        {"form7.jpg", jpeg(525, 400, 2)},
        {"form8.jpg", jpeg(526, 480, 2)},
        {"form9.jpg", jpeg(417, 606, 2)},
        {"form10.jpg", jpeg(600, 733, 1)},
        {"form11.jpg", jpeg(600, 450, 1)},
        {"form6.bmp", bmp(387, 512, 596022)},
        {"about.bmp", bmp(100, 50, 15054)},
        {"thumb1.bmp", thumb(KeyRule::BottomTwoRows, "form6.bmp", 489)},
        {"thumb2.bmp", thumb(KeyRule::LeftCorner, "form7.jpg", 400)},
        {"thumb3.bmp", thumb(KeyRule::LeftCorner, "form8.jpg", 480)},
        {"thumb4.bmp", thumb(KeyRule::BottomTwoRows, "form10.jpg", 733)},
        {"thumb5.bmp", thumb(KeyRule::BottomRow, "form9.jpg", 537)},
        {"thumb6.bmp", thumb(KeyRule::BottomTwoRows, "form11.jpg", 449)},
        {"mainicon.ico", ico(32, 4, 766)},
        {"form2.ico", ico(32, 4, 766)},
        {"form3.ico", ico(32, 4, 766)},
        {"form4.ico", ico(48, 8, 3774)},
    };
    for (const QString& name : kTwinned) {
        Expect twin = all.value(name);
        if (!twin.thumbOf.isEmpty())
            twin.thumbOf = kEnglish + twin.thumbOf; // an English thumbnail shows the English picture
        all.insert(kEnglish + name, twin);
    }
    return all;
}

void PictureAssets::fileFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Expect>("expect");
    const auto all = expectations();
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        QTest::newRow(qPrintable(it.key())) << it.key() << it.value();
}

void PictureAssets::fileFormat()
{
    QFETCH(QString, name);
    QFETCH(Expect, expect);
    const QByteArray b = readAll(name);
    QVERIFY2(!b.isEmpty(), qPrintable(kDir + name + " is missing or empty"));
    if (expect.fileBytes >= 0)
        QCOMPARE(b.size(), expect.fileBytes);

    if (expect.kind == Kind::Jpeg) {
        // JFIF APP0 straight after SOI: "JFIF\0", version 1.01, dpi units, 96 x 96.
        QVERIFY(b.size() > 20);
        QCOMPARE(u8(b, 2), 0xff);
        QCOMPARE(u8(b, 3), 0xe0);
        QCOMPARE(b.mid(6, 5), QByteArray("JFIF\0", 5));
        QCOMPARE(u8(b, 11), 1);
        QCOMPARE(u8(b, 12), 1);
        QCOMPARE(u8(b, 13), 1);
        QCOMPARE((u8(b, 14) << 8) | u8(b, 15), 96);
        QCOMPARE((u8(b, 16) << 8) | u8(b, 17), 96);

        const JpegFacts f = inspectJpeg(b);
        QVERIFY2(f.ok, qPrintable(f.error));
        QCOMPARE(f.width, expect.width);
        QCOMPARE(f.height, expect.height);
        QCOMPARE(f.rowsDecoded, expect.height);
        QCOMPARE(f.components, 3);
        QCOMPARE(f.colourSpace, JCS_YCbCr);
        QCOMPARE(f.precision, 8);
        QVERIFY2(!f.arithmetic, "Huffman coding expected");
        QVERIFY(f.jfif);
        QCOMPARE(f.jfifMajor, 1);
        QCOMPARE(f.jfifMinor, 1);
        QCOMPARE(f.densityUnit, 1);
        QCOMPARE(f.xDensity, 96);
        QCOMPARE(f.yDensity, 96);
        QCOMPARE(f.progressive, expect.progressive);
        QCOMPARE(countScans(b), expect.scans);
        QCOMPARE(f.samp[0][0], expect.lumaSampling);
        QCOMPARE(f.samp[0][1], expect.lumaSampling);
        for (int c = 1; c < 3; ++c) {
            QCOMPARE(f.samp[c][0], 1);
            QCOMPARE(f.samp[c][1], 1);
        }
        return;
    }

    if (expect.kind == Kind::Bmp) {
        const int stride = (expect.width * 3 + 3) & ~3;
        QCOMPARE(b.left(2), QByteArray("BM"));
        QCOMPARE(le32(b, 2), quint32(b.size()));
        QCOMPARE(le32(b, 6), 0u);
        QCOMPARE(le32(b, 10), 54u);
        QCOMPARE(le32(b, 14), 40u);
        QCOMPARE(les32(b, 18), expect.width);
        QCOMPARE(les32(b, 22), expect.height); // positive: rows stored bottom-up
        QCOMPARE(le16(b, 26), 1);
        QCOMPARE(le16(b, 28), 24);
        QCOMPARE(le32(b, 30), 0u);
        QCOMPARE(le32(b, 34), quint32(stride * expect.height));
        QCOMPARE(le32(b, 38), 3780u);
        QCOMPARE(le32(b, 42), 3780u);
        QCOMPARE(le32(b, 46), 0u);
        QCOMPARE(le32(b, 50), 0u);
        QCOMPARE(qint64(b.size()), 54 + qint64(stride) * expect.height);

        if (expect.key == KeyRule::None)
            return;
        const QImage img = QImage::fromData(b, "BMP").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(img.size(), QSize(expect.width, expect.height));
        const int w = img.width(), h = img.height();
        const QRgb key = img.pixel(0, h - 1);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool isKey = img.pixel(x, y) == key;
                if (isKey != expectedKey(expect.key, x, y, w, h))
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) %3 the key colour")
                                         .arg(x)
                                         .arg(y)
                                         .arg(isKey ? "unexpectedly has" : "lacks")));
                // The 2-pixel frame is in orange tones: red over green over blue.
                const bool frame = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
                const QRgb c = img.pixel(x, y);
                if (frame && !(qRed(c) > qGreen(c) && qGreen(c) > qBlue(c)))
                    QFAIL(qPrintable(QStringLiteral("frame pixel (%1, %2) is not orange").arg(x).arg(y)));
            }
        }
        // The inside is a reduced copy of the picture the button opens.
        const QImage source = QImage::fromData(readAll(expect.thumbOf));
        QVERIFY(!source.isNull());
        const QImage reduced = source.copy(0, 0, source.width(), expect.thumbOfRows)
                                   .convertToFormat(QImage::Format_RGB32)
                                   .scaled(w - 4, h - 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        qint64 diff = 0;
        for (int y = 0; y < h - 4; ++y)
            for (int x = 0; x < w - 4; ++x) {
                const QRgb a = img.pixel(x + 2, y + 2), r = reduced.pixel(x, y);
                diff += qAbs(qRed(a) - qRed(r)) + qAbs(qGreen(a) - qGreen(r)) + qAbs(qBlue(a) - qBlue(r));
            }
        const double meanDiff = double(diff) / ((w - 4) * (h - 4) * 3);
        QVERIFY2(meanDiff < 8.0,
                 qPrintable(
                     QStringLiteral("thumbnail differs from %1 by %2 per channel").arg(expect.thumbOf).arg(meanDiff)));
        return;
    }

    // ICO: one directory entry, then a BITMAPINFOHEADER of double height,
    // the palette, the colour pixels and the AND mask.
    const int n = expect.width, bits = expect.icoBits, colours = 1 << bits;
    const int colourStride = ((n * bits + 7) / 8 + 3) & ~3;
    const int maskStride = ((n + 7) / 8 + 3) & ~3;
    const int imageBytes = 40 + colours * 4 + colourStride * n + maskStride * n;
    QCOMPARE(le16(b, 0), 0);
    QCOMPARE(le16(b, 2), 1);
    QCOMPARE(le16(b, 4), 1);
    QCOMPARE(u8(b, 6), n);
    QCOMPARE(u8(b, 7), n);
    QCOMPARE(u8(b, 8), colours == 16 ? 16 : 0);
    QCOMPARE(u8(b, 9), 0);
    QCOMPARE(le16(b, 10), 0);
    QCOMPARE(le16(b, 12), 0);
    QCOMPARE(le32(b, 14), quint32(imageBytes));
    QCOMPARE(le32(b, 18), 22u);
    QCOMPARE(b.size(), 22 + imageBytes);
    QCOMPARE(le32(b, 22), 40u);
    QCOMPARE(les32(b, 26), n);
    QCOMPARE(les32(b, 30), 2 * n);
    QCOMPARE(le16(b, 34), 1);
    QCOMPARE(le16(b, 36), bits);
    QCOMPARE(le32(b, 38), 0u);

    const int pixels = 22 + 40 + colours * 4;
    const int mask = pixels + colourStride * n;
    auto transparent = [&](int x, int y) { // y counted from the top
        return (u8(b, mask + (n - 1 - y) * maskStride + x / 8) >> (7 - x % 8)) & 1;
    };
    auto index = [&](int x, int y) {
        const int at = pixels + (n - 1 - y) * colourStride;
        return bits == 8 ? u8(b, at + x) : (x % 2 ? u8(b, at + x / 2) & 15 : u8(b, at + x / 2) >> 4);
    };
    int opaque = 0;
    QSet<int> used;
    QRect shape;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (!transparent(x, y)) {
                ++opaque;
                used.insert(index(x, y));
                shape |= QRect(x, y, 1, 1);
            }
    // Transparent round the shape, a shape filling most of the square, drawn
    // with more than a couple of colours.
    for (auto [x, y] : {std::pair{0, 0}, {n - 1, 0}, {0, n - 1}, {n - 1, n - 1}})
        QVERIFY2(transparent(x, y), qPrintable(QStringLiteral("corner (%1, %2) is opaque").arg(x).arg(y)));
    QVERIFY2(shape.width() > n * 3 / 4 && shape.height() > n * 3 / 4,
             qPrintable(QStringLiteral("the shape covers only %1 x %2").arg(shape.width()).arg(shape.height())));
    QVERIFY2(opaque > n * n / 3, qPrintable(QStringLiteral("only %1 opaque pixels").arg(opaque)));
    QVERIFY2(opaque < n * n, "no transparent pixels");
    QVERIFY2(used.size() >= 3, qPrintable(QStringLiteral("only %1 colours used").arg(used.size())));
}

void PictureAssets::englishTwinHasOnlyOtherWords_data()
{
    QTest::addColumn<QString>("name");
    for (const QString& name : kTwinned)
        QTest::newRow(qPrintable(name)) << name;
}

// A twin is its Russian picture with other words: some pixels must differ
// (a copy would show the Russian words), but only a small share of them (the
// words' place), or it is another picture under the twin's name.
void PictureAssets::englishTwinHasOnlyOtherWords()
{
    QFETCH(QString, name);
    const QImage ru = QImage::fromData(readAll(name)).convertToFormat(QImage::Format_RGB32);
    const QImage en = QImage::fromData(readAll(kEnglish + name)).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!ru.isNull());
    QVERIFY(!en.isNull());
    QCOMPARE(en.size(), ru.size());
    qint64 changed = 0;
    for (int y = 0; y < ru.height(); ++y)
        for (int x = 0; x < ru.width(); ++x) {
            const QRgb a = ru.pixel(x, y), b = en.pixel(x, y);
            if (qMax(qAbs(qRed(a) - qRed(b)), qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b)))) > 32)
                ++changed;
        }
    const double share = double(changed) / (qint64(ru.width()) * ru.height());
    QVERIFY2(changed > 0, "the English twin shows the Russian picture unchanged");
    QVERIFY2(share < 0.15, qPrintable(QStringLiteral("%1% of the pixels differ").arg(share * 100, 0, 'f', 1)));
}

void PictureAssets::noUnexpectedFiles()
{
    // Every file in the folder is compiled into the program, so each must be
    // one the screens know about, and every one they know must be there; the
    // same for the English twins.
    QStringList expected = expectations().keys();
    expected.sort();
    QStringList present = QDir(kDir).entryList(QDir::Files, QDir::Name);
    for (const QString& twin : QDir(kDir + kEnglish).entryList(QDir::Files, QDir::Name))
        present << kEnglish + twin;
    present.sort();
    QCOMPARE(present, expected);
    QCOMPARE(QDir(kDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{QStringLiteral("en")});
}

QTEST_GUILESS_MAIN(PictureAssets)
#include "tst_picture_assets.moc"
