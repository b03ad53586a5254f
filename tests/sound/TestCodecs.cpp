#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "platform/sound/OfflineMix.h"
#include "platform/swf/Movie.h"
#include "tests/sound/SoundFixtures.h"
#include "tools/swfwriter/SoundEncoder.h"

using namespace swf;
using namespace soundfixtures;

namespace {
// Both sides decode the same bytes with the same decoders, so they differ
// only by rounding and by the resampler's phase: under 5 % RMS on a 440 Hz
// tone (half a sample's shift alone costs 3.4 %).
constexpr double kSameBytesTolerance = 0.05;
// Against the sine the PCM was made from, what 8-bit samples and
// resampling cost: under 2 % RMS.
constexpr double kKnownPcmTolerance = 0.02;
constexpr int kMaxShift = 16;
// Our MP3 writer against the sine it coded: what a constant bit rate and
// resampling cost on a 440 Hz tone, under 10 % RMS (5 % measured at 24 to
// 64 kbit/s).
constexpr double kMp3Tolerance = 0.10;
// Where our decoding of the writer's MP3 lines up with the sine, once the
// seek count the sound declares is dropped, may be off by this many 44.1 kHz
// frames (a twentieth of a millisecond).
constexpr int kDelayTolerance = 2;

std::shared_ptr<const Movie> load(const Bytes& bytes) {
    return Movie::fromParsed(MovieReader::read(bytes));
}

// PCM bytes of a sine as the format codes them.
Bytes pcmBytes(const Pcm& pcm, bool sixteenBit) {
    Bytes out;
    for (int16_t s : pcm) {
        if (!sixteenBit) {
            out.push_back(static_cast<uint8_t>((s >> 8) + 128));
            continue;
        }
        out.push_back(static_cast<uint8_t>(s & 0xFF));
        out.push_back(static_cast<uint8_t>(uint16_t(s) >> 8));
    }
    return out;
}
}  // namespace

class TestCodecs : public QObject {
    Q_OBJECT
  private slots:
    void init() { QVERIFY(dir.isValid()); }

    // Event sounds in uncompressed PCM, written by our writer from a known
    // sine, come out as that sine at 44.1 kHz on both sides.
    void pcmEventSoundsMatchTheirSine_data() {
        QTest::addColumn<int>("coding");
        QTest::addColumn<int>("rateCode");
        QTest::addColumn<bool>("sixteenBit");
        QTest::addColumn<bool>("stereo");
        QTest::newRow("little-endian 16-bit mono 44 kHz") << 3 << 3 << true << false;
        QTest::newRow("little-endian 16-bit stereo 22 kHz") << 3 << 2 << true << true;
        QTest::newRow("native 16-bit mono 11 kHz") << 0 << 1 << true << false;
        QTest::newRow("native 8-bit mono 5.5 kHz") << 0 << 0 << false << false;
        QTest::newRow("little-endian 8-bit stereo 44 kHz") << 3 << 3 << false << true;
    }
    void pcmEventSoundsMatchTheirSine() {
        QFETCH(int, coding);
        QFETCH(int, rateCode);
        QFETCH(bool, sixteenBit);
        QFETCH(bool, stereo);
        const int rates[] = {5512, 11025, 22050, 44100};
        int rate = rates[rateCode], channels = stereo ? 2 : 1;
        size_t frames = size_t(rate) / 2;
        Pcm source = sine(440, rate, channels, frames);
        DefineSound sound{1, SoundFormat{uint8_t(coding), uint8_t(rateCode), sixteenBit, stereo},
                          uint32_t(frames), pcmBytes(source, sixteenBit)};
        Bytes file = movie(12, {{sound, StartSound{1, 1, "", {}}}});
        std::vector<std::string> problems;
        Pcm ours = OfflineMix::render(load(file), 0.6, &problems);
        QVERIFY(problems.empty());
        Pcm expected = sine(440, 44100, 2, 44100 / 2 - 64);
        for (int c = 0; c < 2; ++c) {
            int shift = 0;
            double e = relativeError(channel(ours, 2, c), channel(expected, 2, stereo ? c : 0),
                                     kMaxShift, &shift);
            QVERIFY2(
                e < kKnownPcmTolerance,
                qPrintable(QString("channel %1: error %2 at shift %3").arg(c).arg(e).arg(shift)));
        }
    }

