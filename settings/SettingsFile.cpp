#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QSettings>
#include <QVariant>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Values = QMap<QString, QVariant>;

// Links followed one after another before giving up, as the kernel does.
constexpr int MaxLinks = 40;
// How long to wait for another writer of the file to finish. Qt's writers
// hold it for a moment; a lock this old is one Qt takes for left behind.
constexpr int LockWaitMs = 30000;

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

QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

// A link is followed only where no one else could have made it or could
// change where it leads: the link, what it leads to and the folders they
// stand in belong to the user, and no one else may write in those folders.
// Otherwise another user could have a pass-word command write wherever the
// link points, or swap the file under it.
void CheckOwnPlace(const QString& file, const QByteArray& path, const struct stat& st, bool link)
{
    const QString named = Named(QFile::decodeName(path));
    if (st.st_uid != ::geteuid())
        Unchanged(QStringLiteral("the settings file %1 is a link, and %2 %3 is not yours; a link is followed only "
                                 "where it and the file it leads to are yours alone")
                      .arg(Named(file), link ? QStringLiteral("the link") : QStringLiteral("the file"), named));
    const QByteArray folder = FolderOf(path);
    struct stat dir { };
    if (::stat(folder.constData(), &dir) != 0 || dir.st_uid != ::geteuid() || (dir.st_mode & (S_IWGRP | S_IWOTH)))
        Unchanged(QStringLiteral("the settings file %1 is a link, and the folder %2 of %3 is not yours alone; a "
                                 "link is followed only where no one else may write in its folders")
                      .arg(Named(file), Named(QFile::decodeName(folder)), named));
}

// The file the settings live in: a link that may be followed is, so the
// link stays; --set-password and --reset-password both go through here.
QString Target(const QString& file)
{
    QByteArray path = QFile::encodeName(file);
    for (int links = 0;; ++links) {
        struct stat st { };
        if (::lstat(path.constData(), &st) != 0) {
            if (links == 0)
                return file; // none yet, or a folder on the way is missing
            Unchanged(QStringLiteral("the settings file %1 is a link to %2, which does not exist")
                          .arg(Named(file), Named(QFile::decodeName(path))));
        }
        if (!S_ISLNK(st.st_mode)) {
            if (links > 0)
                CheckOwnPlace(file, path, st, false);
            return QFile::decodeName(path);
        }
        if (links == MaxLinks)
            Unchanged(QStringLiteral("the settings file %1 is a link to a link, and so on too far").arg(Named(file)));
        CheckOwnPlace(file, path, st, true);
        QByteArray to(std::size_t(st.st_size) + 1 < 4096 ? 4096 : std::size_t(st.st_size) + 1, '\0');
        const ssize_t n = ::readlink(path.constData(), to.data(), std::size_t(to.size()));
        if (n < 0 || n == to.size())
            Unchanged(QStringLiteral("the settings file %1 is a link that cannot be read").arg(Named(file)));
        to.truncate(n);
        path = to.startsWith('/') ? to : FolderOf(path) + '/' + to;
    }
}

// The settings file as read: its bytes, and the settings in them as Qt's
// reader finds them. Qt's reader takes only a file name, so it is given the
// file this read opened (/proc/self/fd/N), which no rename can swap, and the
// file must not have changed meanwhile: the text that is edited and the
// settings it is checked against are one and the same.
class Snapshot {
public:
    // Reads the file; none when there is no file. Only a regular file: a
    // named pipe would wait for a writer for ever.
    explicit Snapshot(const QString& file)
        : file_(file)
    {
        fd_ = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd_ < 0) {
            const int error = errno;
            // A folder on the way that is a file: there is no settings file.
            if (error == ENOENT || error == ENOTDIR)
                return;
            Unchanged(QStringLiteral("cannot read the settings file %1: %2").arg(Named(file), Reason(error)));
        }
        int error = 0;
        if (::fstat(fd_, &read_) != 0)
            error = errno;
        else if (S_ISDIR(read_.st_mode))
            Refuse(QStringLiteral("%1 is a folder, not a settings file").arg(Named(file)));
        else if (!S_ISREG(read_.st_mode))
            Refuse(QStringLiteral("%1 is not a regular file").arg(Named(file)));
        char chunk[4096];
        while (error == 0) {
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n == 0)
                break;
            if (n < 0 && errno != EINTR)
                error = errno;
            else if (n > 0)
                text_.append(chunk, n);
        }
        if (error != 0)
            Refuse(QStringLiteral("cannot read the settings file %1: %2").arg(Named(file), Reason(error)));
        if (Changed())
            Refuse(QStringLiteral("the settings file %1 changed while it was read; try again").arg(Named(file)));
    }
    ~Snapshot()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    bool Exists() const { return fd_ >= 0; }
    const QByteArray& Text() const { return text_; }

    Values Settings() const
    {
        if (!Exists())
            return {};
        QSettings::Status status = QSettings::NoError;
        const Values values = Read(QStringLiteral("/proc/self/fd/%1").arg(fd_), &status);
        if (Changed())
            Unchanged(QStringLiteral("the settings file %1 changed while it was read; try again").arg(Named(file_)));
        if (status != QSettings::NoError)
            Unchanged(QStringLiteral("the settings file %1 is not an INI file that can be read; fix it or remove it")
                          .arg(Named(file_)));
        return values;
    }

