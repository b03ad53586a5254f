#include <QTemporaryDir>
#include <QtTest>
#include <optional>
#include <sstream>

#include "tests/sound/SoundFixtures.h"
#include "tests/swf/Fixtures.h"
#include "tools/swfrender/RenderCommand.h"
#include "tools/swfrender/ScriptedSocket.h"
#include "tools/swfwriter/SwfWriter.h"

using namespace swf;

namespace {

// Builds a Push action holding one string, which the trace action placed after it takes from the
// stack.
Action pushText(const std::string& text) {
    Action a;
    a.code = uint8_t(ActionCode::Push);
    a.values.push_back(PushValue{0, text, 0, {}});
    return a;
}

// Builds an action from its code and raw body bytes. The body stays empty for codes such as trace,
// which take their operands from the stack.
Action simple(uint8_t code, Bytes data = {}) {
    Action a;
    a.code = code;
    a.data = std::move(data);
    return a;
}

// Frames that trace "one", "two", then quit and would trace "after quit",
// then trace "four".
Bytes tracingMovie() {
    MovieHeader h;
    h.version = 8;
    h.stage = Rect{0, 200, 0, 200};
    h.frameCount = 4;
    const uint8_t kTrace = 0x26, kGetUrl = 0x83;
    std::string quit = "FSCommand:quit";
    Bytes getUrl(quit.begin(), quit.end());
    getUrl.push_back(0);
    getUrl.push_back(0);
    SwfWriter w(h);
    for (const char* text : {"one", "two"}) {
        w.add(DoAction({pushText(text), simple(kTrace)}));
        w.add(ShowFrame{});
    }
    w.add(DoAction({simple(kGetUrl, getUrl), pushText("after quit"), simple(kTrace)}));
    w.add(ShowFrame{});
    w.add(DoAction({pushText("four"), simple(kTrace)}));
    w.add(ShowFrame{});
    return w.finish();
}

// GCC 12 with the sanitizers believes the clip's name, copied into its
// record, overlaps itself (-Wrestrict); it does not.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
// Two frames that each trace `variable`, where the pointer is; with
// `clip`, an empty clip "c" stands there, scaled to that many times its
// size and that many twips down.
struct ClipPlace {
    double scale = 1;
    int32_t y = 0;
};
Bytes pointerMovie(const std::string& variable = "_xmouse", std::optional<ClipPlace> clip = {}) {
    MovieHeader h;
    h.version = 8;
    h.stage = Rect{0, 4000, 0, 4000};
    h.frameCount = 2;
    const uint8_t kGetVariable = 0x1C, kTrace = 0x26;
    SwfWriter w(h);
    if (clip) {
        DefineSprite empty;
        empty.id = 1;
        empty.frameCount = 1;
        empty.tags.push_back({ShowFrame{}});
        w.add(empty);
        PlaceObject c;
        c.depth = 1;
        c.characterId = 1;
        c.name = "c";
        Matrix m;
        m.a = m.d = clip->scale;
        m.ty = clip->y;
        c.matrix = m;
        w.add(c);
    }
    for (int i = 0; i < 2; ++i) {
        w.add(DoAction({pushText(variable), simple(kGetVariable), simple(kTrace)}));
        w.add(ShowFrame{});
    }
    return w.finish();
}
#pragma GCC diagnostic pop

// Replaces whatever the file held. The QFile closes as the function returns, so the bytes are on
// disk before a command reads them.
QString write(const QTemporaryDir& dir, const QString& name, const Bytes& bytes) {
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return f.fileName();
}

}  // namespace

