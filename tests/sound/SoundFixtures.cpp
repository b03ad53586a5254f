/*
 * Makes test sound and the means to judge it: tones as samples, small movies that carry sound, and
 * blocks of MP3 taken from what ffmpeg encodes. mp3Blocks passes ffmpeg's FLV output through
 * flvPackets and shares the packets out over movie frames, in the form streamMovie takes.
 * ffmpegDecode supplies decoded samples, and relativeError lines up two runs of samples and
 * compares them. Samples of several channels are interleaved, one per channel in turn.
 */
#include "tests/sound/SoundFixtures.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>

#include "tools/swfwriter/SwfWriter.h"

using namespace swf;

namespace soundfixtures {

namespace {
MovieHeader header(double fps) {
    MovieHeader h;
    h.stage = {0, 2000, 0, 2000};
    h.frameRate = fps;
    return h;
}

// Goes into the last frame of a movie, as a movie that runs on would loop and start its sound
// again.
TagValue stopAction() {
    Action a;
    a.code = static_cast<uint8_t>(ActionCode::Stop);
    return DoAction{{a}};
}
}  // namespace

Pcm sine(double hz, int rate, int channels, size_t frames, double amplitude) {
    Pcm out;
    out.reserve(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            // Channels after the first sound a fifth higher, 660 Hz for 440, so a mix-up of
            // channels shows.
            double f = c == 0 ? hz : hz * 1.5;
            out.push_back(static_cast<int16_t>(
                std::lround(32767 * amplitude * std::sin(2 * M_PI * f * double(i) / rate))));
        }
    }
    return out;
}

DefineSound constantSound(uint16_t id, int16_t value, uint32_t frames) {
    DefineSound s{id, SoundFormat{3, 3, true, false}, frames, {}};
    for (uint32_t i = 0; i < frames; ++i) {
        s.data.push_back(static_cast<uint8_t>(value & 0xFF));
        s.data.push_back(static_cast<uint8_t>(uint16_t(value) >> 8));
    }
    return s;
}

Bytes movie(double fps, const std::vector<std::vector<TagValue>>& frames) {
    SwfWriter w(header(fps));
    for (size_t i = 0; i < frames.size(); ++i) {
        for (const TagValue& t : frames[i]) w.add(t);
        if (i + 1 == frames.size()) w.add(stopAction());
        w.add(ShowFrame{});
    }
    return w.finish();
}

Bytes streamMovie(double fps, const SoundStreamHead& head, const std::vector<Bytes>& blocks) {
    SwfWriter w(header(fps));
    w.add(head);
    for (size_t i = 0; i < blocks.size(); ++i) {
        w.add(SoundStreamBlock{blocks[i]});
        if (i + 1 == blocks.size()) w.add(stopAction());
        w.add(ShowFrame{});
    }
    return w.finish();
}

// Picks the audio packets out of an FLV file, in file order. Input that is too short or does not
// start with "FLV" gives an empty list, and a tag cut off at the end stops the walk.
std::vector<Bytes> flvPackets(const QByteArray& flv) {
    std::vector<Bytes> out;
    auto u = [&](qsizetype at, int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = v << 8 | uint8_t(flv[at + i]);
        return v;
    };
    if (flv.size() < 13 || !flv.startsWith("FLV")) return out;
    // Bytes 5 to 8 hold the header's length, high byte first; it is usually 9, and with the 4-byte
    // size field after it the first tag starts at 13.
    qsizetype at = u(5, 4) + 4;
    while (at + 11 <= flv.size()) {
        uint32_t type = u(at, 1), size = u(at + 1, 3);
        qsizetype data = at + 11;
        if (data + size > flv.size()) break;
        // Type 8 is audio. Its first byte describes the format and is left out, so a tag of size 1
        // has no sound to add.
        if (type == 8 && size > 1)
            out.emplace_back(flv.begin() + data + 1, flv.begin() + data + size);
        at = data + size + 4;
    }
    return out;
}

bool haveFfmpeg() {
    return !QStandardPaths::findExecutable("ffmpeg").isEmpty();
}

