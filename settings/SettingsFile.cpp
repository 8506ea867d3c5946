#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QVariant>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

using Values = QMap<QString, QVariant>;

QString Named(const QString& file)
{
    return QLatin1Char('\'') + file + QLatin1Char('\'');
}

QString Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void Unchanged(const QString& what)
{
    throw Exception(what + QStringLiteral("; nothing was changed"));
}

[[noreturn]] void NotWritten(const QString& file, int error)
{
    throw Exception(
        QStringLiteral("cannot write the settings file %1: %2; it is left as it was").arg(Named(file), Reason(error)));
}

// The lines of an INI text as Qt's reader sees them, each with its line end.
struct Line {
    QByteArray text; // with its line end
    QByteArray body; // without it, trimmed
};

QList<Line> Lines(const QByteArray& text)
{
    QList<Line> lines;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = text.indexOf('\n', at);
        end = end < 0 ? text.size() : end + 1;
        const QByteArray line = text.mid(at, end - at);
        QByteArray body = line;
        while (body.endsWith('\n') || body.endsWith('\r'))
            body.chop(1);
        lines.append({line, body.trimmed()});
        at = end;
    }
    return lines;
}

bool IsSection(const Line& line)
{
    return line.body.startsWith('[');
}

// Qt reads [General], in any letter case, as the group of keys without a
// group, like the lines before the first section.
bool IsGeneralSection(const Line& line)
{
    const qsizetype close = line.body.indexOf(']');
    const QByteArray name = line.body.mid(1, close < 0 ? -1 : close - 1).trimmed();
    return name.compare("general", Qt::CaseInsensitive) == 0;
}

bool IsKey(const Line& line, const QByteArray& key)
{
    if (line.body.isEmpty() || line.body.startsWith(';') || line.body.startsWith('#') || IsSection(line))
        return false;
    const qsizetype eq = line.body.indexOf('=');
    return eq > 0 && line.body.left(eq).trimmed() == key;
}

// The text without the key's lines in the General group (a value that ends
// in a backslash goes on in the next line); `replacement` takes the place of
// the first of them. `found` tells whether there was one.
QByteArray Edited(const QByteArray& text, const QByteArray& key, const QByteArray& replacement, bool* found,
                  qsizetype* afterGeneral)
{
    *found = false;
    *afterGeneral = -1;
    QByteArray out;
    bool general = true; // before the first section
    bool continued = false;
    for (const Line& line : Lines(text)) {
        if (continued) {
            continued = line.body.endsWith('\\');
            continue;
        }
        if (IsSection(line)) {
            general = IsGeneralSection(line);
            out += line.text;
            if (general && *afterGeneral < 0) {
                if (!line.text.endsWith('\n'))
                    out += text.contains("\r\n") ? "\r\n" : "\n";
                *afterGeneral = out.size();
            }
        } else if (general && IsKey(line, key)) {
            if (!*found)
                out += replacement;
            *found = true;
            continued = line.body.endsWith('\\');
        } else {
            out += line.text;
        }
    }
    return out;
}

// Every key of an INI file with its value, as the program would read them.
Values Read(const QString& file, QSettings::Status* status)
{
    QSettings settings(file, QSettings::IniFormat);
    Values values;
    for (const QString& key : settings.allKeys())
        values.insert(key, settings.value(key));
    *status = settings.status();
    return values;
}

QString AsText(const QVariant& value)
{
    // An unquoted value with commas reads as a list.
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(',')) : value.toString();
}

// The file the settings live in: a link is followed, so the link stays.
QString Target(const QString& file)
{
    const QFileInfo info(file);
    if (!info.isSymLink())
        return file;
    const QString target = info.canonicalFilePath();
    if (target.isEmpty())
        Unchanged(QStringLiteral("the settings file %1 is a link to a file that does not exist").arg(Named(file)));
    return target;
}

// The bytes of the file, or none when there is no file.
QByteArray Contents(const QString& file, bool* exists)
{
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        *exists = false;
        // A folder on the way that is a file: there is no settings file.
        if (error == ENOENT || error == ENOTDIR)
            return {};
        Unchanged(QStringLiteral("cannot read the settings file %1: %2").arg(Named(file), Reason(error)));
    }
    *exists = true;
    struct stat st { };
    QByteArray bytes;
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (S_ISDIR(st.st_mode))
        error = EISDIR;
    else if (!S_ISREG(st.st_mode))
        error = EINVAL;
    char chunk[4096];
    while (error == 0) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0)
            break;
        if (n < 0 && errno != EINTR)
            error = errno;
        else if (n > 0)
            bytes.append(chunk, n);
    }
    ::close(fd);
    if (error == EISDIR)
        Unchanged(QStringLiteral("%1 is a folder, not a settings file").arg(Named(file)));
    if (error == EINVAL)
        Unchanged(QStringLiteral("%1 is not a regular file").arg(Named(file)));
    if (error != 0)
        Unchanged(QStringLiteral("cannot read the settings file %1: %2").arg(Named(file), Reason(error)));
    return bytes;
}

