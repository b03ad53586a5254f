#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/swf/TagRecords.h"

// Sound movies made by our writer, and the FFmpeg command line as the
// reference decoder of the same bytes.
namespace soundfixtures {

using Pcm = std::vector<int16_t>;

// `frames` frames of a sine at `hz`, interleaved over `channels`, at
// `amplitude` of full scale; the right channel is a fifth up when stereo.
Pcm sine(double hz, int rate, int channels, size_t frames, double amplitude = 0.5);

// 16-bit mono PCM at 44.1 kHz: `frames` samples all of `value`.
swf::DefineSound constantSound(uint16_t id, int16_t value, uint32_t frames);

// A movie at `fps` whose frame i holds the tags frames[i] (the definitions
// go in the first), stopping on its last frame.
swf::Bytes movie(double fps, const std::vector<std::vector<swf::TagValue>>& frames);

// A movie that streams one block per frame under the head, stopping on its
// last frame.
swf::Bytes streamMovie(double fps, const swf::SoundStreamHead& head,
                       const std::vector<swf::Bytes>& blocks);

// The audio payloads of an FLV file, each without its leading format byte.
std::vector<swf::Bytes> flvPackets(const QByteArray& flv);

// Runs ffmpeg with these arguments; its standard output, or an empty
// array with *ok false when it is missing or fails.
QByteArray ffmpeg(const QStringList& args, bool* ok);
bool haveFfmpeg();
// FFmpeg's decoding of a file as 44.1 kHz 16-bit PCM on `channels`.
Pcm ffmpegDecode(const QString& path, int channels);

// A sine of movieFrames * perFrame / 44100 seconds coded as 44.1 kHz mono
// MP3 by FFmpeg, its frames handed to one stream block per movie frame as
// the movie's frames need them, each block led by its sample count; empty
// when FFmpeg is missing.
std::vector<swf::Bytes> mp3Blocks(int perFrame, int movieFrames);

// One channel of interleaved frames.
Pcm channel(const Pcm& frames, int channels, int which);
// How far `ours` is from `reference`: the RMS of the difference over the
// RMS of the reference, at the best shift of ours within +-maxShift
// frames of where the two first get loud, over the frames both have.
double relativeError(const Pcm& ours, const Pcm& reference, int maxShift, int* shift = nullptr);
// The last frame with any sample louder than `threshold`, or -1.
long lastLoudFrame(const Pcm& stereo, int threshold);

}  // namespace soundfixtures
