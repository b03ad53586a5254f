// MovieClip.transform, Color, setMask and the display properties on a
// small movie: the root holds clip "a" (a 10 by 10 red square at (10, 20)),
// clip "m" (a 10 by 10 square at (15, 20)) and clip "w" (20 wide, 10 high,
// at (50, 50)); the shapes' declared bounds reach 10 pixels further each
// way. Scripts are assembled by hand.
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "platform/swf/MoviePlayer.h"
#include "platform/swf/MovieRenderer.h"
#include "tests/swf/FixtureBuilders.h"

using namespace swf;

namespace {

// A few actions, enough to read members and call methods.
struct Script {
    Bytes code;
    Script& push(const std::string& text) {
        code.insert(code.end(), {0x96, uint8_t(text.size() + 2), 0, 0});
        code.insert(code.end(), text.begin(), text.end());
        code.push_back(0);
        return *this;
    }
    Script& push(double n) {
        uint64_t bits = 0;
        std::memcpy(&bits, &n, sizeof bits);
        code.insert(code.end(), {0x96, 9, 0, 6});
        // The format's doubles come high word first, each word little-endian.
        for (int i = 4; i < 8; ++i) code.push_back(uint8_t(bits >> (8 * i)));
        for (int i = 0; i < 4; ++i) code.push_back(uint8_t(bits >> (8 * i)));
        return *this;
    }
    Script& op(uint8_t action) {
        code.push_back(action);
        return *this;
    }
    // Leaves the value of a dotted path ("a.transform.matrix") on the stack.
    Script& value(const QString& path) {
        const QStringList steps = path.split('.');
        push(steps[0].toStdString()).op(0x1C);
        for (qsizetype i = 1; i < steps.size(); ++i) push(steps[i].toStdString()).op(0x4E);
        return *this;
    }
    Script& trace(const QString& path) { return value(path).op(0x26); }
    // new flash.geom.`name`(args...), left on the stack.
    Script& make(const std::string& name, const std::vector<double>& args) {
        for (auto it = args.rbegin(); it != args.rend(); ++it) push(*it);
        push(double(args.size())).value("flash.geom").push(name).op(0x53);
        return *this;
    }
    // object.name = (what `value` pushes)
    Script& assign(const QString& object, const std::string& name,
                   const std::function<void(Script&)>& v) {
        value(object).push(name);
        v(*this);
        return op(0x4F);
    }
    // object.method(numbers...), its result dropped.
    Script& call(const QString& object, const std::string& method,
                 const std::vector<double>& args) {
        for (auto it = args.rbegin(); it != args.rend(); ++it) push(*it);
        push(double(args.size())).value(object).push(method).op(0x52).op(0x17);
        return *this;
    }
    // object.method(args...), its result traced.
    Script& traceCall(const QString& object, const std::string& method,
                      const std::function<void(Script&)>& args, int count) {
        args(*this);
        push(double(count)).value(object).push(method).op(0x52).op(0x26);
        return *this;
    }
};

struct Run {
    std::shared_ptr<const Movie> movie;
    std::unique_ptr<MoviePlayer> player;
    QStringList lines;
};

// Plays the first frame running `script`; with `second`, also a second
// frame that moves "a" to (30, 20) and runs it.
std::unique_ptr<Run> play(const Script& script, const Script* second = nullptr) {
    using namespace fixtures::detail;
    ParsedMovie parsed;
    parsed.header = header(100, 100);
    parsed.header.version = 8;
    DefineSprite a{2, 1, {}};
    a.tags.push_back(Tag{place(1, 1)});
    a.tags.push_back(Tag{ShowFrame{}});
    DefineSprite m{4, 1, {}};
    m.tags.push_back(Tag{place(1, 3)});
    m.tags.push_back(Tag{ShowFrame{}});
    PlaceObject placeA = place(1, 2, at(10, 20));
    placeA.name = "a";
    PlaceObject placeM = place(2, 4, at(15, 20));
    placeM.name = "m";
    DefineSprite w{6, 1, {}};
    w.tags.push_back(Tag{place(1, 5)});
    w.tags.push_back(Tag{ShowFrame{}});
    PlaceObject placeW = place(3, 6, at(50, 50));
    placeW.name = "w";
    Bytes code = script.code;
    code.push_back(0);
    Bytes secondCode = second ? second->code : Bytes{};
    secondCode.push_back(0);
    parsed.tags = {Tag{rect(1, 0, 0, 10, 10, {255, 0, 0, 255})},
                   Tag{rect(3, 0, 0, 10, 10, {0, 0, 255, 255})},
                   Tag{rect(5, 0, 0, 20, 10, {0, 255, 0, 255})},
                   Tag{a},
                   Tag{m},
                   Tag{w},
                   Tag{placeA},
                   Tag{placeM},
                   Tag{placeW},
                   Tag{DoAction({}, code)},
                   Tag{ShowFrame{}}};
    if (second) {
        parsed.tags.push_back(Tag{moveTo(1, at(30, 20))});
        parsed.tags.push_back(Tag{DoAction({}, secondCode)});
        parsed.tags.push_back(Tag{ShowFrame{}});
    }
    auto run = std::make_unique<Run>();
    run->movie = Movie::fromParsed(std::move(parsed));
    run->player = std::make_unique<MoviePlayer>(
        run->movie, [r = run.get()](const QString& line) { r->lines << line; });
    if (second) run->player->tick();
    return run;
}

QImage render(Run& run) {
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    MovieRenderer(run.movie).render(p, *run.player, QRectF(0, 0, 100, 100));
    return image;
}

}  // namespace

