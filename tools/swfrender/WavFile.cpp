/*
 * Builds a whole WAV file in memory, 44 header bytes and then the samples, low byte first whatever
 * the machine's own order, and writes it in one go.
 */
#include "tools/swfrender/WavFile.h"

#include <QFile>

#include "platform/swf/SwfError.h"

namespace swf {

namespace {
void putU32(QByteArray& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.append(static_cast<char>(v >> (8 * i) & 0xFF));
}
void putU16(QByteArray& b, uint16_t v) {
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>(v >> 8));
}
}  // namespace

void WavFile::write(const QString& path, const PcmFrames& frames, int rate) {
    // size() counts single samples, left and right apart, at two bytes each.
    const auto dataBytes = static_cast<uint32_t>(frames.size() * 2);
    QByteArray b;
    b.append("RIFF");
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
    // data header make 36.
    putU32(b, 36 + dataBytes);
    b.append("WAVEfmt ");
    putU32(b, 16);
    putU16(b, 1);  // PCM
    putU16(b, 2);  // channels
    putU32(b, static_cast<uint32_t>(rate));
    // Bytes per second: 44100 Hz gives 176400.
    putU32(b, static_cast<uint32_t>(rate) * 4);
    putU16(b, 4);   // bytes per frame
    putU16(b, 16);  // bits per sample
    b.append("data");
    putU32(b, dataBytes);
    for (int16_t s : frames) putU16(b, static_cast<uint16_t>(s));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size())
        throw SwfError("cannot write " + path.toStdString());
}

}  // namespace swf