    // Compressed codings: FFmpeg encodes a sine into an FLV file, we put the
    // same packets into a movie's stream, and our mix must match FFmpeg's
    // own decoding of the FLV.
    void streamsMatchFfmpeg_data() {
        QTest::addColumn<QStringList>("encoder");
        QTest::addColumn<int>("rate");
        QTest::addColumn<bool>("stereo");
        QTest::addColumn<int>("coding");
        QTest::addColumn<int>("rateCode");
        QTest::addColumn<int>("packetFrames");
        auto row = [](const char* name, QStringList enc, int rate, bool stereo, int coding,
                      int rateCode, int packetFrames) {
            QTest::newRow(name) << enc << rate << stereo << coding << rateCode << packetFrames;
        };
        row("ADPCM 22 kHz mono", {"-c:a", "adpcm_swf"}, 22050, false, 1, 2, 4096);
        row("ADPCM 44 kHz stereo", {"-c:a", "adpcm_swf"}, 44100, true, 1, 3, 4096);
        row("ADPCM 11 kHz mono", {"-c:a", "adpcm_swf"}, 11025, false, 1, 1, 4096);
        row("MP3 22 kHz mono", {"-c:a", "libmp3lame", "-b:a", "48k"}, 22050, false, 2, 2, 576);
        row("MP3 44 kHz stereo", {"-c:a", "libmp3lame", "-b:a", "128k"}, 44100, true, 2, 3, 1152);
        row("MP3 11 kHz mono", {"-c:a", "libmp3lame", "-b:a", "24k"}, 11025, false, 2, 1, 576);
        row("Nellymoser 22 kHz", {"-c:a", "nellymoser"}, 22050, false, 6, 2, 256);
        row("Nellymoser 16 kHz", {"-c:a", "nellymoser"}, 16000, false, 4, 0, 256);
        row("Nellymoser 8 kHz", {"-c:a", "nellymoser"}, 8000, false, 5, 0, 256);
        row("Speex 16 kHz", {"-c:a", "libspeex"}, 16000, false, 11, 0, 320);
        row("G.711 A-law 8 kHz", {"-c:a", "pcm_alaw"}, 8000, false, 7, 0, 170);
        row("G.711 mu-law 8 kHz", {"-c:a", "pcm_mulaw"}, 8000, false, 8, 0, 170);
    }
    void streamsMatchFfmpeg() {
        if (!haveFfmpeg()) QSKIP("ffmpeg is not installed");
        QFETCH(QStringList, encoder);
        QFETCH(int, rate);
        QFETCH(bool, stereo);
        QFETCH(int, coding);
        QFETCH(int, rateCode);
        QFETCH(int, packetFrames);
        int channels = stereo ? 2 : 1;
        QString flv = dir.filePath("sound.flv");
        bool ok = false;
        ffmpeg(QStringList{"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=1",
                           "-ac", QString::number(channels), "-ar", QString::number(rate)} +
                   encoder + QStringList{"-f", "flv", flv},
               &ok);
        QVERIFY2(ok, "ffmpeg could not encode");
        QFile f(flv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        std::vector<Bytes> packets = flvPackets(f.readAll());
        QVERIFY(packets.size() > 2);

        // One packet per block, at a frame rate that keeps ahead of the sound.
        double fps = std::min(120.0, std::ceil(1.25 * rate / packetFrames) + 1);
        SoundStreamHead head{2, SoundFormat{0, 3, true, stereo},
                             SoundFormat{uint8_t(coding), uint8_t(rateCode), true, stereo},
                             uint16_t(packetFrames)};
        std::vector<Bytes> blocks;
        for (Bytes p : packets) {
            if (coding == 2)
                p.insert(p.begin(), {uint8_t(packetFrames), uint8_t(packetFrames >> 8), 0, 0});
            blocks.push_back(std::move(p));
        }
        std::vector<std::string> problems;
        Pcm ours = OfflineMix::render(load(streamMovie(fps, head, blocks)), 1.5, &problems);
        QVERIFY2(problems.empty(), problems.empty() ? "" : problems.front().c_str());
        Pcm reference = ffmpegDecode(flv, channels);
        QVERIFY(reference.size() > 44100 / 2);
        for (int c = 0; c < channels; ++c) {
            int shift = 0;
            double e = relativeError(channel(ours, 2, c), channel(reference, channels, c),
                                     kMaxShift, &shift);
            QVERIFY2(
                e < kSameBytesTolerance,
                qPrintable(QString("channel %1: error %2 at shift %3").arg(c).arg(e).arg(shift)));
        }
        // Mono is heard on both sides alike.
        if (!stereo) QCOMPARE(channel(ours, 2, 1), channel(ours, 2, 0));
    }

    // Our MP3 writer codes a known sine into an event sound; our decoding of
    // the movie gives the sine back, late by the delay the sound declares,
    // and agrees with FFmpeg's decoding of the same frames.
    void mp3EventSoundsFromOurWriter_data() {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("kbps");
        QTest::newRow("22 kHz at 32 kbit/s, the spoken readings'") << 22050 << 32;
        QTest::newRow("11 kHz at 24 kbit/s") << 11025 << 24;
        QTest::newRow("44 kHz at 64 kbit/s") << 44100 << 64;
    }
    void mp3EventSoundsFromOurWriter() {
        QFETCH(int, rate);
        QFETCH(int, kbps);
        const Pcm source = sine(440, rate, 1, size_t(rate) / 2);
        const DefineSound sound = SoundEncoder::mp3Sound(1, source, rate, kbps);
        QCOMPARE(sound.sampleCount, uint32_t(source.size()));
        QVERIFY(sound.data.size() > 2);
        const int delay = sound.data[0] | sound.data[1] << 8;
        std::vector<std::string> problems;
        const Pcm ours = OfflineMix::render(load(movie(12, {{sound, StartSound{1, 1, "", {}}}})),
                                            0.8, &problems);
        QVERIFY2(problems.empty(), problems.empty() ? "" : problems.front().c_str());

        int shift = 0;
        const Pcm expected = sine(440, 44100, 1, 44100 / 2 - 64);
        double e = relativeError(channel(ours, 2, 0), expected, 4 * kMaxShift, &shift);
        QVERIFY2(e < kMp3Tolerance, qPrintable(QString("error %1 at shift %2").arg(e).arg(shift)));
        // The seek count the sound declares is dropped: the tone starts with the sound.
        QVERIFY2(delay > 0 && std::abs(shift) <= kDelayTolerance,
                 qPrintable(QString("lines up at %1 with %2 declared").arg(shift).arg(delay)));

        if (!haveFfmpeg()) QSKIP("ffmpeg is not installed");
        const QString mp3 = dir.filePath("sound.mp3");
        QFile file(mp3);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(sound.data.data()) + 2,
                   qint64(sound.data.size()) - 2);
        file.close();
        const Pcm reference = ffmpegDecode(mp3, 1);
        QVERIFY(reference.size() > 44100 / 4);
        e = relativeError(channel(ours, 2, 0), reference, kMaxShift, &shift);
        QVERIFY2(e < kSameBytesTolerance,
                 qPrintable(QString("error %1 at shift %2").arg(e).arg(shift)));
    }

    // A rate MP3 in a movie cannot have is refused, not written.
    void mp3WriterRefusesOtherRates() {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 SoundEncoder::mp3Sound(1, sine(440, 5512, 1, 2756), 5512, 32));
    }

  private:
    QTemporaryDir dir;
};

QTEST_GUILESS_MAIN(TestCodecs)
#include "TestCodecs.moc"