Values Settings(const QString& file, bool exists)
{
    if (!exists)
        return {};
    QSettings::Status status = QSettings::NoError;
    const Values values = Read(file, &status);
    if (status != QSettings::NoError)
        Unchanged(QStringLiteral("the settings file %1 is not an INI file that can be read; fix it or remove it")
                      .arg(Named(file)));
    return values;
}

// A file beside `file` that is removed again unless it was put in place.
class TemporaryFile {
public:
    explicit TemporaryFile(const QString& file)
        : path_(QFile::encodeName(file) + ".XXXXXX")
    {
        // Readable by the user alone, from the start.
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
        if (fd_ < 0)
            NotWritten(file, errno);
    }
    ~TemporaryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!renamed_)
            ::unlink(path_.constData());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Writes the bytes and flushes them to the disk; 0 or the error.
    int Write(const QByteArray& bytes)
    {
        qsizetype at = 0;
        while (at < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.constData() + at, std::size_t(bytes.size() - at));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return errno;
            at += n;
        }
        if (::fsync(fd_) != 0)
            return errno;
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0 ? 0 : errno;
    }
    QString Path() const { return QFile::decodeName(path_); }
    int RenameTo(const QString& file)
    {
        if (::rename(path_.constData(), QFile::encodeName(file).constData()) != 0)
            return errno;
        renamed_ = true;
        return 0;
    }

private:
    QByteArray path_;
    int fd_ = -1;
    bool renamed_ = false;
};

// Puts `text` in place of the file once Qt's reader finds in it the same
// settings as before, `key` changed to `value` (or gone, without one).
void Replace(const QString& file, const QByteArray& text, const Values& before, const QString& key,
             const QByteArray* value)
{
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder))
        Unchanged(QStringLiteral("cannot make the folder %1 for the settings file").arg(Named(folder)));
    TemporaryFile temporary(file);
    if (const int error = temporary.Write(text))
        NotWritten(file, error);

    QSettings::Status status = QSettings::NoError;
    Values after = Read(temporary.Path(), &status);
    Values expected = before;
    expected.remove(key);
    bool same = status == QSettings::NoError;
    if (value) {
        same = same && after.contains(key) && AsText(after.value(key)) == QString::fromLatin1(*value);
        after.remove(key);
    }
    if (!same || after != expected)
        throw Exception(QStringLiteral("the settings file %1 could not be changed without changing other "
                                       "settings in it; it is left as it was")
                            .arg(Named(file)));

    if (const int error = temporary.RenameTo(file))
        NotWritten(file, error);
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace

namespace SettingsFile {

QByteArray WithValue(const QByteArray& text, const QString& key, const QByteArray& value)
{
    const QByteArray eol = text.contains("\r\n") ? "\r\n" : "\n";
    const QByteArray line = key.toLatin1() + "=\"" + value + '"' + eol;
    bool found = false;
    qsizetype afterGeneral = -1;
    QByteArray out = Edited(text, key.toLatin1(), line, &found, &afterGeneral);
    if (found)
        return out;
    if (afterGeneral >= 0)
        return out.insert(afterGeneral, line);
    return "[General]" + eol + line + (text.isEmpty() ? QByteArray() : eol) + out;
}

QByteArray WithoutKey(const QByteArray& text, const QString& key)
{
    bool found = false;
    qsizetype afterGeneral = -1;
    return Edited(text, key.toLatin1(), {}, &found, &afterGeneral);
}

void Set(const QString& file, const QString& key, const QByteArray& value)
{
    Q_ASSERT(!value.contains('"') && !value.contains('\\'));
    const QString target = Target(file);
    bool exists = false;
    const QByteArray text = Contents(target, &exists);
    const Values before = Settings(target, exists);
    Replace(target, WithValue(text, key, value), before, key, &value);
}

bool Remove(const QString& file, const QString& key)
{
    const QString target = Target(file);
    bool exists = false;
    const QByteArray text = Contents(target, &exists);
    const Values before = Settings(target, exists);
    if (!before.contains(key))
        return false;
    Replace(target, WithoutKey(text, key), before, key, nullptr);
    return true;
}

} // namespace SettingsFile
