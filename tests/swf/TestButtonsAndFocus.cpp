// Buttons as script sees them, the keyboard's focus and Tab's order, the
// mouse and keys on buttons script gave handlers, and typing into fields.
// The stage holds buttons "btn" at (10, 10), "btn2" at (100, 10) and
// "btn3" at (10, 60), each 60 x 30 pixels, and an empty clip "mc"; the
// first frame runs the code a test gives, each of the eight after it traces
// what has the focus and the text of field "t".
#include <QtTest>
#include <cstring>

#include "platform/swf/MoviePlayer.h"
#include "tests/swf/FixtureBuilders.h"
#include "tests/swf/ScriptCode.h"

using namespace swf;
using ::fixtures::Code;

namespace {

// Adds an instance name to the fixtures' placement, which is what lets script reach the object by
// a path such as btn2._x.
PlaceObject named(uint16_t depth, uint16_t id, const std::string& name, Matrix m) {
    PlaceObject p = fixtures::detail::place(depth, id, m);
    p.name = name;
    return p;
}

// What a test holds while its movie plays. player is declared after lines and so is destroyed
// first, which keeps lines alive for as long as the player's callback may write to it.
struct Run {
    QStringList lines;
    std::unique_ptr<MoviePlayer> player;
    // Hands over the lines and empties the list, so the next take shows only what was traced
    // since. Tests also call it just to drop earlier output before the step they look at.
    QStringList take() {
        QStringList out = lines;
        lines.clear();
        return out;
    }
};

// `holder`: a button "holder" at (150, 10) too, whose part is clip "mc"'s
// kind placed at (5, 5) in it.
std::unique_ptr<Run> play(const Code& setup, uint8_t version = 8, bool holder = false) {
    using namespace fixtures::detail;
    // Tags take effect in order: the definitions first, then the placements that use their ids,
    // then the setup script, which so finds the objects by name.
    ParsedMovie parsed;
    parsed.header = header(200, 100);
    parsed.header.version = version;
    DefineShape box = rect(1, 0, 0, 60, 30, {0, 0, 200, 255});
    DefineButton button = fixtures::detail::button(2, 1);
    DefineSprite clip{3, 1, {}};
    // A single frame with nothing placed on it, so the clip has no shape that could cover a
    // button.
    clip.tags.push_back(Tag{ShowFrame{}});
    Bytes first = setup.b;
    // Code adds no end action, so the 0 that closes the action list is added here, on a copy of
    // the setup.
    first.push_back(0);
    Code each;
    // The order matters: after a tick with earlier lines taken, tests read value(0) for the focus
    // and value(1) for the text.
    each.call("Selection", "getFocus", 0).trace().get("t.text").trace().op(0);
    parsed.tags = {Tag{box},
                   Tag{button},
                   Tag{clip},
                   Tag{named(1, 2, "btn", at(10, 10))},
                   Tag{named(2, 2, "btn2", at(100, 10))},
                   Tag{named(3, 2, "btn3", at(10, 60))},
                   Tag{named(4, 3, "mc", at(150, 60))},
                   Tag{DoAction({}, first)},
                   Tag{ShowFrame{}}};
    if (holder) {
        DefineButton holds;
        holds.id = 4;
        ButtonRecord inner;
        // All four state bits are set, so the clip is part of the button in whichever state it is.
        inner.states = 0x0F;
        inner.characterId = 3;
        inner.depth = 1;
        inner.matrix = at(5, 5);
        holds.records = {inner};
        // Index 3 is right behind the three definitions, so the clip is defined before the button
        // that holds it, and the button before its placement.
        parsed.tags.insert(parsed.tags.begin() + 3, Tag{holds});
        // Two from the end is just before the script and its ShowFrame, so setup can already name
        // holder. end() is taken afresh because the insert above made older iterators invalid.
        parsed.tags.insert(parsed.tags.end() - 2, Tag{named(5, 4, "holder", at(150, 10))});
    }
    // A test gets fresh focus and text lines from up to eight ticks; one that needs more ticks
    // needs more frames here.
    for (int i = 0; i < 8; ++i) {
        parsed.tags.push_back(Tag{DoAction({}, each.b)});
        parsed.tags.push_back(Tag{ShowFrame{}});
    }
    auto run = std::make_unique<Run>();
    // The callback keeps a raw pointer to the heap object, which stays where it is when the
    // unique_ptr is returned.
    Run* r = run.get();
    // Tests read lines as soon as play returns, so they count on the constructor having run the
    // first frame's script.
    run->player = std::make_unique<MoviePlayer>(Movie::fromParsed(std::move(parsed)),
                                                [r](const QString& line) { r->lines << line; });
    return run;
}

// _root.createEmptyMovieClip(name, depth), filled over w x h pixels at
// (x, y) of the stage.
Code box(const std::string& name, int depth, int x, int y, int w, int h) {
    // Arguments go on last first, so the depth is pushed before the name and y before x. Each
    // call's result is dropped with 0x17, which leaves the stack as it was.
    Code c;
    c.call("_root", "createEmptyMovieClip", 2, Code().num(depth).str(name)).op(0x17);
    c.call(name, "beginFill", 1, Code().num(0xFF)).op(0x17);
    c.call(name, "moveTo", 2, Code().num(y).num(x)).op(0x17);
    // The path goes right, down, left and back to the start: for 40 x 40 at (100, 50) that is
    // (140, 50), (140, 90), (100, 90), (100, 50).
    for (auto [px, py] : {std::pair{x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}})
        c.call(name, "lineTo", 2, Code().num(py).num(px)).op(0x17);
    return c.call(name, "endFill", 0).op(0x17);
}

// Tab, then the next frame's trace of what has the focus.
QString tabbed(Run& run, bool backward = false) {
    // Shift (16) goes down before Tab (9) and comes up after it, so Tab is pressed while Shift is
    // held.
    if (backward) run.player->keyDown(16, 0);
    run.player->keyDown(9, 9);
    run.player->keyUp(9, 9);
    if (backward) run.player->keyUp(16, 0);
    // Handlers may trace while the focus moves. Dropping those lines leaves the focus as the first
    // line after the tick. A call uses up one of the eight later frames.
    run.take();
    run.player->tick();
    QStringList lines = run.take();
    // value(0) gives an empty string when nothing was traced, so the test fails on the comparison
    // and not on a bad index.
    return lines.value(0);
}

}  // namespace

