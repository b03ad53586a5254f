/*
 * Builds a small program folder from fixture data, renders its movies to WAV and checks what is
 * heard: when speech starts, how long and loud it is, and how its pitch moves. initTestCase runs
 * first and fills the temporary folder that the movie tests read from by file name. Audio turns a
 * movie into left-channel samples, and Utterances cuts these into stretches of sound. Plan works
 * out the stroke timing again from the same stroke records, so that the sound can be held against
 * the drawing. The last test asks the synthesizer directly and needs no movie.
 */
#include <QtTest>
#include <cmath>
#include <sstream>

#include "tests/tools/Fixtures.h"
#include "tests/tools/PitchContour.h"
#include "tools/programfolder/ProgramFolderBuilder.h"
#include "tools/programfolder/SpeechSynthesizer.h"
#include "tools/swfrender/RenderCommand.h"

using namespace programfolder;

namespace {

// Samples per second in the rendered WAV files; it turns sample indexes into seconds and seconds
// into expected sample counts.
constexpr int kWavRate = 44'100;
constexpr int kLoud = 500;                 // a sample above this is heard
constexpr double kQuietGap = 0.1;          // seconds of quiet that part two utterances
constexpr double kStartsAtOnce = 0.1;      // seconds: the coder's delay and a margin
constexpr double kLengthTolerance = 0.03;  // seconds, for the coder's padding

struct Utterance {
    double start = 0, end = 0;  // seconds
};

// The left channel of a WAV file that swfrender wrote (44-byte header).
std::vector<int16_t> LeftChannel(const QString& path) {
    const QByteArray bytes = Fixtures::ReadFile(path);
    // The tag is followed by a four-byte size, so the samples begin eight bytes after the place
    // where it is found.
    const qsizetype data = bytes.indexOf("data") + 8;
    std::vector<int16_t> left;
    // One step is a stereo frame of two 16-bit samples, low byte first: bytes 34 12 (hex) give
    // 0x1234. Testing i + 3 leaves out a frame cut short at the end.
    for (qsizetype i = data; i + 3 < bytes.size(); i += 4)
        left.push_back(int16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
    return left;
}

// Cuts the sound wherever samples stay at or below kLoud for longer than the gap, about 4410
// samples. The shorter quiet moments within a voice, such as its zero crossings, therefore don't
// split an utterance. Silence gives an empty list.
std::vector<Utterance> Utterances(const std::vector<int16_t>& samples) {
    std::vector<Utterance> found;
    const auto gap = size_t(kQuietGap * kWavRate);
    size_t last = 0;
    bool any = false;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) <= kLoud) continue;
        // Before the first loud sample there is no earlier one to measure from, so any decides
        // instead of the distance.
        if (!any || i - last > gap) found.push_back({double(i) / kWavRate, 0});
        // The end moves along with the loud samples, so quiet after the last one is not counted
        // into the length.
        found.back().end = double(i) / kWavRate;
        last = i, any = true;
    }
    return found;
}

// Root mean square of the samples from start up to, but not including, end. The utterance must
// span more than one sample, because the sum is divided by that span.
double Rms(const std::vector<int16_t>& samples, const Utterance& u) {
    double sum = 0;
    const auto begin = size_t(u.start * kWavRate), end = size_t(u.end * kWavRate);
    for (size_t i = begin; i < end; ++i) sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(end - begin));
}

}  // namespace

// Lets a QVariant hold the shape, which a test data column needs. It has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(PitchContour::Shape)

// The sample movies say their readings: a small folder built from fixture
// inputs, each movie's sound rendered as swfrender --audio renders it.
class TestSpokenReadings : public QObject {
    Q_OBJECT
    QTemporaryDir root_;
    // The built program folder and the copied stroke records. Both lie under root_ and are set in
    // initTestCase.
    QString folder_, strokes_;

    // Runs the render command in this process with the arguments a command line would give. On a
    // non-zero status it prints the error text and returns no samples, so that the caller's check
    // on the size fails.
    std::vector<int16_t> Audio(const QString& movie, double seconds) {
        const QString wav = root_.filePath(movie + QStringLiteral(".wav"));
        std::ostringstream out, err;
        const int status = swf::RenderCommand().run(
            {folder_ + QStringLiteral("/data/") + movie + QStringLiteral(".swf"),
             QStringLiteral("--audio"), wav, QStringLiteral("--seconds"), QString::number(seconds)},
            out, err);
        if (status != 0) qWarning("swfrender: %s", err.str().c_str());
        return status == 0 ? LeftChannel(wav) : std::vector<int16_t>{};
    }
    // Uses the stroke folder and the default font that the builder was given too, so the frame
    // numbers match the built movie. The character must be one of those copied in initTestCase,
    // since the result of Load is dereferenced.
    StrokeMovie Plan(char32_t character, const QString& caption) const {
        Diagnostics diagnostics;
        const auto strokes = StrokeLibrary(strokes_).Load(character, diagnostics);
        const GlyphOutliner font(BuilderOptions().pinyinFont);
        return StrokeOrderPlanner(font).Plan(*strokes, caption);
    }

