// BitmapData on the script machine alone: its size limits, what reading
// back premultiplied pixels gives, each pixel method on small bitmaps, and
// the memory a script may hold. Rectangles, points and transforms are plain
// objects with the properties the methods read.
#include <QtTest>
#include <map>

#include "platform/swf/avm1/Vm.h"

using namespace swf::avm1;

namespace {
// Each test builds its own Fixture, and with it its own script machine, so bitmaps, replaced
// classes and the memory count of one test or data row never reach the next. The helpers go in by
// the names a script would use, so what a test sees is what a script would see.
struct Fixture {
    explicit Fixture(int version = 8) : vm(version) {
        // One test can make a great many calls on a single machine: dissolvesRoundAnOrder reads
        // 100 pixels back after each of 100 dissolves, over ten thousand calls. The limit is set
        // first and the budget reset after it.
        vm.limits().actionsPerRun = 1'000'000;
        vm.resetBudget();
    }
    Vm vm;

    // The class is looked up by name at every call rather than kept, so it follows whatever
    // flash.display holds at that moment, as a script's own lookup would.
    Value bitmapClass() {
        Value flash = vm.get(vm.global(), "flash");
        return vm.get(vm.get(flash, "display"), "BitmapData");
    }
    // The fill is a double because a script number is one, and 0xFFFFFFFF does not fit an int. A
    // size the class refuses, or one past the memory cap, gives a value that is no object, so
    // tests of refusals ask isObject() before anything else.
    Value bitmap(int w, int h, bool transparent = true, double fill = 0xFFFFFFFF) {
        return vm.construct(bitmapClass(), {w, h, transparent, fill});
    }
    // The arguments are taken by value: a test that passes a named vector keeps its own copy,
    // while a braced list is moved on without another one.
    Value call(const Value& self, const char* name, std::vector<Value> args = {}) {
        return vm.callMethod(self, name, std::move(args));
    }
    // The properties become the object's own members, set in the order given. That matters to the
    // methods that refuse inherited coordinates; the tests for those build their objects with a
    // prototype instead.
    Value object(std::initializer_list<std::pair<const char*, Value>> props) {
        Object* o = vm.newObject();
        for (const auto& [name, value] : props) vm.set(o, name, value);
        return o;
    }
    Value rect(int x, int y, int w, int h) {
        return object({{"x", x}, {"y", y}, {"width", w}, {"height", h}});
    }
    Value point(int x, int y) { return object({{"x", x}, {"y", y}}); }
    // A flash.geom.ColorTransform: four multipliers, then four offsets.
    Value colorTransform(const QList<double>& numbers) {
        // The real class is constructed because the colorTransform method answers -3 for a
        // lookalike. Fewer than eight numbers may be given, as the call with four zeros does; the
        // offsets are then left to the class.
        Value geom = vm.get(vm.get(vm.global(), "flash"), "geom");
        std::vector<Value> args(numbers.begin(), numbers.end());
        return vm.construct(vm.get(geom, "ColorTransform"), std::move(args));
    }
    uint32_t pixel(const Value& bmp, int x, int y) {
        // The answer may come as a signed number, -1 for opaque white, and casting a negative
        // double straight to an unsigned type is undefined in C++, so it goes through int32_t. An
        // answer of -1 for a failed call would look the same as 0xFFFFFFFF here.
        return uint32_t(int32_t(vm.toNumber(call(bmp, "getPixel32", {x, y}))));
    }
    // Pixels row by row, as "rrggbb" or "aarrggbb" with alpha.
    QStringList rows(const Value& bmp, bool alpha = false) {
        QStringList out;
        // The sizes are read through the script properties, so a mistake in width or height shows
        // up as missing or extra pixels in every test that compares rows.
        int w = vm.toInt32(vm.get(bmp, "width")), h = vm.toInt32(vm.get(bmp, "height"));
        for (int y = 0; y < h; ++y) {
            QStringList row;
            for (int x = 0; x < w; ++x) {
                uint32_t p = pixel(bmp, x, y);
                // The padding keeps leading zeros, which QString::number drops: 0x0000AA would
                // come out as "aa" and not match "0000aa".
                row << QString::number(alpha ? p : (p & 0xFFFFFF), 16)
                           .rightJustified(alpha ? 8 : 6, '0');
            }
            out << row.join(' ');
        }
        return out;
    }
};
}  // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data fills
// the table for the slot of the same name without the ending. A test that is defined but not
// declared here does not run.
class TestBitmapData : public QObject {
    Q_OBJECT
  private slots:
    void refusesSizes_data();
    void refusesSizes();
    void readsBackPixels_data();
    void readsBackPixels();
    void disposedAnswersMinusOne();
    void listsItsMembersButKeepsThem();
    void fillsAndFloods();
    void copiesClippedAndOverlapping();
    void copiesThroughAlphaBitmap();
    void copiesAsTheReferenceRounds_data();
    void copiesAsTheReferenceRounds();
    void copiesNameTheArgumentAtFault_data();
    void copiesNameTheArgumentAtFault();
    void copiesChannels();
    void transformsColours_data();
    void transformsColours();
    void scrolls();
    void mergesAndMaps();
    void mergesWithinBounds();
    void thresholdTestsKeptPixels();
    void findsColourBounds();
    void hitTests();
    void answersCalls_data();
    void answersCalls();
    void hitTestNamesTheArgumentAtFault_data();
    void hitTestNamesTheArgumentAtFault();
    void drawAnswersBySource_data();
    void drawAnswersBySource();
    void forInListsItsProperties();
    void rectanglesComeFromTheMoviesClass();
    void noiseAndDissolveFollowTheSeed();
    void noiseDrawsAsTheReference();
    void perlinNoiseFollowsItsSettings();
    void dissolvesRoundAnOrder();
    void drawsBitmapsThroughMatrix();
    void appliesColourMatrix();
    void appliesFilters_data();
    void appliesFilters();
    void displacesByMap_data();
    void displacesByMap();
    void farArgumentsTouchNothing();
    void scriptMemoryIsCapped();
    void generatesFilterRects_data();
    void generatesFilterRects();
};

// The rows stand on both sides of each limit. Version 8 takes 2880 a side and refuses 2881.
// Version 10 takes 8191 and refuses 8192, and it also bounds the area: 4095 by 4096 is 16773120
// pixels and passes, 4096 by 4096 is 16777216 and does not, though each side alone is well within
// reach.
void TestBitmapData::refusesSizes_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("made");
    QTest::newRow("8: 2880 square") << 8 << 2880 << 2880 << true;
    QTest::newRow("8: 2881 wide") << 8 << 2881 << 1 << false;
    QTest::newRow("8: 2881 high") << 8 << 1 << 2881 << false;
    QTest::newRow("10: 8191 wide") << 10 << 8191 << 1 << true;
    QTest::newRow("10: 8192 wide") << 10 << 8192 << 1 << false;
    QTest::newRow("10: 4095 by 4096") << 10 << 4095 << 4096 << true;
    QTest::newRow("10: 4096 square") << 10 << 4096 << 4096 << false;
    QTest::newRow("zero wide") << 8 << 0 << 5 << false;
    QTest::newRow("negative high") << 8 << 5 << -1 << false;
}

void TestBitmapData::refusesSizes() {
    QFETCH(int, version);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, made);
    Fixture f(version);
    Value bmp = f.bitmap(width, height);
    // A refused size makes construct give something that is no object, not a bitmap with a width
    // of -1 as a disposed one has. The width is then read just for the sizes that were made.
    QCOMPARE(bmp.isObject(), made);
    if (made) QCOMPARE(f.vm.toNumber(f.vm.get(bmp, "width")), double(width));
}

// A transparent bitmap keeps each colour multiplied by its alpha and divides again on reading, so
// what comes back may differ from what was written. The rows give both values, and their
// differences come from that rounding.
void TestBitmapData::readsBackPixels_data() {
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<bool>("keepAlpha");  // setPixel rather than setPixel32
    QTest::addColumn<uint>("written");
    QTest::addColumn<uint>("read");
    QTest::newRow("opaque stays") << true << false << 0xFF123456u << 0xFF123456u;
    // With an alpha of 0 each channel is kept as 0, so the colour 0xAAAAAA cannot be had back.
    QTest::newRow("no alpha reads as nothing") << true << false << 0x00AAAAAAu << 0u;
    QTest::newRow("near opaque rounds back") << true << false << 0xFEAABBCCu << 0xFEAABBCCu;
    // Alpha 10 leaves few steps. Red 0x12 is 18 * 10 / 255 = 0.7, kept as 1, and 1 * 255 / 10 =
    // 25.5 reads as 25, 0x19. Green 0x34 is kept as 2 and reads as 51, 0x33; blue 0x56 is kept as
    // 3, 76.5 back, read as 76, 0x4C.
    QTest::newRow("faint loses colour") << true << false << 0x0A123456u << 0x0A19334Cu;
    // Read back to the nearest, a half down: 125 at alpha 170 is 187.5.
    QTest::newRow("halves read back down") << true << false << 0xAABBCCDDu << 0xAABBCCDCu;
    // Alpha 0x12 is 18. Red 0x34 is 52 * 18 / 255 = 3.67, kept as 4, and 4 * 255 / 18 = 56.67
    // reads as 57, 0x39. Here the nearest is above, where the row before takes a half down.
    QTest::newRow("translucent reads back nearest") << true << false << 0x12345678u << 0x12395571u;
    // 0xAE at alpha 0xA8 is kept as 115, which is 174.55 back; the
    // reference's reciprocal of alpha gives 174.
    QTest::newRow("reciprocal reads a little under") << true << false << 0xA8AEAEAEu << 0xA8AEAEAEu;
    // On an opaque bitmap the alpha written is dropped before it can weigh on the colour: 0x345678
    // is kept whole and read with an alpha of 0xFF.
    QTest::newRow("opaque bitmap drops alpha") << false << false << 0x12345678u << 0xFF345678u;
    // setPixel ignores the top byte it is given. The pixel was filled with opaque white, so its
    // alpha stays 0xFF although 0x00 was passed.
    QTest::newRow("setPixel keeps alpha") << true << true << 0x00FF0000u << 0xFFFF0000u;
}

void TestBitmapData::readsBackPixels() {
    QFETCH(bool, transparent);
    QFETCH(bool, keepAlpha);
    QFETCH(uint, written);
    QFETCH(uint, read);
    Fixture f;
    // The fill is opaque white whatever the row, so the check of (0, 0) further on shows that the
    // write reached one pixel and left its neighbour alone.
    Value bmp = f.bitmap(2, 2, transparent, 0xFFFFFFFF);
    f.call(bmp, keepAlpha ? "setPixel" : "setPixel32", {1, 1, double(written)});
    QCOMPARE(f.pixel(bmp, 1, 1), read);
    QCOMPARE(f.pixel(bmp, 0, 0), 0xFFFFFFFFu);
    // getPixel gives the same colour as getPixel32 without the alpha byte, already divided by
    // alpha. Both go through the same rounding, so one expected value serves for both.
    QCOMPARE(f.vm.toNumber(f.call(bmp, "getPixel", {1, 1})), double(read & 0xFFFFFF));
    // x = 2 is the first column outside a bitmap 2 wide. Reading there answers 0, unlike a call
    // with too few arguments, which answers -1.
    QCOMPARE(f.vm.toNumber(f.call(bmp, "getPixel32", {2, 0})), 0.0);
}

