// The Flash 8 display properties script reads and writes on a clip, over a
// small movie: the root holds clip "a", a red square, which its placement
// may give a glow. Filters read as copies, written ones are drawn.
#include <QPainter>
#include <QtTest>

#include "platform/swf/MoviePlayer.h"
#include "platform/swf/MovieRenderer.h"
#include "tests/swf/FixtureBuilders.h"
#include "tools/swfwriter/BitmapEncoder.h"
#include "tools/swfwriter/FilterEncoder.h"

using namespace swf;

namespace {

// Expressions as action bytes, each leaving its value on the stack.
Bytes str(const std::string& text) {
    // A push action: code, 16-bit length, then type 0 for a string. The length counts the type
    // byte and the closing zero, so "a" gives 0x96, 3, 0, 0, 'a', 0. Its high byte is fixed at 0,
    // which limits text to 253 characters.
    Bytes b{0x96, uint8_t(text.size() + 2), 0, 0};
    for (char c : text) b.push_back(uint8_t(c));
    b.push_back(0);
    return b;
}

Bytes num(int32_t n) {
    // The unsigned copy lets a negative number split into its two's complement bytes, lowest
    // first: -10 goes out as F6 FF FF FF after type 7, the 32-bit integer.
    auto u = uint32_t(n);
    return {0x96, 5, 0, 7, uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
}

// Type 3 carries no data, so the length covers just the type byte.
Bytes undefinedValue() {
    return {0x96, 1, 0, 3};
}

// The order of the parts is the order in which the actions run, and so the order in which values
// land on the stack.
Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        for (uint8_t b : p) out.push_back(b);
    return out;
}

// Fits actions below 0x80, which have no length or data after their code.
Bytes op(uint8_t code) {
    return {code};
}

// GetVariable (0x1C) pops the name and pushes what it finds, looked up from the timeline that runs
// the code.
Bytes var(const std::string& name) {
    return join({str(name), op(0x1C)});
}

// GetMember (0x4E) pops the name, then the object beneath it. The result is code, not a value:
// each use in a script runs the read again, and the tests lean on this to see a property before
// and after a write.
Bytes member(const Bytes& object, const std::string& name) {
    return join({object, str(name), op(0x4E)});
}

// An array element is a member whose name is a number, so the same action reads it.
Bytes index(const Bytes& object, int i) {
    return join({object, num(i), op(0x4E)});
}

// A statement: object.name = value.
Bytes setMember(const Bytes& object, const std::string& name, const Bytes& value) {
    // SetMember (0x4F) pops value, name and object in that order and pushes nothing, so statements
    // can follow one another without clearing the stack.
    return join({object, str(name), value, op(0x4F)});
}

Bytes trace(const Bytes& value) {
    return join({value, op(0x26)});
}

// Builds new flash.filters.cls(args...). NewMethod (0x53) wants the class name on top, then the
// object, the argument count and the arguments with the first uppermost. Hence the reverse loop:
// {5, 6, 3} is pushed as 3, 6, 5, then the count 3. The new object stays on the stack.
Bytes newFilter(const std::string& cls, std::vector<int32_t> args) {
    Bytes out;
    for (auto it = args.rbegin(); it != args.rend(); ++it) out = join({out, num(*it)});
    return join(
        {out, num(int32_t(args.size())), member(var("flash"), "filters"), str(cls), op(0x53)});
}

// InitArray (0x42) pops the count, then element 0 first, so items are pushed last to first. No
// items gives a count of 0 and an empty array.
Bytes array(std::vector<Bytes> items) {
    Bytes out;
    for (auto it = items.rbegin(); it != items.rend(); ++it) out = join({out, *it});
    return join({out, num(int32_t(items.size())), op(0x42)});
}

// InitObject (0x43) pops the count, then that many pairs, each with its value above its name. The
// pairs need no reversing, since members are found by name.
Bytes object(std::vector<std::pair<std::string, Bytes>> fields) {
    Bytes out;
    for (const auto& [name, value] : fields) out = join({out, str(name), value});
    return join({out, num(int32_t(fields.size())), op(0x43)});
}

Bytes clipA() {
    return var("a");
}

// The movie: clip "a" at (40, 40), a 20-pixel red square, with `placed`
// filters on its placement, running `code` on the root's first frame.
std::shared_ptr<const Movie> movieOf(Bytes code, const std::vector<FilterDef>& placed = {},
                                     uint8_t version = 8) {
    using namespace fixtures::detail;
    // A zero byte ends an action list. The code came in by value, so the caller's bytes stay
    // without it and can be joined into further scripts.
    code.push_back(0);
    ParsedMovie parsed;
    parsed.header = header(100, 100);
    parsed.header.version = version;
    // Character 2, a sprite of one frame that places shape 1 at its own origin. The root then
    // places character 2 at depth 1.
    DefineSprite a{2, 1, {}};
    a.tags.push_back(Tag{place(1, 1)});
    a.tags.push_back(Tag{ShowFrame{}});
    PlaceObject placeA = place(1, 2, at(40, 40));
    placeA.name.emplace(1, 'a');  // GCC 12 under the sanitizers misreads = "a"
    // A filter list needs the third form of the placement tag, so the version is raised just when
    // there are filters to carry; without them the placement stays as the fixture builds it.
    if (!placed.empty()) {
        placeA.version = 3;
        placeA.filters.emplace();
        for (const FilterDef& f : placed) placeA.filters->push_back(FilterEncoder::encode(f));
    }
    // Definitions stand before what uses them: shape 1, sprite 2, then the placement. The script
    // and the placement both precede ShowFrame and so belong to the same frame, where the script
    // can find "a".
    parsed.tags = {Tag{SetBackgroundColor{{255, 255, 255, 255}}},
                   Tag{rect(1, 0, 0, 20, 20, {220, 0, 0, 255})},
                   Tag{a},
                   Tag{placeA},
                   Tag{DoAction({}, code)},
                   Tag{ShowFrame{}}};
    return Movie::fromParsed(std::move(parsed));
}

QStringList traceOf(Bytes code, const std::vector<FilterDef>& placed = {}, uint8_t version = 8) {
    // Declared before the player because the callback holds a reference to it and must not outlive
    // it. There is no tick: building the player already plays the first frame, and its traces are
    // all that is returned.
    QStringList lines;
    MoviePlayer player(movieOf(std::move(code), placed, version),
                       [&](const QString& line) { lines << line; });
    return lines;
}

// The first frame of `movie` at 100 by 100 pixels, over magenta.
QImage firstFrame(const std::shared_ptr<const Movie>& movie) {
    MoviePlayer player(movie);
    // The image has the size of the stage, so a movie pixel is an image pixel and the tests can
    // name points in movie coordinates.
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    // Magenta is in none of the movies, so a spot the renderer leaves undrawn cannot pass for the
    // white background.
    image.fill(Qt::magenta);
    QPainter p(&image);
    MovieRenderer(movie).render(p, player, QRectF(0, 0, 100, 100));
    return image;
}

QImage render(Bytes code) {
    return firstFrame(movieOf(std::move(code)));
}

// Clip "a" at (40, 40) places a 20 by 10 shape filled, unsmoothed, with a
// black and a white pixel, each 10 pixels wide. The root's first frame
// runs `code`.
QImage renderSmoothing(Bytes code) {
    using namespace fixtures::detail;
    code.push_back(0);
    ParsedMovie parsed;
    parsed.header = header(100, 100);
    parsed.header.version = 8;
    FillStyle fill;
    fill.kind = FillKind::HardClippedBitmap;
    fill.bitmapId = 3;
    // Before the matrix a bitmap pixel measures one shape unit, so a scale of 10 * px makes it 10
    // pixels wide and the two pixels fill the 20 by 10 rectangle below.
    fill.bitmapMatrix = at(0, 0, 10 * px, 10 * px);
    PathBuilder path;
    // Fill styles count from 1, with 0 meaning no fill, so this picks the bitmap fill passed to
    // shape() below.
    path.fill1(1).rect(0, 0, 20 * px, 10 * px);
    DefineSprite a{2, 1, {}};
    a.tags.push_back(Tag{place(1, 4)});
    a.tags.push_back(Tag{ShowFrame{}});
    PlaceObject placeA = place(1, 2, at(40, 40));
    placeA.name.emplace(1, 'a');
    // As in movieOf, with bitmap 3 ahead of shape 4, whose fill refers to it by that number.
    parsed.tags = {Tag{SetBackgroundColor{{255, 255, 255, 255}}},
                   Tag{BitmapEncoder::lossless2(3, 2, 1, {0xFF000000u, 0xFFFFFFFFu})},
                   Tag{shape(4, path, {{fill}, {}})},
                   Tag{a},
                   Tag{placeA},
                   Tag{DoAction({}, code)},
                   Tag{ShowFrame{}}};
    return firstFrame(Movie::fromParsed(std::move(parsed)));
}

// Also the starting point for the other kinds below, which copy it and change the kind and a few
// fields. Script sees the colour as 0x00A000, which is 160 * 256 = 40960.
FilterDef greenGlow() {
    FilterDef glow;
    glow.kind = FilterKind::Glow;
    glow.colors = {{0, {0, 160, 0, 255}}};
    glow.blurX = glow.blurY = 12;
    glow.strength = 2;
    glow.passes = 2;
    return glow;
}

}  // namespace

