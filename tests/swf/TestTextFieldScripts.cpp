// Text fields as script makes and edits them: where a new field stands
// and which format edited and reset text takes.
#include <QtTest>

#include "platform/swf/MoviePlayer.h"
#include "tests/swf/FixtureBuilders.h"
#include "tests/swf/ScriptCode.h"

using namespace swf;
using ::fixtures::Code;

Q_DECLARE_METATYPE(fixtures::Code)

namespace {

// name = new TextFormat(); name.size = size
Code format(const std::string& name, int size) {
    Code c;
    c.str(name).num(0).str("TextFormat").op(0x40).op(0x1D);
    return c.set(name, "size", Code().num(size));
}

// The sizes of the first `length` characters, then of new text.
Code traceSizes(int length) {
    Code c;
    for (int i = 0; i < length; ++i)
        c.call("t", "getTextFormat", 1, Code().num(i)).str("size").op(0x4E).trace();
    return c.call("t", "getNewTextFormat", 0).str("size").op(0x4E).trace();
}

QStringList traces(const Code& code) {
    using namespace fixtures::detail;
    ParsedMovie parsed;
    parsed.header = header(200, 100);
    parsed.header.version = 8;
    parsed.tags = {Tag{DoAction({}, code.b)}, Tag{ShowFrame{}}};
    QStringList lines;
    MoviePlayer player(Movie::fromParsed(std::move(parsed)),
                       [&lines](const QString& line) { lines << line; });
    player.tick();
    return lines;
}

// Makes field "t" of "AB" in 30 point type, runs `steps` and traces the
// first `length` characters' sizes and then the size for new text.
QStringList run(const Code& steps, int length) {
    Code code;
    code.then(format("big", 30)).then(format("mid", 20)).then(format("huge", 40));
    code.call("_root", "createTextField", 6, Code().num(40).num(200).num(0).num(0).num(1).str("t"))
        .op(0x17);
    code.set("t", "text", Code().str("AB"));
    code.call("t", "setTextFormat", 1, Code().get("big")).op(0x17);
    code.then(steps).then(traceSizes(length)).op(0);
    return traces(code);
}

Code call(const std::string& method, const Code& args, int count) {
    Code c;
    return c.call("t", method, count, args).op(0x17);
}

Code sameText() {
    return Code().set("t", "text", Code().get("t.text"));
}

}  // namespace

class TestTextFieldScripts : public QObject {
    Q_OBJECT
  private slots:
    // createTextField takes whole pixels, cut toward zero, and a negative
    // size as its length; a field's place and size then keep whole twips,
    // the rest of one dropped.
    void fieldsStandOnWholePixels_data() {
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("set");
        QTest::addColumn<QStringList>("read");
        QTest::newRow("fractions") << "2.9" << QString() << QStringList{"2", "2", "2", "2"};
        QTest::newRow("negative") << "-2.9" << QString() << QStringList{"-2", "-2", "2", "2"};
        QTest::newRow("set in part twips") << "1"
                                           << "3.94" << QStringList{"3.9", "3.9", "3.9", "3.9"};
    }
    void fieldsStandOnWholePixels() {
        QFETCH(QString, made);
        QFETCH(QString, set);
        QFETCH(QStringList, read);
        std::string n = made.toStdString();
        Code code;
        code.call("_root", "createTextField", 6, Code().str(n).str(n).str(n).str(n).num(1).str("t"))
            .op(0x17);
        const char* names[] = {"_x", "_y", "_width", "_height"};
        for (const char* name : names) {
            if (!set.isNull()) code.set("t", name, Code().str(set.toStdString()));
        }
        for (const char* name : names) code.get("t").str(name).op(0x4E).trace();
        QCOMPARE(traces(code.op(0)), read);
    }