void TestBitmapData::disposedAnswersMinusOne() {
    Fixture f;
    Value bmp = f.bitmap(4, 3);
    // The clone is taken before the original is disposed, and its width is read at the end: it
    // must hold pixels of its own that dispose() on the other does not take away.
    Value copy = f.call(bmp, "clone");
    f.call(bmp, "dispose");
    QCOMPARE(f.vm.toNumber(f.vm.get(bmp, "width")), -1.0);
    QCOMPARE(f.vm.toNumber(f.call(bmp, "getPixel", {0, 0})), -1.0);
    // compare tells which side is at fault: -1 when the bitmap it is called on is disposed, -2
    // when the one passed in is.
    QCOMPARE(f.vm.toNumber(f.call(bmp, "compare", {copy})), -1.0);
    QCOMPARE(f.vm.toNumber(f.call(copy, "compare", {bmp})), -2.0);
    QCOMPARE(f.vm.toNumber(f.vm.get(copy, "width")), 4.0);
}

// for..in lists the prototype's members, in the reference's order; none
// can be deleted, and the sizes cannot be written.
void TestBitmapData::listsItsMembersButKeepsThem() {
    Fixture f;
    Value bmp = f.bitmap(4, 3);
    std::vector<QString> all = f.vm.enumerableNames(bmp.asObject());
    QStringList names(all.begin(), all.end());
    // This guards the mid() below, whose start would turn negative if fewer than six names were
    // listed.
    QVERIFY(names.size() > 6);
    QCOMPARE(names.mid(names.size() - 6),
             QStringList({"setPixel", "getPixel", "transparent", "rectangle", "height", "width"}));
    QCOMPARE(names.first(), QString("compare"));
    Object* proto = bmp.asObject()->proto;
    // The members live on the prototype, so the removal is tried there; tried on the bitmap itself
    // it would not show whether they are protected.
    for (const char* name : {"width", "getPixel", "compare"}) QVERIFY(!f.vm.remove(proto, name));
    // The write is ignored and the script goes on: the width still reads as 4 afterwards.
    f.vm.set(bmp, "width", 10);
    QCOMPARE(f.vm.toNumber(f.vm.get(bmp, "width")), 4.0);
}

void TestBitmapData::fillsAndFloods() {
    Fixture f;
    Value bmp = f.bitmap(4, 3, false, 0x000000);
    // The rectangle covers x and y from -1 to 1, so after cutting it to the bitmap the four pixels
    // at 0 and 1 are filled.
    f.call(bmp, "fillRect", {f.rect(-1, -1, 3, 3), double(0xFF0000)});
    f.call(bmp, "setPixel", {3, 0, double(0xFF0000)});
    // The fill starts at the black pixel (3, 2) and spreads through black neighbours up to (2, 0).
    // The red pixel at (3, 0), set just before, bounds it in the corner and has to survive.
    f.call(bmp, "floodFill", {3, 2, double(0x00FF00)});
    QCOMPARE(f.rows(bmp), QStringList({"ff0000 ff0000 00ff00 ff0000", "ff0000 ff0000 00ff00 00ff00",
                                       "00ff00 00ff00 00ff00 00ff00"}));
}

void TestBitmapData::copiesClippedAndOverlapping() {
    Fixture f;
    Value bmp = f.bitmap(4, 1, false, 0);
    // The pixels become 1, 2, 3, 4, each different, so that the result shows which source pixel
    // went where. Copied in place from left to right, the move below would smear the first pixel
    // and give 1, 1, 1, 1 rather than 1, 1, 2, 3.
    for (int x = 0; x < 4; ++x) f.call(bmp, "setPixel", {x, 0, x + 1});
    // Onto itself, one to the right: each pixel reads what was there before.
    f.call(bmp, "copyPixels", {bmp, f.rect(0, 0, 4, 1), f.point(1, 0)});
    QCOMPARE(f.rows(bmp), QStringList({"000001 000001 000002 000003"}));
    // From outside the source, to a negative point: only what overlaps.
    Value other = f.bitmap(2, 1, false, 0x0000AA);
    // Source columns -1, 0 and 1 go to destination columns -1, 0 and 1. The first is outside on
    // both sides, and the other two land. A cut at one side must move the other by as much, or the
    // pixels would shift.
    f.call(bmp, "copyPixels", {other, f.rect(-1, 0, 3, 1), f.point(-1, 0)});
    QCOMPARE(f.rows(bmp), QStringList({"0000aa 0000aa 000002 000003"}));
}

void TestBitmapData::copiesThroughAlphaBitmap() {
    Fixture f;
    Value dest = f.bitmap(2, 1, true, 0xFF0000FF);
    Value source = f.bitmap(2, 1, true, 0xFFFF0000);
    Value alpha = f.bitmap(3, 1, true, 0);
    // The alpha point below is (1, 0), so source pixel x looks at alpha pixel x + 1. This opaque
    // pixel at 2 lets source pixel 1 through, and the empty one at 1 holds back source pixel 0.
    f.call(alpha, "setPixel32", {2, 0, double(0xFF000000)});
    // The alpha point meets the source rectangle's corner: only the second
    // pixel passes, merged over the blue.
    f.call(dest, "copyPixels",
           {source, f.rect(0, 0, 2, 1), f.point(0, 0), alpha, f.point(1, 0), true});
    QCOMPARE(f.rows(dest, true), QStringList({"ff0000ff ffff0000"}));
}

// Each row is a copy of one pixel and gives the exact result, since the order of weighing,
// truncating and reading back shows in the last bit. The destination and source columns are
// colours as a script gives them, before they are multiplied by alpha.
void TestBitmapData::copiesAsTheReferenceRounds_data() {
    QTest::addColumn<bool>("destTransparent");
    QTest::addColumn<uint>("dest");
    QTest::addColumn<bool>("sourceTransparent");
    QTest::addColumn<uint>("source");
    QTest::addColumn<uint>("alpha");  // the alpha bitmap's colour; 0 for none
    QTest::addColumn<bool>("alphaPoint");
    QTest::addColumn<bool>("merge");
    QTest::addColumn<uint>("result");
    // Alpha 0x40 weighs 64/256: 0xFF becomes 0x3F, 0xC0 0x30, kept as such.
    QTest::newRow("alpha bitmap truncates")
        << true << 0xFF00FF00u << false << 0x80C040u << 0x40FFFFFFu << true << false << 0x3F81C241u;
    // Full alpha is a case of its own. Weighed as 255/256, an alpha of 255 would truncate to 254
    // and the copy would read 0xFE at the top.
    QTest::newRow("full alpha bitmap keeps the source")
        << true << 0xFF00FF00u << false << 0x80C040u << 0xFFFFFFFFu << true << false << 0xFF80C040u;
    // The same weak alpha bitmap without a point after it is ignored, and the source is copied
    // whole.
    QTest::newRow("alpha bitmap wants its point") << true << 0xFF00FF00u << false << 0x80C040u
                                                  << 0x40FFFFFFu << false << false << 0xFF80C040u;
    // The source has alpha 96, so 256 - 96 = 160 parts in 256 of the destination show through. For
    // alpha, 192 * 160 / 256 = 120, and 96 + 120 = 216, 0xD8. The colours are summed in the same
    // way as kept and then divided by the new alpha.
    QTest::newRow("merged, what shows through truncated")
        << true << 0xC0204060u << true << 0x60A0B0C0u << 0u << false << true << 0xD858718Au;
    // The merge flag is false, yet a translucent source is still laid over an opaque destination.
    // Red 0xA0 at alpha 96 is kept as 60, and 32 * 160 / 256 = 20 shows through, so it becomes 80,
    // 0x50.
    QTest::newRow("opaque destination always merges")
        << false << 0x204060u << true << 0x60A0B0C0u << 0u << false << false << 0xFF506A84u;
    // Alpha 0x40 weighs the source's 0xFF to 63 and its red 0xA0 to 40. Then 256 - 63 = 193 parts
    // of the destination show through: 32 * 193 / 256 is 24 after truncating, and 40 + 24 = 64,
    // 0x40.
    QTest::newRow("opaque destination, alpha bitmap")
        << false << 0x204060u << false << 0xA0B0C0u << 0x40FFFFFFu << true << false << 0xFF405C78u;
}

void TestBitmapData::copiesAsTheReferenceRounds() {
    QFETCH(bool, destTransparent);
    QFETCH(uint, dest);
    QFETCH(bool, sourceTransparent);
    QFETCH(uint, source);
    QFETCH(uint, alpha);
    QFETCH(bool, alphaPoint);
    QFETCH(bool, merge);
    QFETCH(uint, result);
    Fixture f;
    Value to = f.bitmap(1, 1, destTransparent, double(dest));
    Value from = f.bitmap(1, 1, sourceTransparent, double(source));
    std::vector<Value> args{from, f.rect(0, 0, 1, 1), f.point(0, 0)};
    // An alpha of 0 in the table means no alpha bitmap is passed at all. A bitmap of alpha 0 would
    // be something else, a mask that lets nothing through.
    if (alpha) args.push_back(f.bitmap(1, 1, true, double(alpha)));
    if (alphaPoint) args.push_back(f.point(0, 0));
    // The merge flag is the sixth argument. resize(5) fills the places of an absent alpha bitmap
    // and point with undefined, so the flag keeps its place whichever of them were pushed.
    if (merge) args.resize(5), args.push_back(true);
    QCOMPARE(f.vm.toNumber(f.call(to, "copyPixels", args)), 0.0);
    QCOMPARE(f.pixel(to, 0, 0), result);
}

// The methods that copy from a source bitmap name the argument at fault,
// and touch nothing then; the point is never at fault.
void TestBitmapData::copiesNameTheArgumentAtFault_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<double>("answer");
    // The second value is what the method answers when it has worked. Three of them answer -1 even
    // then, and threshold answers the number of pixels it set, 4 for a bitmap 2 by 2. The answer
    // alone therefore does not prove that something was done, and the test also compares pixels.
    const std::pair<const char*, double> methods[] = {{"copyPixels", 0},
                                                      {"copyChannel", -1},
                                                      {"merge", -1},
                                                      {"paletteMap", -1},
                                                      {"threshold", 4}};
    for (auto [method, done] : methods) {
        auto row = [&](const char* fault, double answer) {
            QTest::addRow("%s, %s", method, fault) << method << fault << answer;
        };
        row("none", done);
        row("source missing", -2);
        // The plain object used for this row has a width and a height, so it is refused for not
        // being a bitmap rather than for lacking sizes. A disposed bitmap is still told apart from
        // it, by -3.
        row("source a plain object", -2);
        row("source disposed", -3);
        row("rectangle missing", -4);
        row("rectangle without width", -4);
        // A missing point is taken without complaint: the answer is that of a good call, and the
        // pixels are expected to change.
        row("point missing", done);
    }
}

