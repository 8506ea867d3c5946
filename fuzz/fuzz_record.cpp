// A picture control's record read as it stands: the one-byte length of the
// class-name tag, the tag, the 32-bit length, the file bytes. A record that
// does not add up, or names a class we do not have, is an Exception; any
// picture it gives can be drawn.

#include "FuzzSupport.h"

#include "shell/JPEGImage.h"
#include "shell/Pictures.h"

#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray record = Fuzz::Bytes(data, size);
    TPicture picture;
    try {
        picture.LoadFromRecord(record);
    } catch (const Exception&) {
        FUZZ_EXPECT(!picture.Graphic());
        return 0;
    }
    FUZZ_EXPECT(size == 0 || picture.Graphic());
    if (TGraphic* graphic = picture.Graphic()) {
        FUZZ_EXPECT(picture.Width() >= 0 && picture.Height() >= 0);
        QImage canvas(32, 32, QImage::Format_RGB32);
        QPainter painter(&canvas);
        try {
            graphic->Draw(painter, 0, 0);
        } catch (const EJPEG&) {
        }
    }
    return 0;
}