private:
    [[noreturn]] void Refuse(const QString& what)
    {
        ::close(std::exchange(fd_, -1));
        Unchanged(what);
    }
    bool Changed() const
    {
        struct stat now { };
        return ::fstat(fd_, &now) != 0 || now.st_size != read_.st_size || now.st_size != text_.size()
            || now.st_mtim.tv_sec != read_.st_mtim.tv_sec || now.st_mtim.tv_nsec != read_.st_mtim.tv_nsec;
    }

    QString file_;
    int fd_ = -1;
    struct stat read_ { };
    QByteArray text_;
};

// Makes the missing folders of `folder`, each readable by the user alone,
// as the XDG base-directory convention asks.
bool MakeFolder(const QByteArray& folder)
{
    struct stat st { };
    if (::stat(folder.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) || (errno = ENOTDIR, false);
    if (errno != ENOENT)
        return false;
    const QByteArray parent = FolderOf(folder);
    if (parent != folder && !MakeFolder(parent))
        return false;
    return ::mkdir(folder.constData(), 0700) == 0 || errno == EEXIST;
}

// The lock file Qt's own settings writer takes ("<file>.lock", a QLockFile)
// for as long as it reads and replaces the file, held from our read to our
// rename, so that neither write is lost. A link's name and its target are
// both locked: a writer may know the file by either.
class Locks {
public:
    Locks(const QString& file, const QString& target, const SettingsFile::Waiting& waiting)
    {
        for (const QString& name : {QFileInfo(file).absoluteFilePath(), QFileInfo(target).absoluteFilePath()}) {
            if (!locks_.empty() && locks_.back()->fileName() == name + QLatin1String(".lock"))
                break;
            locks_.push_back(std::make_unique<QLockFile>(name + QLatin1String(".lock")));
            Take(*locks_.back(), name, waiting);
            if (denied_)
                return;
        }
    }
    // The folder takes no lock file, so nothing can be written there.
    bool Denied() const { return denied_; }

private:
    void Take(QLockFile& lock, const QString& name, const SettingsFile::Waiting& waiting)
    {
        if (!lock.tryLock(0) && lock.error() == QLockFile::LockFailedError) {
            qint64 pid = 0;
            QString host, program;
            lock.getLockInfo(&pid, &host, &program);
            if (waiting)
                waiting(QStringLiteral("the settings file %1 is being written by %2 (process %3); waiting for it")
                            .arg(Named(name), program.isEmpty() ? QStringLiteral("another program") : program)
                            .arg(pid));
            lock.tryLock(LockWaitMs);
        }
        switch (lock.error()) {
        case QLockFile::NoError: return;
        case QLockFile::PermissionError: denied_ = true; return;
        case QLockFile::LockFailedError:
            Unchanged(QStringLiteral("the settings file %1 is still locked by another program (%2); try again "
                                     "when it is done")
                          .arg(Named(name), Named(lock.fileName())));
        case QLockFile::UnknownError: NotWritten(name, errno ? errno : EIO);
        }
    }

    std::vector<std::unique_ptr<QLockFile>> locks_;
    bool denied_ = false;
};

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
    // The rename itself reaches the disk with the folder; until it has, a
    // crash may bring the old file back, so a failure here is one.
    const QByteArray folder = FolderOf(QFile::encodeName(file));
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int error = dir < 0 ? errno : 0;
    if (dir >= 0) {
        if (::fsync(dir) != 0)
            error = errno;
        ::close(dir);
    }
    if (error != 0)
        throw Exception(QStringLiteral("the settings file %1 is replaced, but its folder %2 could not be flushed "
                                       "to the disk (%3): the change may be lost if the system stops now")
                            .arg(Named(file), Named(QFile::decodeName(folder)), Reason(error)));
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

void Check(const QString& file)
{
    const QString target = Target(file);
    Snapshot(target).Settings();
    const QByteArray folder = FolderOf(QFile::encodeName(target));
    struct stat st { };
    if (::stat(folder.constData(), &st) != 0)
        return; // made when the file is written
    if (!S_ISDIR(st.st_mode))
        Unchanged(QStringLiteral("cannot make the folder %1 for the settings file: %2")
                      .arg(Named(QFile::decodeName(folder)), Reason(ENOTDIR)));
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        NotWritten(target, errno);
}

void Set(const QString& file, const QString& key, const QByteArray& value, const Waiting& waiting)
{
    Q_ASSERT(!value.contains('"') && !value.contains('\\'));
    const QString target = Target(file);
    const QByteArray folder = FolderOf(QFile::encodeName(target));
    if (!MakeFolder(folder))
        Unchanged(QStringLiteral("cannot make the folder %1 for the settings file: %2")
                      .arg(Named(QFile::decodeName(folder)), Reason(errno)));
    const Locks locks(file, target, waiting);
    if (locks.Denied())
        NotWritten(target, EACCES);
    const Snapshot read(target);
    Replace(target, WithValue(read.Text(), key, value), read.Settings(), key, &value);
}

bool Remove(const QString& file, const QString& key, const Waiting& waiting)
{
    const QString target = Target(file);
    struct stat st { };
    if (::stat(FolderOf(QFile::encodeName(target)).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false; // no folder, so no file: nothing to remove, nothing made
    const Locks locks(file, target, waiting);
    const Snapshot read(target);
    const Values before = read.Settings();
    if (!before.contains(key))
        return false;
    if (locks.Denied())
        NotWritten(target, EACCES);
    Replace(target, WithoutKey(read.Text(), key), before, key, nullptr);
    return true;
}

} // namespace SettingsFile