void TestBitmapData::copiesNameTheArgumentAtFault() {
    QFETCH(QString, method);
    QFETCH(QString, fault);
    QFETCH(double, answer);
    Fixture f;
    Value bmp = f.bitmap(2, 2, true, double(0xFF102030));
    Value source = f.bitmap(2, 2, true, double(0xFF405060));
    Value disposed = f.bitmap(2, 2);
    f.call(disposed, "dispose");
    // The table sends every red value to 0. The source's red is 0x40 and the destination's 0x10,
    // so a paletteMap that works is sure to change the pixels.
    Object* table = f.vm.newArray();
    for (int i = 0; i < 256; ++i) Vm::appendElement(table, 0);
    // These follow the source, rectangle and point that the five methods share. They are chosen so
    // that a good call changes the destination: copyChannel, for one, puts the source's red 0x40
    // where the blue was 0x30.
    const std::map<QString, std::vector<Value>> rest = {
        {"copyPixels", {}},      {"copyChannel", {1, 4}},  {"merge", {128, 128, 128, 128}},
        {"paletteMap", {table}}, {"threshold", {"!=", 0}},
    };
    // The list starts as a good call, and a fault then replaces one of the three places. One thing
    // is wrong at a time, so the answer can be tied to that argument.
    std::vector<Value> args{source, f.rect(0, 0, 2, 2), f.point(0, 0)};
    if (fault == "source missing") args[0] = Value();
    if (fault == "source a plain object") args[0] = f.object({{"width", 2}, {"height", 2}});
    if (fault == "source disposed") args[0] = disposed;
    if (fault == "rectangle missing") args[1] = Value();
    if (fault == "rectangle without width") args[1] = f.object({{"x", 0}, {"y", 0}, {"height", 2}});
    if (fault == "point missing") args[2] = Value();
    for (const Value& v : rest.at(method)) args.push_back(v);
    const QStringList before = f.rows(bmp, true);
    QCOMPARE(f.vm.toNumber(f.call(bmp, method.toLatin1().constData(), args)), answer);
    // The pixels must differ exactly when the call was to work. This also catches a method that
    // gives the right error but has already written something.
    QCOMPARE(f.rows(bmp, true) != before, fault == "none" || fault == "point missing");
}

void TestBitmapData::copiesChannels() {
    Fixture f;
    Value source = f.bitmap(1, 1, true, 0x80112233);
    Value dest = f.bitmap(1, 1, false, 0x445566);
    // Channels are given as bits: 1 red, 2 green, 4 blue, 8 alpha. This puts the source's alpha
    // 0x80 into the red of 0x445566 and leaves the other two as they were.
    f.call(dest, "copyChannel", {source, f.rect(0, 0, 1, 1), f.point(0, 0), 8, 1});
    QCOMPARE(f.rows(dest), QStringList({"805566"}));
    // An opaque bitmap has no alpha to write.
    f.call(dest, "copyChannel", {source, f.rect(0, 0, 1, 1), f.point(0, 0), 1, 8});
    QCOMPARE(f.rows(dest, true), QStringList({"ff805566"}));
    // A source channel that is no single one copies zeros; a destination
    // channel that is none changes nothing.
    for (double from : {3.0, -1.0, 16.0}) {
        // 3 has the bits of two channels, -1 has every bit, and 16 lies past the four that exist.
        // As a source each clears the green here, and as a destination each leaves the pixel as
        // that first call made it.
        Value d = f.bitmap(1, 1, false, 0x445566);
        f.call(d, "copyChannel", {source, f.rect(0, 0, 1, 1), f.point(0, 0), from, 2});
        QCOMPARE(f.rows(d), QStringList({"440066"}));
        f.call(d, "copyChannel", {source, f.rect(0, 0, 1, 1), f.point(0, 0), 1, from});
        QCOMPARE(f.rows(d), QStringList({"440066"}));
    }
}

void TestBitmapData::transformsColours_data() {
    QTest::addColumn<QList<double>>("transform");  // four multipliers, four offsets
    QTest::addColumn<uint>("from");
    QTest::addColumn<uint>("to");
    // 255 * 0.5 = 127.5 is cut to 127, 0x7F, not rounded up.
    QTest::newRow("halves red") << QList<double>{0.5, 1, 1, 1, 0, 0, 0, 0} << 0xFFFF8040u
                                << 0xFF7F8040u;
    QTest::newRow("offsets saturate")
        << QList<double>{1, 1, 1, 1, 300, -300, 0, 0} << 0xFF102030u << 0xFFFF0030u;
    // The product may pass 255 before the offset is added: 128 * 127.99609375 = 16383.5, less
    // 16255 is 128.5, cut to 0x80. Saturating the product first would leave 255 - 16255 and give
    // 0.
    QTest::newRow("sums before saturating")
        << QList<double>{127.99609375, 1, 1, 1, -16255, 0, 0, 0} << 0xFF800000u << 0xFF800000u;
    // A pixel with no alpha is left out altogether; otherwise the offset would turn it into black
    // at alpha 50.
    QTest::newRow("alpha offset spares empty pixels")
        << QList<double>{1, 1, 1, 1, 0, 0, 0, 50} << 0x00000000u << 0x00000000u;
    QTest::newRow("alpha multiplier alone above one does nothing")
        << QList<double>{1, 1, 1, 2, 0, 0, 0, 0} << 0x80FF0000u << 0x80FF0000u;
    // Both red and alpha double from 0x40 to 0x80. Red is then kept as 128 * 128 / 255, or 64, and
    // 64 * 255 / 128 = 127.5 reads back as 127, so 0x7F is expected rather than 0x80.
    QTest::newRow("alpha multiplier with another change")
        << QList<double>{2, 1, 1, 2, 0, 0, 0, 0} << 0x40400000u << 0x807F0000u;
}

void TestBitmapData::transformsColours() {
    QFETCH(QList<double>, transform);
    QFETCH(uint, from);
    QFETCH(uint, to);
    Fixture f;
    Value bmp = f.bitmap(1, 1, true, double(from));
    // A call that works answers -1 here too; the two refusals further on answer -3 and -2, so they
    // can be told from it.
    QCOMPARE(f.vm.toNumber(f.call(bmp, "colorTransform",
                                  {f.vm.get(bmp, "rectangle"), f.colorTransform(transform)})),
             -1.0);
    QCOMPARE(f.pixel(bmp, 0, 0), to);
    // Only a flash.geom.ColorTransform serves, not an object with its
    // members, and only a rectangle with all of its own.
    Value lookalike = f.object({{"redMultiplier", 0}, {"greenMultiplier", 0}});
    QCOMPARE(f.vm.toNumber(f.call(bmp, "colorTransform", {f.vm.get(bmp, "rectangle"), lookalike})),
             -3.0);
    // The rectangle lacks a width and a height. The transform of four zeros would wipe the pixel
    // if the call went through, which the last check would show.
    QCOMPARE(
        f.vm.toNumber(f.call(bmp, "colorTransform",
                             {f.object({{"x", 0}, {"y", 0}}), f.colorTransform({0, 0, 0, 0})})),
        -2.0);
    QCOMPARE(f.pixel(bmp, 0, 0), to);
}

void TestBitmapData::scrolls() {
    Fixture f;
    Value bmp = f.bitmap(3, 2, false, 0);
    f.call(bmp, "setPixel", {0, 0, 1});
    f.call(bmp, "setPixel", {1, 0, 2});
    // (0, 0) moves to (1, 1) and (1, 0) to (2, 1); what would land past the right or bottom edge
    // is lost. The pixel at (0, 0) has nothing moved onto it and stays.
    f.call(bmp, "scroll", {1, 1});
    // What nothing moved onto keeps its pixels.
    QCOMPARE(f.rows(bmp), QStringList({"000001 000002 000000", "000000 000001 000002"}));
}

void TestBitmapData::mergesAndMaps() {
    Fixture f;
    Value dest = f.bitmap(1, 1, false, 0x000000);
    Value source = f.bitmap(1, 1, false, 0xFFFFFF);
    // The multipliers are parts of 256, one each for red, green, blue and alpha. Red is 255 * 128
    // / 256 = 127.5, cut to 0x7F, green at 256 is the source's whole, and blue at 0 stays the
    // destination's.
    f.call(dest, "merge", {source, f.rect(0, 0, 1, 1), f.point(0, 0), 128, 256, 0, 0});
    QCOMPARE(f.rows(dest), QStringList({"7fff00"}));
    // Each channel looks itself up; the answers add.
    Object* red = f.vm.newArray();
    // An entry is a whole colour, not a value for its own channel: red 0x7F becomes a blue of 1.
    // Green and blue have no table and keep their values, so 0x7FFF00 turns into 0x00FF01.
    for (int i = 0; i < 256; ++i) Vm::appendElement(red, double(i == 0x7F ? 0x000001 : 0));
    f.call(dest, "paletteMap", {dest, f.rect(0, 0, 1, 1), f.point(0, 0), red});
    QCOMPARE(f.rows(dest), QStringList({"00ff01"}));
    // Any object is a table, what it lacks 0: an empty one for alpha
    // leaves nothing of a translucent pixel. Null keeps the channel.
    Value faint = f.bitmap(1, 1, true, double(0xFF336699));
    Value empty = f.object({});
    // The pixel's red is 0x33, which is 51, so the member named "51" is the one looked up. It
    // gives 0x10, the blue of the result, while green without a table keeps 0x66.
    Value byName = f.object({{"51", 0x10}});
    f.call(faint, "paletteMap", {faint, f.rect(0, 0, 1, 1), f.point(0, 0), byName, Value(), empty});
    QCOMPARE(f.rows(faint, true), QStringList({"ff006610"}));
    // Three undefined tables keep red, green and blue, and the empty object takes the place of the
    // alpha table. Every alpha it lacks is 0, so the whole pixel goes.
    f.call(faint, "paletteMap",
           {faint, f.rect(0, 0, 1, 1), f.point(0, 0), Value(), Value(), Value(), empty});
    QCOMPARE(f.rows(faint, true), QStringList({"00000000"}));
    // A clip is a table with nothing in it, whatever members script gave it.
    Value white = f.bitmap(1, 1, false, 0xFFFFFF);
    Object* clip = f.vm.newObject();
    clip->kind = ObjectKind::Clip;
    // If the clip's members were read, the white pixel's red 0xFF would find 0x10000 and come out
    // as 1. The expected red of 00 shows that they are not.
    f.vm.set(clip, "255", 0x10000);
    f.vm.set(clip, "length", 256);
    f.call(white, "paletteMap", {white, f.rect(0, 0, 1, 1), f.point(0, 0), clip});
    QCOMPARE(f.rows(white), QStringList({"00ffff"}));
}

