/*
 * Keeps cue files in a temporary working folder and prints trace steps for another process.
 * CueFolder makes its copies first and only then changes the current directory.
 */
#include "support/Kit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <cstdio>

QString ShippedCues()
{
    return QStringLiteral(QUIB_SOURCE_DIR "/assets/sounds");
}

const QStringList& CueFiles()
{
    static const QStringList files{"s_ys1.rlk", "s_ys2.rlk", "s_ys3.rlk", "s_ys4.rlk"};
    return files;
}

CueFolder::CueFolder(const QStringList& cues)
    : saved_(QDir::currentPath())
{
    for (const QString& name : cues)
        if (!QFile::copy(ShippedCues() + QLatin1Char('/') + name, FilePath(name)))
            qFatal("cannot copy the cue %s into %s", qPrintable(name), qPrintable(dir_.path()));
    QDir::setCurrent(dir_.path());
}

CueFolder::~CueFolder()
{
    // Runs before dir_ is destroyed, so the process has already left the folder when it is
    // deleted.
    QDir::setCurrent(saved_);
}

void CueFolder::Restore() const
{
    for (const QString& name : CueFiles()) {
        // QFile::copy does not overwrite, so whatever stands under that name has to go first.
        QFile::remove(FilePath(name));
        QFile::copy(ShippedCues() + QLatin1Char('/') + name, FilePath(name));
    }
}

void CueFolder::Remove(const QString& name) const
{
    QFile::remove(FilePath(name));
}

void CueFolder::Spoil(const QString& name) const
{
    QFile::remove(FilePath(name));
    QFile f(FilePath(name));
    if (f.open(QIODevice::WriteOnly))
        f.write("This is a text file, not a RIFF WAVE sound.\n");
}

void TraceToStdout(Trace::Sink also)
{
    Trace::SetSink([also = std::move(also)](const QString& step, const QString& target) {
        if (also)
            also(step, target);
        // One line per step: line breaks inside a box's text travel escaped.
        QString t = target;
        t.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        std::printf("TRACE %s %s\n", qPrintable(step), qPrintable(t));
        // Stdout into a pipe is buffered in blocks; without the flush the steps would reach the
        // parent late, and be lost if this process were killed.
        std::fflush(stdout);
    });
}

QString FocusName()
{
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}
