// TextSnapshot over a clip's static text: the root shows "AB" on one line
// from (10, 40) and "A" on the next from (10, 80), 20 pixel type with each
// character 20 pixels wide.
#include <QtTest>

#include "platform/swf/MoviePlayer.h"
#include "tests/swf/FixtureBuilders.h"
#include "tests/swf/ScriptCode.h"

using namespace swf;
using ::fixtures::Code;

namespace {

DefineFont letters() {
    DefineFont f;
    f.version = 3;
    f.id = 1;
    f.name = "Letters";
    f.flags = 0x04;
    f.glyphs = {{}, {}};
    f.codes = {'A', 'B'};
    FontLayout l;
    l.ascent = 16384;  // four fifths of the em square above the baseline
    l.descent = 4096;
    l.advances = {20480, 20480};
    l.bounds = {{}, {}};
    f.layout = l;
    return f;
}

TextRecord line(int y, std::vector<GlyphEntry> glyphs, bool first) {
    using fixtures::detail::px;
    TextRecord r;
    if (first) {
        r.fontId = 1;
        r.height = 20 * px;
        r.color = Rgba{0, 0, 255, 255};
    }
    r.xOffset = 10 * px;
    r.yOffset = int16_t(y * px);
    r.glyphs = std::move(glyphs);
    return r;
}

// Runs `code` with "ts" holding the root's snapshot, and gives its traces.
QStringList traces(const Code& code) {
    using namespace fixtures::detail;
    ParsedMovie parsed;
    parsed.header = header(200, 100);
    parsed.header.version = 8;
    DefineText text;
    text.id = 2;
    text.bounds = {0, 200 * px, 0, 100 * px};
    text.records = {line(40, {{0, 20 * px}, {1, 20 * px}}, true), line(80, {{0, 20 * px}}, false)};
    Code all;
    all.str("ts").call("_root", "getTextSnapshot", 0).op(0x3C).then(code);
    Bytes actions = all.b;
    actions.push_back(0);
    parsed.tags = {Tag{letters()}, Tag{text}, Tag{place(1, 2)}, Tag{DoAction({}, actions)},
                   Tag{ShowFrame{}}};
    QStringList lines;
    MoviePlayer player(Movie::fromParsed(std::move(parsed)),
                       [&lines](const QString& l) { lines << l; });
    player.tick();
    return lines;
}

Code numbers(std::initializer_list<int> ns) {
    Code c;
    for (auto it = std::rbegin(ns); it != std::rend(ns); ++it) c.num(*it);
    return c;
}

}  // namespace

class TestTextSnapshot : public QObject {
    Q_OBJECT
  private slots:
    // The prototype lists its methods, in the reference's order.
    void methodsAreListed() {
        Code count;
        count.get("ts").str("getCount").op(0x4E).op(0x44).trace().call("ts", "getCount", 0).trace();
        QCOMPARE(traces(count), (QStringList{"function", "3"}));
        Code listed;
        for (const char* name :
             {"getCount", "setSelected", "getSelected", "getText", "getSelectedText",
              "hitTestTextNearPos", "findText", "setSelectColor", "getTextRunInfo"}) {
            listed.str(name).num(1).get("TextSnapshot").str("prototype").op(0x4E);
            listed.str("isPropertyEnumerable").op(0x52).trace();
        }
        QCOMPARE(traces(listed), QStringList(9, "true"));
    }

    // Selections are the snapshot's, by range as getText reads one; the
    // selected text joins lines with a line end when asked.
    void selectionsKeepRanges() {
        Code code;
        code.call("ts", "getSelected", 2, numbers({0, 3})).trace();
        code.call("ts", "setSelected", 2, numbers({0, 3})).op(0x17);  // too few: nothing
        code.call("ts", "setSelected", 3, Code().str("x").then(numbers({1, 3}))).op(0x17);
        code.call("ts", "getSelected", 2, numbers({0, 1})).trace();
        code.call("ts", "getSelected", 2, numbers({0, 2})).trace();
        code.call("ts", "getSelectedText", 1, Code().num(1)).trace();
        code.call("ts", "getSelectedText", 0).trace();
        code.call("ts", "setSelected", 3, numbers({2, 9, 0})).op(0x17);
        code.call("ts", "getSelectedText", 0).trace();
        QCOMPARE(traces(code), (QStringList{"false", "false", "true", "B\nA", "BA", "B"}));
    }

    // A point finds the character whose box holds it, else the nearest
    // within the distance given, else none.
    void pointsFindCharacters_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("close");
        QTest::addColumn<QString>("found");
        QTest::newRow("first") << 15 << 35 << 0 << "0";
        QTest::newRow("second") << 35 << 30 << 0 << "1";
        QTest::newRow("next line") << 12 << 82 << 0 << "2";
        QTest::newRow("beside, too far") << 100 << 35 << 10 << "-1";
        QTest::newRow("beside, near enough") << 100 << 35 << 60 << "1";
        QTest::newRow("above the ascent") << 15 << 20 << 0 << "-1";
    }
    void pointsFindCharacters() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, close);
        QFETCH(QString, found);
        Code code;
        code.call("ts", "hitTestTextNearPos", 3, numbers({x, y, close})).trace();
        QCOMPARE(traces(code), QStringList{found});
    }

    // Each character of a range tells its font, colour, size, selection
    // and box.
    void runInfoTellsEachCharacter() {
        Code code;
        code.call("ts", "setSelected", 3, numbers({1, 2, 1})).op(0x17);
        code.str("info").call("ts", "getTextRunInfo", 2, numbers({1, 3})).op(0x3C);
        code.get("info.length").trace();
        for (const char* member : {"indexInRun", "selected", "font", "color", "height", "corner0x",
                                   "corner0y", "corner2x", "corner2y"})
            code.get("info").num(0).op(0x4E).str(member).op(0x4E).trace();
        code.get("info").num(1).op(0x4E).str("corner0y").op(0x4E).trace();
        QCOMPARE(traces(code), (QStringList{"2", "1", "true", "Letters", "255", "20", "30", "24",
                                            "50", "44", "64"}));
    }
};

QTEST_GUILESS_MAIN(TestTextSnapshot)
#include "TestTextSnapshot.moc"