void TestBitmapData::mergesWithinBounds() {
    Fixture f;
    Value source = f.bitmap(1, 1, true, double(0x20FFFFFF));
    // Every run starts from a fresh destination, black at alpha 0xA0, so the results do not build
    // on each other. The multipliers are appended as given, and a shorter list leaves the last
    // arguments out.
    auto merged = [&](std::vector<Value> multipliers) {
        Value dest = f.bitmap(1, 1, true, double(0xA0000000));
        std::vector<Value> args{source, f.rect(0, 0, 1, 1), f.point(0, 0)};
        args.insert(args.end(), multipliers.begin(), multipliers.end());
        Value answer = f.call(dest, "merge", args);
        // merge answers -1 whether it worked or not, so the pixel is joined to the answer: the
        // pixel is what tells the runs apart.
        return QString::number(f.vm.toNumber(answer)) + " " + f.rows(dest, true).first();
    };
    // Multipliers are held to 0..256: below keeps the destination, above
    // takes the source.
    QCOMPARE(merged({-5, -5, -5, -5}), QString("-1 a0000000"));
    QCOMPARE(merged({300, 300, 300, 300}), QString("-1 20ffffff"));
    // Left out, the alpha multiplier takes the source's alpha whole; with
    // blue's left out too nothing is merged.
    QCOMPARE(merged({0, 0, 0}), QString("-1 20000000"));
    // Two multipliers make five arguments, too few for the call, and the destination keeps its
    // alpha 0xA0.
    QCOMPARE(merged({256, 256}), QString("-1 a0000000"));
}

// threshold tests the pixels as they are kept, premultiplied, and writes
// what it writes as kept: an opaque bitmap gets alpha from it.
void TestBitmapData::thresholdTestsKeptPixels() {
    Fixture f;
    // 0x80 red at alpha 0x40 is kept as 0x20.
    Value source = f.bitmap(2, 1, true, double(0x40800000));
    f.call(source, "setPixel32", {1, 0, double(0xFF800000)});
    // The threshold is 0x30 in the red channel, the mask looks at red alone, and the last argument
    // copies the source where the test fails. The first pixel has a kept red of 0x20 and the
    // second of 0x80, so "<" and ">" each pass one of the two.
    auto run = [&](bool transparent, const char* op) {
        Value dest = f.bitmap(2, 1, transparent, double(0xFF0000FF));
        Value n = f.call(dest, "threshold",
                         {source, f.rect(0, 0, 2, 1), f.point(0, 0), op, double(0x00300000),
                          double(0x80FFFFFF), double(0x00FF0000), true});
        return QString::number(f.vm.toNumber(n)) + ": " + f.rows(dest, true).first();
    };
    // The first pixel passes and gets the colour; the second fails and is copied from the source.
    // The count in front is 1, so copied pixels are not counted.
    QCOMPARE(run(true, "<"), QString("1: 80ffffff ff800000"));
    // The first pixel is copied this time. Its red was written as 0x80, kept as 0x20 at alpha
    // 0x40, and reads back as 32 * 255 / 64 = 127.5, cut to 0x7F.
    QCOMPARE(run(true, ">"), QString("1: 407f0000 80ffffff"));
    // An operation it does not know tests for less.
    QCOMPARE(run(true, "=<"), run(true, "<"));
    // The colour 0x80FFFFFF is kept as 0x80808080. An opaque bitmap does not divide by alpha on
    // reading, so the kept value comes out bare, along with the alpha it should not normally have.
    QCOMPARE(run(false, "<"), QString("1: 80808080 ff800000"));
    QCOMPARE(run(false, ">"), QString("1: 40200000 80808080"));
}

void TestBitmapData::findsColourBounds() {
    Fixture f;
    // The marks are at (1, 2) and (3, 1) and differ in the lowest bit alone, so a mask can take in
    // one or both. Neither lies on an edge, which shows up bounds that start at 0 or run to the
    // end.
    Value bmp = f.bitmap(5, 4, false, 0);
    f.call(bmp, "setPixel", {1, 2, 0xFF});
    f.call(bmp, "setPixel", {3, 1, 0xFE});
    auto bounds = [&](double mask, double color, bool find) {
        Value r = f.call(bmp, "getColorBoundsRect", {mask, color, find});
        return QList<double>{f.vm.toNumber(f.vm.get(r, "x")), f.vm.toNumber(f.vm.get(r, "y")),
                             f.vm.toNumber(f.vm.get(r, "width")),
                             f.vm.toNumber(f.vm.get(r, "height"))};
    };
    QCOMPARE(bounds(0xFF, 0xFF, true), (QList<double>{1, 2, 1, 1}));
    // Masked with 0xF0 both marks match, and the rectangle spans them: x from 1 to 3, y from 1 to
    // 2, so 3 wide and 2 high.
    QCOMPARE(bounds(0xF0, 0xF0, true), (QList<double>{1, 1, 3, 2}));
    // With false as the third argument it bounds the pixels that do not match. Everything but the
    // two marks is opaque black, so the same rectangle comes out.
    QCOMPARE(bounds(0xFFFFFFFF, 0xFF000000, false), (QList<double>{1, 1, 3, 2}));
    QCOMPARE(bounds(0xFF, 0x12, true), (QList<double>{0, 0, 0, 0}));
    // An opaque bitmap has no alpha to compare, and takes the colour
    // unmasked.
    QCOMPARE(bounds(0xFF000000, 0xAA000000, true), (QList<double>{0, 0, 5, 4}));
    // The mask leaves 0 of every pixel while the colour stays 0xFF, so nothing matches, and the
    // call with false below bounds the whole bitmap. The translucent bitmap at the end masks the
    // colour too, and there the same arguments match everything.
    QCOMPARE(bounds(0, 0xFF, true), (QList<double>{0, 0, 0, 0}));
    QCOMPARE(bounds(0, 0xFF, false), (QList<double>{0, 0, 5, 4}));
    // A translucent bitmap compares its pixels premultiplied: 0xDD at
    // alpha 0xAA is kept as 0x93.
    Value faint = f.bitmap(2, 2, true, double(0xAABBCCDD));
    Value r = f.call(faint, "getColorBoundsRect", {0xFF, 0x93, true});
    QCOMPARE(f.vm.toNumber(f.vm.get(r, "width")), 2.0);
    // ...and masks the colour it looks for.
    r = f.call(faint, "getColorBoundsRect", {0, 0xFF, true});
    QCOMPARE(f.vm.toNumber(f.vm.get(r, "width")), 2.0);
}

void TestBitmapData::hitTests() {
    Fixture f;
    Value bmp = f.bitmap(4, 4, true, 0);
    // This is the one pixel with any alpha. The bitmap is placed at (10, 10), so it stands at (12,
    // 11) in the coordinates of the second object.
    f.call(bmp, "setPixel32", {2, 1, double(0x80FFFFFF)});
    Value at = f.point(10, 10);
    auto hit = [&](Value second, int threshold = 0x80) {
        return f.vm.toBool(f.call(bmp, "hitTest", {at, threshold, second, f.point(0, 0), 1}));
    };
    QVERIFY(hit(f.point(12, 11)));
    // The pixel's alpha is 0x80: it reaches a threshold of 0x80 but not 0x81, so the comparison
    // includes the threshold itself.
    QVERIFY(!hit(f.point(12, 11), 0x81));
    QVERIFY(!hit(f.point(11, 11)));
    // A threshold of nothing still wants some alpha at a point, not in a
    // rectangle.
    QVERIFY(!hit(f.point(10, 10), 0));
    QVERIFY(hit(f.point(12, 11), 0));
    QVERIFY(hit(f.rect(10, 10, 1, 1), 0));
    // This rectangle covers columns 11 and 12 and rows 10 and 11, with the pixel in its last
    // corner. The next one is taller but ends at column 11, just short of it.
    QVERIFY(hit(f.rect(11, 10, 2, 2)));
    QVERIFY(!hit(f.rect(10, 10, 2, 4)));
    Value other = f.bitmap(1, 1, true, 0xFF000000);
    // The other bitmap is one pixel at (0, 0) while the first starts at (10, 10), so they do not
    // meet. Moved to (12, 11) below, it lies on the pixel.
    QVERIFY(!hit(other));
    QVERIFY(f.vm.toBool(f.call(bmp, "hitTest", {at, 1, other, f.point(12, 11), 1})));
}

// The first column is a key into the test's list of good arguments; its first word is the method
// called and the rest names the case. An answer of -1 can mean success or too few arguments, as
// with copyChannel, so the last column says whether the pixels must change.
void TestBitmapData::answersCalls_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("given");  // how many of the method's good arguments
    QTest::addColumn<double>("answer");
    QTest::addColumn<bool>("changes");
    QTest::newRow("getPixel short") << "getPixel" << 1 << -1.0 << false;
    QTest::newRow("getPixel32 short") << "getPixel32" << 1 << -1.0 << false;
    QTest::newRow("setPixel short") << "setPixel" << 2 << -1.0 << false;
    QTest::newRow("setPixel") << "setPixel" << 3 << 0.0 << true;
    QTest::newRow("setPixel32 short") << "setPixel32" << 2 << -1.0 << false;
    QTest::newRow("setPixel32") << "setPixel32" << 3 << 0.0 << true;
    QTest::newRow("setPixel32 outside") << "setPixel32 outside" << 3 << 0.0 << false;
    QTest::newRow("fillRect short") << "fillRect" << 1 << -1.0 << false;
    QTest::newRow("fillRect") << "fillRect" << 2 << 0.0 << true;
    QTest::newRow("fillRect without width") << "fillRect without width" << 2 << -1.0 << false;
    QTest::newRow("floodFill short") << "floodFill" << 2 << -1.0 << false;
    // floodFill answers 1 when it has filled. A start outside, or a colour the pixel already has,
    // answers 0 and leaves the bitmap alone.
    QTest::newRow("floodFill") << "floodFill" << 3 << 1.0 << true;
    QTest::newRow("floodFill same colour") << "floodFill same colour" << 3 << 0.0 << false;
    QTest::newRow("floodFill outside") << "floodFill outside" << 3 << 0.0 << false;
    QTest::newRow("scroll short") << "scroll" << 1 << -1.0 << false;
    QTest::newRow("scroll") << "scroll" << 2 << 0.0 << true;
    QTest::newRow("hitTest short") << "hitTest" << 2 << -1.0 << false;
    QTest::newRow("getColorBoundsRect short") << "getColorBoundsRect" << 1 << -1.0 << false;
    QTest::newRow("compare short") << "compare" << 0 << -1.0 << false;
    QTest::newRow("draw short") << "draw" << 0 << -1.0 << false;
    QTest::newRow("copyPixels short") << "copyPixels" << 2 << -1.0 << false;
    QTest::newRow("copyPixels") << "copyPixels" << 3 << 0.0 << true;
    QTest::newRow("copyChannel short") << "copyChannel" << 4 << -1.0 << false;
    QTest::newRow("copyChannel") << "copyChannel" << 5 << -1.0 << true;
    QTest::newRow("merge short") << "merge" << 5 << -1.0 << false;
    QTest::newRow("merge") << "merge" << 7 << -1.0 << true;
    QTest::newRow("paletteMap short") << "paletteMap" << 3 << -1.0 << false;
    QTest::newRow("paletteMap") << "paletteMap" << 4 << -1.0 << true;
    QTest::newRow("threshold short") << "threshold" << 4 << -1.0 << false;
    // The answer is the count of pixels set: all nine of a bitmap 3 by 3 differ from the threshold
    // of 0.
    QTest::newRow("threshold") << "threshold" << 5 << 9.0 << true;
    QTest::newRow("colorTransform short") << "colorTransform" << 1 << -1.0 << false;
    QTest::newRow("noise short") << "noise" << 0 << -1.0 << false;
    QTest::newRow("pixelDissolve short") << "pixelDissolve" << 4 << -1.0 << false;
    QTest::newRow("noise") << "noise" << 1 << 0.0 << true;
    QTest::newRow("colorTransform") << "colorTransform" << 2 << -1.0 << true;
    QTest::newRow("draw") << "draw" << 1 << 0.0 << true;
}

