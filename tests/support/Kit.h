#pragma once
// The small things tests, benchmarks and the monkey run all reach for: a
// working folder holding the sound cues, the trace printed for a parent
// process to read, the focused control's name, and a control by its name.

#include "shell/Application.h"
#include "shell/Trace.h"

#include <QStringList>
#include <QStringView>
#include <QTemporaryDir>

// Where the shipped cues sit in the source tree.
QString ShippedCues();
// The four cues the program plays.
const QStringList& CueFiles();

// A temporary folder with copies of the shipped cues (all of them, or those
// named) that is the working folder, where the players look first, while it
// lives; a test may take a cue away or spoil one.
class CueFolder {
public:
    explicit CueFolder(const QStringList& cues = CueFiles());
    ~CueFolder();
    CueFolder(const CueFolder&) = delete;
    CueFolder& operator=(const CueFolder&) = delete;

    QString Path() const { return dir_.path(); }
    QString FilePath(const QString& name) const { return dir_.filePath(name); }
    // Every cue back as shipped.
    void Restore() const;
    void Remove(const QString& name) const;
    // A file of that name that is no wave audio.
    void Spoil(const QString& name) const;

private:
    QTemporaryDir dir_;
    QString saved_;
};

// Prints every step as a line "TRACE step target" on stdout (line breaks in
// the target escaped), the form RunChild reads back; `also` sees each step
// too.
void TraceToStdout(Trace::Sink also = nullptr);

// The focused widget's designer name, or empty when nothing has focus.
QString FocusName();

// The component `owner` owns under that designer name, as a T, or null.
template <class T = TComponent>
T* FindControl(const TComponent* owner, QStringView name)
{
    return dynamic_cast<T*>(owner->FindComponent(name));
}