class TestClipTransforms : public QObject {
    Q_OBJECT
  private slots:
    void readsPlacement_data();
    void readsPlacement();
    void writingTheMatrixMovesTheClip();
    void colorTransformColoursWhatIsDrawn();
    void colorSetsAndReadsTheClipsColour();
    void displayProperties_data();
    void displayProperties();
    void duplicateAtOwnDepthKeepsTheDrawing();
    void emptyClipCameFromNowhere();
    void timelineLeavesWhatScriptPlaced();
    void setMaskAnswers_data();
    void setMaskAnswers();
    void maskShowsOnlyWhereItIs();
    void hitTestReadsPointsInTheRoots();
    void clipScaledToNothingStandsAtAPoint();
    void hitTestFindsPaths();
    void sizeOfDrawnClips_data();
    void sizeOfDrawnClips();
    void nameIsWhatToStringGives();
    void aTargetClipIsFoundByItsPath();
    void aRemovedClipIsTheOneNowAtItsPath();
    void anUnloadedClipHasNoFrames();
};

void TestClipTransforms::readsPlacement_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("printed");
    QTest::newRow("matrix") << "a.transform.matrix"
                            << "(a=1, b=0, c=0, d=1, tx=10, ty=20)";
    QTest::newRow("colour") << "a.transform.colorTransform"
                            << "(redMultiplier=1, greenMultiplier=1, blueMultiplier=1, "
                               "alphaMultiplier=1, redOffset=0, greenOffset=0, blueOffset=0, "
                               "alphaOffset=0)";
    QTest::newRow("pixel bounds") << "a.transform.pixelBounds"
                                  << "(x=0, y=10, w=30, h=30)";
    QTest::newRow("concatenated matrix of the root") << "_root.transform.concatenatedMatrix"
                                                     << "(a=1, b=0, c=0, d=1, tx=0, ty=0)";
}

void TestClipTransforms::readsPlacement() {
    QFETCH(QString, path);
    QFETCH(QString, printed);
    auto run = play(Script().trace(path));
    QCOMPARE(run->lines, QStringList{printed});
}

// Reading gives a copy; only writing one back moves the clip, and the root's
// own placement reaches its children's concatenated matrix.
void TestClipTransforms::writingTheMatrixMovesTheClip() {
    Script s;
    s.value("a.transform.matrix").push("tx").push(99.0).op(0x4F).trace("a._x");
    s.assign("a.transform", "matrix", [](Script& v) { v.make("Matrix", {2, 0, 0, 2, 30, 40}); });
    s.trace("a._x").trace("a._xscale").trace("a.transform.pixelBounds");
    s.assign("_root", "_x", [](Script& v) { v.push(5.0); });
    s.trace("a.transform.concatenatedMatrix");
    auto run = play(s);
    QCOMPARE(run->lines, (QStringList{"10", "30", "200", "(x=10, y=20, w=60, h=60)",
                                      "(a=2, b=0, c=0, d=2, tx=35, ty=40)"}));
}