// Lets QTest columns and QFETCH carry these types. The macro specializes a Qt template and so has
// to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(swf::Bytes)
Q_DECLARE_METATYPE(swf::FilterDef)

class TestClipEffects : public QObject {
    Q_OBJECT
  private slots:
    // The placement's filters read as new filter objects each time.
    void readsPlacedFilters() {
        Bytes filters = member(clipA(), "filters");
        Bytes first = index(filters, 0);
        Bytes code = join({trace(member(filters, "length")), trace(member(first, "color")),
                           trace(member(first, "blurX")), trace(member(first, "quality")),
                           trace(member(first, "strength")),
                           trace(join({first, index(filters, 0), op(0x49)}))});
        // The last trace compares two reads of element 0 with Equals2 (0x49). Objects are equal
        // only to themselves, so "false" shows that the reads gave two objects.
        QCOMPARE(traceOf(code, {greenGlow()}),
                 (QStringList{"1", "40960", "12", "2", "2", "false"}));
    }

    // Each kind of placed filter, in the units script reads.
    void placedFiltersRead_data() {
        QTest::addColumn<FilterDef>("filter");
        QTest::addColumn<QStringList>("properties");
        QTest::addColumn<QStringList>("expected");
        FilterDef bevel = greenGlow();
        bevel.kind = FilterKind::Bevel;
        // The first colour reads as the highlight and this second one as the shadow: 0x0000FF is
        // 255, and an alpha of 51 out of 255 reads as 0.2.
        bevel.colors.push_back({0, {0, 0, 255, 51}});
        bevel.angle = 1;  // radians, which 16.16 holds exactly
        bevel.distance = 3;
        bevel.inner = true;
        QTest::newRow("inner bevel")
            << bevel << QStringList{"highlightColor", "shadowColor", "shadowAlpha",
                                    "angle",          "distance",    "type"}
            << QStringList{"40960", "255", "0.2", "57.2957795130823", "3", "inner"};
        // The type is read from two flags: inner gives "inner", neither gives "outer", and onTop,
        // set next with inner still off, gives "full".
        bevel.inner = false;
        QTest::newRow("outer bevel") << bevel << QStringList{"type"} << QStringList{"outer"};
        bevel.onTop = true;
        QTest::newRow("full bevel") << bevel << QStringList{"type"} << QStringList{"full"};
        FilterDef shadow = greenGlow();
        shadow.kind = FilterKind::DropShadow;
        // Script sees this flag turned round: a source that is not composited reads as hideObject
        // true.
        shadow.compositeSource = false;
        shadow.knockout = true;
        QTest::newRow("shadow without its object")
            << shadow << QStringList{"hideObject", "knockout", "inner"}
            << QStringList{"true", "true", "false"};
        FilterDef gradient = greenGlow();
        gradient.kind = FilterKind::GradientGlow;
        // One list of ratio and colour comes back as three arrays. Red without alpha splits into
        // 16711680 and 0, opaque blue into 255 and 1, while the ratios 0 and 200 stay on their
        // scale of 0 to 255.
        gradient.colors = {{0, {255, 0, 0, 0}}, {200, {0, 0, 255, 255}}};
        QTest::newRow("gradient glow")
            << gradient << QStringList{"colors", "alphas", "ratios", "type"}
            << QStringList{"16711680,255", "0,1", "0,200", "outer"};
        FilterDef convolution;
        convolution.kind = FilterKind::Convolution;
        convolution.columns = 2;
        convolution.rows = 1;
        // Both numbers are exact in a float, so their printed text has no rounding digits. The
        // same holds for the 0.5 of the colour matrix below.
        convolution.matrix = {0.5f, -2};
        convolution.divisor = 4;
        convolution.defaultColor = {0, 0, 255, 255};
        convolution.preserveAlpha = false;
        QTest::newRow("convolution")
            << convolution
            << QStringList{"matrixX", "matrixY", "matrix", "divisor", "color", "preserveAlpha"}
            << QStringList{"2", "1", "0.5,-2", "4", "255", "false"};
        FilterDef grey;
        grey.kind = FilterKind::ColorMatrix;
        // The matrix is 4 rows of 5, so index 4 is the offset that ends the red row. The other 18
        // cells are expected to read 0 and so rest on a FilterDef starting with zeros there.
        grey.colorMatrix[0] = 0.5f;
        grey.colorMatrix[4] = 16;
        QTest::newRow("colour matrix") << grey << QStringList{"matrix"}
                                       << QStringList{"0.5,0,0,0,16,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"};
    }

