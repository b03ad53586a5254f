/*
 * Plays small movies built from tags and checks what their scripts trace, so the order in which
 * frames, clips and handlers run can be read as text. Helpers assemble actions and tags; movie()
 * writes them to bytes and parses those back, so each movie passes through the writer and the
 * reader before it plays. Run owns the player and files the traced lines tick by tick, starting
 * with what construction traced. Most tests compare that text, some look into the player's current
 * frame or display list, and frameNumbers calls the number parser without a movie.
 */
#include <QtTest>

#include "platform/swf/ActionEncoder.h"
#include "platform/swf/EventActions.h"
#include "platform/swf/MoviePlayer.h"
#include "platform/swf/avm1/FrameNumber.h"
#include "tools/swfwriter/SwfWriter.h"

using namespace swf;

namespace {

Action act(ActionCode c) {
    Action a;
    a.code = static_cast<uint8_t>(c);
    return a;
}

// The values go on the stack in the order given, so the last one ends on top and is the first the
// next action takes.
Action push(std::vector<PushValue> values) {
    Action a = act(ActionCode::Push);
    a.values = std::move(values);
    return a;
}

PushValue text(std::string s) {
    PushValue v;
    v.type = 0;
    v.text = std::move(s);
    return v;
}

// Type 6 is the double form, which holds fractions and values past 32 bits such as 4294967298
// exactly as the tests give them.
PushValue number(double n) {
    PushValue v;
    v.type = 6;
    v.number = n;
    return v;
}

// Actions that trace `line`.
DoAction trace(const std::string& line) {
    return DoAction({push({text(line)}), act(ActionCode::Trace)});
}

DoAction traceAndStop(const std::string& line) {
    return DoAction({push({text(line)}), act(ActionCode::Trace), act(ActionCode::Stop)});
}

// An empty name leaves the tag's name unset rather than storing an empty string.
PlaceObject place(uint16_t depth, uint16_t id, std::string name = {}) {
    PlaceObject p;
    p.depth = depth;
    p.characterId = id;
    if (!name.empty()) p.name = std::move(name);
    return p;
}

RemoveObject removedAt(uint16_t depth) {
    RemoveObject r;
    r.depth = depth;
    return r;
}

// The frame count comes from the ShowFrame tags, so tags after the last ShowFrame are kept but add
// no frame: {trace, ShowFrame, trace} counts one.
DefineSprite sprite(uint16_t id, std::vector<TagValue> tags) {
    DefineSprite s;
    s.id = id;
    for (auto& t : tags) {
        // The tag has to be looked at before the next line moves it away.
        if (std::holds_alternative<ShowFrame>(t)) ++s.frameCount;
        s.tags.push_back({std::move(t)});
    }
    return s;
}

std::shared_ptr<const Movie> movie(std::vector<TagValue> tags) {
    MovieHeader h;
    // In twips, 20 to a pixel, so the stage is 100 pixels square.
    h.stage = {0, 2000, 0, 2000};
    h.frameRate = 12;
    SwfWriter w(h);
    for (auto& t : tags) w.add(std::move(t));
    return Movie::fromParsed(MovieReader::read(w.finish()));
}

// target.method(args...), its result traced or dropped.
std::vector<Action> callOn(const std::string& target, const std::string& method,
                           std::vector<PushValue> args, bool traced = false) {
    // CallMethod takes the method name, the object, the argument count and then the arguments,
    // first one first. So they are pushed backwards: src.duplicateMovieClip("copy", 5) pushes 5,
    // "copy", 2, "src", and GetVariable then turns "src" into the clip before the method name goes
    // on top.
    std::vector<PushValue> values(args.rbegin(), args.rend());
    values.push_back(number(double(args.size())));
    values.push_back(text(target));
    // The call leaves its result on the stack; Trace or Pop takes it off, so calls can be chained
    // with joined() without leftovers.
    return {push(std::move(values)), act(ActionCode::GetVariable), push({text(method)}),
            act(ActionCode::CallMethod), act(traced ? ActionCode::Trace : ActionCode::Pop)};
}

std::vector<Action> traceVariable(const std::string& name) {
    return {push({text(name)}), act(ActionCode::GetVariable), act(ActionCode::Trace)};
}

std::vector<Action> joined(std::initializer_list<std::vector<Action>> parts) {
    std::vector<Action> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A placement's clip actions, as the file keeps them: one handler of
// `events` running `code`.
Bytes clipEvents(uint32_t events, const std::vector<Action>& code) {
    // The encoded actions need a closing zero byte, and it has to be added before the size is
    // taken, because the size written below includes it.
    Bytes body = ActionEncoder::encode(code);
    body.push_back(0);
    // The block opens with two reserved zero bytes, then the flags of all events handled. With a
    // single handler its own flags are the same value, hence the two equal writes below.
    Bytes out{0, 0};
    auto u32 = [&out](uint32_t v) {
        // Lowest byte first, as SWF stores its integers.
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    u32(events);
    u32(events);
    u32(uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    // A handler record with no event flags ends the list.
    u32(0);
    return out;
}

// A player and what its scripts trace, a tick's lines joined by spaces and
// the ticks by " | ", the first frame's first.
struct Run {
    // Constructing the player already plays the first frame, so its lines are in by the time the
    // body runs and take() files them as the first entry. The callback keeps a pointer to this
    // Run, so the object must stay where it was built.
    explicit Run(std::shared_ptr<const Movie> m)
        : player(std::move(m), [this](const QString& line) { lines << line; }) {
        take();
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            player.tick();
            take();
        }
    }
    void take() {
        // A tick without traces still adds an empty entry. That keeps entries and ticks in step:
        // one line followed by three silent ticks reads "x |  |  | ".
        seen << lines.join(' ');
        lines.clear();
    }
    QString trace() const { return seen.join(" | "); }

    // Declared before player, since members are built in this order and the player's constructor
    // already traces into lines.
    QStringList lines, seen;
    MoviePlayer player;
};

}  // namespace

// QVariant carries the test columns, so these types must be declared as metatypes, outside the
// unnamed namespace and before the first addColumn or QFETCH that uses them.
Q_DECLARE_METATYPE(std::vector<TagValue>)
Q_DECLARE_METATYPE(PushValue)
Q_DECLARE_METATYPE(std::vector<Action>)

class TestFrameOrder : public QObject {
    Q_OBJECT
  private slots:
    // What three ticks trace: which clip's frame runs when.
    void framesRunInTheReferenceOrder_data() {
        QTest::addColumn<std::vector<TagValue>>("tags");
        QTest::addColumn<QString>("trace");
        // The placement's position among the action tags decides when the clip's first frame runs;
        // the root's stop comes last and keeps the later ticks silent.
        QTest::newRow("a clip placed between two action tags runs between them")
            << std::vector<TagValue>{sprite(1, {traceAndStop("child"), ShowFrame{}}),
                                     trace("before"), place(1, 1), traceAndStop("after"),
                                     ShowFrame{}}
            << "before child after |  |  | ";
        // b is newer than a, and c, which a makes on its second frame, newer
        // than both: the order is by age, not by nesting.
        QTest::newRow("the newest clip moves on first, whatever its nesting")
            << std::vector<TagValue>{sprite(3, {trace("c1"), ShowFrame{}, trace("c2"), ShowFrame{},
                                                traceAndStop("c3"), ShowFrame{}}),
                                     sprite(1, {trace("a1"), ShowFrame{}, trace("a2"), place(1, 3),
                                                ShowFrame{}, traceAndStop("a3"), ShowFrame{}}),
                                     sprite(2, {trace("b1"), ShowFrame{}, trace("b2"), ShowFrame{},
                                                traceAndStop("b3"), ShowFrame{}}),
                                     traceAndStop("root"),
                                     place(1, 1),
                                     place(2, 2),
                                     ShowFrame{}}
            << "root a1 b1 | b2 a2 c1 | c2 b3 a3 | c3";
        // The sprite has two frames and no stop, so after s2 it starts over at s1, while the root
        // stands still on its only frame.
        QTest::newRow("a sprite loops")
            << std::vector<TagValue>{sprite(1,
                                            {trace("s1"), ShowFrame{}, trace("s2"), ShowFrame{}}),
                                     place(1, 1), traceAndStop("root"), ShowFrame{}}
            << "s1 root | s2 | s1 | s2";
        // The sprite counts one frame because no ShowFrame follows s2. The first tick still runs
        // s2, and the ticks after it trace nothing, not even s1 again.
        QTest::newRow("actions after a sprite's last frame play once")
            << std::vector<TagValue>{sprite(1, {trace("s1"), ShowFrame{}, trace("s2")}),
                                     place(1, 1), traceAndStop("root"), ShowFrame{}}
            << "s1 root | s2 |  | ";
        // The goto lands before the frame's scripts are done: the frame it
        // reaches runs after them, and its clips' first frames after that.
        Action gotoNext;
        gotoNext.code = static_cast<uint8_t>(ActionCode::GotoFrame);
        // GotoFrame counts frames from zero, so 1 is the second frame.
        gotoNext.frame = 1;
        QTest::newRow("a goto runs its frame after the scripts queued")
            << std::vector<TagValue>{sprite(1, {traceAndStop("child"), ShowFrame{}}),
                                     DoAction(
                                         {gotoNext, push({text("went")}), act(ActionCode::Trace)}),
                                     ShowFrame{},
                                     traceAndStop("two"),
                                     place(1, 1),
                                     ShowFrame{}}
            << "went two child |  |  | ";
        // Its frame was queued when it was placed, after the goto that took
        // it off before that frame's turn came.
        QTest::newRow("a clip taken off before its frame's turn plays nothing")
            << std::vector<TagValue>{sprite(1, {traceAndStop("child"), ShowFrame{}}),
                                     DoAction({gotoNext}),
                                     place(1, 1),
                                     ShowFrame{},
                                     removedAt(1),
                                     traceAndStop("two"),
                                     ShowFrame{}}
            << "two |  |  | ";
        // A jump from the first frame to the third passes a clip the second
        // places: it is made only if it is still there on the third.
        Action gotoThird;
        gotoThird.code = static_cast<uint8_t>(ActionCode::GotoFrame);
        // Zero-based again: 2 is the third frame.
        gotoThird.frame = 2;
        for (bool gone : {false, true}) {
            std::vector<TagValue> tags{sprite(1, {traceAndStop("passing"), ShowFrame{}}),
                                       DoAction({gotoThird}), ShowFrame{}, place(1, 1),
                                       ShowFrame{}};
            // Added after the second ShowFrame, so the removal belongs to the third frame, the one
            // the jump lands on.
            if (gone) tags.push_back(removedAt(1));
            tags.push_back(traceAndStop("three"));
            tags.push_back(ShowFrame{});
            QTest::newRow(gone ? "a jump never makes a clip it passes taken off"
                               : "a jump makes a clip it passes that stays")
                << tags << (gone ? "three |  |  | " : "passing three |  |  | ");
        }
    }
    void framesRunInTheReferenceOrder() {
        QFETCH(std::vector<TagValue>, tags);
        QFETCH(QString, trace);
        Run run(movie(tags));
        // Three ticks after the first frame give four entries, which is why each expected text has
        // three bars.
        run.ticks(3);
        QCOMPARE(run.trace(), trace);
    }

    // gotoAndStop(frame) from the first frame of five, the fifth labelled
    // "Five": where the root stops and what ran.
    void gotoReadsFramesAsTheReferencePlayer_data() {
        QTest::addColumn<PushValue>("frame");
        QTest::addColumn<uint32_t>("stoppedAt");
        QTest::addColumn<QString>("traced");
        QTest::newRow("number") << number(3) << 3u << "three";
        QTest::newRow("number text") << text("3") << 3u << "three";
        // 4294967298 is 2^32 + 2, so 2 is left after wrapping.
        QTest::newRow("wraps at 32 bits") << number(4294967298.0) << 2u << "two";
        QTest::newRow("label in another case") << text("fIVE") << 5u << "five";
        // The part before the colon is a path, here the root, and the part after it the frame.
        QTest::newRow("path and frame") << text("/:4") << 4u << "four";
        // The root lands on frame five, yet the empty text shows that the frame's script does not
        // run.
        QTest::newRow("past the end: the last frame, not run") << number(999) << 5u << "";
        QTest::newRow("zero: nowhere") << number(0) << 1u << "";
        QTest::newRow("negative: nowhere") << number(-2) << 1u << "";
        QTest::newRow("fraction: nowhere") << number(2.5) << 1u << "";
        QTest::newRow("missing label: nowhere") << text("Six") << 1u << "";
    }
    void gotoReadsFramesAsTheReferencePlayer() {
        QFETCH(PushValue, frame);
        QFETCH(uint32_t, stoppedAt);
        QFETCH(QString, traced);
        Action gotoAndStop = act(ActionCode::GotoFrame2);
        // Stop comes before the goto, so the root is already halted on its first frame in the rows
        // where the goto goes nowhere.
        std::vector<TagValue> tags{DoAction({act(ActionCode::Stop), push({frame}), gotoAndStop}),
                                   ShowFrame{}};
        for (std::string name : {"two", "three", "four", "five"}) {
            // The label goes in before the fifth frame's ShowFrame, so it names that frame and not
            // the one after.
            if (name == "five") tags.push_back(FrameLabel{"Five", false});
            tags.push_back(trace(name));
            tags.push_back(ShowFrame{});
        }
        Run run(movie(tags));
        // The player counts from zero, the script from one.
        QCOMPARE(run.player.currentFrame() + 1, stoppedAt);
        QCOMPARE(run.trace(), traced);
    }

    // A sprite exported as "Cls" whose class traces "made": attachMovie on
    // the first frame and a placement on the second make a clip of it.
    void registeredClassConstructsItsClips_data() {
        QTest::addColumn<bool>("registered");
        QTest::addColumn<QString>("trace");
        QTest::newRow("registered") << true << "made | made two";
        QTest::newRow("not registered") << false << " | two";
    }
    void registeredClassConstructsItsClips() {
        QFETCH(bool, registered);
        QFETCH(QString, trace);
        Action function = act(ActionCode::DefineFunction);
        // The 10 bytes are the two actions that follow: Push takes 3 for its header, 1 for the
        // type and 5 for "made" with its terminator, and Trace takes 1. A wrong size would move
        // the end of the function into the registerClass call.
        function.data = {0, 0, 0, 10, 0};  // no name, no parameters, 10 bytes of body
        std::vector<Action> first;
        // The nameless function stays on the stack and serves as the second argument, under "Cls"
        // and the count 2: Object.registerClass("Cls", function).
        if (registered)
            first = {function,
                     push({text("made")}),
                     act(ActionCode::Trace),
                     push({text("Cls"), number(2), text("Object")}),
                     act(ActionCode::GetVariable),
                     push({text("registerClass")}),
                     act(ActionCode::CallMethod),
                     act(ActionCode::Pop)};
        // this.attachMovie("Cls", "a", 1), its arguments pushed last to first. Without the
        // registration it still runs, but the first frame then traces nothing.
        for (const Action& a : {push({number(1), text("a"), text("Cls"), number(3), text("this")}),
                                act(ActionCode::GetVariable), push({text("attachMovie")}),
                                act(ActionCode::CallMethod), act(ActionCode::Pop)})
            first.push_back(a);
        // The second frame places the same sprite at depth 2. Its constructor traces before the
        // frame's own script, so the entry reads "made two".
        Run run(movie({sprite(1, {ShowFrame{}}), ExportAssets{{{1, "Cls"}}}, DoAction(first),
                       ShowFrame{}, place(2, 1, "b"), traceAndStop("two"), ShowFrame{}}));
        run.ticks(1);
        QCOMPARE(run.trace(), trace);
    }

    // Only a function registers and only null or undefined takes a class
    // away: a movie clip, a number, a string or a boolean is refused with
    // false.
    void registerClassTakesFunctionsOrNothing_data() {
        QTest::addColumn<std::vector<Action>>("second");
        QTest::addColumn<QString>("answer");
        PushValue null, undefined, boolean;
        // Null and undefined are told by their type alone. A boolean also has a one-byte value,
        // here 1 for true, so the refused value is not one that merely counts as false.
        null.type = 2;
        undefined.type = 3;
        boolean.type = 5;
        boolean.raw = {1};
        QTest::newRow("a clip") << std::vector<Action>{push({text("this")}),
                                                       act(ActionCode::GetVariable)}
                                << "false";
        QTest::newRow("a number") << std::vector<Action>{push({number(12)})} << "false";
        QTest::newRow("a string") << std::vector<Action>{push({text("bar")})} << "false";
        QTest::newRow("a boolean") << std::vector<Action>{push({boolean})} << "false";
        QTest::newRow("null") << std::vector<Action>{push({null})} << "true";
        QTest::newRow("undefined") << std::vector<Action>{push({undefined})} << "true";
    }
    void registerClassTakesFunctionsOrNothing() {
        QFETCH(std::vector<Action>, second);
        QFETCH(QString, answer);
        // The value under test is pushed first and so lies beneath "Cls" and the count, which
        // makes it the second argument of registerClass. The call's answer is then traced.
        std::vector<Action> actions = second;
        for (const Action& a :
             {push({text("Cls"), number(2), text("Object")}), act(ActionCode::GetVariable),
              push({text("registerClass")}), act(ActionCode::CallMethod), act(ActionCode::Trace),
              act(ActionCode::Stop)})
            actions.push_back(a);
        Run run(movie({sprite(1, {ShowFrame{}}), ExportAssets{{{1, "Cls"}}}, DoAction(actions),
                       ShowFrame{}}));
        QCOMPARE(run.trace(), answer);
    }

    // A frame's init actions run before the clips it places are made, so the
    // classes they register make those clips: a clip's class before its
    // children's, all before the frame's own actions.
    void initActionsRegisterTheClassesOfTheirFrame() {
        auto registration = [](const std::string& exportName, const std::string& line) {
            Action function = act(ActionCode::DefineFunction);
            // The 6 bytes beyond the text are Push's 3-byte header, the type, the string's
            // terminator and Trace. "outer" gives 5 + 6 = 11, stored low byte first.
            auto body = uint16_t(line.size() + 6);  // the push of the line, then Trace
            function.data = {0, 0, 0, uint8_t(body), uint8_t(body >> 8)};
            return std::vector<Action>{function,
                                       push({text(line)}),
                                       act(ActionCode::Trace),
                                       push({text(exportName), number(2), text("Object")}),
                                       act(ActionCode::GetVariable),
                                       push({text("registerClass")}),
                                       act(ActionCode::CallMethod),
                                       act(ActionCode::Pop)};
        };
        // Both registrations sit in one init block tied to sprite 1.
        DoInitAction init{1, ActionEncoder::encode(joined({registration("Outer", "outer"),
                                                           registration("Inner", "inner")}))};
        // The init tag stands after the placement and the frame's script on purpose: its classes
        // must still be in place when the clips are made. Clip "a" holds "inner", so the parent's
        // constructor traces before the child's, and "frame" comes last.
        Run run(movie({sprite(2, {ShowFrame{}}), sprite(1, {place(1, 2, "inner"), ShowFrame{}}),
                       ExportAssets{{{1, "Outer"}, {2, "Inner"}}}, place(1, 1, "a"),
                       traceAndStop("frame"), init, ShowFrame{}}));
        QCOMPARE(run.trace(), QString("outer inner frame"));
    }

    // A copy has its source's clip events: it hears its own load, and every
    // frame after.
    void duplicatesHaveTheClipEvents() {
        // The handler traces _name, so each line tells which of the two clips heard the event.
        PlaceObject src = place(1, 1, "src");
        src.clipActions = clipEvents(
            ClipEvent::Load | ClipEvent::EnterFrame,
            {push({text("_name")}), act(ActionCode::GetVariable), act(ActionCode::Trace)});
        std::vector<Action> copy = callOn("src", "duplicateMovieClip", {text("copy"), number(5)});
        copy.push_back(act(ActionCode::Stop));
        Run run(movie({sprite(1, {ShowFrame{}}), src, DoAction(copy), ShowFrame{}}));
        // On the first frame each clip traces once: the source, then the copy the script made of
        // it.
        QCOMPARE(run.trace(), QString("src copy"));
        run.ticks(1);
        // Only the fact that both clips hear the frame is checked. Sorting takes their order out
        // of the comparison.
        QStringList second = run.seen.last().split(' ');
        second.sort();
        QCOMPARE(second, (QStringList{"copy", "src"}));
    }

    // A clip with unload handlers that script removes is still found by
    // name, at its waiting depth, until they have run; one without goes at
    // once.
    void aRemovedClipWaitsForItsUnloadHandlers_data() {
        QTest::addColumn<bool>("handler");
        QTest::addColumn<QString>("trace");
        // While it waits, the copy made at depth 5 still answers to its name and gives its depth
        // as -32774; the handler's line comes after the script's. By the second frame the name
        // finds nothing.
        QTest::newRow("with an unload handler")
            << true << "_level0.copy -32774 unloaded | undefined";
        QTest::newRow("without") << false << "undefined undefined | undefined";
    }
    void aRemovedClipWaitsForItsUnloadHandlers() {
        QFETCH(bool, handler);
        QFETCH(QString, trace);
        PlaceObject src = place(1, 1, "src");
        if (handler)
            src.clipActions =
                clipEvents(ClipEvent::Unload, {push({text("unloaded")}), act(ActionCode::Trace)});
        // Only src is placed with the handler; the copy gets it through duplicateMovieClip. Since
        // src itself is never removed, "unloaded" is traced once.
        std::vector<Action> first =
            joined({callOn("src", "duplicateMovieClip", {text("copy"), number(5)}),
                    callOn("copy", "removeMovieClip", {}), traceVariable("copy"),
                    callOn("copy", "getDepth", {}, true)});
        std::vector<Action> second = traceVariable("copy");
        second.push_back(act(ActionCode::Stop));
        Run run(movie({sprite(1, {ShowFrame{}}), src, DoAction(first), ShowFrame{},
                       DoAction(second), ShowFrame{}}));
        run.ticks(1);
        QCOMPARE(run.trace(), trace);
    }

    void frameNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("plain") << "12" << true << 12 << true;
        QTest::newRow("signed") << "-43" << true << -43 << true;
        QTest::newRow("plus") << "+7" << true << 7 << true;
        // 4294967301 is 2^32 + 5, so it wraps to 5.
        QTest::newRow("wraps") << "4294967301" << true << 5 << true;
        // 2^31 is one past the largest signed 32-bit value and wraps to the smallest, which does
        // not count as loaded although -43 does.
        QTest::newRow("wraps negative") << "2147483648" << true << int(INT32_MIN) << false;
        QTest::newRow("last loaded") << "16001" << true << 16001 << true;
        QTest::newRow("first not loaded") << "16002" << true << 16002 << false;
        // Text that is no whole number gives no value, and loaded() answers true for it. The 0 in
        // these rows only fills the column.
        QTest::newRow("fraction") << "2.5" << false << 0 << true;
        QTest::newRow("sign alone") << "-" << false << 0 << true;
        QTest::newRow("empty") << "" << false << 0 << true;
        QTest::newRow("label") << "abc" << false << 0 << true;
    }
    void frameNumbers() {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(int, value);
        QFETCH(bool, loaded);
        std::optional<int32_t> n = avm1::FrameNumber::parse(text);
        QCOMPARE(n.has_value(), isNumber);
        // The value is compared only where parsing gave one; an empty optional must not be read.
        if (n) QCOMPARE(*n, value);
        QCOMPARE(avm1::FrameNumber::loaded(text), loaded);
    }

    // Going back rebuilds the timeline's depths; script's own are not the
    // timeline's and stay.
    void goingBackKeepsScriptDepths() {
        // this.createEmptyMovieClip(name, depth), with the arguments pushed last to first and the
        // result dropped.
        auto create = [](const char* name, double depth) {
            return std::vector<Action>{push({number(depth), text(name), number(2), text("this")}),
                                       act(ActionCode::GetVariable),
                                       push({text("createEmptyMovieClip")}),
                                       act(ActionCode::CallMethod), act(ActionCode::Pop)};
        };
        std::vector<Action> second = create("kept", 5);
        for (const Action& a : create("gone", -5)) second.push_back(a);
        // The frame is left at its default, and the check below expects the root back on frame 0.
        Action back;
        back.code = static_cast<uint8_t>(ActionCode::GotoFrame);
        second.push_back(back);
        Run run(movie({ShowFrame{}, DoAction(second), ShowFrame{}}));
        run.ticks(1);
        const auto& list = run.player.root().displayList();
        QCOMPARE(run.player.currentFrame(), 0u);
        // The display list keys script clips by their depth plus kFirstScriptDepth. Depth 5 lies
        // above that line and survives the way back; -5 lies below it, among the timeline's
        // depths, and is cleared.
        QCOMPARE(list.count(Timeline::kFirstScriptDepth + 5), size_t(1));
        QCOMPARE(list.count(Timeline::kFirstScriptDepth - 5), size_t(0));
    }

    // Once script sets a clip's _x, the timeline's moves leave its matrix.
    void scriptTransformOutlastsTheTimeline_data() {
        QTest::addColumn<bool>("scripted");
        QTest::addColumn<int32_t>("x");
        QTest::newRow("timeline alone") << false << 2000;
        QTest::newRow("script moved it") << true << 1000;
    }
    void scriptTransformOutlastsTheTimeline() {
        QFETCH(bool, scripted);
        QFETCH(int32_t, x);
        // A placement with move set and no character id changes what already stands at depth 1
        // instead of making a new clip.
        PlaceObject moved;
        moved.depth = 1;
        moved.move = true;
        moved.matrix = Matrix{};
        // The file's matrix is in twips, so 2000 is 100 pixels.
        moved.matrix->tx = 2000;
        std::vector<TagValue> tags{sprite(1, {ShowFrame{}}), place(1, 1, "mc")};
        // Property 0 is _x and script counts in pixels: 50 pixels become the 1000 twips expected,
        // against the timeline's 2000.
        if (scripted)
            tags.push_back(DoAction(
                {push({text("mc"), number(0), number(50)}), act(ActionCode::SetProperty)}));
        tags.push_back(ShowFrame{});
        tags.push_back(moved);
        tags.push_back(traceAndStop("two"));
        tags.push_back(ShowFrame{});
        Run run(movie(tags));
        run.ticks(1);
        // Timeline clips are keyed by their plain file depth, here 1.
        QCOMPARE(run.player.root().displayList().at(1).matrix.tx, x);
    }

    // Script depths run far past the file's 16 bits; the top dozen or so
    // stay once made, as do those below zero.
    void scriptDepthsReachTheReferencesRange_data() {
        QTest::addColumn<double>("depth");
        QTest::addColumn<QString>("traced");
        // The three words are the clip by name, its depth, and the name looked up again after
        // removeMovieClip: undefined if the clip went, its path if it stayed. The two rows at
        // 2130690031 and 2130690032 pin both sides of the limit.
        QTest::newRow("past 16 bits") << 99999.0 << "_level0.c 99999 undefined";
        QTest::newRow("the top removable") << 2130690031.0 << "_level0.c 2130690031 undefined";
        QTest::newRow("the player's own") << 2130690032.0 << "_level0.c 2130690032 _level0.c";
        QTest::newRow("below zero") << -1.0 << "_level0.c -1 _level0.c";
    }
    void scriptDepthsReachTheReferencesRange() {
        QFETCH(double, depth);
        QFETCH(QString, traced);
        Run run(movie(
            {DoAction(joined({callOn("this", "createEmptyMovieClip", {text("c"), number(depth)}),
                              traceVariable("c"), callOn("c", "getDepth", {}, true),
                              callOn("c", "removeMovieClip", {}), traceVariable("c")})),
             ShowFrame{}}));
        QCOMPARE(run.trace(), traced);
    }

    // for..in over a clip names what it shows after its own properties,
    // the top depth first.
    void forInListsWhatAClipShows() {
        // The children are made at depths 1, 99999 and 5, so neither the order of making nor its
        // reverse would give the expected list.
        std::vector<Action> code = joined(
            {callOn("this", "createEmptyMovieClip", {text("holder"), number(1)}),
             callOn("holder", "createEmptyMovieClip", {text("low"), number(1)}),
             callOn("holder", "createEmptyMovieClip", {text("high"), number(99999)}),
             callOn("holder", "createTextField",
                    {text("field"), number(5), number(0), number(0), number(10), number(10)}),
             {push({text("holder")}), act(ActionCode::GetVariable), act(ActionCode::Enumerate2)}});
        // Enumerate2 leaves undefined under the names to mark their end, so three names take four
        // traces.
        for (int i = 0; i < 4; ++i) code.push_back(act(ActionCode::Trace));
        Run run(movie({DoAction(code), ShowFrame{}}));
        QCOMPARE(run.trace(), QString("high field low undefined"));
    }

    // removeMovieClip takes a text field script made, by the action or
    // applied from MovieClip's prototype.
    void removeMovieClipTakesTextFields_data() {
        QTest::addColumn<bool>("applied");
        QTest::newRow("the action") << false;
        QTest::newRow("applied") << true;
    }
    void removeMovieClipTakesTextFields() {
        QFETCH(bool, applied);
        // The action takes its target from the stack and leaves no result, so no Pop follows.
        std::vector<Action> remove{push({text("t")}), act(ActionCode::GetVariable),
                                   act(ActionCode::RemoveSprite)};
        // MovieClip.prototype.removeMovieClip.apply(t): the field and the count 1 are pushed first
        // and wait below while the function is looked up. The function itself is the object that
        // apply is called on.
        if (applied)
            remove = {push({text("t")}),
                      act(ActionCode::GetVariable),
                      push({number(1), text("MovieClip")}),
                      act(ActionCode::GetVariable),
                      push({text("prototype")}),
                      act(ActionCode::GetMember),
                      push({text("removeMovieClip")}),
                      act(ActionCode::GetMember),
                      push({text("apply")}),
                      act(ActionCode::CallMethod),
                      act(ActionCode::Pop)};
        Run run(movie({DoAction(joined({callOn("this", "createTextField",
                                               {text("t"), number(5), number(0), number(0),
                                                number(10), number(10)}),
                                        traceVariable("t"), remove, traceVariable("t")})),
                       ShowFrame{}}));
        QCOMPARE(run.trace(), QString("_level0.t undefined"));
    }

    // A frame's scripts may run a few million actions, as movies testing
    // themselves do in their first frame: a loop of 1.8 million ends and
    // traces.
    void aFrameRunsMillionsOfActions() {
        // Each round runs nine actions, so 200,000 rounds make the 1.8 million. The count is
        // pushed as an integer whose top byte is written as 0 below, so it must stay under 2^24.
        const uint32_t rounds = 200'000;
        Bytes loop = {
            0x96,
            6,
            0,
            0,
            'i',
            0,
            0,
            'i',
            0,  // push "i", "i"
            0x1C,
            0x50,
            0x1D,  // i = i + 1
            0x96,
            3,
            0,
            0,
            'i',
            0,
            0x1C,  // push i
            0x96,
            5,
            0,
            7,
            uint8_t(rounds),
            uint8_t(rounds >> 8),
            uint8_t(rounds >> 16),
            0,
            0x0F,  // i < rounds
        };
        // A branch is measured from the end of the If action, which is itself 5 bytes long. The
        // loop has 28 bytes, so the jump is -33, stored as 65503 in 16 bits.
        const auto back = uint16_t(-int(loop.size() + 5));
        // If jumps back while i < rounds holds; otherwise control falls through to the trace.
        loop.insert(loop.end(), {0x9D, 2, 0, uint8_t(back), uint8_t(back >> 8)});
        Bytes code = {0x96, 8, 0, 0, 'i', 0, 7, 0, 0, 0, 0, 0x1D};  // i = 0
        code.insert(code.end(), loop.begin(), loop.end());
        code.insert(code.end(), {0x96, 3, 0, 0, 'i', 0, 0x1C, 0x26, 0});  // trace(i)
        // The hand-written bytes go in directly, with the action list left empty.
        Run run(movie({DoAction({}, code), ShowFrame{}}));
        // The loop ends when i reaches the limit, so the traced number equals rounds only if no
        // round was cut off.
        QCOMPARE(run.trace(), QString::number(rounds));
    }
};

QTEST_GUILESS_MAIN(TestFrameOrder)
#include "TestFrameOrder.moc"