  private slots:
    void initTestCase() {
        QVERIFY(root_.isValid());
        const QString unihan = root_.filePath(QStringLiteral("unihan"));
        strokes_ = root_.filePath(QStringLiteral("strokes"));
        folder_ = root_.filePath(QStringLiteral("folder"));
        QDir().mkpath(unihan);
        // 为 is set up so that its sources disagree: the dictionary lists wéi first, but the counts
        // of 150 against 100 favour wèi. The tone test relies on this.
        Fixtures::WriteUnihan(
            unihan,
            {"U+4E00\tkTGH\t2013:1", "U+6211\tkTGH\t2013:2", "U+5B66\tkTGH\t2013:3",
             "U+4E3A\tkTGH\t2013:4"},
            {"U+4E00\tkTGHZ2013\t1.1:yī", "U+6211\tkTGHZ2013\t1.2:wǒ", "U+5B66\tkTGHZ2013\t1.3:xué",
             "U+4E3A\tkTGHZ2013\t1.4:wéi 1.5:wèi", "U+4E00\tkHanyuPinlu\tyī(600)",
             "U+6211\tkHanyuPinlu\twǒ(500)", "U+5B66\tkHanyuPinlu\txué(400)",
             "U+4E3A\tkHanyuPinlu\twèi(150) wéi(100)"},
            {});
        Fixtures::CopyStrokeRecords(strokes_, QStringLiteral("一我学为"));
        BuilderOptions options;
        options.outputFolder = folder_;
        options.unihanFolder = unihan;
        options.strokeFolder = strokes_;
        options.password = QStringLiteral("speech-test-password");
        // One grade with room for four takes in the whole fixture, hence the four rows expected
        // from Build.
        options.gradeSizes = {4};
        Diagnostics diagnostics;
        diagnostics.SetEcho(false);
        QCOMPARE(ProgramFolderBuilder(options, diagnostics).Build().rows, 4);
    }

    // 我's movie says wǒ as it starts and again as the last stroke is done;
    // each time as long as the voice says it.
    void movieSaysItsReadingAtTheStartAndAtTheLastStroke() {
        const StrokeMovie plan = Plan(U'我', QStringLiteral("wǒ"));
        // Just one showing is rendered; a longer recording would run into the next loop and hear
        // the reading again.
        const double showing = plan.plan.Seconds();
        const std::vector<int16_t> audio = Audio(QStringLiteral("wo3_6211"), showing);
        QCOMPARE(audio.size(), size_t(std::lround(showing * kWavRate)));
        const std::vector<Utterance> said = Utterances(audio);
        QCOMPARE(said.size(), size_t(2));
        const double spoken = double(SpeechSynthesizer::Speak(QStringLiteral("wo3")).size()) /
                              SpeechSynthesizer::kRate;
        // Frames are numbered from 1, so frame n begins (n - 1) / frameRate seconds in: at 10
        // frames a second, frame 21 begins after 2 seconds.
        const double lastStroke = (plan.strokeDoneFrames.back() - 1) / plan.plan.frameRate;
        QVERIFY2(said[0].start < kStartsAtOnce, qPrintable(QString::number(said[0].start)));
        for (const Utterance& u : said) {
            QVERIFY2(
                std::abs(u.end - u.start - spoken) < kLengthTolerance,
                qPrintable(QString("%1 s said, %2 s spoken").arg(u.end - u.start).arg(spoken)));
            QVERIFY2(Rms(audio, u) > 1000, qPrintable(QString::number(Rms(audio, u))));
        }
        // Taking the difference of the two starts cancels a delay that the coder adds to both.
        // What is left may be off by less than one frame.
        QVERIFY2(
            std::abs(said[1].start - said[0].start - lastStroke) < 1 / plan.plan.frameRate,
            qPrintable(
                QString("again at %1 s, last stroke at %2 s").arg(said[1].start).arg(lastStroke)));
    }

    // Each tone is heard in the pitch of the movie's voice; 为 has two
    // readings and says wèi, the one the catalogue puts first.
    void eachMovieSaysItsReadingInItsTone_data() {
        QTest::addColumn<QString>("movie");
        QTest::addColumn<PitchContour::Shape>("shape");
        QTest::newRow("一 yī, level") << "yi1_4e00" << PitchContour::Shape::Level;
        QTest::newRow("学 xué, rising") << "xue2_5b66" << PitchContour::Shape::Rising;
        QTest::newRow("我 wǒ, dipping") << "wo3_6211" << PitchContour::Shape::Dipping;
        QTest::newRow("为 wèi (not wéi), falling") << "wei4_4e3a" << PitchContour::Shape::Falling;
    }
    void eachMovieSaysItsReadingInItsTone() {
        QFETCH(QString, movie);
        QFETCH(PitchContour::Shape, shape);
        const std::vector<int16_t> audio = Audio(movie, 0.5);
        QVERIFY(!audio.empty());
        const std::vector<double> track = PitchContour::Track(audio, kWavRate);
        // The pitch track in whole hertz, shown when the shape is wrong.
        QString hz;
        for (double f : track) hz += QString::number(std::lround(f)) + QLatin1Char(' ');
        QVERIFY2(PitchContour::Classify(track) == shape,
                 qPrintable(PitchContour::Name(PitchContour::Classify(track)) +
                            QStringLiteral(": ") + hz));
    }

    // A syllable's samples depend on the syllable alone, so a rebuild in
    // any order gives the same movies; tones of one syllable differ.
    void aSyllableSoundsTheSameWhateverWasSaidBefore() {
        // Spoken before and after two other syllables: if the voice carried anything over from one
        // call to the next, the second ma3 would differ.
        const std::vector<int16_t> first = SpeechSynthesizer::Speak(QStringLiteral("ma3"));
        QVERIFY(!first.empty());
        SpeechSynthesizer::Speak(QStringLiteral("zhuang4"));
        SpeechSynthesizer::Speak(QStringLiteral("lv4"));
        QVERIFY(SpeechSynthesizer::Speak(QStringLiteral("ma3")) == first);
        QVERIFY(SpeechSynthesizer::Speak(QStringLiteral("ma1")) != first);
    }
};

QTEST_GUILESS_MAIN(TestSpokenReadings)
#include "TestSpokenReadings.moc"