void TestClipTransforms::colorTransformColoursWhatIsDrawn() {
    Script s;
    s.assign("a.transform", "colorTransform", [](Script& v) {
        v.make("ColorTransform", {0, 1, 1, 0.5, 0, 255, 0, 0});
    });
    s.trace("a.transform.colorTransform").trace("a._alpha");
    auto run = play(s);
    QCOMPARE(run->lines,
             (QStringList{"(redMultiplier=0, greenMultiplier=1, blueMultiplier=1, "
                          "alphaMultiplier=0.5, redOffset=0, greenOffset=255, blueOffset=0, "
                          "alphaOffset=0)",
                          "50"}));
    QImage image = render(*run);
    QColor inside = image.pixelColor(12, 25);
    QVERIFY(qAbs(inside.red() - 128) <= 1);  // half of green over the white backdrop
    QCOMPARE(inside.green(), 255);
}

void TestClipTransforms::colorSetsAndReadsTheClipsColour() {
    Script s;
    // var c = new Color(a) (kept in a register-free way: as _root.c)
    s.push("c").value("a").push(1.0).push("Color").op(0x40).op(0x1D);
    s.traceCall(
        "c", "setRGB", [](Script& v) { v.push(double(0x336699)); }, 1);
    s.traceCall(
        "c", "getRGB", [](Script&) {}, 0);
    s.trace("a.transform.colorTransform");
    s.push("t").push(0.0).op(0x43).op(0x1D);  // var t = {}
    s.assign("t", "ra", [](Script& v) { v.push(50.0); });
    s.assign("t", "ab", [](Script& v) { v.push(-20.0); });
    s.traceCall(
        "c", "setTransform", [](Script& v) { v.value("t"); }, 1);
    s.push(0.0).value("c").push("getTransform").op(0x52).push("ra").op(0x4E).op(0x26);
    s.push(0.0).value("c").push("getTransform").op(0x52).push("rb").op(0x4E).op(0x26);
    s.push(0.0).value("c").push("getTransform").op(0x52).push("ab").op(0x4E).op(0x26);
    auto run = play(s);
    QCOMPARE(run->lines,
             (QStringList{"undefined", "3368601",
                          "(redMultiplier=0, greenMultiplier=0, blueMultiplier=0, "
                          "alphaMultiplier=1, redOffset=51, greenOffset=102, blueOffset=153, "
                          "alphaOffset=0)",
                          "undefined", "50", "51", "-20"}));
}

