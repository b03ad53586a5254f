// Target paths as script writes them, resolved against a small display
// list: the root holds clip "a", which holds clip "b".
#include <QtTest>

#include "platform/swf/MoviePlayer.h"
#include "tests/swf/FixtureBuilders.h"

using namespace swf;

namespace {

// Appends a Push action: code 0x96, a two-byte length with the low byte first, type 0 for a
// string, then the text and its closing zero. The length counts the type byte and the zero as
// well, so "a.b" gives 5. The high length byte is fixed at 0, which limits text to 253 bytes.
void push(Bytes& b, const std::string& text) {
    b.insert(b.end(), {0x96, uint8_t(text.size() + 2), 0, 0});
    b.insert(b.end(), text.begin(), text.end());
    b.push_back(0);
}

// The trace lines of the root's first frame running `code`.
QStringList traceOf(Bytes code) {
    using namespace fixtures::detail;
    // A zero byte ends an action list.
    code.push_back(0);
    ParsedMovie parsed;
    parsed.header = header(100, 100);
    parsed.header.version = 8;
    // Clip b has id 3 and clip a id 2, the numbers the place calls below refer to.
    DefineSprite b{3, 1, {}};
    b.tags.push_back(Tag{ShowFrame{}});
    DefineSprite a{2, 1, {}};
    PlaceObject placeB = place(1, 3);
    placeB.name = "b";
    a.tags.push_back(Tag{placeB});
    a.tags.push_back(Tag{ShowFrame{}});
    PlaceObject placeA = place(1, 2);
    placeA.name = "a";
    // Definitions precede their use: b comes before a, whose timeline places it, and a before its
    // placement on the root.
    parsed.tags = {Tag{b}, Tag{a}, Tag{placeA}, Tag{DoAction({}, code)}, Tag{ShowFrame{}}};
    QStringList lines;
    // Constructing the player is enough to run the first frame, so lines is already filled here.
    // It is declared before the player and so outlives the callback that refers to it.
    MoviePlayer player(Movie::fromParsed(std::move(parsed)),
                       [&](const QString& line) { lines << line; });
    return lines;
}

}  // namespace

class TestScriptPaths : public QObject {
    Q_OBJECT
  private slots:
    // A path that ends at a clip traces as the clip's own dotted path from _level0, whichever
    // notation the script used; one that ends at a property traces the property's value.
    void readsThroughPaths_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("value");
        QTest::newRow("dots from _root") << "_root.a.b"
                                         << "_level0.a.b";
        QTest::newRow("dots from _level0") << "_level0.a"
                                           << "_level0.a";
        QTest::newRow("dots from the timeline") << "a.b"
                                                << "_level0.a.b";
        QTest::newRow("slashes from the root") << "/a/b"
                                               << "_level0.a.b";
        QTest::newRow("slashes and a variable") << "/a/b:_name"
                                                << "b";
        QTest::newRow("dots and a property") << "a.b._target"
                                             << "/a/b";
        // The .. steps from b back to a, and the part after the colon is then read on a.
        QTest::newRow("up with ..") << "/a/b/..:_name"
                                    << "a";
        QTest::newRow("up with _parent") << "_root.a.b._parent._name"
                                         << "a";
        QTest::newRow("a clip that is not there") << "a.nothing"
                                                  << "undefined";
        QTest::newRow("a path that leads nowhere") << "/x/y:z"
                                                   << "undefined";
    }

    void readsThroughPaths() {
        QFETCH(QString, path);
        QFETCH(QString, value);
        Bytes code;
        // GetVariable replaces the pushed path with its value, which Trace takes off the stack and
        // prints.
        push(code, path.toStdString());
        code.push_back(0x1C);  // GetVariable
        code.push_back(0x26);  // Trace
        QCOMPARE(traceOf(code), QStringList{value});
    }

    // "/a:v" = "set" lands on clip a, where "a.v" and "_root.a.v" find it;
    // deleting "a.v" takes it away again.
    void writesThroughPaths() {
        Bytes code;
        // SetVariable takes the value from the top of the stack and the name below it, so the name
        // is pushed first.
        push(code, "/a:v");
        push(code, "set");
        code.push_back(0x1D);  // SetVariable
        // The bare "v" is looked up on the root, and its undefined shows that the write went to
        // clip a and not to the running timeline.
        for (const char* path : {"a.v", "_root.a.v", "v"}) {
            push(code, path);
            code.push_back(0x1C);
            code.push_back(0x26);
        }
        push(code, "a.v");
        // Delete2 leaves its result on the stack; the Trace after it prints that as the "true" in
        // the fourth line.
        code.push_back(0x3B);  // Delete2
        code.push_back(0x26);
        push(code, "/a:v");
        code.push_back(0x1C);
        code.push_back(0x26);
        QCOMPARE(traceOf(code), (QStringList{"set", "set", "undefined", "true", "undefined"}));
    }
};

QTEST_GUILESS_MAIN(TestScriptPaths)
#include "TestScriptPaths.moc"