    void placedFiltersRead() {
        QFETCH(FilterDef, filter);
        QFETCH(QStringList, properties);
        QFETCH(QStringList, expected);
        Bytes first = index(member(clipA(), "filters"), 0);
        Bytes code;
        // Each property is traced through its own fresh read of the filter, so the lines come out
        // in the order of the properties column.
        for (const QString& p : properties)
            code = join({code, trace(member(first, p.toStdString()))});
        QCOMPARE(traceOf(code, {filter}), expected);
    }

    // What script writes reads back the same through the drawn list.
    void writtenFiltersReadBack() {
        Bytes first = index(member(clipA(), "filters"), 0);
        // The constructor takes distance, angle, highlight colour and alpha, shadow colour and
        // alpha, blurX, blurY, strength and quality. The type is left out and so is "inner";
        // writing to it afterwards changes just the copy that was read.
        Bytes code = join(
            {setMember(clipA(), "filters",
                       array({newFilter("BevelFilter", {2, 30, 65280, 1, 255, 0, 3, 4, 5, 6})})),
             setMember(first, "type", str("ignored")), trace(member(first, "type")),
             trace(member(first, "shadowColor")), trace(member(first, "quality")),
             trace(member(first, "angle")), trace(member(first, "blurY"))});
        QCOMPARE(traceOf(code), (QStringList{"inner", "255", "6", "30", "4"}));
    }