// Properties of clip "w" set in order ("name=value", a value in quotes a
// string), then one read.
void TestClipTransforms::displayProperties_data() {
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("printed");
    QTest::newRow("a flip keeps its sign") << QStringList{"_xscale=-50"} << "_xscale"
                                           << "-50";
    QTest::newRow("rotation wraps past 180") << QStringList{"_rotation=181"} << "_rotation"
                                             << "-179";
    QTest::newRow("rotation keeps -180") << QStringList{"_rotation=-180"} << "_rotation"
                                         << "-180";
    QTest::newRow("the other scale stays")
        << QStringList{"_yscale=-30", "_rotation=45"} << "_yscale"
        << "-30";
    QTest::newRow("the timeline's scale until set") << QStringList{} << "_xscale"
                                                    << "100";
    QTest::newRow("width scales the box") << QStringList{"_width=80"} << "_xscale"
                                          << "200";
    // Turned a quarter, the reference still divides the width by the turned
    // box's width and keeps _yscale for the height it sees.
    QTest::newRow("width of a turned clip: x scale")
        << QStringList{"_rotation=90", "_width=15"} << "_xscale"
        << "50";
    QTest::newRow("width of a turned clip: y scale")
        << QStringList{"_rotation=90", "_width=15"} << "_yscale"
        << "100";
    QTest::newRow("height of a turned clip")
        << QStringList{"_rotation=90", "_height=20"} << "_yscale"
        << "50";
    // 800 twips from 0 scaled to 266.64: the far corner lands on 267.
    QTest::newRow("widths from corners on whole twips") << QStringList{"_xscale=33.33"} << "_width"
                                                        << "13.35";
    QTest::newRow("blend mode at first") << QStringList{} << "blendMode"
                                         << "normal";
    QTest::newRow("blend mode by name") << QStringList{"blendMode='multiply'"} << "blendMode"
                                        << "multiply";
    QTest::newRow("blend mode by number") << QStringList{"blendMode=14"} << "blendMode"
                                          << "hardlight";
    QTest::newRow("blend mode of no name stays")
        << QStringList{"blendMode='screen'", "blendMode='glow'", "blendMode=99"} << "blendMode"
        << "screen";
    QTest::newRow("lock root at first") << QStringList{} << "_lockroot"
                                        << "false";
    QTest::newRow("lock root set") << QStringList{"_lockroot=1"} << "_lockroot"
                                   << "1";
    QTest::newRow("visible takes a number") << QStringList{"_visible=0"} << "_visible"
                                            << "false";
    QTest::newRow("visible ignores what is no number")
        << QStringList{"_visible=0", "_visible='false'"} << "_visible"
        << "false";
    QTest::newRow("visible takes a numeric string")
        << QStringList{"_visible=0", "_visible='1'"} << "_visible"
        << "true";
    // What a whole number of twips cannot hold is the integer's least.
    QTest::newRow("an infinite x") << QStringList{"_x=inf"} << "_x"
                                   << "-107374182.4";
    QTest::newRow("a NaN leaves x") << QStringList{"_x=5", "_x=nan"} << "_x"
                                    << "5";
    QTest::newRow("an infinite alpha is none") << QStringList{"_alpha=-inf"} << "_alpha"
                                               << "0";
    QTest::newRow("an infinite scale reads back") << QStringList{"_yscale=-inf"} << "_yscale"
                                                  << "-Infinity";
    QTest::newRow("an infinite turn is no angle") << QStringList{"_rotation=inf"} << "_rotation"
                                                  << "NaN";
    QTest::newRow("a NaN names the clip 0") << QStringList{"_name=nan"} << "_root.0._name"
                                            << "0";
    QTest::newRow("quality by name") << QStringList{"_quality='best'"} << "_highquality"
                                     << "2";
    QTest::newRow("quality of no name stays")
        << QStringList{"_quality='low'", "_quality='10'"} << "_quality"
        << "LOW";
    QTest::newRow("high quality below one is low") << QStringList{"_highquality=0.5"} << "_quality"
                                                   << "LOW";
    QTest::newRow("high quality from two is best") << QStringList{"_highquality=inf"} << "_quality"
                                                   << "BEST";
    QTest::newRow("negative high quality is high")
        << QStringList{"_highquality=0", "_highquality=-5"} << "_quality"
        << "HIGH";
    QTest::newRow("quality is the player's") << QStringList{"_quality='low'"} << "_root._quality"
                                             << "LOW";
    QTest::newRow("sound buffer time in whole seconds")
        << QStringList{"_soundbuftime=1.5"} << "_soundbuftime"
        << "1";
    QTest::newRow("an infinite sound buffer time")
        << QStringList{"_soundbuftime=inf"} << "_soundbuftime"
        << "-2147483648";
    QTest::newRow("text that is no number leaves the focus rectangle")
        << QStringList{"_root._focusrect=0", "_root._focusrect='abc'"} << "_root._focusrect"
        << "false";
}

void TestClipTransforms::displayProperties() {
    QFETCH(QStringList, sets);
    QFETCH(QString, read);
    QFETCH(QString, printed);
    Script s;
    for (const QString& set : sets) {
        // A name may say whose it is ("_root._focusrect"); else it is w's.
        QString target = set.section('=', 0, 0), value = set.section('=', 1);
        QString object = target.contains('.') ? target.section('.', 0, -2) : "w";
        s.assign(object, target.section('.', -1).toStdString(), [value](Script& v) {
            if (value.startsWith('\''))
                v.push(value.mid(1, value.size() - 2).toStdString());
            else
                v.push(value.toDouble());
        });
    }
    s.trace(read.contains('.') ? read : "w." + read);
    QCOMPARE(play(s)->lines, QStringList{printed});
}

// The copy takes the original's depth and so replaces it; what was drawn
// comes along all the same.
void TestClipTransforms::duplicateAtOwnDepthKeepsTheDrawing() {
    Script s;
    s.push(5.0).push("d").push(2.0).value("_root").push("createEmptyMovieClip").op(0x52).op(0x17);
    s.call("d", "beginFill", {double(0xFF0000)}).call("d", "moveTo", {0, 0});
    s.call("d", "lineTo", {10, 0}).call("d", "lineTo", {10, 10}).call("d", "lineTo", {0, 10});
    s.call("d", "endFill", {});
    s.push(5.0).push("e").push(2.0).value("d").push("duplicateMovieClip").op(0x52).op(0x17);
    s.trace("e._width").trace("d._width");
    QCOMPARE(play(s)->lines, (QStringList{"10", "undefined"}));
}

