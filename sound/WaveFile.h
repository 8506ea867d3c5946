#pragma once
// A sound cue's file: where a name leads, and its sound decoded whole. Both
// answer with the wave-audio service's result codes and, on failure, a text
// that names the file and says what is wrong with it.

#include "sound/WaveAudio.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace WaveAudio {

struct Decoded {
    int rate = 0;
    int channels = 0;
    QByteArray pcm; // interleaved signed 16-bit, native byte order
    std::int64_t frames = 0;
};

// The places a bare file name is looked for, in order: the working directory,
// the program's own directory, the installed data directory.
QStringList SearchPlaces();

// Sets `path` to the file `fileName` stands for. A bare name is looked for
// in SearchPlaces(), in order; a name with a folder is taken as it is.
unsigned FindWaveFile(const QString& fileName, QString& path, QString& why);

// Decodes the RIFF WAVE file at `path` whole with libsndfile: any coding it
// knows, to 16-bit samples. A file cut short gives the frames it holds. Must
// run on the main thread (libsndfile's reasons are read from a global).
unsigned DecodeWaveFile(const QString& path, Decoded& out, QString& why);

} // namespace WaveAudio