    // Written filters are copied in: what is not a filter is left out, and
    // changing the object written changes nothing on the clip.
    void writesFilters() {
        Bytes filters = member(clipA(), "filters");
        // DefineLocal (0x3C) pops the value, then the name pushed before it. Of the four items,
        // the number and the string are dropped, so the glow moves up to index 1, and the placed
        // glow is replaced, not added to: the length is 2. Setting blurY on the script's own
        // object leaves the clip at 6. A value that is no array empties the list.
        Bytes code = join(
            {str("blur"), newFilter("BlurFilter", {5, 6, 3}), op(0x3C),
             setMember(clipA(), "filters",
                       array({var("blur"), num(7), str("glow"), newFilter("GlowFilter", {255})})),
             setMember(var("blur"), "blurY", num(1)), trace(member(filters, "length")),
             trace(member(index(filters, 0), "blurY")), trace(member(index(filters, 1), "color")),
             setMember(clipA(), "filters", str("none")), trace(member(filters, "length"))});
        QCOMPARE(traceOf(code, {greenGlow()}), (QStringList{"2", "6", "255", "0"}));
    }

    // What script wrote reads back as written, even what is not drawn: a
    // displacement map, a colour matrix's numbers past a float's precision.
    void writtenFiltersReadAsWritten() {
        // Divide (0x0D) makes 1 / 10, since num pushes whole numbers. A float would hold
        // 0.100000001490116, so reading exactly "0.1" shows that the double was kept.
        Bytes tenth = join({num(1), num(10), op(0x0D)});
        Bytes matrix = join({tenth, num(1), op(0x42)});
        // Written out because newFilter takes whole numbers and this argument is an array:
        // argument, count, object, class name, NewMethod.
        Bytes colour = join(
            {matrix, num(1), member(var("flash"), "filters"), str("ColorMatrixFilter"), op(0x53)});
        Bytes filters = member(clipA(), "filters");
        Bytes code = join(
            {setMember(clipA(), "filters", array({newFilter("DisplacementMapFilter", {}), colour})),
             trace(member(filters, "length")), trace(member(index(filters, 0), "mode")),
             trace(index(member(index(filters, 1), "matrix"), 0))});
        QCOMPARE(traceOf(code), (QStringList{"2", "wrap", "0.1"}));
    }