void TestClipTransforms::emptyClipCameFromNowhere() {
    Script s;
    s.push(5.0).push("d").push(2.0).value("_root").push("createEmptyMovieClip").op(0x52).op(0x17);
    s.traceCall(
        "d", "getBytesLoaded", [](Script&) {}, 0);
    s.traceCall(
        "d", "getBytesTotal", [](Script&) {}, 0);
    s.traceCall(
        "d", "getSWFVersion", [](Script&) {}, 0);
    s.trace("d._currentframe").trace("d._totalframes");
    QCOMPARE(play(s)->lines, (QStringList{"0", "0", "8", "0", "1"}));
}

// The timeline moves "a" on its second frame, and back when it goes back
// to the first (whose script runs again); once script has placed it, the
// move back does not reach it.
void TestClipTransforms::timelineLeavesWhatScriptPlaced() {
    Script first;
    first.trace("a._x");
    Script second;
    second.trace("a._x").assign("a", "_x", [](Script& v) { v.push(70.0); });
    second.code.insert(second.code.end(), {0x81, 2, 0, 0, 0});  // GotoFrame 0: the first frame
    second.trace("a._x");
    auto run = play(first, &second);
    QCOMPARE(run->lines, (QStringList{"10", "30", "70", "70"}));
}

void TestClipTransforms::setMaskAnswers_data() {
    QTest::addColumn<int>("kind");  // 0 clip, 1 path, 2 null, 3 a missing path, 4 nothing
    QTest::addColumn<QString>("answer");
    QTest::newRow("a clip") << 0 << "true";
    QTest::newRow("a path") << 1 << "true";
    QTest::newRow("null takes the mask away") << 2 << "true";
    QTest::newRow("a path to nothing") << 3 << "false";
    QTest::newRow("no argument") << 4 << "undefined";
}

void TestClipTransforms::setMaskAnswers() {
    QFETCH(int, kind);
    QFETCH(QString, answer);
    Script s;
    auto args = [kind](Script& v) {
        if (kind == 0) v.value("m");
        if (kind == 1) v.push("_level0.m");
        if (kind == 2) v.code.insert(v.code.end(), {0x96, 1, 0, 2});
        if (kind == 3) v.push("nothing");
    };
    s.traceCall("a", "setMask", args, kind == 4 ? 0 : 1);
    QCOMPARE(play(s)->lines, QStringList{answer});
}

// The red clip shows only where the mask clip is, and the mask is not drawn.
void TestClipTransforms::maskShowsOnlyWhereItIs() {
    Script s;
    s.traceCall(
        "a", "setMask", [](Script& v) { v.value("m"); }, 1);
    auto run = play(s);
    QImage image = render(*run);
    QCOMPARE(image.pixelColor(12, 25), QColor(Qt::white));  // red, outside the mask
    QCOMPARE(image.pixelColor(17, 25), QColor(Qt::red));    // red, inside the mask
    QCOMPARE(image.pixelColor(22, 25), QColor(Qt::white));  // the mask alone
}

// A point is in the root's coordinates: moving the root moves the point
// with what it holds ("a" covers 0..30 by 10..40 before the move).
void TestClipTransforms::hitTestReadsPointsInTheRoots() {
    auto at = [](double x, double y) { return [x, y](Script& s) { s.push(y).push(x); }; };
    Script s;
    s.traceCall("a", "hitTest", at(15, 25), 2);
    s.assign("_root", "_x", [](Script& v) { v.push(100.0); });
    s.traceCall("a", "hitTest", at(15, 25), 2).traceCall("a", "hitTest", at(115, 25), 2);
    QCOMPARE(play(s)->lines, (QStringList{"true", "true", "false"}));
}

// A clip scaled to nothing stands at the point its placement collapses it
// to: its box is hit there and nowhere else, and measures there.
void TestClipTransforms::clipScaledToNothingStandsAtAPoint() {
    auto at = [](double x, double y) { return [x, y](Script& s) { s.push(y).push(x); }; };
    auto zero = [](Script& v) { v.push(0.0); };
    Script s;
    s.assign("a", "_xscale", zero).assign("a", "_yscale", zero);
    s.traceCall("a", "hitTest", at(10, 20), 2).traceCall("a", "hitTest", at(15, 25), 2);
    s.push("b").value("_root").push(1.0).value("a").push("getBounds").op(0x52).op(0x1D);
    s.trace("b.xMin").trace("b.xMax").trace("b.yMin").trace("a._width");
    QCOMPARE(play(s)->lines, (QStringList{"true", "false", "10", "10", "20", "0"}));
}