    // getTextExtent's field is its text's size and the gutters, or as wide
    // as the width it wraps at.
    void textExtentsGiveFieldWidths() {
        Code code = format("f", 20);
        auto extent = [&code](const Code& args, int count) {
            code.call("f", "getTextExtent", count, Code(args).str("abcd")).op(0x4C);
            code.str("textFieldWidth").op(0x4E).op(0x4D).str("width").op(0x4E).op(0x0B).trace();
        };
        extent(Code(), 1);
        extent(Code().undefined(), 2);
        code.call("f", "getTextExtent", 2, Code().num(50).str("abcd"))
            .str("textFieldWidth")
            .op(0x4E)
            .trace();
        QCOMPARE(traces(code.op(0)), (QStringList{"4", "4", "50"}));
    }

    // Text added after an image takes its format but is no image itself.
    void textAfterAnImageIsText() {
        Code code;
        code.call("_root", "createTextField", 6,
                  Code().num(40).num(200).num(0).num(0).num(1).str("t"))
            .op(0x17);
        code.set("t", "html", Code().num(1));
        code.set("t", "htmlText", Code().str("a<img src='p'>"));
        code.call("t", "replaceText", 3, Code().str("x").num(2).num(2)).op(0x17);
        code.call("t", "replaceSel", 1, Code().str("y")).op(0x17);
        code.get("t.text").trace();
        code.str("<IMG").num(1).get("t.htmlText").str("split").op(0x52);
        code.str("length").op(0x4E).trace();
        QCOMPARE(traces(code.op(0)), (QStringList{"ya x", "2"}));
    }

    // A style sheet keeps a copy of what typeof calls an object, and null
    // for a clip or a function, under the name all the same.
    void styleSheetsCopyOnlyObjects() {
        Code code;
        code.str("s").num(0).get("TextField").str("StyleSheet").op(0x53).op(0x1D);
        code.call("_root", "createEmptyMovieClip", 2, Code().num(1).str("c")).op(0x17);
        code.set("c", "color", Code().str("#FF0000"));
        code.call("s", "setStyle", 2, Code().get("c").str("p")).op(0x17);
        code.call("s", "getStyle", 1, Code().str("p")).trace();
        Code object = Code().str("color").str("#00FF00").num(1).op(0x43);
        code.call("s", "setStyle", 2, Code(object).str("q")).op(0x17);
        code.call("s", "getStyle", 1, Code().str("q")).str("color").op(0x4E).trace();
        code.call("s", "setStyle", 2, Code::function(Code()).str("f")).op(0x17);
        code.call("s", "getStyle", 1, Code().str("f")).trace();
        code.call("s", "getStyleNames", 0).str("length").op(0x4E).trace();
        QCOMPARE(traces(code.op(0)), (QStringList{"null", "#00FF00", "null", "3"}));
    }