class TestRenderCommand : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this before each test function and again before each data row. The directory
    // outlives them all, so the inputs are rewritten each time while outputs of earlier tests
    // stay.
    void init() {
        QVERIFY(dir.isValid());
        write(dir, "stroke.swf", fixtures::strokeOrder());
        // The length field says 9 bytes but only 8 exist: signature, version and length. Reading
        // the stage rectangle therefore fails on its first byte, which gives the "needs 1 bytes, 0
        // left" expected below.
        write(dir, "junk.swf", {'F', 'W', 'S', 6, 9, 0, 0, 0});
        // Uncompressed, so that cutting at 10 bytes leaves the 8 fixed header bytes and two bytes
        // of the stage rectangle, not a broken zlib stream.
        Bytes cut = fixtures::strokeOrder(Compression::None);
        cut.resize(10);
        write(dir, "cut.swf", cut);
        write(dir, "trace.swf", tracingMovie());
        // Half a second of a constant level, started on the second frame.
        write(dir, "sound.swf",
              soundfixtures::movie(10, {{soundfixtures::constantSound(1, 1000, 22050)},
                                        {StartSound{1, 1, "", {}}},
                                        {}}));
    }

    // Whatever it cannot do ends in one line on stderr and status 1.
    void refuses_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("no arguments") << QStringList{} << "swfrender: usage:";
        QTest::newRow("no output") << QStringList{"stroke.swf"} << "swfrender: usage:";
        QTest::newRow("missing file")
            << QStringList{"none.swf", "-o", "x.png"} << "none.swf: cannot open the file";
        QTest::newRow("not a movie") << QStringList{"junk.swf", "-o", "x.png"}
                                     << "junk.swf: movie header: needs 1 bytes, 0 left";
        QTest::newRow("header cut short")
            << QStringList{"cut.swf", "-o", "x.png"} << "cut.swf: movie header: needs";
        QTest::newRow("info on a missing file")
            << QStringList{"--info", "none.swf"} << "none.swf: cannot open the file";
        // This row expects the full path right after the program's name. The other missing-file
        // rows match from the bare file name on.
        QTest::newRow("trace of a missing file")
            << QStringList{"--trace", "missing.swf"} << "swfrender: " + dir.filePath("missing.swf");
        QTest::newRow("trace of no frames")
            << QStringList{"--trace", "trace.swf", "--frames", "0"} << "swfrender: --frames";
        // Frames count from 1, so 0 is out of range.
        QTest::newRow("frame zero")
            << QStringList{"stroke.swf", "--frame", "0", "-o", "x.png"} << "swfrender: --frame";
        QTest::newRow("absurd size")
            << QStringList{"stroke.swf", "--size", "99999x2", "-o", "x.png"} << "swfrender: --size";
        QTest::newRow("audio without seconds")
            << QStringList{"sound.swf", "--audio", "x.wav"} << "swfrender: usage:";
        QTest::newRow("seconds without audio")
            << QStringList{"sound.swf", "--seconds", "2"} << "swfrender: usage:";
        QTest::newRow("no seconds at all")
            << QStringList{"sound.swf", "--audio", "x.wav", "--seconds", "0"}
            << "swfrender: --seconds";
        QTest::newRow("audio of a missing file")
            << QStringList{"none.swf", "--audio", "x.wav", "--seconds", "1"}
            << "none.swf: cannot open the file";
        QTest::newRow("audio of a movie cut short")
            << QStringList{"cut.swf", "--audio", "x.wav", "--seconds", "1"}
            << "cut.swf: movie header: needs";
        QTest::newRow("unwritable audio")
            << QStringList{"sound.swf", "--audio", "/nonexistent/x.wav", "--seconds", "1"}
            << "sound.swf: cannot write";
        QTest::newRow("unwritable output")
            << QStringList{"stroke.swf", "-o", "/nonexistent/x.png"} << "stroke.swf: cannot write";
    }
    // Looks for a fragment because the messages may hold the temporary directory's path, which
    // differs from run to run. Counting line ends proves that exactly one line was written.
    void refuses() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        std::ostringstream out, err;
        QCOMPARE(RenderCommand().run(absolute(args), out, err), 1);
        QString text = QString::fromStdString(err.str());
        QVERIFY2(text.startsWith("swfrender: ") && text.contains(message), qPrintable(text));
        QCOMPARE(text.count('\n'), 1);
    }

    void rendersTheFrameAtTheSize() {
        std::ostringstream out, err;
        QStringList args{"stroke.swf", "--frame", "24", "--size", "503x327", "-o", "frame.png"};
        QCOMPARE(RenderCommand().run(absolute(args), out, err), 0);
        QImage image(dir.filePath("frame.png"));
        QCOMPARE(image.size(), QSize(503, 327));
        // The output is half the 1006 x 654 stage, so this pixel lies near stage point (600, 326),
        // inside the stroke.
        QCOMPARE(image.pixelColor(300, 163),
                 QColor(220, 30, 30));  // the stroke, revealed by frame 24
    }

    // The WAV holds exactly the seconds asked for, 44.1 kHz 16-bit stereo,
    // with the sound where the movie starts it.
    void writesTheSoundAsWav() {
        std::ostringstream out, err;
        QString wav = dir.filePath("sound.wav");
        QStringList args{"sound.swf", "--audio", wav, "--seconds", "1.5"};
        QCOMPARE(RenderCommand().run(absolute(args), out, err), 0);
        QFile f(wav);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray b = f.readAll();
        auto u32 = [&](int at) { return qFromLittleEndian<quint32>(b.constData() + at); };
        auto u16 = [&](int at) { return qFromLittleEndian<quint16>(b.constData() + at); };
        // Reads one sample: 44 header bytes, then 4 bytes per stereo frame and 2 per channel.
        // Frame 4500, channel 1 is at byte 44 + 18000 + 2 = 18046.
        auto s16 = [&](qsizetype frame, int c) {
            return qFromLittleEndian<qint16>(b.constData() + 44 + 4 * frame + 2 * c);
        };
        QVERIFY(b.startsWith("RIFF") && b.mid(8, 8) == "WAVEfmt ");
        QCOMPARE(u16(22), quint16(2));
        QCOMPARE(u32(24), quint32(44100));
        QCOMPARE(u16(34), quint16(16));
        // 1.5 s at 44100 frames a second is 66150 frames of 4 bytes, or 264600 bytes of data.
        QCOMPARE(u32(40), quint32(66150 * 4));
        QCOMPARE(b.size(), qsizetype(44 + 66150 * 4));
        // At 10 frames a second a movie frame lasts 4410 samples, so the sound covers samples 4410
        // to 26459. The three probes fall before it, inside it and 50 samples past its end.
        QCOMPARE(s16(4000, 0), qint16(0));          // frame 1: silence
        QCOMPARE(s16(4500, 1), qint16(1000));       // frame 2: the sound
        QCOMPARE(s16(4410 + 22100, 0), qint16(0));  // after its half second
    }

    // Each frame's trace lines, in order, up to the frame asked for or the
    // movie's quitting, whichever comes first.
    void tracePrintsLinesUntilQuit_data() {
        QTest::addColumn<QString>("frames");
        QTest::addColumn<QString>("lines");
        QTest::newRow("first frame only") << "1"
                                          << "one\n";
        QTest::newRow("two frames") << "2"
                                    << "one\ntwo\n";
        // Asks for more frames than the movie has. The quit in frame 3 must silence frames 3 and
        // 4, and the run still counts as a success.
        QTest::newRow("quit ends the run") << "10"
                                           << "one\ntwo\n";
    }

    void tracePrintsLinesUntilQuit() {
        QFETCH(QString, frames);
        QFETCH(QString, lines);
        std::ostringstream out, err;
        QCOMPARE(
            RenderCommand().run(absolute({"--trace", "trace.swf", "--frames", frames}), out, err),
            0);
        QCOMPARE(QString::fromStdString(out.str()), lines);
        QVERIFY(err.str().empty());
    }

    // A trace run plays the mouse and key steps recorded beside its movie
    // when it is given none, and the ones it is given when it is.
    // The pointer in a clip is read through the clip's place on the device's
    // pixels: at 100.25 px it stands on pixel 100 at one pixel a point, on
    // pixel 200 of two (an even half), on 401 of four. The way back from a
    // scaled clip keeps its translation in whole twips; a clip scaled to
    // nothing reads the device pixel as its twips.
    void pointerInAClipIsReadOnDevicePixels_data() {
        QTest::addColumn<QString>("viewport");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("pointerY");
        QTest::addColumn<QString>("ymouse");
        QTest::newRow("one device pixel a point") << "200x200" << 1.0 << 90 << "-10";
        QTest::newRow("two, as a high-density screen") << "400x400@2" << 1.0 << 181 << "-9.5";
        QTest::newRow("four, as a large window") << "800x800" << 1.0 << 362 << "-9.75";
        QTest::newRow("scaled by 1.33") << "200x200" << 1.33 << 90 << "-7.55";
        QTest::newRow("scaled to nothing") << "400x400@2" << 0.0 << 181 << "9.05";
    }
    void pointerInAClipIsReadOnDevicePixels() {
        QFETCH(QString, viewport);
        QFETCH(double, scale);
        QFETCH(int, pointerY);
        QFETCH(QString, ymouse);
        QTemporaryDir folder;
        write(folder, "test.swf", pointerMovie("c._ymouse", ClipPlace{scale, 2005}));  // 100.25 px
        QFile steps(folder.filePath("input.json"));
        QVERIFY(steps.open(QIODevice::WriteOnly));
        steps.write(
            QStringLiteral(R"([{"type":"MouseMove","pos":[10,%1]}])").arg(pointerY).toUtf8());
        steps.close();
        std::ostringstream out, err;
        RenderCommand().run(
            {"--trace", folder.filePath("test.swf"), "--frames", "2", "--viewport", viewport}, out,
            err);
        QCOMPARE(QString::fromStdString(out.str()).split('\n').value(1), ymouse);
    }

    void traceTakesTheRecordedInputBesideTheMovie() {
        QTemporaryDir folder;
        write(folder, "test.swf", pointerMovie());
        auto trace = [&](QStringList args) {
            std::ostringstream out, err;
            RenderCommand().run(
                QStringList{"--trace", folder.filePath("test.swf"), "--frames", "2"} << args, out,
                err);
            return QString::fromStdString(out.str());
        };
        const QString still = trace({});
        auto steps = [&](const QString& name, int x) {
            QFile f(folder.filePath(name));
            f.open(QIODevice::WriteOnly);
            f.write(QStringLiteral(R"([{"type":"MouseMove","pos":[%1,20]}])").arg(x).toUtf8());
        };
        steps("input.json", 30);
        const QString recorded = trace({});
        QVERIFY(recorded != still);
        QVERIFY2(recorded.endsWith("30\n"), qPrintable(recorded));
        steps("other.json", 70);
        QVERIFY(trace({"--input", folder.filePath("other.json")}).endsWith("70\n"));
    }

    // A recorded server waits for what it expects, sends what it holds in
    // between, and hangs up when told to or when the movie sends other
    // bytes; without steps nothing can be opened.
    void scriptedSocketPlaysItsSteps_data() {
        QTest::addColumn<QByteArray>("movieSends");
        QTest::addColumn<QByteArray>("movieHears");
        QTest::addColumn<bool>("hungUp");
        QTest::newRow("nothing yet") << QByteArray() << QByteArray("first\0", 6) << false;
        QTest::newRow("in part") << QByteArray("h") << QByteArray("first\0", 6) << false;
        QTest::newRow("as expected")
            << QByteArray("hi\0", 3) << QByteArray("first\0second\0", 13) << true;
        QTest::newRow("other bytes") << QByteArray("ho") << QByteArray("first\0", 6) << true;
    }
    void scriptedSocketPlaysItsSteps() {
        QFETCH(QByteArray, movieSends);
        QFETCH(QByteArray, movieHears);
        QFETCH(bool, hungUp);
        QTemporaryDir folder;
        QVERIFY(!ScriptedSocket::opener(ScriptedSocket::load(folder.filePath("socket.json"))));
        QFile f(folder.filePath("socket.json"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"([{"type":"Send","payload":[102,105,114,115,116,0]},
                    {"type":"Receive","expected":[104,105,0]},
                    {"type":"Send","payload":[115,101,99,111,110,100,0]},
                    {"type":"Disconnect"}])");
        f.close();
        auto open = ScriptedSocket::opener(ScriptedSocket::load(f.fileName()));
        QVERIFY(open);
        auto peer = open("localhost", 8001);
        QVERIFY(peer);
        peer->receive(movieSends);
        QCOMPARE(peer->take(), movieHears);
        QCOMPARE(peer->hungUp(), hungUp);
    }

    // A recorded key is named, or given by its code alone as older
    // recordings do; the second frame traces the code the movie last heard.
    void recordedKeysAreNamedOrCoded_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("code");
        QTest::newRow("named") << R"("key":"Escape")"
                               << "27";
        QTest::newRow("by its code") << R"("key_code":27)"
                                     << "27";
        QTest::newRow("a letter's code") << R"("key_code":65)"
                                         << "65";
        QTest::newRow("neither") << R"("text":"x")"
                                 << "0";
    }
    void recordedKeysAreNamedOrCoded() {
        QFETCH(QString, key);
        QFETCH(QString, code);
        MovieHeader h;
        h.version = 8;
        h.stage = Rect{0, 4000, 0, 4000};
        h.frameCount = 2;
        const uint8_t kGetVariable = 0x1C, kCallMethod = 0x52, kTrace = 0x26;
        Action zero = pushText("");
        zero.values[0] = PushValue{7, {}, 0, {}};
        SwfWriter w(h);
        w.add(ShowFrame{});
        w.add(DoAction({zero, pushText("Key"), simple(kGetVariable), pushText("getCode"),
                        simple(kCallMethod), simple(kTrace)}));
        w.add(ShowFrame{});
        QTemporaryDir folder;
        write(folder, "test.swf", w.finish());
        QFile steps(folder.filePath("input.json"));
        QVERIFY(steps.open(QIODevice::WriteOnly));
        steps.write(QStringLiteral(R"([{"type":"KeyDown",%1}])").arg(key).toUtf8());
        steps.close();
        std::ostringstream out, err;
        RenderCommand().run({"--trace", folder.filePath("test.swf"), "--frames", "2"}, out, err);
        QCOMPARE(QString::fromStdString(out.str()), code + "\n");
    }

    // The window a recorded test names in its test.toml plays the trace run
    // when no --viewport is given: here a 200-pixel stage in 400 device
    // pixels at two a pixel, where the pointer in a clip reads as on a
    // high-density screen.
    void traceTakesTheRecordedWindowBesideTheMovie() {
        QTemporaryDir folder;
        write(folder, "test.swf", pointerMovie("c._ymouse", ClipPlace{1, 2005}));
        QFile steps(folder.filePath("input.json"));
        QVERIFY(steps.open(QIODevice::WriteOnly));
        steps.write(R"([{"type":"MouseMove","pos":[10,181]}])");
        steps.close();
        auto ymouse = [&](QStringList args) {
            std::ostringstream out, err;
            RenderCommand().run(
                QStringList{"--trace", folder.filePath("test.swf"), "--frames", "2"} << args, out,
                err);
            return QString::fromStdString(out.str()).split('\n').value(1);
        };
        QCOMPARE(ymouse({}), QString("81"));  // no window: the pointer at 181 on the stage
        QFile toml(folder.filePath("test.toml"));
        QVERIFY(toml.open(QIODevice::WriteOnly));
        toml.write(
            "num_frames = 2\n[player_options]\n"
            "viewport_dimensions = { width = 400, height = 400, scale_factor = 2 }\n");
        toml.close();
        QCOMPARE(ymouse({}), QString("-9.5"));
        QCOMPARE(ymouse({"--viewport", "200x200"}), QString("81"));  // a given window wins
    }

    void infoPrintsHeaderAndTagCounts() {
        std::ostringstream out, err;
        QCOMPARE(RenderCommand().run(absolute({"--info", "stroke.swf"}), out, err), 0);
        QString text = QString::fromStdString(out.str());
        for (const char* line : {"signature: CWS (zlib)", "stage: 1006 x 654 px", "frame rate: 24",
                                 "frame count: 24", "  ShowFrame: 24", "  DefineShape3: 2",
                                 "  DefineMorphShape: 1", "  PlaceObject2: 26"})
            QVERIFY2(text.contains(line), line);
    }

  private:
    // Works on its own copy of the list and changes file names only, known by their endings.
    // Options, numbers and paths that start with a slash pass through, which keeps
    // /nonexistent/x.png unwritable.
    QStringList absolute(QStringList args) const {
        for (QString& a : args)
            if (a.endsWith(".swf") || a.endsWith(".png") || a.endsWith(".wav"))
                a = a.startsWith('/') ? a : dir.filePath(a);
        return args;
    }

    // Deletes itself and its contents when the test object is destroyed.
    QTemporaryDir dir;
};

// Runs under a QCoreApplication, so these tests need no window system. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestRenderCommand)
#include "TestRenderCommand.moc"