void TestBitmapData::answersCalls() {
    QFETCH(QString, method);
    QFETCH(int, given);
    QFETCH(double, answer);
    QFETCH(bool, changes);
    Fixture f;
    Value bmp = f.bitmap(3, 3, true, double(0xFF102030));
    // The odd corner is what lets scroll show: in a bitmap of one colour, moving it by (1, 1)
    // would leave the same picture. Here the corner is overwritten by the pixel from (1, 1).
    f.call(bmp, "setPixel32", {2, 2, double(0xFF405060)});
    Value red = f.bitmap(3, 3, true, double(0xFFFF0000));
    const std::map<QString, std::vector<Value>> good = {
        {"getPixel", {1, 1}},
        {"getPixel32", {1, 1}},
        {"setPixel", {1, 1, double(0xFF0000)}},
        {"setPixel32", {1, 1, double(0xFFFF0000)}},
        {"setPixel32 outside", {3, 1, double(0xFFFF0000)}},
        {"fillRect", {f.rect(0, 0, 2, 2), double(0xFFFF0000)}},
        {"fillRect without width", {f.object({{"x", 0}, {"y", 0}, {"height", 2}}), 0}},
        {"floodFill", {0, 0, double(0xFFFF0000)}},
        {"floodFill same colour", {0, 0, double(0xFF102030)}},
        {"floodFill outside", {-1, 0, double(0xFFFF0000)}},
        {"scroll", {1, 1}},
        {"hitTest", {f.point(0, 0), 1, f.point(1, 1)}},
        {"getColorBoundsRect", {double(0xFFFFFFFF), double(0xFF102030)}},
        {"compare", {red}},
        {"draw", {red}},
        {"copyPixels", {red, f.rect(0, 0, 3, 3), f.point(0, 0)}},
        {"copyChannel", {red, f.rect(0, 0, 3, 3), f.point(0, 0), 1, 4}},
        {"merge", {red, f.rect(0, 0, 3, 3), f.point(0, 0), 128, 128, 128, 128}},
        {"paletteMap", {red, f.rect(0, 0, 3, 3), f.point(0, 0), f.object({})}},
        {"threshold", {red, f.rect(0, 0, 3, 3), f.point(0, 0), "!=", 0}},
        {"colorTransform", {f.rect(0, 0, 3, 3), f.colorTransform({0, 1, 1, 1, 0, 0, 0, 0})}},
        {"noise", {1}},
        {"pixelDissolve", {red, f.rect(0, 0, 3, 3), f.point(0, 0), 1, 3}},
    };
    std::vector<Value> args = good.at(method);
    // The list is cut to the number the row gives, so one good list per method serves for both the
    // full and the short calls. Adding a row needs a key in the map, since at() throws for an
    // unknown one.
    args.resize(size_t(given));
    const QStringList before = f.rows(bmp, true);
    // section() keeps what stands before the first space: "setPixel32 outside" calls setPixel32.
    QCOMPARE(f.vm.toNumber(f.call(bmp, method.section(' ', 0, 0).toLatin1().constData(), args)),
             answer);
    QCOMPARE(f.rows(bmp, true) != before, changes);
}

// The answer is held as text because hitTest gives two kinds of value: a boolean for a test it
// could make, and -2, -3 or -4 for a fault in the first point, the second object or the second
// object's point.
void TestBitmapData::hitTestNamesTheArgumentAtFault_data() {
    QTest::addColumn<QString>("first");   // the first point
    QTest::addColumn<QString>("second");  // the second object
    QTest::addColumn<QString>("secondPoint");
    QTest::addColumn<QString>("answer");
    QTest::newRow("points") << "point"
                            << "point"
                            << "none"
                            << "true";
    QTest::newRow("first missing") << "undefined"
                                   << "point"
                                   << "none"
                                   << "-2";
    QTest::newRow("first without y") << "x only"
                                     << "point"
                                     << "none"
                                     << "-2";
    QTest::newRow("first inherits x and y") << "inherited"
                                            << "point"
                                            << "none"
                                            << "-2";
    QTest::newRow("second empty") << "point"
                                  << "empty"
                                  << "none"
                                  << "-3";
    QTest::newRow("second without x") << "point"
                                      << "y only"
                                      << "none"
                                      << "-3";
    QTest::newRow("second null") << "point"
                                 << "null"
                                 << "none"
                                 << "-3";
    QTest::newRow("second disposed") << "point"
                                     << "disposed"
                                     << "none"
                                     << "-3";
    QTest::newRow("second rectangle") << "point"
                                      << "rectangle"
                                      << "none"
                                      << "true";
    QTest::newRow("bitmap, no point") << "point"
                                      << "bitmap"
                                      << "none"
                                      << "true";
    QTest::newRow("bitmap, point") << "point"
                                   << "bitmap"
                                   << "point"
                                   << "true";
    QTest::newRow("bitmap, null point") << "point"
                                        << "bitmap"
                                        << "null"
                                        << "-4";
    QTest::newRow("bitmap, undefined point") << "point"
                                             << "bitmap"
                                             << "undefined"
                                             << "-4";
    QTest::newRow("bitmap, point without y") << "point"
                                             << "bitmap"
                                             << "x only"
                                             << "-4";
}

void TestBitmapData::hitTestNamesTheArgumentAtFault() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, secondPoint);
    QFETCH(QString, answer);
    Fixture f;
    Value bmp = f.bitmap(3, 3, true, double(0xFFFFFFFF));
    Value disposed = f.bitmap(3, 3);
    f.call(disposed, "dispose");
    // This object has no members of its own; x and y are on its prototype. A script could read
    // them as usual, and hitTest still refuses the object with -2.
    Object* inherited = f.vm.newObject(f.point(0, 0).asObject());
    auto make = [&](const QString& kind) -> Value {
        if (kind == "point") return f.point(1, 1);
        if (kind == "x only") return f.object({{"x", 1}});
        if (kind == "y only") return f.object({{"y", 1}});
        if (kind == "inherited") return inherited;
        if (kind == "empty") return f.object({});
        if (kind == "null") return Value(Null{});
        if (kind == "disposed") return disposed;
        if (kind == "rectangle") return f.rect(0, 0, 2, 2);
        if (kind == "bitmap") return f.bitmap(2, 2, true, double(0xFF000000));
        // The kind "undefined", like any other not listed above, ends here as an undefined value.
        return Value();
    };
    std::vector<Value> args{make(first), 1, make(second)};
    // "none" leaves the last two arguments out, which a bitmap accepts. "undefined" and "null"
    // pass them all the same, and then the point is held to be at fault with -4.
    if (secondPoint != "none") args.insert(args.end(), {make(secondPoint), 1});
    QCOMPARE(f.vm.toString(f.call(bmp, "hitTest", args)), answer);
}

void TestBitmapData::drawAnswersBySource_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<double>("answer");
    QTest::newRow("bitmap") << "bitmap" << 0.0;
    QTest::newRow("disposed bitmap") << "disposed" << -3.0;
    QTest::newRow("plain object") << "object" << -2.0;
    QTest::newRow("number") << "number" << -2.0;
    QTest::newRow("null") << "null" << -2.0;
    QTest::newRow("undefined") << "undefined" << -2.0;
}

void TestBitmapData::drawAnswersBySource() {
    QFETCH(QString, source);
    QFETCH(double, answer);
    Fixture f;
    // The destination starts empty, so a refused draw can be checked by its pixel still being 0.
    Value dest = f.bitmap(2, 2, true, 0);
    Value from = f.bitmap(2, 2, true, double(0xFFFF0000));
    if (source == "disposed") f.call(from, "dispose");
    if (source == "object") from = f.object({});
    if (source == "number") from = 123;
    if (source == "null") from = Value(Null{});
    if (source == "undefined") from = Value();
    QCOMPARE(f.vm.toNumber(f.call(dest, "draw", {from})), answer);
    QCOMPARE(f.pixel(dest, 1, 1), answer == 0 ? 0xFFFF0000u : 0u);
}

// for..in lists a bitmap's methods, then what it reads, newest first in
// the reference's order.
void TestBitmapData::forInListsItsProperties() {
    Fixture f;
    Value bmp = f.bitmap(2, 2);
    std::vector<QString> names = f.vm.enumerableNames(bmp.asObject());
    QStringList listed(names.begin(), names.end());
    QCOMPARE(listed.first(), QString("compare"));
    QVERIFY(listed.contains("getPixel"));
    QCOMPARE(listed.mid(listed.size() - 4),
             QStringList({"transparent", "rectangle", "height", "width"}));
}

void TestBitmapData::rectanglesComeFromTheMoviesClass() {
    Fixture f;
    Value bmp = f.bitmap(3, 2);
    Value geom = f.vm.get(f.vm.get(f.vm.global(), "flash"), "geom");
    // A class of the movie's own is constructed with the four numbers.
    Object* made = nullptr;
    std::vector<Value> given;
    // This function stands in for the movie's class. It notes the object being constructed and the
    // arguments, both in locals of this test, and returns undefined, so the object itself becomes
    // the result of the construction.
    Object* mine = f.vm.newFunction([&](Vm&, const Value& self, std::vector<Value>& args) {
        made = self.asObject();
        given = args;
        return Value();
    });
    // The bitmap already exists when the class is replaced, so the test passes only if the class
    // is looked up when the rectangle is read and not when the bitmap was made.
    f.vm.set(geom, "Rectangle", mine);
    Value r = f.vm.get(bmp, "rectangle");
    QVERIFY(made && r.asObject() == made);
    QCOMPARE(given.size(), size_t(4));
    QCOMPARE(f.vm.toNumber(given[2]), 3.0);
    QCOMPARE(f.vm.toNumber(given[3]), 2.0);
    // Without one, the calls that make rectangles fail.
    f.vm.set(f.vm.get(f.vm.global(), "flash"), "geom", 4);
    QCOMPARE(f.vm.toNumber(f.vm.get(bmp, "rectangle")), -1.0);
    QCOMPARE(f.vm.toNumber(f.call(bmp, "getColorBoundsRect", {0, 0})), -1.0);
    Value blur = f.vm.construct(
        f.vm.get(f.vm.get(f.vm.get(f.vm.global(), "flash"), "filters"), "BlurFilter"), {});
    // The filter and the rectangle are good ones, and flash.filters is untouched; what fails is
    // making the rectangle to answer with, now that flash.geom is a number.
    QCOMPARE(f.vm.toNumber(f.call(bmp, "generateFilterRect", {f.rect(0, 0, 3, 2), blur})), -1.0);
}