// A path in text is read from the clip asked; an empty one names nothing.
void TestClipTransforms::hitTestFindsPaths() {
    Script s;
    for (const char* path : {"_root.m", "../m", "../w", ""})
        s.traceCall(
            "a", "hitTest", [path](Script& v) { v.push(std::string(path)); }, 1);
    QCOMPARE(play(s)->lines, (QStringList{"true", "true", "false", "false"}));
}

namespace {
// A filled w by h box at (x, y) in `clip`: a line where a side is 0.
void drawBox(Script& s, const QString& clip, double x, double y, double w, double h) {
    s.call(clip, "beginFill", {double(0xFF0000)}).call(clip, "moveTo", {x, y});
    s.call(clip, "lineTo", {x + w, y}).call(clip, "lineTo", {x + w, y + h});
    s.call(clip, "lineTo", {x, y + h}).call(clip, "endFill", {});
}
void makeClip(Script& s, const QString& parent, const std::string& name, double depth) {
    s.push(depth).push(name).push(2.0).value(parent).push("createEmptyMovieClip");
    s.op(0x52).op(0x17);
}
}  // namespace

// A new clip "d" holds what `contents` names; its properties are set in
// order, then some read.
void TestClipTransforms::sizeOfDrawnClips_data() {
    QTest::addColumn<QString>("contents");
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<QStringList>("reads");
    QTest::addColumn<QStringList>("printed");
    QTest::newRow("a side the box lacks scales to nothing")
        << "line" << QStringList{"_width=150"} << QStringList{"_xscale", "_yscale"}
        << QStringList{"300", "0"};
    QTest::newRow("a size given to nothing scales to nothing")
        << "nothing" << QStringList{"_width=150"} << QStringList{"_xscale", "_yscale"}
        << QStringList{"0", "0"};
    // Turned a quarter, the line has no width to scale.
    QTest::newRow("a turned line's width scales to nothing")
        << "line" << QStringList{"_rotation=90", "_width=150"}
        << QStringList{"_xscale", "_yscale", "_height"} << QStringList{"0", "100", "0"};
    // 80 pixels over the turned line's 8.7, in pixels: the last digit tells.
    QTest::newRow("sizes divide in pixels")
        << "line" << QStringList{"_rotation=10", "_height=80"} << QStringList{"_yscale"}
        << QStringList{"919.540229885058"};
    // The second square's corner stands at 565.69 twips down, kept at 566:
    // its far corner reaches 1131.69, a whole twip past the unrounded 1131.37.
    QTest::newRow("a child's placement stands on whole twips")
        << "squares" << QStringList{"_rotation=45"} << QStringList{"_width", "_height"}
        << QStringList{"28.3", "56.6"};
    QTest::newRow("a text field counts in the box")
        << "field" << QStringList{} << QStringList{"_width", "_height"} << QStringList{"60", "40"};
}

void TestClipTransforms::sizeOfDrawnClips() {
    QFETCH(QString, contents);
    QFETCH(QStringList, sets);
    QFETCH(QStringList, reads);
    QFETCH(QStringList, printed);
    Script s;
    makeClip(s, "_root", "d", 5);
    if (contents == "line") drawBox(s, "d", 0, 0, 50, 0);
    if (contents == "squares" || contents == "field") {
        makeClip(s, "d", "a", 1);
        drawBox(s, "d.a", 0, 0, 20, 20);
    }
    if (contents == "squares") {
        makeClip(s, "d", "b", 2);
        drawBox(s, "d.b", 0, 0, 20, 20);
        s.assign("d.b", "_x", [](Script& v) { v.push(20.0); });
        s.assign("d.b", "_y", [](Script& v) { v.push(20.0); });
    }
    if (contents == "field") {
        for (double n : {20.0, 40.0, 20.0, 20.0, 2.0}) s.push(n);
        s.push("t").push(6.0).value("d").push("createTextField").op(0x52).op(0x17);
    }
    for (const QString& set : sets) {
        double value = set.section('=', 1).toDouble();
        s.assign("d", set.section('=', 0, 0).toStdString(), [value](Script& v) { v.push(value); });
    }
    for (const QString& read : reads) s.trace("d." + read);
    QCOMPARE(play(s)->lines, printed);
}

