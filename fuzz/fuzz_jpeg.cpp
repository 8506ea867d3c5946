// A JPEG picture as the picture controls carry it: the bytes become a
// "TJPEGImage" record, the record a picture whose header alone is read, and
// the first draw decodes it, to 24-bit RGB and, as on a 256-colour display,
// to 236 colours. Whatever the bytes, a refusal is an EJPEG and never a crash,
// the decoded bitmap has the header's size, no more rows come out than the
// picture has, and rows a failed decode never reached are black.

#include "FuzzSupport.h"

#include "shell/JPEGImage.h"

#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = Fuzz::Bytes(data, size);

    TPicture picture;
    picture.LoadFromRecord(PictureRecord(QStringLiteral("TJPEGImage"), bytes));
    auto* jpeg = dynamic_cast<TJPEGImage*>(picture.Graphic());
    FUZZ_EXPECT(jpeg);

    // The first draw decodes; a failure surfaces once, as EJPEG.
    QImage canvas(64, 64, QImage::Format_RGB32);
    bool refused = false;
    {
        QPainter painter(&canvas);
        try {
            jpeg->Draw(painter, -1, -3);
        } catch (const EJPEG& e) {
            refused = true;
            FUZZ_EXPECT(e.Code() != 0);
        }
        jpeg->Draw(painter, 0, 0); // later draws never raise
    }
    FUZZ_EXPECT(jpeg->Decoded());
    FUZZ_EXPECT(jpeg->DecodedRows() >= 0 && jpeg->DecodedRows() <= jpeg->Height());
    if (jpeg->Width() == 0)
        FUZZ_EXPECT(refused); // a header libjpeg refused cannot decode
    if (!refused) {
        FUZZ_EXPECT(jpeg->Bitmap().size() == QSize(jpeg->Width(), jpeg->Height()));
        FUZZ_EXPECT(jpeg->DecodedRows() == jpeg->Height());
    } else {
        // Rows a failed decode never reached are black, not leftover memory.
        const QImage& bitmap = jpeg->Bitmap();
        for (int y = jpeg->DecodedRows(); y < bitmap.height(); ++y) {
            const uchar* row = bitmap.constScanLine(y);
            for (qsizetype i = 0; i < bitmap.bytesPerLine(); ++i)
                FUZZ_EXPECT(row[i] == 0);
        }
    }

    // The low-colour path quantises in two passes over the whole picture;
    // small pictures are enough to reach every branch of it.
    if (jpeg->Width() > 0 && qint64(jpeg->Width()) * jpeg->Height() <= 256 * 256) {
        QImage indexed;
        int rows = 0;
        const int code = TJPEGImage::DecodeBytes(bytes, 236, indexed, rows);
        FUZZ_EXPECT(rows >= 0 && rows <= jpeg->Height());
        if (code == 0) {
            FUZZ_EXPECT(indexed.format() == QImage::Format_Indexed8);
            FUZZ_EXPECT(indexed.colorCount() >= 1 && indexed.colorCount() <= 236);
            FUZZ_EXPECT(rows == jpeg->Height());
        }
    }
    return 0;
}