void TestBitmapData::noiseAndDissolveFollowTheSeed() {
    Fixture f;
    Value a = f.bitmap(8, 8, true, 0), b = f.bitmap(8, 8, true, 0), c = f.bitmap(8, 8, true, 0);
    // The arguments are the seed, the low and high bounds, and the channels as bits, here red and
    // blue. The same seed has to give the same picture on another bitmap, and seed 8 a different
    // one.
    f.call(a, "noise", {7, 10, 20, 1 | 4});
    f.call(b, "noise", {7, 10, 20, 1 | 4});
    f.call(c, "noise", {8, 10, 20, 1 | 4});
    QCOMPARE(f.rows(a, true), f.rows(b, true));
    QVERIFY(f.rows(a, true) != f.rows(c, true));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            uint32_t p = f.pixel(a, x, y);
            QCOMPARE(p & 0xFF00FF00u, 0xFF000000u);  // alpha full, green none
            // Both bounds are included: a channel may be 10 and it may be 20.
            QVERIFY(((p >> 16) & 0xFF) >= 10 && ((p >> 16) & 0xFF) <= 20);
        }
    }
    // Source and destination are the same bitmap, and then the last argument, white, is what gets
    // written. The black start lets the written pixels be counted.
    Value dest = f.bitmap(10, 10, false, 0);
    Value seed = f.call(dest, "pixelDissolve",
                        {dest, f.rect(0, 0, 10, 10), f.point(0, 0), 3, 40, double(0xFFFFFFFF)});
    int changed = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) changed += f.pixel(dest, x, y) == 0xFFFFFFFFu;
    // The first pixel, then forty more.
    QCOMPARE(changed, 41);
    // The answer is the state to pass as the next call's seed, so it must be a number and must
    // have moved on from 3.
    QVERIFY(seed.isNumber() && f.vm.toNumber(seed) != 3);
}

void TestBitmapData::noiseDrawsAsTheReference() {
    Fixture f;
    // The answer and the pixels are joined in one string, so that comparing two runs compares
    // both.
    auto noise = [&](bool transparent, std::vector<Value> args) {
        Value bmp = f.bitmap(3, 3, transparent, 0);
        Value answer = f.call(bmp, "noise", std::move(args));
        return QString::number(f.vm.toNumber(answer)) + " " + f.rows(bmp, true).join(' ');
    };
    // Seeds of 0 and below start from 1 - seed: no two give one picture.
    QCOMPARE(noise(true, {-1}), noise(true, {2}));
    QCOMPARE(noise(true, {0}), noise(true, {1}));
    QVERIFY(noise(true, {-1}) != noise(true, {1}));
    // An opaque bitmap draws no alpha, so its colours come as without it.
    QCOMPARE(noise(false, {5, 0, 255, 15}), noise(false, {5, 0, 255, 7}));
    QVERIFY(noise(true, {5, 0, 255, 15}) != noise(true, {5, 0, 255, 7}));
    // A high below the low gives the low.
    QCOMPARE(noise(true, {5, 40, 20, 8}), QString("0 ") + QStringList(9, "28000000").join(' '));
}

// perlinNoise draws the same picture for the same seed and settings, moves
// it by the offsets given, keeps to the channels asked for, and answers -1
// for a call short of its six settings.
void TestBitmapData::perlinNoiseFollowsItsSettings() {
    Fixture f;
    // The arguments are, in order, the two base sizes, the number of octaves, the seed, stitching,
    // fractal sum, the channels, grey, and the offsets for each octave. Each call draws on a fresh
    // bitmap and gives it back with the answer.
    auto draw = [&](std::vector<Value> args, int w = 12) {
        Value bmp = f.bitmap(w, 6, true, 0);
        Value answer = f.call(bmp, "perlinNoise", std::move(args));
        return std::make_pair(f.vm.toNumber(answer), bmp);
    };
    auto [answer, a] = draw({8, 8, 2, 7, false, true, 7, true});
    QCOMPARE(answer, 0.0);
    QCOMPARE(f.rows(a, true), f.rows(draw({8, 8, 2, 7, false, true, 7, true}).second, true));
    QVERIFY(f.rows(a, true) != f.rows(draw({8, 8, 2, 8, false, true, 7, true}).second, true));
    QSet<uint32_t> seen;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 12; ++x) {
            uint32_t p = f.pixel(a, x, y);
            QCOMPARE(p >> 24, 0xFFu);              // alpha not asked for: full
            QCOMPARE((p >> 16) & 0xFF, p & 0xFF);  // grey
            QCOMPARE((p >> 8) & 0xFF, p & 0xFF);
            seen.insert(p);
        }
    }
    // This keeps a flat picture from passing, since one shade everywhere would satisfy all the
    // checks in the loop above.
    QVERIFY(seen.size() > 4);
    // One octave moved four pixels right reads as the picture four on.
    Value moved = f.vm.newArray({f.point(4, 0)});
    Value plain = draw({8, 8, 1, 3, false, false, 2}, 16).second;
    Value shifted = draw({8, 8, 1, 3, false, false, 2, false, moved}, 16).second;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x + 4 < 16; ++x) QCOMPARE(f.pixel(shifted, x, y), f.pixel(plain, x + 4, y));
    QCOMPARE(f.pixel(plain, 5, 3) & 0x00FF00FFu, 0u);  // green only
    // No octaves: the middle of a fractal's range.
    QCOMPARE(f.pixel(draw({8, 8, 0, 3, false, true, 1}).second, 2, 2), 0xFF800000u);
    // Five arguments are one short of the six it needs.
    QCOMPARE(draw({8, 8, 1, 3, false}).first, -1.0);
}

void TestBitmapData::dissolvesRoundAnOrder() {
    Fixture f;
    Value bmp = f.bitmap(10, 10, false, 0);
    // The bitmap is captured by reference, as it is in the counting function below, so both follow
    // when the test puts a new one in its place.
    auto dissolve = [&](Value rect, double seed, double count) {
        return f.call(bmp, "pixelDissolve",
                      {bmp, rect, f.point(0, 0), seed, count, double(0xFFFFFFFF)});
    };
    auto written = [&]() {
        int n = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) n += f.pixel(bmp, x, y) == 0xFFFFFFFFu;
        return n;
    };
    // Each call writes the first pixel and goes on where the last stopped:
    // one new pixel a call until all are written.
    QString counts;
    Value seed = 0;
    for (int i = 0; i < 100; ++i) {
        // The answer of each call is the seed of the next, which is how a script spreads a
        // dissolve over many frames without keeping a list of pixels.
        seed = dissolve(f.vm.get(bmp, "rectangle"), f.vm.toNumber(seed), 1);
        counts += QString::number(written()) + " ";
    }
    // The first call leaves two pixels written, the first one and one from the order. Of the 100
    // pixels 99 are in the order, so the 99th call completes the picture and the 100th finds
    // nothing new.
    QString expected;
    for (int i = 2; i <= 100; ++i) expected += QString::number(i) + " ";
    QCOMPARE(counts, expected + "100 ");
    // A count of 0 writes the first pixel alone and gives the seed back.
    bmp = f.bitmap(10, 10, false, 0);
    // The rectangle starts at (2, 3) but is drawn to (0, 0), so its first pixel is expected at the
    // destination's corner.
    QCOMPARE(f.vm.toNumber(dissolve(f.rect(2, 3, 4, 4), 77, 0)), 77.0);
    QCOMPARE(written(), 1);
    QCOMPARE(f.pixel(bmp, 0, 0), 0xFFFFFFFFu);
    // A count past the area's pixels goes on round the order.
    Value past = dissolve(f.rect(0, 0, 4, 4), 9, 15 + 4);
    // A 4 by 4 area has 15 pixels in the order besides the first. 15 + 4 steps go once round and
    // four further, and so must end in the same state as 4 steps.
    QCOMPARE(f.vm.toNumber(past), f.vm.toNumber(dissolve(f.rect(0, 0, 4, 4), 9, 4)));
    // An area a pixel wide has no order: nothing is written.
    bmp = f.bitmap(10, 10, false, 0);
    QCOMPARE(f.vm.toNumber(dissolve(f.rect(0, 0, 1, 10), 5, 3)), 5.0);
    QCOMPARE(written(), 0);
    // The seed is the whole register: on a 2 by 2 area (column bit, then
    // row bit, taps 3) 10 shifts out to 5 and then 1, the pixel at (1, 0);
    // 0 starts from the taps, (1, 1). The seed given back is the next state.
    const struct {
        // Each step shifts the state right and, if a 1 fell out, flips it with the taps 3. So 10
        // gives 5, too large for the area, and then 5 gives 2 ^ 3 = 1, written at (1, 0); from 1
        // comes 0 ^ 3 = 3, the seed answered. Seed 2 is already in range: it is written at (0, 1),
        // and the answer is 1.
        double seed;
        QString rows;
        double next;
    } seeds[] = {{10, "ff ff 00 00", 3}, {0, "ff 00 00 ff", 2}, {2, "ff 00 ff 00", 1}};
    for (const auto& one : seeds) {
        Value small = f.bitmap(2, 2, false, 0);
        // A fill of -1 is 0xFFFFFFFF as a colour. With a count of 1, two pixels are written: the
        // first one and the one the seed leads to.
        Value next = f.call(small, "pixelDissolve",
                            {small, f.rect(0, 0, 2, 2), f.point(0, 0), one.seed, 1, -1});
        QStringList blues;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                blues << QString("%1").arg(f.pixel(small, x, y) & 0xFF, 2, 16, QChar('0'));
        QCOMPARE(blues.join(' '), one.rows);
        QCOMPARE(f.vm.toNumber(next), one.next);
    }
    // Another bitmap's pixels go in as kept, alpha and all.
    Value faint = f.bitmap(2, 2, true, double(0x40800000));
    Value dest = f.bitmap(2, 2, false, 0);
    // A count of 3 and the first pixel cover all four. The source's red 0x80 is kept as 0x20 at
    // alpha 0x40, and the opaque destination takes over that value and the alpha unchanged.
    f.call(dest, "pixelDissolve", {faint, f.rect(0, 0, 2, 2), f.point(0, 0), 1, 3});
    QCOMPARE(f.rows(dest, true), QStringList({"40200000 40200000", "40200000 40200000"}));
    QCOMPARE(f.vm.toNumber(
                 f.call(dest, "pixelDissolve", {Value(), f.rect(0, 0, 2, 2), f.point(0, 0), 1, 3})),
             -2.0);
    QCOMPARE(f.vm.toNumber(f.call(dest, "pixelDissolve", {faint, Value(), f.point(0, 0), 1, 3})),
             -4.0);
}