    void blendModes_data() {
        QTest::addColumn<Bytes>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("by number") << num(3) << "multiply";
        QTest::newRow("the last number") << num(14) << "hardlight";
        QTest::newRow("by name") << str("difference") << "difference";
        QTest::newRow("layer") << str("layer") << "layer";
    }

    void blendModes() {
        QFETCH(Bytes, value);
        QFETCH(QString, expected);
        Bytes mode = member(clipA(), "blendMode");
        // The same read runs before and after the write, so the first line also checks the
        // default. A mode set by number is read back by its name.
        Bytes code = join({trace(mode), setMember(clipA(), "blendMode", value), trace(mode)});
        QCOMPARE(traceOf(code), (QStringList{"normal", expected}));
    }

    // Rectangles go in as any object with x, y, width and height and come
    // back as new objects; undefined takes them away.
    void rectanglesReadBack_data() {
        QTest::addColumn<QString>("property");
        QTest::newRow("scale9Grid") << "scale9Grid";
        QTest::newRow("scrollRect") << "scrollRect";
    }

    void rectanglesReadBack() {
        QFETCH(QString, property);
        std::string name = property.toStdString();
        Bytes rect = member(clipA(), name);
        Bytes code = join(
            {trace(rect),
             setMember(
                 clipA(), name,
                 object({{"x", num(1)}, {"y", num(2)}, {"width", num(30)}, {"height", num(40)}})),
             trace(member(rect, "x")), trace(member(rect, "y")), trace(member(rect, "width")),
             trace(member(rect, "height")), setMember(clipA(), name, undefinedValue()),
             trace(rect)});
        QCOMPARE(traceOf(code), (QStringList{"undefined", "1", "2", "30", "40", "undefined"}));
    }