// A test builds its movie with play, which runs the test's script at once, and compares the traced
// lines, often after sending keys, mouse moves or text to the player. Every row gets a Run of its
// own, so no focus or script state carries over to the next.
class TestButtonsAndFocus : public QObject {
    Q_OBJECT
  private slots:
    void buttonsAnswerScript_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("value");
        QTest::newRow("by name") << "btn"
                                 << "_level0.btn";
        QTest::newRow("position") << "btn2._x"
                                  << "100";
        QTest::newRow("parent") << "btn._parent"
                                << "_level0";
        QTest::newRow("slash target") << "btn3._target"
                                      << "/btn3";
        QTest::newRow("hand cursor by default") << "btn.useHandCursor"
                                                << "true";
        QTest::newRow("enabled by default") << "btn.enabled"
                                            << "true";
        QTest::newRow("a clip enabled by default") << "_root.enabled"
                                                   << "true";
        QTest::newRow("tracks as menu from the record") << "btn.trackAsMenu"
                                                        << "false";
        QTest::newRow("no tab index yet") << "btn.tabIndex"
                                          << "undefined";
    }
    void buttonsAnswerScript() {
        QFETCH(QString, path);
        QFETCH(QString, value);
        // The first frame's output must be exactly one line: the value at the path, turned to text
        // by trace.
        auto run = play(Code().get(path.toStdString()).trace());
        QCOMPARE(run->take(), QStringList{value});
    }

    // for..in lists what Button's prototype holds.
    void buttonMembersAreListed_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"useHandCursor", "enabled", "getDepth", "scale9Grid", "filters",
                                 "cacheAsBitmap", "blendMode", "tabIndex"})
            QTest::newRow(name) << name;
    }
    void buttonMembersAreListed() {
        QFETCH(QString, name);
        Code code;
        // The call is laid out by hand because its object is no plain path but Button.prototype,
        // fetched with 0x4E: first the argument, then the count, the object and the method's name.
        code.str(name.toStdString()).num(1).get("Button").str("prototype").op(0x4E);
        auto run = play(code.str("isPropertyEnumerable").op(0x52).trace());
        QCOMPARE(run->take(), QStringList{"true"});
    }

    // A button keeps the display members its prototype lists; anything
    // else with that prototype reads them as undefined and keeps nothing.
    void buttonDisplayMembersNeedAButton_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");  // on the button
        QTest::newRow("blendMode") << "blendMode"
                                   << "multiply"
                                   << "multiply";
        QTest::newRow("cacheAsBitmap") << "cacheAsBitmap"
                                       << "x"
                                       << "true";
        QTest::newRow("tabIndex") << "tabIndex"
                                  << "3"
                                  << "3";
    }
    void buttonDisplayMembersNeedAButton() {
        QFETCH(QString, name);
        QFETCH(QString, written);
        QFETCH(QString, read);
        std::string n = name.toStdString();
        Code code;
        code.str("p").num(0).str("Object").op(0x40).op(0x3C);  // var p = new Object()
        // With this __proto__, p inherits the button's members without being a button, so what is
        // written through them leaves nothing to read back.
        code.set("p", "__proto__", Code().get("Button").str("prototype").op(0x4E));
        code.set("p", n, Code().str(written.toStdString())).get("p." + n).trace();
        // The button gets the same text, and reading it back shows the conversion: "x" written to
        // cacheAsBitmap comes back as true.
        code.set("btn", n, Code().str(written.toStdString())).get("btn." + n).trace();
        auto run = play(code);
        QCOMPARE(run->take(), (QStringList{"undefined", read}));
    }

    // A clip in a button's part is named from the button and stands where
    // the button puts it.
    void clipsInButtons() {
        Code code;
        // The part in the button has no name of its own and goes by instance1, numbered within
        // holder.
        code.get("holder.instance1").trace().get("holder.instance1._parent").trace();
        code.str("p").num(0).str("Object").op(0x40).op(0x3C);  // var p = new Object()
        code.set("p", "x", Code().num(0)).set("p", "y", Code().num(0));
        // localToGlobal changes p in place: (0, 0) in the clip gains the part's (5, 5) and
        // holder's (150, 10), which makes (155, 15). That is why p is read afterwards and the
        // call's own result popped.
        code.call("holder.instance1", "localToGlobal", 1, Code().get("p"));
        code.op(0x17).get("p.x").trace().get("p.y").trace();
        auto run = play(code, 8, true);
        QCOMPARE(run->take(),
                 (QStringList{"_level0.holder.instance1", "_level0.holder", "155", "15"}));
    }

    void buttonMethodsAndKind() {
        Code code;
        // 0x44 is typeof, which gives "object" for a button. Script depths lie 16384 below the
        // tag's, so btn, placed at 1, reads -16383.
        code.get("btn").op(0x44).trace().call("btn", "getDepth", 0).trace();
        // By the same shift -16382 is depth 2, where btn2 was placed.
        code.call("_root", "getInstanceAtDepth", 1, Code().num(-16382)).trace();
        auto run = play(code);
        QCOMPARE(run->take(), (QStringList{"object", "-16383", "_level0.btn2"}));
    }

    // duplicateMovieClip copies a button as it copies a clip: the copy
    // stands where the button does, and script finds it by its name.
    void duplicateCopiesAButton() {
        Code code;
        // The action takes the source, the new name and a depth counted from 16384, so 16384 + 50
        // reads back as 50 through getDepth.
        code.str("btn2").str("copy").num(16384 + 50).op(0x24);
        code.get("copy").trace().get("copy._x").trace().get("copy.enabled").trace();
        code.call("copy", "getDepth", 0).trace();
        auto run = play(code);
        QCOMPARE(run->take(), (QStringList{"_level0.copy", "100", "true", "50"}));
    }

    // Clips and buttons keep tabIndex as a 32-bit integer; what does not
    // fit reads as the least one. What is no number does too on a button;
    // a clip keeps it as written, unless it stood at the least integer.
    // A row writes 7, then each of its values.
    void tabIndexIsAnInteger_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        for (const char* target : {"btn", "mc"}) {
            QTest::addRow("%s negative", target) << target << "-4"
                                                 << "-4";
            QTest::addRow("%s fraction cut", target) << target << "1.9"
                                                     << "1";
            // 2147483648 is one more than a signed 32-bit integer can hold.
            QTest::addRow("%s past the top", target) << target << "2147483648"
                                                     << "-2147483648";
            // The null QString marks the row that writes undefined. An empty string that is not
            // null would write nothing after the 7.
            QTest::addRow("%s undefined clears", target) << target << QString() << "undefined";
            // The first value leaves the target at the least integer, and the text after it no
            // longer changes that, on a clip as on a button.
            QTest::addRow("%s not a number at the least", target) << target << "2147483648 x"
                                                                  << "-2147483648";
        }
        QTest::newRow("btn not a number") << "btn"
                                          << "x"
                                          << "-2147483648";
        QTest::newRow("mc not a number") << "mc"
                                         << "x"
                                         << "x";
        // The second text replaces the first, so being kept as written does not freeze the value.
        QTest::newRow("mc not a number, twice") << "mc"
                                                << "x y"
                                                << "y";
        QTest::newRow("mc a number after text") << "mc"
                                                << "x 5"
                                                << "5";
    }
    void tabIndexIsAnInteger() {
        QFETCH(QString, target);
        QFETCH(QString, written);
        QFETCH(QString, read);
        std::string t = target.toStdString();
        Code code;
        // Starting from 7 makes a write that was ignored show up as 7, where an untouched target
        // would read undefined.
        code.set(t, "tabIndex", Code().num(7));
        // Splitting the null string gives no values, so a row goes through either this write or
        // the loop, not both.
        if (written.isNull()) code.set(t, "tabIndex", Code().undefined());
        // Values are pushed as strings, so the numeric rows also test the conversion from text.
        for (const QString& v : written.split(' ', Qt::SkipEmptyParts))
            code.set(t, "tabIndex", Code().str(v.toStdString()));
        code.get(t + ".tabIndex").trace();
        QCOMPARE(play(code)->take(), QStringList{read});
    }

    // Values as a row writes them: "s:text", "n:number", null, undefined
    // or obj (a new object).
    void focusRect_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("read");
        QTest::newRow("the root's by default")
            << 8 << QString() << QStringList{} << "_root._focusrect"
            << "true";
        // The string is read as the number 0, and so turns the setting off although it is not
        // empty.
        QTest::newRow("the root's off by a zero string")
            << 8 << "_root" << QStringList{"s:0"} << "_root._focusrect"
            << "false";
        // Text that is no number is no setting at all.
        QTest::newRow("the root's kept through an empty string")
            << 8 << "_root" << QStringList{"n:0", "s:"} << "_root._focusrect"
            << "false";
        // Together with the row above, which started from 0, this shows that the old value
        // survives and that no default is put back.
        QTest::newRow("the root's kept through text that is no number")
            << 8 << "_root" << QStringList{"n:1", "s:abc"} << "_root._focusrect"
            << "true";
        // An object is no number either, yet it is not ignored as such text is: it turns the
        // setting off.
        QTest::newRow("the root's off by an object")
            << 8 << "_root" << QStringList{"obj"} << "_root._focusrect"
            << "false";
        QTest::newRow("the root's kept through null")
            << 8 << "_root" << QStringList{"n:0", "null"} << "_root._focusrect"
            << "false";
        QTest::newRow("a button's none by default")
            << 8 << QString() << QStringList{} << "btn._focusrect"
            << "null";
        // 2 reads back as true, so the number is not kept, only whether the rectangle is on.
        QTest::newRow("a button's own, as a boolean")
            << 8 << "btn" << QStringList{"n:2"} << "btn._focusrect"
            << "true";
        // undefined takes the clip back to having no setting, which reads null, whereas null
        // written to the root changes nothing.
        QTest::newRow("a clip's cleared by undefined")
            << 8 << "mc" << QStringList{"n:0", "undefined"} << "mc._focusrect"
            << "null";
        QTest::newRow("a button's leaves the root's")
            << 8 << "btn" << QStringList{"n:0"} << "_root._focusrect"
            << "true";
        // In version 5 there is one setting for all, and it reads as a number: what is written
        // through btn turns up on the root as 0, not false.
        QTest::newRow("before 6 a button's is the root's")
            << 5 << "btn" << QStringList{"n:0"} << "_root._focusrect"
            << "0";
        QTest::newRow("before 6 a clip reads the root's")
            << 5 << "_root" << QStringList{"s:1"} << "mc._focusrect"
            << "1";
    }
    void focusRect() {
        QFETCH(int, version);
        QFETCH(QString, target);
        QFETCH(QStringList, written);
        QFETCH(QString, path);
        QFETCH(QString, read);
        Code code;
        // Values are written in order, so a row can set one and then try what should leave it
        // alone. Rows that write nothing have an empty target, which the loop then does not use.
        for (const QString& w : written) {
            Code value;
            if (w.startsWith("s:")) value.str(w.mid(2).toStdString());
            if (w.startsWith("n:")) value.num(w.mid(2).toInt());
            // Pushes null, spelled out since Code has no helper for it: a push of one byte, the
            // type 2.
            if (w == "null") value.op(0x96).op(1).op(0).op(2);
            if (w == "undefined") value.undefined();
            if (w == "obj") value.num(0).str("Object").op(0x40);
            code.set(target.toStdString(), "_focusrect", value);
        }
        code.get(path.toStdString()).trace();
        // Nothing traced would give an empty string, which no row expects, so it fails too.
        QCOMPARE(play(code, uint8_t(version))->take().value(0), read);
    }

    void setFocusTakesWhatCanHaveIt() {
        Code code;
        // Traces a pair: what setFocus returned, and where the focus is afterwards. The second
        // line tells a refused call, which leaves the focus alone, from one that takes it away.
        auto focus = [&code](const std::string& what) {
            code.call("Selection", "setFocus", 1, Code().get(what)).trace();
            code.call("Selection", "getFocus", 0).trace();
        };
        focus("btn");
        focus("mc");  // a clip without focusEnabled or handlers cannot
        // This is all that changes between the two tries on mc, so it alone turns false into true.
        code.set("mc", "focusEnabled", Code().num(1));
        focus("mc");
        // The target may also be given as a string holding its path.
        code.call("Selection", "setFocus", 1, Code().str("_level0.btn2")).trace();
        code.call("Selection", "getFocus", 0).trace();
        QCOMPARE(play(code)->take(), (QStringList{"true", "_level0.btn", "false", "_level0.btn",
                                                  "true", "_level0.mc", "true", "_level0.btn2"}));
    }

    // The one losing the focus hears first, then the one gaining it, then
    // Selection's listeners; a button lit by the focus rolls over after
    // the script that moved it.
    void focusHandlersInOrder() {
        Code code;
        code.handler("btn", "onKillFocus", "btn kill")
            .handler("btn2", "onSetFocus", "btn2 set")
            .handler("btn2", "onRollOver", "btn2 over")
            .handler("btn", "onRollOut", "btn out");
        // Gives btn a focus to lose. It has no onSetFocus here, so this call traces nothing and
        // "moving" comes first.
        code.call("Selection", "setFocus", 1, Code().get("btn"));
        code.str("moving").trace();
        // The kill and set handlers run inside this call, before "moved", while the roll out and
        // roll over wait until the script has ended.
        code.call("Selection", "setFocus", 1, Code().get("btn2"));
        code.str("moved").trace();
        QCOMPARE(play(code)->take(),
                 (QStringList{"moving", "btn kill", "btn2 set", "moved", "btn out", "btn2 over"}));
    }

    // onKillFocus still finds the focus where it was; onSetFocus finds it
    // moved.
    void focusMovesBetweenTheHandlers() {
        // One body serves both handlers, so the two lines can differ only by the moment at which
        // each runs.
        Code where;
        where.call("Selection", "getFocus", 0).trace();
        Code code;
        code.set("btn", "onKillFocus", Code::function(where))
            .set("btn2", "onSetFocus", Code::function(where));
        // btn has only onKillFocus, so gaining the focus adds no line.
        code.call("Selection", "setFocus", 1, Code().get("btn")).op(0x17);
        code.call("Selection", "setFocus", 1, Code().get("btn2")).op(0x17);
        QCOMPARE(play(code)->take(), (QStringList{"_level0.btn", "_level0.btn2"}));
    }

    // What has the focus and hides or is removed by script loses it at
    // once, hearing so while it still has it, and Selection's listeners
    // hear it went nowhere.
    void focusLeavesWhatHidesOrGoes_data() {
        QTest::addColumn<bool>("field");
        QTest::addColumn<bool>("inside");  // the focus in clip "c", which goes
        QTest::addColumn<QString>("how");
        QTest::newRow("field hidden") << true << false << "_visible";
        QTest::newRow("field removed") << true << false << "removeTextField";
        QTest::newRow("field removed by the action") << true << false << "RemoveSprite";
        QTest::newRow("clip hidden") << false << false << "_visible";
        QTest::newRow("clip removed") << false << false << "removeMovieClip";
        QTest::newRow("field inside a clip removed") << true << true << "removeMovieClip";
    }
    void focusLeavesWhatHidesOrGoes() {
        QFETCH(bool, field);
        QFETCH(bool, inside);
        QFETCH(QString, how);
        Code code;
        // c is made in every row, at depth 10, and so does not take the place of the field, which
        // goes to depth 1.
        code.call("_root", "createEmptyMovieClip", 2, Code().num(10).str("c")).op(0x17);
        // holder is the clip the field is made in, and focused is the path of what gets the focus.
        // In the inside row they are c and c.f.
        std::string holder = inside ? "c" : "_root";
        std::string focused = field ? (inside ? "c.f" : "f") : "c";
        // A field can take the focus as it is, while an empty clip needs focusEnabled. The field's
        // arguments are pushed from the height back to the name: 20, 100, 0, 0, 1, "f".
        if (field)
            code.call(holder, "createTextField", 6,
                      Code().num(20).num(100).num(0).num(0).num(1).str("f"))
                .op(0x17);
        else
            code.set("c", "focusEnabled", Code().num(1));
        // The second line must name the object that is losing the focus; null there would mean the
        // handler ran too late.
        Code where;
        where.str("killed").trace().call("Selection", "getFocus", 0).trace();
        code.set(focused, "onKillFocus", Code::function(where));
        // Puts a plain object in the variable l, 0x1D taking the name and the value. Its
        // onSetFocus is what Selection calls once it is added as a listener.
        code.str("l").num(0).str("Object").op(0x40).op(0x1D);
        code.handler("l", "onSetFocus", "told");
        code.call("Selection", "addListener", 1, Code().get("l")).op(0x17);
        // The listener is already added, so this gain is the first "told"; the second comes from
        // the loss.
        code.call("Selection", "setFocus", 1, Code().get(focused)).op(0x17);
        // What goes is not always what has the focus: in the inside row c is removed and takes c.f
        // along.
        std::string gone = inside ? "c" : focused;
        // There are three ways to go: a property is written, an action takes the target from the
        // stack, or a method is called on it and its result popped.
        if (how == "_visible")
            code.set(gone, "_visible", Code().num(0));
        else if (how == "RemoveSprite")
            code.get(gone).op(0x25);
        else
            code.call(gone, how.toStdString(), 0).op(0x17);
        // Still the same script, so null as the last line shows the loss was dealt with at once
        // and not at the end of the frame.
        code.call("Selection", "getFocus", 0).trace();
        QCOMPARE(play(code)->take(),
                 (QStringList{"told", "killed", QString::fromStdString("_level0." + focused),
                              "told", "null"}));
    }

    void tabOrder_data() {
        QTest::addColumn<QStringList>("indexes");  // "name=index"
        QTest::addColumn<QStringList>("order");
        // btn and btn2 share y 10 and go by x, btn3 follows at y 60, and the fourth Tab wraps
        // around. mc has neither a handler nor an index and is passed over.
        QTest::newRow("by position, rows first")
            << QStringList{}
            << QStringList{"_level0.btn", "_level0.btn2", "_level0.btn3", "_level0.btn"};
        // With indexes set, positions no longer count: btn3 with 1 comes before btn with 5, and
        // btn2, which has none, is skipped.
        QTest::newRow("by tabIndex, the rest left out")
            << QStringList{"btn3=1", "btn=5"}
            << QStringList{"_level0.btn3", "_level0.btn", "_level0.btn3", "_level0.btn"};
        QTest::newRow("a clip with no handler goes by its tabIndex")
            << QStringList{"mc=1", "btn=2"}
            << QStringList{"_level0.mc", "_level0.btn", "_level0.mc", "_level0.btn"};
        // -2 sorts before 0, while btn2 with -1 is left out just as if it had no index.
        QTest::newRow("negative indexes first, -1 is none")
            << QStringList{"btn=0", "btn2=-1", "btn3=-2"}
            << QStringList{"_level0.btn3", "_level0.btn", "_level0.btn3", "_level0.btn"};
    }
    void tabOrder() {
        QFETCH(QStringList, indexes);
        QFETCH(QStringList, order);
        Code code;
        // "btn3=-2" is cut at the equals sign into the name and the number, sign included.
        for (const QString& i : indexes)
            code.set(i.section('=', 0, 0).toStdString(), "tabIndex",
                     Code().num(i.section('=', 1).toInt()));
        auto run = play(code);
        QStringList got;
        // Nothing has the focus at first, so the first Tab goes to the head of the order. The rows
        // list four stops, which fits the eight frames.
        for (qsizetype i = 0; i < order.size(); ++i) got << tabbed(*run);
        QCOMPARE(got, order);
    }

    // With the buttons out of Tab's order, whether Tab reaches field "f"
    // set up as a row says: a field taking no input never.
    void tabTakesOnlyFieldsTakingInput_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("focus");
        QTest::newRow("input") << "input"
                               << ""
                               << "_level0.f";
        QTest::newRow("input with tabIndex") << "input"
                                             << "tabIndex"
                                             << "_level0.f";
        QTest::newRow("dynamic") << "dynamic"
                                 << ""
                                 << "null";
        QTest::newRow("dynamic with tabEnabled") << "dynamic"
                                                 << "tabEnabled"
                                                 << "null";
        QTest::newRow("dynamic with tabIndex") << "dynamic"
                                               << "tabIndex"
                                               << "null";
    }
    void tabTakesOnlyFieldsTakingInput() {
        QFETCH(QString, type);
        QFETCH(QString, property);
        QFETCH(QString, focus);
        Code code;
        code.call("_root", "createTextField", 6,
                  Code().num(20).num(100).num(0).num(0).num(1).str("f"))
            .op(0x17);
        code.set("f", "type", Code().str(type.toStdString()));
        // 1 serves both properties: as true for tabEnabled and as an ordinary index for tabIndex.
        // Neither brings a dynamic field into the order.
        if (!property.isEmpty()) code.set("f", property.toStdString(), Code().num(1));
        // Otherwise Tab would go to a button, and a field passed over would not show as null.
        for (const char* b : {"btn", "btn2", "btn3"}) code.set(b, "tabEnabled", Code().num(0));
        auto run = play(code);
        QCOMPARE(tabbed(*run), focus);
    }

    // With the buttons out of Tab's order, Tab reaches clip "mc" when it
    // has a mouse handler's name, whatever that holds, and no other's.
    void tabTakesClipsNamingMouseHandlers_data() {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<bool>("function");
        QTest::addColumn<QString>("focus");
        QTest::newRow("onRelease") << "onRelease" << true << "_level0.mc";
        // The property exists although its value is undefined, and existing is enough.
        QTest::newRow("onRelease set to undefined") << "onRelease" << false << "_level0.mc";
        QTest::newRow("onDragOut") << "onDragOut" << true << "_level0.mc";
        // This handler and onData do not make a clip act as a button, so naming them does not
        // bring it into the order.
        QTest::newRow("onMouseDown") << "onMouseDown" << true << "null";
        QTest::newRow("onData") << "onData" << true << "null";
    }
    void tabTakesClipsNamingMouseHandlers() {
        QFETCH(QString, handler);
        QFETCH(bool, function);
        QFETCH(QString, focus);
        Code code;
        std::string name = handler.toStdString();
        if (function)
            code.handler("mc", name, "handled");
        else
            code.set("mc", name, Code().undefined());
        // This leaves mc as the only thing Tab could reach, so the answer is either mc or null.
        for (const char* b : {"btn", "btn2", "btn3"}) code.set(b, "tabEnabled", Code().num(0));
        auto run = play(code);
        QCOMPARE(tabbed(*run), focus);
    }

    void shiftTabGoesBack() {
        // btn is first in the order, so going back wraps to btn3, the last, and from there to
        // btn2.
        auto run = play(Code().call("Selection", "setFocus", 1, Code().get("btn")));
        QCOMPARE(tabbed(*run, true), QString("_level0.btn3"));
        QCOMPARE(tabbed(*run, true), QString("_level0.btn2"));
    }

    void buttonHandlers_data() {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("click") << "move down up" << QStringList{"over", "press", "release"};
        // Leaving while the button is held gives "dragged out" instead of "out", and letting go
        // out there gives "outside" instead of "release".
        QTest::newRow("press and leave")
            << "move down away up" << QStringList{"over", "press", "dragged out", "outside"};
        QTest::newRow("tab lights it before the focus moves")
            << "tab" << QStringList{"over", "focus"};
        // There is no "key" for the Tab that brought the focus. Space is heard by onKeyDown first
        // and presses the button after that.
        QTest::newRow("space presses the focused button")
            << "tab space" << QStringList{"over", "focus", "key", "press", "release"};
        QTest::newRow("so does enter")
            << "tab enter" << QStringList{"over", "focus", "key", "press", "release"};
    }
    void buttonHandlers() {
        QFETCH(QString, gesture);
        QFETCH(QStringList, lines);
        Code code;
        // "out" is wired although no row lists it, so an unexpected roll out makes the comparison
        // fail.
        code.handler("btn", "onRollOver", "over")
            .handler("btn", "onRollOut", "out")
            .handler("btn", "onPress", "press")
            .handler("btn", "onRelease", "release")
            .handler("btn", "onReleaseOutside", "outside")
            .handler("btn", "onDragOut", "dragged out")
            .handler("btn", "onSetFocus", "focus")
            .handler("btn", "onKeyDown", "key");
        // With these two out of the order, Tab can go only to btn.
        code.set("btn2", "tabEnabled", Code().num(0)).set("btn3", "tabEnabled", Code().num(0));
        auto run = play(code);
        MoviePlayer& p = *run->player;
        for (const QString& step : gesture.split(' ')) {
            // (40, 25) is inside btn, which covers 10 to 70 by 10 to 40. (190, 5) is empty stage,
            // to the right of btn2.
            if (step == "move") p.mouseMove(40, 25);
            if (step == "away") p.mouseMove(190, 5);
            if (step == "down") p.mouseDown();
            if (step == "up") p.mouseUp();
            // The comma keeps both calls under the one if, so a step is a whole keystroke, down
            // and up.
            if (step == "tab") p.keyDown(9, 9), p.keyUp(9, 9);
            if (step == "space") p.keyDown(32, 32), p.keyUp(32, 32);
            if (step == "enter") p.keyDown(13, 13), p.keyUp(13, 13);
        }
        // There is no tick before this: the handlers must have run as the events came in, and a
        // frame would add its own two lines.
        QCOMPARE(run->take(), lines);
    }

    // Space and Enter press the focused button while focus shows its
    // rectangle, and not once script turned that off.
    void keysPressOnlyWithTheFocusRectangle_data() {
        QTest::addColumn<bool>("rectangle");
        QTest::addColumn<int>("presses");
        // One press comes from Space and one from Enter, each sent once.
        QTest::newRow("shown") << true << 2;
        QTest::newRow("turned off") << false << 0;
    }
    void keysPressOnlyWithTheFocusRectangle() {
        QFETCH(bool, rectangle);
        QFETCH(int, presses);
        Code code;
        code.handler("btn", "onPress", "press");
        // btn has no setting of its own, so it follows the root's.
        if (!rectangle) code.set("_root", "_focusrect", Code().num(0));
        code.call("Selection", "setFocus", 1, Code().get("btn")).op(0x17);
        auto run = play(code);
        MoviePlayer& p = *run->player;
        run->take();
        p.keyDown(32, 32), p.keyUp(32, 32);
        p.keyDown(13, 13), p.keyUp(13, 13);
        QCOMPARE(run->take().count("press"), presses);
    }

    // Clip "own" (0, 0 to 40, 40) hears the pointer come over on what its
    // hitArea names, read when the pointer moves: clip "area" (100, 50 to
    // 140, 90) or what a row's code makes it. A hitArea that names nothing
    // on the stage leaves the clip its own shapes; a clip masking another
    // is hit nowhere.
    void hitAreaTakesThePointer_data() {
        QTest::addColumn<QString>("area");
        QTest::addColumn<bool>("overArea");
        QTest::addColumn<bool>("overOwn");
        QTest::newRow("none") << "" << false << true;
        QTest::newRow("a clip") << "clip" << true << false;
        // Being invisible does not keep a clip from serving as a hit area.
        QTest::newRow("an invisible clip") << "invisible" << true << false;
        QTest::newRow("a field") << "field" << true << false;
        // 5 names nothing on the stage, so own answers with its own shapes.
        QTest::newRow("a number") << "number" << false << true;
        QTest::newRow("a clip taken away") << "removed" << false << true;
        // area is a mask and cannot be hit, but it is still on the stage, so own does not get its
        // own shapes back either: both columns are false.
        QTest::newRow("a mask") << "mask" << false << false;
        // The throw is taken as having no hit area, and the pointer is still handled.
        QTest::newRow("a getter that throws") << "throws" << false << true;
        // own inherits this getter, so the hitArea that counts need not be a member of the clip
        // itself.
        QTest::newRow("a getter on MovieClip.prototype") << "prototype" << true << false;
    }
    void hitAreaTakesThePointer() {
        QFETCH(QString, area);
        QFETCH(bool, overArea);
        QFETCH(bool, overOwn);
        // At depth 10 own lies above the buttons, so at (20, 20) the pointer meets own before btn,
        // which covers that point too.
        Code code = box("own", 10, 0, 0, 40, 40).then(box("area", 11, 100, 50, 40, 40));
        code.handler("own", "onRollOver", "over");
        // Gives the arguments of addProperty(name, getter, setter), last first: null, the
        // function, the name. The lambda returns by value, so the reference that the chain yields
        // to the local args is copied before args goes away.
        auto getter = [](const Code& body) {
            Code args;
            args.b.insert(args.b.end(), {0x96, 1, 0, 2});  // null: no setter
            return args.then(Code::function(body)).str("hitArea");
        };
        if (area == "clip" || area == "invisible" || area == "removed" || area == "mask")
            code.set("own", "hitArea", Code().get("area"));
        if (area == "invisible") code.set("area", "_visible", Code().num(0));
        // The clip goes after hitArea was set to it, so by the time the pointer moves the member
        // holds something no longer on the stage.
        if (area == "removed") code.call("area", "removeMovieClip", 0).op(0x17);
        if (area == "mask") code.call("mc", "setMask", 1, Code().get("area")).op(0x17);
        // The field covers 100, 50 to 140, 90, the same place as area, so the same pointer
        // position tests it.
        if (area == "field") {
            code.call("_root", "createTextField", 6,
                      Code().num(40).num(40).num(50).num(100).num(12).str("f"))
                .op(0x17);
            code.set("own", "hitArea", Code().get("f"));
        }
        if (area == "number") code.set("own", "hitArea", Code().num(5));
        // The body throws a string through 0x2A when hitArea is read, not when the property is
        // added.
        if (area == "throws")
            code.call("own", "addProperty", 3, getter(Code().str("boom").op(0x2A))).op(0x17);
        if (area == "prototype") {
            // The getter fetches _root.area with 0x4E and returns it with 0x3E. The call is laid
            // out by hand since its object is MovieClip.prototype, so the count of 3 is pushed
            // here, after the arguments.
            code.then(getter(Code().get("_root").str("area").op(0x4E).op(0x3E))).num(3);
            code.get("MovieClip").str("prototype").op(0x4E).str("addProperty").op(0x52).op(0x17);
        }
        auto run = play(code);
        run->take();
        MoviePlayer& p = *run->player;
        // Inside area and well away from own's shapes.
        p.mouseMove(120, 70);
        QCOMPARE(run->take().contains("over"), overArea);
        // The pointer leaves both places and the lines are dropped, so an "over" read below can
        // come only from the last move.
        p.mouseMove(190, 5);
        run->take();
        p.mouseMove(20, 20);
        QCOMPARE(run->take().contains("over"), overOwn);
    }

    // A clip being dragged names, as the pointer moves it, the clip whose
    // drawing lies under the pointer; it keeps the last one once dropped.
    void dropTargetFollowsTheDrag() {
        // under covers 100, 50 to 140, 90; dragged lies above it, at depth 11, and is 20 x 20.
        Code code = box("under", 10, 100, 50, 40, 40).then(box("dragged", 11, 0, 0, 20, 20));
        code.call("dragged", "startDrag", 1, Code().num(1)).op(0x17);
        // The prefix, joined on by 0x47, tells this line from the frame's focus and text lines,
        // and marks it even when the target is empty.
        code.set("_root", "onEnterFrame",
                 Code::function(Code().str("dt:").get("dragged._droptarget").op(0x47).trace()));
        // Lets the test end the drag from outside the script, with a mouse press.
        code.set("_root", "onMouseDown",
                 Code::function(Code().call("dragged", "stopDrag", 0).op(0x17)));
        auto run = play(code);
        MoviePlayer& p = *run->player;
        // Moves the pointer, drops what that traced, runs one frame and picks out its "dt:" line.
        // "(no trace)" differs from an empty target, so a handler that did not run cannot pass for
        // a drag over nothing.
        auto read = [&](double x, double y) {
            p.mouseMove(x, y);
            run->take();
            p.tick();
            for (const QString& line : run->take())
                if (line.startsWith("dt:")) return line.mid(3);
            return QStringLiteral("(no trace)");
        };
        QCOMPARE(read(120, 70), QString("/under"));
        QCOMPARE(read(190, 5), QString());
        // Goes back over under, so that there is a target to keep when the press drops the clip.
        QCOMPARE(read(110, 60), QString("/under"));
        p.mouseDown();
        // The same point gave an empty target during the drag. Now the clip is no longer dragged,
        // and the last target stays.
        QCOMPARE(read(190, 5), QString("/under"));
    }

    void disabledButtonTakesNoClick() {
        Code code;
        code.handler("btn", "onPress", "press").set("btn", "enabled", Code().num(0));
        auto run = play(code);
        // The player must not report anything to press at btn's place, and the empty list below
        // shows that the press does not reach the handler either.
        QVERIFY(!run->player->interactiveAt(40, 25));
        run->player->mouseMove(40, 25);
        run->player->mouseDown();
        QCOMPARE(run->take(), QStringList{});
    }

    void buttonHandCursorFollowsScript() {
        auto run = play(Code().set("btn2", "useHandCursor", Code().num(0)));
        // (40, 25) is in btn, which keeps the default, and (130, 25) in btn2, which covers 100 to
        // 160 by 10 to 40.
        QVERIFY(run->player->handCursorAt(40, 25));
        QVERIFY(!run->player->handCursorAt(130, 25));
    }

    // Field "t" at (0, 0), 100 x 20, takes input with the settings a row
    // gives, and has the focus; then the row's steps: "type:abc",
    // "paste:xyz" (the clipboard, then Paste) or a command's name. The trace
    // writes the field's line ends as "\n".
    void typing_data() {
        QTest::addColumn<QString>("restrict");
        QTest::addColumn<int>("maxChars");
        QTest::addColumn<bool>("password");
        QTest::addColumn<bool>("multiline");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("text");
        QTest::newRow("typed") << QString() << 0 << false << false
                               << QStringList{"type:ab", "type:c"} << "abc";
        // B and C are turned into the lower case the range allows, and x is dropped.
        QTest::newRow("restrict folds case")
            << "a-c" << 0 << false << false << QStringList{"type:aBxC"} << "abc";
        // d is over the limit within one input and e in a later one; both are refused.
        QTest::newRow("maxChars stops typing")
            << QString() << 3 << false << false << QStringList{"type:abcd", "type:e"} << "abc";
        // The three selected characters make room for three new ones, so only the 1 is cut off.
        QTest::newRow("paste over the selection uses its room")
            << QString() << 3 << false << false
            << QStringList{"type:abc", "SelectAll", "paste:xyz1"} << "xyz";
        // From abcd the caret goes before d and Backspace takes c; then, from the start of the
        // line, Delete takes a. That leaves bd.
        QTest::newRow("backspace and delete")
            << QString() << 0 << false << false
            << QStringList{"type:abcd", "MoveLeft", "Backspace", "MoveLeftLine", "Delete"} << "bd";
        // MoveRightLine puts the caret at the end and drops the selection, so Paste adds to the
        // text instead of replacing it.
        QTest::newRow("copy and paste")
            << QString() << 0 << false << false
            << QStringList{"type:ab", "SelectAll", "Copy", "MoveRightLine", "Paste"} << "abab";
        // Pasting an empty string first puts the clipboard in a known state. If Copy worked here,
        // the last Paste would give abab.
        QTest::newRow("password gives nothing to copy")
            << QString() << 0 << true << false
            << QStringList{"paste:", "type:ab", "SelectAll", "Copy", "MoveRightLine", "Paste"}
            << "ab";
        QTest::newRow("cut from a password field cuts nothing")
            << QString() << 0 << true << false << QStringList{"type:ab", "SelectAll", "Cut"}
            << "ab";
        // The tab and the carriage return arrive within the same input as the letters, and only
        // they are dropped.
        QTest::newRow("control characters are not typed")
            << QString() << 0 << false << false << QStringList{"type:a\tb\r"} << "ab";
        QTest::newRow("Enter breaks a multiline field's line")
            << QString() << 0 << false << true << QStringList{"type:a", "Enter", "type:b"}
            << "a\nb";
        QTest::newRow("restrict lets Enter's line break in")
            << "a-z" << 0 << false << true << QStringList{"type:a", "Enter", "type:b"} << "a\nb";
        // The row above has the same restrict and gets its line break, so here it is the single
        // line that refuses it.
        QTest::newRow("Enter in a field of one line")
            << "a-z" << 0 << false << false << QStringList{"type:a", "Enter", "type:b"} << "ab";
    }
    void typing() {
        QFETCH(QString, restrict);
        QFETCH(int, maxChars);
        QFETCH(bool, password);
        QFETCH(bool, multiline);
        QFETCH(QStringList, steps);
        QFETCH(QString, text);
        Code code;
        code.call("_root", "createTextField", 6,
                  Code().num(20).num(100).num(0).num(0).num(1).str("t"))
            .op(0x17);
        code.set("t", "type", Code().str("input"));
        // A null restrict leaves the property unset, which differs from an empty one, as that
        // would let nothing in.
        if (!restrict.isNull()) code.set("t", "restrict", Code().str(restrict.toStdString()));
        // 0 in a row means no limit is written at all.
        if (maxChars) code.set("t", "maxChars", Code().num(maxChars));
        if (password) code.set("t", "password", Code().num(1));
        if (multiline) code.set("t", "multiline", Code().num(1));
        code.handler("t", "onChanged", "changed");
        code.call("Selection", "setFocus", 1, Code().get("t")).op(0x17);
        auto run = play(code);
        MoviePlayer& p = *run->player;
        for (const QString& step : steps) {
            // Typed text goes in directly, "paste:" fills the clipboard before the command, and
            // other steps are passed to textControl as they stand.
            if (step.startsWith("type:")) {
                p.textInput(step.mid(5));
            } else if (step.startsWith("paste:")) {
                p.setClipboard(step.mid(6));
                p.textControl("Paste");
            } else {
                p.textControl(step);
            }
        }
        // Read before the tick: the take also clears the list, so that afterwards the frame's
        // second line is the text.
        bool edited = run->take().contains("changed");
        p.tick();
        QCOMPARE(run->take().value(1), text);
        // onChanged is expected exactly when text is left, so a new row that edits the field must
        // not end with it empty.
        QCOMPARE(edited, !text.isEmpty());
    }

    // Field "t" at (0, 0), 100 x 40, of twenty lines, traces its scroll
    // when it tells onScroller: once for the frame's script however often
    // that moved it, and once for each turn of the wheel over it that did.
    void scrollTellsOnScroller_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("gesture");
        QTest::addColumn<QStringList>("lines");
        // Two moves within the script give one call, made after both, so it reads the final 1.
        QTest::newRow("script scrolls and scrolls back")
            << "2 1" << QStringList{} << QStringList{"1"};
        QTest::newRow("script scrolls to where it is") << "1" << QStringList{} << QStringList{};
        // -3 goes down three lines, from 1 to 4, and 3 goes back up to 1. Each turn of the wheel
        // is told by itself.
        QTest::newRow("wheel down and up")
            << "" << QStringList{"over", "-3", "3"} << QStringList{"4", "1"};
        QTest::newRow("wheel up at the top") << "" << QStringList{"over", "3"} << QStringList{};
        QTest::newRow("wheel off the field") << "" << QStringList{"off", "-3"} << QStringList{};
        QTest::newRow("wheel not enabled")
            << "noWheel" << QStringList{"over", "-3"} << QStringList{};
    }
    void scrollTellsOnScroller() {
        QFETCH(QString, setup);
        QFETCH(QStringList, gesture);
        QFETCH(QStringList, lines);
        Code code;
        code.call("_root", "createTextField", 6,
                  Code().num(40).num(100).num(0).num(0).num(20).str("t"))
            .op(0x17);
        code.set("t", "multiline", Code().num(1));
        std::string text = "a";
        // One "a" and nineteen more behind a line end each make twenty lines, more than 40 pixels
        // can show, so the field can scroll.
        for (int i = 0; i < 19; ++i) text += "\ra";
        code.set("t", "text", Code().str(text));
        code.set("t", "onScroller", Code::function(Code().get("t.scroll").trace()));
        // A number sets scroll, "noWheel" turns the wheel off, and an empty setup leaves the field
        // as made.
        for (const QString& step : setup.split(' ', Qt::SkipEmptyParts)) {
            if (step == "noWheel")
                code.set("t", "mouseWheelEnabled", Code().num(0));
            else
                code.set("t", "scroll", Code().num(step.toInt()));
        }
        auto run = play(code);
        MoviePlayer& p = *run->player;
        for (const QString& step : gesture) {
            // (50, 10) is in the field and (150, 90) is outside it. Any other step is a number,
            // the turn of the wheel.
            if (step == "over")
                p.mouseMove(50, 10);
            else if (step == "off")
                p.mouseMove(150, 90);
            else
                p.mouseWheel(step.toInt());
        }
        // The first frame's lines were not dropped, so this one list covers the script's scrolling
        // as well as the wheel's.
        QCOMPARE(run->take(), lines);
    }

    // Tab selects the whole text of the field it comes to, also when the
    // field is all Tab's order holds and has the focus already.
    void fieldTabbedBackToIsSelectedAgain() {
        Code code;
        code.call("_root", "createTextField", 6,
                  Code().num(20).num(100).num(0).num(0).num(1).str("t"))
            .op(0x17);
        code.set("t", "type", Code().str("input")).set("t", "text", Code().str("abc"));
        for (const char* b : {"btn", "btn2", "btn3"}) code.set(b, "tabEnabled", Code().num(0));
        auto run = play(code);
        MoviePlayer& p = *run->player;
        p.keyDown(9, 9), p.keyUp(9, 9);
        // Ends the selection the first Tab made. Unless the second Tab selects again, z would join
        // abc instead of replacing it.
        p.textControl("MoveRight");
        p.keyDown(9, 9), p.keyUp(9, 9);
        p.textInput("z");
        run->take();
        p.tick();
        QCOMPARE(run->take(), (QStringList{"_level0.t", "z"}));
    }

    // A click puts the caret where it falls in field "t" (0, 0 to 100, 20,
    // holding "abcd"), not over the whole text, and dragging on from it
    // selects up to the pointer, in the field or out; typing goes in there.
    void clickPlacesTheCaret_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<QPointF>("dragTo");  // null: released where pressed
        QTest::addColumn<QString>("text");
        QTest::newRow("before the first character") << 1.0 << QPointF() << "zabcd";
        QTest::newRow("past the last") << 95.0 << QPointF() << "abcdz";
        QTest::newRow("dragged over it all") << 1.0 << QPointF(95, 10) << "z";
        // The pointer ends below the field, which is 20 high, and the selection still runs back to
        // the first character.
        QTest::newRow("dragged back, below the field") << 95.0 << QPointF(1, 60) << "z";
        // Nothing lies to the right of d to select, so z goes in at the end.
        QTest::newRow("dragged on past its end") << 95.0 << QPointF(150, 10) << "abcdz";
    }
    void clickPlacesTheCaret() {
        QFETCH(double, x);
        QFETCH(QPointF, dragTo);
        QFETCH(QString, text);
        Code code;
        code.call("_root", "createTextField", 6,
                  Code().num(20).num(100).num(0).num(0).num(1).str("t"))
            .op(0x17);
        code.set("t", "type", Code().str("input")).set("t", "text", Code().str("abcd"));
        auto run = play(code);
        MoviePlayer& p = *run->player;
        // mouseDown takes no position of its own, so the pointer has to be moved there first. y 10
        // is halfway down the field.
        p.mouseMove(x, 10);
        p.mouseDown();
        // A default QPointF counts as null, and so does (0, 0), so a row cannot ask for a drag to
        // exactly that corner.
        if (!dragTo.isNull()) p.mouseMove(dragTo.x(), dragTo.y());
        p.mouseUp();
        p.textInput("z");
        run->take();
        p.tick();
        QCOMPARE(run->take().value(1), text);
    }

    void typingNeedsAnInputFieldWithTheFocus() {
        Code code;
        code.call("_root", "createTextField", 6,
                  Code().num(20).num(100).num(0).num(0).num(1).str("t"))
            .op(0x17);
        // No type is set, so the field is a dynamic one: it has the focus and still takes no
        // typing.
        code.call("Selection", "setFocus", 1, Code().get("t")).op(0x17);
        auto run = play(code);
        run->player->textInput("ab");
        run->player->tick();
        // The field exists with empty text, so its line is empty, and that compares equal to a
        // null QString.
        QCOMPARE(run->take().value(1), QString());
    }

    // What an input method composes shows in the field at once and counts
    // as typed when the field loses the focus.
    void composedTextCountsWhenTheFocusLeaves() {
        Code code;
        code.call("_root", "createTextField", 6,
                  Code().num(20).num(100).num(0).num(0).num(1).str("t"))
            .op(0x17);
        code.set("t", "type", Code().str("input"));
        code.handler("t", "onChanged", "changed");
        code.call("Selection", "setFocus", 1, Code().get("t")).op(0x17);
        auto run = play(code);
        MoviePlayer& p = *run->player;
        p.compose("k");
        // A new composition replaces the one before, so the field shows q and not kq.
        p.compose("q");
        p.tick();
        // The whole list is compared, so "changed" must not be there while the text is still being
        // composed.
        QCOMPARE(run->take(), (QStringList{"_level0.t", "q"}));
        // Empty stage, so the press takes the focus away from t.
        p.mouseMove(190, 5);
        p.mouseDown();
        QCOMPARE(run->take(), QStringList{"changed"});
    }

    // A click on a selectable field gives it the focus; one elsewhere
    // takes it away.
    void clicksMoveTheFocus() {
        Code code;
        code.call("_root", "createTextField", 6,
                  Code().num(20).num(100).num(80).num(0).num(1).str("t"))
            .op(0x17);
        auto run = play(code);
        MoviePlayer& p = *run->player;
        // The field covers 0, 80 to 100, 100. This point is in it and clear of btn3, which ends at
        // (70, 90).
        p.mouseMove(80, 95);
        p.mouseDown();
        p.mouseUp();
        p.tick();
        // t is no input field. It is selectable by default, and that is enough for a click to give
        // it the focus.
        QCOMPARE(run->take().value(0), QString("_level0.t"));
        p.mouseMove(190, 5);
        p.mouseDown();
        p.mouseUp();
        p.tick();
        QCOMPARE(run->take().value(0), QString("null"));
    }

    // So do clips' onMouseDown handlers; the button pressed hears it after
    // the focus left the field that had it.
    void clipsHearThePressBeforeTheFocusMoves_data() {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("on a field")
            << QPointF(90, 95) << QStringList{"clip down", "left", "focused"};
        QTest::newRow("on a button")
            << QPointF(40, 25) << QStringList{"clip down", "left", "pressed"};
    }
    void clipsHearThePressBeforeTheFocusMoves() {
        QFETCH(QPointF, at);
        QFETCH(QStringList, lines);
        Code code;
        code.call("_root", "createTextField", 6,
                  Code().num(20).num(100).num(80).num(0).num(1).str("t"))
            .op(0x17);
        // u has the focus when the press comes, and stands at (150, 80), away from both points
        // pressed. It needs a depth of its own, as at depth 1 it would take t's place.
        code.call("_root", "createTextField", 6,
                  Code().num(20).num(20).num(80).num(150).num(2).str("u"))
            .op(0x17);
        code.set("u", "type", Code().str("input"));
        code.call("Selection", "setFocus", 1, Code().get("u")).op(0x17);
        // Added once u already has the focus, so only the press can make these handlers trace.
        code.handler("t", "onSetFocus", "focused").handler("u", "onKillFocus", "left");
        code.handler("mc", "onMouseDown", "clip down").handler("btn", "onPress", "pressed");
        auto run = play(code);
        MoviePlayer& p = *run->player;
        run->take();
        p.mouseMove(at.x(), at.y());
        p.mouseDown();
        QCOMPARE(run->take(), lines);
    }

    // Mouse's listeners hear the press before the field it lands on takes
    // the focus, and the release after.
    void pressesAreHeardBeforeTheFocusMoves() {
        Code code;
        code.call("_root", "createTextField", 6,
                  Code().num(20).num(100).num(80).num(0).num(1).str("t"))
            .op(0x17);
        code.handler("t", "onSetFocus", "focused");
        // m is a plain object in a variable; the two handlers it gets are what Mouse calls once it
        // is added as a listener.
        code.str("m").num(0).str("Object").op(0x40).op(0x1D);
        code.handler("m", "onMouseDown", "down").handler("m", "onMouseUp", "up");
        code.call("Mouse", "addListener", 1, Code().get("m")).op(0x17);
        auto run = play(code);
        MoviePlayer& p = *run->player;
        run->take();
        p.mouseMove(80, 95);
        p.mouseDown();
        p.mouseUp();
        // "down" and "focused" both come from the one mouseDown, so their order in the list is
        // what is tested.
        QCOMPARE(run->take(), (QStringList{"down", "focused", "up"}));
    }
};

// Runs the tests on a QCoreApplication, with no GUI, so what they call must do without a window.
QTEST_GUILESS_MAIN(TestButtonsAndFocus)
#include "TestButtonsAndFocus.moc"