void TestBitmapData::drawsBitmapsThroughMatrix() {
    Fixture f;
    Value source = f.bitmap(2, 1, true, 0xFFFF0000);
    f.call(source, "setPixel32", {1, 0, double(0x00000000)});
    Value dest = f.bitmap(4, 2, false, 0x0000FF);
    Value matrix = f.object({{"a", 2}, {"b", 0}, {"c", 0}, {"d", 1}, {"tx", 0}, {"ty", 1}});
    // The matrix makes the source twice as wide and moves it one row down. Its red pixel fills the
    // first two columns of the second row; its empty one would fill the next two and leaves the
    // blue showing.
    f.call(dest, "draw", {source, matrix});
    QCOMPARE(f.rows(dest),
             QStringList({"0000ff 0000ff 0000ff 0000ff", "ff0000 ff0000 0000ff 0000ff"}));
    // The clip rectangle bounds what is touched.
    f.call(dest, "draw", {source, Value(), Value(), Value(), f.rect(1, 0, 3, 1)});
    // Without a matrix the red pixel belongs at (0, 0), which the clip starting at column 1 cuts
    // off, and the source pixel that falls inside the clip is empty. So the row stays blue.
    QCOMPARE(f.rows(dest).first(), QString("0000ff 0000ff 0000ff 0000ff"));
    // Smoothing reads between pixels.
    Value ramp = f.bitmap(2, 1, false, 0);
    f.call(ramp, "setPixel", {1, 0, double(0xFFFFFF)});
    Value wide = f.object({{"a", 2}, {"b", 0}, {"c", 0}, {"d", 1}, {"tx", 0}, {"ty", 0}});
    for (bool smooth : {false, true}) {
        Value out = f.bitmap(4, 1, false, 0);
        // Pixel centres are what is mapped: the four columns read the source at 0.25, 0.75, 1.25
        // and 1.75, whose own centres are at 0.5 and 1.5. Smoothed, the middle ones are a quarter
        // and three quarters white, 0x40 and 0xBF; unsmoothed, each takes the pixel it falls in.
        f.call(out, "draw", {ramp, wide, Value(), Value(), Value(), smooth});
        QCOMPARE(f.rows(out).first(),
                 QString(smooth ? "000000 404040 bfbfbf ffffff" : "000000 000000 ffffff ffffff"));
    }
}

void TestBitmapData::appliesColourMatrix() {
    Fixture f;
    Value bmp = f.bitmap(2, 2, true, double(0xFF112233));
    Object* m = f.vm.newArray();
    // Red from blue, green from red, blue from green, alpha kept, plus 1 red.
    const double rows[20] = {0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0};
    // Five numbers make one output channel: the weights of red, green, blue and alpha, then an
    // offset. For 0x112233 red is 0x33 + 1 = 0x34, green is 0x11 and blue is 0x22, hence 341122.
    for (double v : rows) Vm::appendElement(m, v);
    Value filter = f.object({{"matrix", m}});
    // The left column is filtered into the right one of the same bitmap, so the left must still
    // hold its old colour afterwards. A plain object with a matrix does for a filter here, whereas
    // generateFilterRect answers -2 for a plain object.
    Value done = f.call(bmp, "applyFilter", {bmp, f.rect(0, 0, 1, 2), f.point(1, 0), filter});
    QCOMPARE(f.vm.toNumber(done), 0.0);
    QCOMPARE(f.rows(bmp), QStringList({"112233 341122", "112233 341122"}));
    QCOMPARE(
        f.vm.toNumber(f.call(bmp, "applyFilter",
                             {bmp, f.rect(0, 0, 1, 1), f.point(0, 0), f.object({{"unknown", 1}})})),
        -1.0);
}

void TestBitmapData::appliesFilters_data() {
    QTest::addColumn<QVariantMap>("filter");
    QTest::addColumn<QString>("row");  // one white pixel amid four empty ones, filtered
    // A blur 3 wide shares the one opaque pixel among three: 255 / 3 = 85, 0x55 of alpha each. The
    // colour reads as full white, because it is divided by that alpha again.
    QTest::newRow("blur spreads across") << QVariantMap{{"blurX", 3}, {"blurY", 0}, {"quality", 1}}
                                         << "00000000 55ffffff 55ffffff 55ffffff 00000000";
    QTest::newRow("drop shadow beside")
        << QVariantMap{{"distance", 1}, {"angle", 0}, {"color", 0xFF0000}, {"alpha", 1},
                       {"blurX", 0},    {"blurY", 0}, {"strength", 1},     {"quality", 1}}
        << "00000000 00000000 ffffffff ffff0000 00000000";
    // The glow spreads like the blur above, in green, and the knockout then clears the place where
    // the source pixel was.
    QTest::newRow("knocked out glow")
        << QVariantMap{{"color", 0x00FF00}, {"alpha", 1},   {"blurX", 3},      {"blurY", 0},
                       {"strength", 1},     {"quality", 1}, {"knockout", true}}
        << "00000000 5500ff00 00000000 5500ff00 00000000";
}

void TestBitmapData::appliesFilters() {
    QFETCH(QVariantMap, filter);
    QFETCH(QString, row);
    Fixture f;
    Value bmp = f.bitmap(5, 1, true, 0);
    f.call(bmp, "setPixel32", {2, 0, double(0xFFFFFFFF)});
    Object* o = f.vm.newObject();
    for (auto it = filter.begin(); it != filter.end(); ++it) {
        // Booleans are passed on as booleans and everything else as a double, since a script has
        // no integer type of its own. The integers in the table above thus arrive as ordinary
        // script numbers.
        Value v = it.value().typeId() == QMetaType::Bool ? Value(it.value().toBool())
                                                         : Value(it.value().toDouble());
        f.vm.set(o, it.key(), v);
    }
    // The bitmap is both source and destination. Each result needs neighbours from before the
    // filter, so the expected row comes out only if those are read before they are overwritten.
    Value done = f.call(bmp, "applyFilter", {bmp, f.rect(0, 0, 5, 1), f.point(0, 0), o});
    QCOMPARE(f.vm.toNumber(done), 0.0);
    QCOMPARE(f.rows(bmp, true).first(), row);
}

// Each pixel takes its colour from the place the map sends it to. Pixel 1 reads pixel 2, the white
// one, and pixel 4 reads position 7, which is past the edge: wrapped round the width of 5 that is
// pixel 2 again, so "wrap" ends in white.
void TestBitmapData::displacesByMap_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("row");  // one white pixel amid empty ones, displaced
    // The map moves the second pixel one to the right and the last one
    // three, past the edge, where the mode decides.
    QTest::newRow("wrap") << "wrap"
                          << "00000000 ffffffff ffffffff 00000000 ffffffff";
    QTest::newRow("clamp") << "clamp"
                           << "00000000 ffffffff ffffffff 00000000 00000000";
    // Clamping reads the edge, pixel 4, and ignoring keeps pixel 4 as it was. That pixel is empty,
    // so both rows are the same.
    QTest::newRow("ignore") << "ignore"
                            << "00000000 ffffffff ffffffff 00000000 00000000";
    QTest::newRow("color") << "color"
                           << "00000000 ffffffff ffffffff 00000000 ffff0000";
}

void TestBitmapData::displacesByMap() {
    QFETCH(QString, mode);
    QFETCH(QString, row);
    Fixture f;
    Value bmp = f.bitmap(5, 1, true, 0);
    f.call(bmp, "setPixel32", {2, 0, double(0xFFFFFFFF)});
    // A red of 0x80 is 128, the value that stands for no movement, so the pixels of the map that
    // are not set below leave theirs in place.
    Value map = f.bitmap(5, 1, false, 0x800000);
    // With scaleX 8, red 0xA0 moves by (0xA0 - 128) * 8 / 256 = 1, and
    // 0xFF by 3.97, taken as 3.
    f.call(map, "setPixel", {1, 0, 0xA00000});
    f.call(map, "setPixel", {4, 0, 0xFF0000});
    // componentX names the map's channel as a bit, 1 for red. Nothing is chosen for the vertical
    // and its scale is 0, so the movement stays within the single row.
    Value filter = f.object({{"mapBitmap", map},
                             {"mapPoint", f.point(0, 0)},
                             {"componentX", 1},
                             {"componentY", 0},
                             {"scaleX", 8},
                             {"scaleY", 0},
                             {"mode", mode},
                             {"color", 0xFF0000},
                             {"alpha", 1}});
    QCOMPARE(
        f.vm.toNumber(f.call(bmp, "applyFilter", {bmp, f.rect(0, 0, 5, 1), f.point(0, 0), filter})),
        0.0);
    QCOMPARE(f.rows(bmp, true).first(), row);
}

// Coordinates at the ends of the integers reach no pixel; under the
// sanitizers no arithmetic on them overflows.
void TestBitmapData::farArgumentsTouchNothing() {
    Fixture f;
    Value bmp = f.bitmap(3, 3, true, double(0xFF123456));
    Value other = f.bitmap(3, 3, true, double(0xFF654321));
    const QStringList before = f.rows(bmp, true);
    const double far[] = {2147483647.0, -2147483648.0};
    // Each value is used for positions, sizes, seeds, counts and multipliers alike, so sums such
    // as x + width go past the integers in both directions.
    for (double v : far) {
        Value r = f.object({{"x", v}, {"y", v}, {"width", v}, {"height", v}});
        Value p = f.object({{"x", v}, {"y", v}});
        // The colour 0 would empty a pixel if the write landed anywhere, and the other bitmap
        // differs from this one in every channel, so a stray write shows in the comparison at the
        // end.
        f.call(bmp, "setPixel32", {v, v, 0});
        f.call(bmp, "fillRect", {r, 0});
        f.call(bmp, "floodFill", {v, v, 0});
        f.call(bmp, "copyPixels", {other, f.rect(0, 0, 3, 3), p, other, p, true});
        f.call(bmp, "copyPixels", {other, r, f.point(0, 0)});
        f.call(bmp, "copyChannel", {other, r, p, 1, 2});
        f.call(bmp, "threshold", {other, f.rect(0, 0, 3, 3), p, "==", 0, 0, 0, true});
        f.call(bmp, "merge", {other, f.rect(0, 0, 3, 3), p, v, v, v, v});
        f.call(bmp, "pixelDissolve", {other, r, p, v, v, 0});
        f.call(bmp, "scroll", {v, v});
        // The hitTest calls and generateFilterRect write nothing; they are here for the arithmetic
        // they do on the coordinates.
        f.call(bmp, "hitTest", {p, v, r});
        f.call(bmp, "hitTest", {p, v, p});
        f.call(bmp, "hitTest", {p, v, other, p, v});
        f.call(bmp, "draw", {other, f.object({{"a", v}, {"d", v}, {"tx", v}, {"ty", v}})});
        f.call(bmp, "generateFilterRect", {r, f.object({{"blurX", v}, {"blurY", v}})});
    }
    QCOMPARE(f.rows(bmp, true), before);
}