// A name is text: an object's toString that gives a number names the
// object's type, and the object is asked for no number first.
void TestClipTransforms::nameIsWhatToStringGives() {
    Script s;
    s.push("o").push(0.0).push("Object").op(0x40).op(0x1D);
    s.assign("o", "toString", [](Script& v) { v.value("Math.floor"); });
    s.assign("o", "valueOf", [](Script& v) { v.value("Math.floor"); });
    s.assign("w", "_name", [](Script& v) { v.value("o"); });
    s.trace("_root.[type Object]._name");
    QCOMPARE(play(s)->lines, QStringList{"[type Object]"});
}

// A clip given as a method's target is looked up by its path: "twin" now
// names the newer clip, which stands before the older at a lower depth.
void TestClipTransforms::aTargetClipIsFoundByItsPath() {
    Script s;
    makeClip(s, "_root", "probe", 1);
    drawBox(s, "probe", 0, 0, 10, 10);
    for (auto [name, depth, x] : {std::tuple{"older", 50.0, 100.0}, {"newer", 40.0, 300.0}}) {
        s.push(name).push(depth).push("twin").push(2.0).value("_root");
        s.push("createEmptyMovieClip").op(0x52).op(0x1D);
        s.assign(name, "_x", [x = x](Script& v) { v.push(x); });
    }
    s.value("older").push(1.0).value("probe").push("getBounds").op(0x52);
    s.push("xMin").op(0x4E).op(0x26);
    s.value("older").push(1.0).value("probe").push("swapDepths").op(0x52).op(0x17);
    s.traceCall(
        "probe", "getDepth", [](Script&) {}, 0);
    s.traceCall(
        "older", "getDepth", [](Script&) {}, 0);
    QCOMPARE(play(s)->lines, (QStringList{"-300", "40", "50"}));
}

// A listener or a Color's clip that left the stage is the clip made at its
// path since; with none there, no listener is told.
void TestClipTransforms::aRemovedClipIsTheOneNowAtItsPath() {
    auto remove = [](Script& s, const QString& clip) {
        s.push(0.0).value(clip).push("removeMovieClip").op(0x52).op(0x17);
    };
    Script s;
    s.push("b").push(0.0).push("Object").op(0x40).op(0x1D);
    s.value("b").push(1.0).value("AsBroadcaster").push("initialize").op(0x52).op(0x17);
    makeClip(s, "_root", "l", 5);
    s.value("l").push(1.0).value("b").push("addListener").op(0x52).op(0x17);
    remove(s, "l");
    s.push("onFoo").push(1.0).value("b").push("broadcastMessage").op(0x52).op(0x26);
    makeClip(s, "_root", "l", 5);
    s.push("onFoo").push(1.0).value("b").push("broadcastMessage").op(0x52).op(0x26);
    s.value("l").push(1.0).value("b").push("removeListener").op(0x52).op(0x26);
    makeClip(s, "_root", "k", 6);
    s.push("c").value("k").push(1.0).push("Color").op(0x40).op(0x1D);
    remove(s, "k");
    makeClip(s, "_root", "k", 6);
    s.call("c", "setRGB", {double(0x00FF00)});
    s.push(0.0).value("k").push(1.0).push("Color").op(0x40).push("getRGB").op(0x52).op(0x26);
    QCOMPARE(play(s)->lines, (QStringList{"undefined", "true", "true", "65280"}));
}

// Unloaded as the frame ends, the clip plays nothing: no frames, loaded or
// to load, and no bytes.
void TestClipTransforms::anUnloadedClipHasNoFrames() {
    Script first;
    first.trace("w._totalframes");
    first.push(0.0).value("w").push("unloadMovie").op(0x52).op(0x17);
    Script second;
    for (const char* read : {"w._currentframe", "w._totalframes", "w._framesloaded"})
        second.trace(read);
    second.traceCall(
        "w", "getBytesTotal", [](Script&) {}, 0);
    QCOMPARE(play(first, &second)->lines, (QStringList{"1", "0", "0", "0", "0"}));
}

QTEST_MAIN(TestClipTransforms)
#include "TestClipTransforms.moc"