    // bottomScroll is the last line the field's height shows from the
    // line scrolled to, at least that line.
    void bottomScrollCountsWhatFits_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("scroll");
        QTest::addColumn<QString>("bottom");
        QTest::newRow("two of three") << 50 << 1 << "2";
        QTest::newRow("scrolled") << 50 << 2 << "3";
        QTest::newRow("too low for one") << 10 << 1 << "1";
        QTest::newRow("all") << 200 << 1 << "3";
    }
    void bottomScrollCountsWhatFits() {
        QFETCH(int, height);
        QFETCH(int, scroll);
        QFETCH(QString, bottom);
        Code code = format("f", 20);
        code.call("_root", "createTextField", 6,
                  Code().num(height).num(100).num(0).num(0).num(1).str("t"))
            .op(0x17);
        code.set("t", "multiline", Code().num(1));
        code.call("t", "setNewTextFormat", 1, Code().get("f")).op(0x17);
        code.set("t", "text", Code().str("a\rb\rc"));
        code.set("t", "scroll", Code().num(scroll));
        code.get("t.bottomScroll").trace();
        QCOMPARE(traces(code.op(0)), QStringList{bottom});
    }

    // BitmapData.draw takes a field as it takes a clip: in its own space.
    void bitmapsDrawFields() {
        Code code;
        code.call("_root", "createTextField", 6,
                  Code().num(20).num(50).num(0).num(0).num(1).str("t"))
            .op(0x17);
        code.set("t", "background", Code().num(1));
        code.set("t", "backgroundColor", Code().num(0xFF0000));
        code.str("b").num(0x00FF00).num(0).num(40).num(80).num(4).get("flash").str("display").op(
            0x4E);
        code.str("BitmapData").op(0x53).op(0x1D);
        code.call("b", "draw", 1, Code().get("t")).op(0x17);
        code.call("b", "getPixel", 2, Code().num(5).num(45)).trace();
        code.call("b", "getPixel", 2, Code().num(30).num(70)).trace();
        QCOMPARE(traces(code.op(0)), (QStringList{"16711680", "65280"}));
    }

    // A font the machine does not have measures as the serif face, and
    // the ascent drops the part of a pixel.
    void textExtentsOfAnUnknownFont() {
        Code code = format("f", 20).set("f", "font", Code().str("Nowhere"));
        code.call("f", "getTextExtent", 1, Code().str("abcd")).op(0x4C);
        for (const char* name : {"width", "height", "ascent"})
            code.op(0x4C).str(name).op(0x4E).trace();
        code.str("descent").op(0x4E).trace();
        QCOMPARE(traces(code.op(0)), (QStringList{"38", "22", "17", "5"}));
    }

    void editsChooseFormats_data() {
        QTest::addColumn<Code>("steps");
        QTest::addColumn<int>("length");
        QTest::addColumn<QStringList>("sizes");
        Code huge = call("setTextFormat", Code().get("huge"), 1);
        QTest::newRow("replaceText takes the replaced text's format")
            << call("replaceText", Code().str("A").num(1).num(0), 3) << 2
            << QStringList{"30", "30", "30"};
        QTest::newRow("replaceText at the end takes the last character's")
            << call("setNewTextFormat", Code().get("mid"), 1)
                   .then(call("replaceText", Code().str("C").num(2).num(2), 3))
            << 3 << QStringList{"30", "30", "30", "30"};
        QTest::newRow("replaceSel types in the new format, then in the next text's")
            << call("replaceSel", Code().str("X"), 1) << 3 << QStringList{"12", "30", "30", "30"};
        QTest::newRow("replaceSel of nothing keeps the new format")
            << call("replaceSel", Code().str(""), 1) << 2 << QStringList{"30", "30", "12"};
        QTest::newRow("the same text leaves the formats")
            << Code(huge).then(sameText()) << 2 << QStringList{"40", "40", "12"};
        QTest::newRow("the same text after an edit that kept it")
            << call("replaceText", Code().str("A").num(1).num(0), 3).then(huge).then(sameText())
            << 2 << QStringList{"40", "40", "30"};
        QTest::newRow("the same text after a new format takes it")
            << call("setNewTextFormat", Code().get("mid"), 1).then(huge).then(sameText()) << 2
            << QStringList{"20", "20", "20"};
        QTest::newRow("the same text after an edit changed it, every time")
            << call("replaceSel", Code().str("X"), 1)
                   .then(huge)
                   .then(sameText())
                   .then(huge)
                   .then(sameText())
            << 3 << QStringList{"30", "30", "30", "30"};
        QTest::newRow("other text takes the new format")
            << Code(huge).then(Code().set("t", "text", Code().str("CD"))) << 2
            << QStringList{"12", "12", "12"};
    }
    void editsChooseFormats() {
        QFETCH(Code, steps);
        QFETCH(int, length);
        QFETCH(QStringList, sizes);
        QCOMPARE(run(steps, length), sizes);
    }
};

QTEST_MAIN(TestTextFieldScripts)
#include "TestTextFieldScripts.moc"