void TestBitmapData::scriptMemoryIsCapped() {
    // Version 10 is needed for the size used: 4095 a side is over the 2880 that version 8 takes.
    Fixture f(10);
    std::vector<Value> held;
    // 4095 by 4096 is one bitmap's most; a few of them reach the cap.
    for (int i = 0; i < 8; ++i) held.push_back(f.bitmap(4095, 4096, false, 0));
    // A bitmap refused for memory is no object, just as one refused for its size. The size itself
    // is allowed, as refusesSizes shows, so a refusal here comes from the cap.
    int made =
        int(std::count_if(held.begin(), held.end(), [](const Value& v) { return v.isObject(); }));
    // The cap is not written down here. At least one of the largest bitmaps has to fit and fewer
    // than eight, so the limit may be changed within that without touching the test.
    QVERIFY(made >= 1 && made < 8);
    QVERIFY(!f.bitmap(4095, 4096).isObject());
    // dispose() must give the memory back at once, while the object itself is still held; the next
    // construction needs that room.
    f.call(held.front(), "dispose");
    QVERIFY(f.bitmap(4095, 4096).isObject());
    // Collecting the objects gives their pixels back too.
    held.clear();
    // The handles are dropped before collecting. After that as many bitmaps must fit as at first,
    // which would fail if a collected bitmap's pixels were still counted.
    f.vm.collect({});
    for (int i = 0; i < made; ++i) QVERIFY(f.bitmap(4095, 4096, false, 0).isObject());
}

// generateFilterRect cuts the rectangle to the bitmap (100 by 80) and grows
// it by what the filter reaches: blurs by half their amount per pass (one
// more for an even number of passes, at least one), shadows and bevels
// along their whole-pixel offsets, inner ones no further than the bitmap.
// An empty part stands at the reference's empty corner, still grown.
void TestBitmapData::generatesFilterRects_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QList<double>>("args");
    QTest::addColumn<QList<double>>("rect");
    QTest::addColumn<QString>("result");
    const double nan = std::nan("");
    const QList<double> part{20, 20, 10, 10};
    QTest::newRow("blur, one pass")
        << "BlurFilter" << QList<double>{6, 6, 1} << part << "(x=17, y=17, w=16, h=16)";
    // Across, 6 / 2 * 2 passes is 6, and one more for the even number makes 7: 20 - 7 = 13, and 10
    // + 14 = 24 wide. Down, 2 / 2 * 2 + 1 is 3, so y is 17 and the height 16.
    QTest::newRow("blur, two passes")
        << "BlurFilter" << QList<double>{6, 2, 2} << part << "(x=13, y=17, w=24, h=16)";
    QTest::newRow("blur, three passes")
        << "BlurFilter" << QList<double>{2, 2, 3} << part << "(x=17, y=17, w=16, h=16)";
    QTest::newRow("no blur") << "BlurFilter" << QList<double>{0, 0, 1} << part
                             << "(x=19, y=19, w=12, h=12)";
    // The blur reaches 5 each way, and the result runs to 105 by 85, past the bitmap of 100 by 80.
    // The inner glow in the next row has the same numbers and is cut off at the bitmap.
    QTest::newRow("glow") << "GlowFilter" << QList<double>{0, 1, 10, 10, 1, 1, 0}
                          << QList<double>{95, 75, 5, 5} << "(x=90, y=70, w=15, h=15)";
    QTest::newRow("inner glow") << "GlowFilter" << QList<double>{0, 1, 10, 10, 1, 1, 1}
                                << QList<double>{95, 75, 5, 5} << "(x=90, y=70, w=10, h=10)";
    // The shadow falls 5 below and its blur adds 1: it covers y from 24 to 36. The result joins it
    // with the source, which starts at 20, so the height is 16 and the blur shows at the sides.
    QTest::newRow("shadow below") << "DropShadowFilter" << QList<double>{5, 90, 0, 1, 2, 2, 1, 1}
                                  << part << "(x=19, y=20, w=12, h=16)";
    QTest::newRow("shadow to the left, whole pixels")
        << "DropShadowFilter" << QList<double>{5.9, 180, 0, 1, 2, 2, 1, 1} << part
        << "(x=14, y=19, w=16, h=12)";
    // At 135 degrees the offsets are -7.07 and 7.07, taken down to -8 and 7, so x is 20 - 8 - 1 =
    // 11 and the bottom 30 + 7 + 1 = 38. In the row before the distance 5.9 counts as 5: taking
    // -5.9 down would have given -6 and an x of 13.
    QTest::newRow("shadow rounded down")
        << "DropShadowFilter" << QList<double>{10, 135, 0, 1, 2, 2, 1, 1} << part
        << "(x=11, y=20, w=19, h=18)";
    // The offset is 4 * cos 45 = 2.83, cut to 2, and the blur adds 1, so the far sides reach 13.
    // The near sides would go below 0 and are held there.
    QTest::newRow("bevel, inside the bitmap")
        << "BevelFilter" << QList<double>{4, 45, 0xFFFFFF, 1, 0, 1, 2, 2, 1, 1}
        << QList<double>{0, 0, 10, 10} << "(x=0, y=0, w=13, h=13)";
    QTest::newRow("gradient glow, inner")
        << "GradientGlowFilter" << QList<double>{4, 45} << QList<double>{0, 0, 10, 10}
        << "(x=0, y=0, w=17, h=17)";
    // A kernel 3 by 5 reaches 1 pixel to each side and 2 up and down from its middle.
    QTest::newRow("convolution") << "ConvolutionFilter" << QList<double>{3, 5} << part
                                 << "(x=19, y=18, w=12, h=14)";
    QTest::newRow("colour matrix")
        << "ColorMatrixFilter" << QList<double>{} << part << "(x=20, y=20, w=10, h=10)";
    QTest::newRow("colour matrix, nothing wide")
        << "ColorMatrixFilter" << QList<double>{} << QList<double>{20, 20, 0, 10}
        << "(x=20, y=20, w=0, h=10)";
    // The empty corner is 134217727 both ways, and the blur's reach of 2 is still taken off it and
    // added to the size, giving 134217725 and 4. The colour matrix in the row before reaches
    // nowhere and keeps the empty part where it was given.
    QTest::newRow("blur, nothing wide")
        << "BlurFilter" << QList<double>{4, 4, 1} << QList<double>{20, 20, 0, 10}
        << "(x=134217725, y=134217725, w=4, h=4)";
    // Corner and size are each cut before they are added. Adding first would give 20.7 + 10.9 =
    // 31.6, and so a width of 11 instead of 10.
    QTest::newRow("fractions cut")
        << "ColorMatrixFilter" << QList<double>{} << QList<double>{20.7, 20.2, 10.9, 10.9}
        << "(x=20, y=20, w=10, h=10)";
    QTest::newRow("cut to the bitmap") << "ColorMatrixFilter" << QList<double>{}
                                       << QList<double>{95, -5, 10, 10} << "(x=95, y=0, w=5, h=5)";
    QTest::newRow("outside") << "BlurFilter" << QList<double>{4, 4, 1}
                             << QList<double>{200, 10, 10, 10}
                             << "(x=134217725, y=134217725, w=4, h=4)";
    QTest::newRow("negative width")
        << "ColorMatrixFilter" << QList<double>{} << QList<double>{20, 20, -1, 10}
        << "(x=134217727, y=134217727, w=0, h=0)";
    QTest::newRow("NaN corner, wrapping width")
        << "ColorMatrixFilter" << QList<double>{} << QList<double>{nan, 20, 2147483653.0, 10}
        << "(x=0, y=20, w=5, h=10)";
    // The corner is 2^32 + 20. Wrapped to 32 bits it would be 20 and the part would lie inside the
    // bitmap; the expected part is empty at the left edge.
    QTest::newRow("corner past 32 bits")
        << "ColorMatrixFilter" << QList<double>{} << QList<double>{4294967316.0, 20, 10, 10}
        << "(x=0, y=20, w=0, h=10)";
    // 50 + 2147483647 passes the largest 32-bit integer, so the part is not cut to the bitmap's
    // right edge but counts as empty.
    QTest::newRow("end past 32 bits")
        << "ColorMatrixFilter" << QList<double>{} << QList<double>{50, 20, 2147483647.0, 10}
        << "(x=134217727, y=134217727, w=0, h=0)";
}

void TestBitmapData::generatesFilterRects() {
    QFETCH(QString, filter);
    QFETCH(QList<double>, args);
    QFETCH(QList<double>, rect);
    QFETCH(QString, result);
    Fixture f;
    Value bmp = f.bitmap(100, 80);
    Value filters = f.vm.get(f.vm.get(f.vm.global(), "flash"), "filters");
    std::vector<Value> given(args.begin(), args.end());
    // The table's columns hold plain numbers, so arguments that have to be arrays are added here,
    // after the numbers of the row and in the constructor's order.
    if (filter == "GradientGlowFilter") {
        // Two stops, blur 4 in two passes, of the class's own inner type.
        given.push_back(f.vm.newArray({0.0, 0xFF0000}));
        given.push_back(f.vm.newArray({0.0, 1.0}));
        given.push_back(f.vm.newArray({0.0, 255.0}));
        for (double v : {4.0, 4.0, 1.0, 2.0}) given.push_back(v);
    } else if (filter == "ConvolutionFilter") {
        // The kernel is left empty, since its two sizes are what the expected rectangle depends
        // on.
        given.push_back(f.vm.newArray());
    }
    Value made = f.vm.construct(f.vm.get(filters, filter), std::move(given));
    QVERIFY(made.isObject());
    Value area =
        f.object({{"x", rect[0]}, {"y", rect[1]}, {"width", rect[2]}, {"height", rect[3]}});
    // The rectangle is compared as the text its class makes of it. The same form serves for the
    // errors below, which are numbers.
    QCOMPARE(f.vm.toString(f.call(bmp, "generateFilterRect", {area, made})), result);
    // A rectangle must hold its members itself; what is no filter is -2.
    Object* inherited = f.vm.newObject();
    // The members can be read through the prototype, but the object has none of its own, and that
    // is answered with -1 like a missing filter.
    inherited->proto = area.asObject();
    QCOMPARE(f.vm.toString(f.call(bmp, "generateFilterRect", {inherited, made})), QString("-1"));
    QCOMPARE(f.vm.toString(f.call(bmp, "generateFilterRect", {area, f.object({{"blurX", 4}})})),
             QString("-2"));
    QCOMPARE(f.vm.toString(f.call(bmp, "generateFilterRect", {area})), QString("-1"));
}

// The APPLESS form runs the slots without creating an application object, which these tests do not
// need. The generated file is included after it because the class with Q_OBJECT is declared in a
// source file and not in a header.
QTEST_APPLESS_MAIN(TestBitmapData)
#include "TestBitmapData.moc"