QByteArray ffmpeg(const QStringList& args, bool* ok) {
    QProcess p;
    p.start("ffmpeg", QStringList{"-hide_banner", "-loglevel", "error", "-y"} + args);
    *ok = p.waitForFinished(120'000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return *ok ? p.readAllStandardOutput() : QByteArray();
}

Pcm ffmpegDecode(const QString& path, int channels) {
    bool ok = false;
    QByteArray raw = ffmpeg(
        {"-i", path, "-f", "s16le", "-ac", QString::number(channels), "-ar", "44100", "-"}, &ok);
    // 16-bit samples copied as they are, which takes a little-endian machine. If ffmpeg fails, raw
    // is empty and so is the result.
    Pcm out(static_cast<size_t>(raw.size()) / 2);
    std::memcpy(out.data(), raw.data(), out.size() * 2);
    return out;
}

std::vector<Bytes> mp3Blocks(int perFrame, int movieFrames) {
    constexpr int kMp3Frame = 1152;
    QTemporaryDir dir;
    QString flv = dir.filePath("tone.flv");
    bool ok = false;
    double seconds = double(perFrame) * movieFrames / 44100;
    ffmpeg({"-f", "lavfi", "-i",
            QString("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds), "-c:a",
            "libmp3lame", "-b:a", "96k", "-f", "flv", flv},
           &ok);
    QFile f(flv);
    if (!ok || !f.open(QIODevice::ReadOnly)) return {};
    std::vector<Bytes> packets = flvPackets(f.readAll());
    std::vector<Bytes> blocks;
    size_t next = 0;
    for (int i = 0; i < movieFrames; ++i) {
        Bytes block{0, 0, 0, 0};
        uint16_t count = 0;
        // A packet goes to the movie frame in which its first sample falls. With perFrame 3675,
        // packets 0 to 3 start before 3675 and fill block 0, count 4608; packets 4 to 6 start
        // before 7350 and make block 1, count 3456.
        while (next < packets.size() && long(next) * kMp3Frame < long(i + 1) * perFrame) {
            block.insert(block.end(), packets[next].begin(), packets[next].end());
            ++next, count += kMp3Frame;
        }
        block[0] = uint8_t(count), block[1] = uint8_t(count >> 8);
        blocks.push_back(block);
    }
    return blocks;
}

Pcm channel(const Pcm& frames, int channels, int which) {
    Pcm out;
    for (size_t i = static_cast<size_t>(which); i < frames.size(); i += size_t(channels))
        out.push_back(frames[i]);
    return out;
}

namespace {
long onset(const Pcm& pcm) {
    for (size_t i = 0; i < pcm.size(); ++i)
        if (std::abs(pcm[i]) > 2000) return long(i);
    return 0;
}
}  // namespace

// Root mean square of the difference over that of the reference, for the best shift: 0 is
// identical, silence in ours gives 1. If no shift overlaps any sound of the reference, it returns
// 1e9 and leaves shift alone.
double relativeError(const Pcm& ours, const Pcm& reference, int maxShift, int* shift) {
    double best = 1e9;
    // The first loud samples give a rough shift: 1500 in ours against 400 in the reference is
    // 1100, and maxShift samples either side are tried.
    const int coarse = int(onset(ours) - onset(reference));
    for (int s = coarse - maxShift; s <= coarse + maxShift; ++s) {
        double diff = 0, energy = 0;
        for (size_t i = 0; i < reference.size(); ++i) {
            long j = long(i) + s;
            if (j < 0 || j >= long(ours.size())) continue;
            double d = double(ours[size_t(j)]) - reference[i];
            diff += d * d;
            energy += double(reference[i]) * reference[i];
        }
        if (energy == 0) continue;
        double e = std::sqrt(diff / energy);
        if (e < best) {
            best = e;
            if (shift) *shift = s;
        }
    }
    return best;
}

// Counts frames, not samples; -1 means neither channel rises above the threshold anywhere.
long lastLoudFrame(const Pcm& stereo, int threshold) {
    for (long i = long(stereo.size()) / 2 - 1; i >= 0; --i)
        if (std::abs(stereo[size_t(2 * i)]) > threshold ||
            std::abs(stereo[size_t(2 * i + 1)]) > threshold)
            return i;
    return -1;
}

}  // namespace soundfixtures