    // The 9-slice grid keeps whole pixels, and a negative width or height
    // clears it.
    void scaleGridKeepsWholePixels_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fractions dropped") << 20.01 << 20.99 << "10,10,20,20";
        QTest::newRow("negative width") << -10.0 << 20.0 << "undefined";
        QTest::newRow("negative height") << 20.0 << -10.0 << "undefined";
    }
    void scaleGridKeepsWholePixels() {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QString, expected);
        Bytes grid = member(clipA(), "scale9Grid");
        Bytes code = join({setMember(clipA(), "scale9Grid",
                                     object({{"x", num(10.99)},
                                             {"y", num(10.5)},
                                             {"width", num(width)},
                                             {"height", num(height)}})),
                           trace(grid), trace(member(grid, "x")), trace(member(grid, "y")),
                           trace(member(grid, "width")), trace(member(grid, "height"))});
        QStringList lines = traceOf(code);
        // Checked first because the next line takes lines[0] and the four after it.
        QCOMPARE(lines.size(), 5);
        // A cleared grid is judged by its own trace alone; otherwise that trace is skipped and the
        // four members are joined to match the expected text.
        QCOMPARE(expected == "undefined" ? lines[0] : lines.mid(1).join(','), expected);
    }

    void flagsReadBack() {
        // The number 1 reads back as a Boolean, and a colour keeps its low 24 bits: 0x1FF0000
        // becomes 0xFF0000, which is 16711680.
        Bytes code = join(
            {trace(member(clipA(), "cacheAsBitmap")), setMember(clipA(), "cacheAsBitmap", num(1)),
             trace(member(clipA(), "cacheAsBitmap")), trace(member(clipA(), "opaqueBackground")),
             setMember(clipA(), "opaqueBackground", num(0x1FF0000)),
             trace(member(clipA(), "opaqueBackground"))});
        QCOMPARE(traceOf(code), (QStringList{"false", "true", "undefined", "16711680"}));
    }

    // forceSmoothing is taken but reads as nothing, as the reference has it.
    void forceSmoothingReadsNothing() {
        Bytes code = join({trace(member(clipA(), "forceSmoothing")),
                           setMember(clipA(), "forceSmoothing", num(1)),
                           trace(member(clipA(), "forceSmoothing"))});
        QCOMPARE(traceOf(code), (QStringList{"undefined", "undefined"}));
    }

    // Forced smoothing blends the pixels of the shapes the clip places,
    // whose fill asks for none.
    void forcedSmoothingBlendsPlacedShapes() {
        const QPoint edge(49, 45);  // the black pixel's last column
        // The control: without forced smoothing the edge pixel stays pure black, so the grey below
        // can come only from the property.
        QCOMPARE(renderSmoothing({}).pixelColor(edge), QColor(Qt::black));
        QColor smoothed =
            renderSmoothing(setMember(clipA(), "forceSmoothing", num(1))).pixelColor(edge);
        // A wide band, because how much white mixes in depends on the filtering; it need only be
        // clearly neither black nor white.
        QVERIFY2(smoothed.red() > 60 && smoothed.red() < 200, qPrintable(smoothed.name()));
    }

    // Before version 8 these names are plain slots of the clip.
    void olderMoviesHavePlainSlots() {
        // Neither 5 nor "anything" would survive as a filter list or a blend mode, so reading them
        // back unchanged shows that no conversion took place.
        Bytes code = join({trace(member(clipA(), "filters")), setMember(clipA(), "filters", num(5)),
                           setMember(clipA(), "blendMode", str("anything")),
                           trace(member(clipA(), "filters")), trace(member(clipA(), "blendMode"))});
        QCOMPARE(traceOf(code, {}, 7), (QStringList{"undefined", "5", "anything"}));
    }

    // A blur script gives spreads the square past its edge; taking the
    // filters away leaves the edge sharp.
    void drawsScriptFilters() {
        Bytes blur = setMember(clipA(), "filters", array({newFilter("BlurFilter", {16, 16, 2})}));
        QImage plain = render({});
        QImage blurred = render(blur);
        // Both writes happen in one frame's script, so the picture shows the state after the
        // second.
        QImage cleared = render(join({blur, setMember(clipA(), "filters", array({}))}));
        // The square covers 40 to 60 both ways: the first point is 4 pixels left of its edge, the
        // second is its centre.
        QPoint outside(36, 50), inside(50, 50);
        QCOMPARE(plain.pixelColor(outside), QColor(Qt::white));
        QColor spread = blurred.pixelColor(outside);
        // Red spread over white lowers green far more than red. Half and half, (220, 0, 0) over
        // white is about (237, 127, 127), so the gap between the channels tells a tint from plain
        // white.
        QVERIFY2(spread.red() > spread.green() + 20, qPrintable(spread.name()));
        QVERIFY2(blurred.pixelColor(inside).red() > 150, "the square is gone");
        QCOMPARE(cleared.pixelColor(outside), QColor(Qt::white));
    }

    // The scroll rectangle's window shows the right half of the square at
    // the clip's origin; nothing shows past the window.
    void drawsScrollRect() {
        Bytes code = setMember(
            clipA(), "scrollRect",
            object({{"x", num(10)}, {"y", num(0)}, {"width", num(10)}, {"height", num(20)}}));
        QImage image = render(code);
        // The window takes x 10 to 20 of the square and shows it from 40 to 50, so this point is
        // red and (55, 50), red without the window, turns white.
        QVERIFY2(image.pixelColor(45, 50).red() > 200, "the window shows nothing");
        QCOMPARE(image.pixelColor(55, 50), QColor(Qt::white));
        QCOMPARE(image.pixelColor(45, 65), QColor(Qt::white));
    }

    // An opaque background fills the window beneath the object.
    void drawsOpaqueBackground() {
        Bytes code = join(
            {setMember(
                 clipA(), "scrollRect",
                 object({{"x", num(-10)}, {"y", num(0)}, {"width", num(40)}, {"height", num(20)}})),
             setMember(clipA(), "opaqueBackground", num(0x0000FF))});
        // The window starts at x = -10, which moves the square 10 pixels right to 50 to 70, inside
        // a window from 40 to 80. Along y = 50 the points therefore meet background, square,
        // background again and, at 85, the white stage.
        QImage image = render(code);
        QCOMPARE(image.pixelColor(45, 50), QColor(Qt::blue));
        QVERIFY2(image.pixelColor(55, 50).red() > 200, "the square is gone");
        QCOMPARE(image.pixelColor(75, 50), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(85, 50), QColor(Qt::white));
    }
};

// Supplies main(). The moc output is included below because the Q_OBJECT class is declared in this
// source file and not in a header.
QTEST_MAIN(TestClipEffects)
#include "TestClipEffects.moc"
