#include "shell/Pictures.h"

#include "shell/Bitmap.h"
#include "shell/Exception.h"
#include "shell/Icon.h"
#include "shell/JPEGImage.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QResource>
#include <QScreen>
#include <QtEndian>
#include <cstring>
#include <limits>

// --------------------------------------------------------- display depth

namespace {
int injectedDepth = 0;
} // namespace

int DisplayBitsPerPixel()
{
    if (injectedDepth > 0)
        return injectedDepth;
    // Asked once: a depth change while the program runs is not followed.
    static const int screenDepth = [] {
        const QScreen* s = QGuiApplication::primaryScreen();
        return s ? s->depth() : 24;
    }();
    return screenDepth;
}

bool LowColourDisplay()
{
    return DisplayBitsPerPixel() <= 8;
}

void SetDisplayBitsPerPixel(int bits)
{
    injectedDepth = bits;
}

TGraphic::~TGraphic() = default;

qint64 PictureMemoryLimit()
{
    const int mb = QImageReader::allocationLimit();
    return mb > 0 ? qint64(mb) * 1024 * 1024 : 0;
}

// --------------------------------------------------------------- TPicture

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

namespace {

// The graphic of a kind the program knows, made from its file's bytes.
std::unique_ptr<TGraphic> MakeGraphic(const QString& className, QByteArray bytes)
{
    if (className == QLatin1String("TJPEGImage"))
        return std::make_unique<TJPEGImage>(std::move(bytes));
    if (className == QLatin1String("TBitmap"))
        return std::make_unique<TBitmap>(std::move(bytes));
    if (className == QLatin1String("TIcon"))
        return std::make_unique<TIcon>(bytes);
    throw Exception(QStringLiteral("Class %1 not found").arg(className));
}

// A record with its head written and room for `size` bytes after it: the
// bytes are put straight into it, not first into an array of their own.
QByteArray RecordWithRoom(const QByteArray& head, qint64 size)
{
    if (size < 0 || size > std::numeric_limits<quint32>::max())
        throw Exception(QStringLiteral("Stream write error"));
    QByteArray record(head.size() + 4 + qsizetype(size), Qt::Uninitialized);
    std::memcpy(record.data(), head.constData(), size_t(head.size()));
    qToLittleEndian<quint32>(quint32(size), record.data() + head.size());
    return record;
}

QByteArray RecordOf(const QByteArray& head, const QByteArray& bytes)
{
    QByteArray record = RecordWithRoom(head, bytes.size());
    std::memcpy(record.data() + record.size() - bytes.size(), bytes.constData(), size_t(bytes.size()));
    return record;
}

} // namespace

void TPicture::LoadFromRecord(QByteArray record)
{
    graphic_.reset();
    if (record.isEmpty())
        return;
    const int tagLength = uchar(record[0]);
    if (record.size() < 1 + tagLength + 4)
        throw Exception(QStringLiteral("Stream read error"));
    const QString className = QString::fromLatin1(record.constData() + 1, tagLength);
    const quint32 n = qFromLittleEndian<quint32>(record.constData() + 1 + tagLength);
    const qsizetype start = 1 + tagLength + 4;
    if (n > quint32(record.size() - start))
        throw Exception(QStringLiteral("Stream read error"));
    // Cut down to the picture's own bytes in place: a record that is
    // nobody else's is not copied (a large bitmap's is over half a megabyte).
    QByteArray bytes = std::move(record);
    bytes.truncate(start + qsizetype(n));
    bytes.remove(0, start);
    graphic_ = MakeGraphic(className, std::move(bytes));
}

void TPicture::LoadFromFile(const QString& path)
{
    graphic_.reset();
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    QString className;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        className = QStringLiteral("TJPEGImage");
    else if (suffix == QLatin1String("bmp"))
        className = QStringLiteral("TBitmap");
    else if (suffix == QLatin1String("ico"))
        className = QStringLiteral("TIcon");
    else
        throw Exception(QStringLiteral("Unknown picture file extension (.%1)").arg(suffix));
    // A picture built into the program is stored uncompressed, and its bytes
    // are used where they lie instead of being copied onto the heap.
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression && resource.data()) {
        graphic_ = MakeGraphic(
            className,
            QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size())));
        return;
    }
    QByteArray bytes = f.readAll();
    if (bytes.size() != f.size())
        throw Exception(QStringLiteral("Stream read error"));
    graphic_ = MakeGraphic(className, std::move(bytes));
}

QByteArray PictureRecord(const QString& className, const QByteArray& bytes)
{
    const QByteArray tag = className.toLatin1();
    return RecordOf(char(tag.size()) + tag, bytes);
}

QByteArray GlyphRecord(const QByteArray& bmp)
{
    return RecordOf(QByteArray(), bmp);
}

QByteArray GlyphRecord(const QString& path)
{
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    // Read straight into the record, not read and then copied.
    const qint64 size = f.size();
    QByteArray record = RecordWithRoom(QByteArray(), size);
    if (f.read(record.data() + record.size() - size, size) != size)
        throw Exception(QStringLiteral("Stream read error"));
    return record;
}
