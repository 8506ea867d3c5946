// ICO bytes as a screen icon is loaded (in full, by Qt's reader), turned into
// the window icon and drawn. Bytes Qt cannot read give an empty icon; bytes
// it can read give the same icon every time.

#include "FuzzSupport.h"

#include "shell/Icon.h"

#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = Fuzz::Bytes(data, size);
    TIcon icon(bytes);
    FUZZ_EXPECT(icon.Empty() == icon.Image().isNull());
    // The same bytes give the same pixels: nothing of what the memory held
    // before shows through rows a short file lacks.
    FUZZ_EXPECT(TIcon(bytes).Image() == icon.Image());
    const QIcon window = icon.ToQIcon();
    FUZZ_EXPECT(window.isNull() == icon.Empty());
    QImage canvas(48, 48, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    icon.Draw(painter, 0, 0);
    return 0;
}
