/*
 * Checks how a movie moves through its frames: actions on a frame, looping, menu steps, nested
 * sprites, and the bounds on instances and play rate. Small helpers build tags, SwfWriter turns
 * them into the bytes of a file, and MovieReader parses those bytes again, so a failure here can
 * come from the writer or the reader as well as from the player. Tests that play the movie drive a
 * MoviePlayer by ticks or menu calls, then compare its current frame, playing state or display
 * list. The player counts frames from 0, while the table of frame actions counts from 1.
 */
#include <QtTest>
#include <functional>

#include "platform/swf/Limits.h"
#include "platform/swf/MoviePlayer.h"
#include "tests/swf/Fixtures.h"
#include "tools/swfwriter/SwfWriter.h"

using namespace swf;

namespace {

std::shared_ptr<const Movie> load(const Bytes& file) {
    return Movie::fromParsed(MovieReader::read(file));
}

// `frame` counts from 0, so GotoFrame with 3 leads to the fourth frame. Only the jumps read
// `frame` or `label`; other codes leave the defaults.
Action act(ActionCode c, uint16_t frame = 0, std::string label = {}) {
    Action a;
    a.code = static_cast<uint8_t>(c);
    a.frame = frame;
    a.label = std::move(label);
    return a;
}

PlaceObject place(uint16_t depth, uint16_t id) {
    PlaceObject p;
    p.depth = depth;
    p.characterId = id;
    return p;
}

Bytes movie(std::vector<TagValue> tags, double rate = 12) {
    MovieHeader h;
    h.stage = {0, 2000, 0, 2000};
    h.frameRate = rate;
    SwfWriter w(h);
    for (auto& t : tags) w.add(std::move(t));
    return w.finish();
}

// Root frames 1..4, each with one action list (empty for none).
Bytes framesWithActions(std::vector<std::vector<Action>> frames, std::vector<TagValue> extra = {}) {
    // `extra` goes in before the first ShowFrame, so its tags belong to frame 1.
    std::vector<TagValue> tags = extra;
    for (size_t i = 0; i < frames.size(); ++i) {
        // The label must come before the ShowFrame that closes the third frame, or it would name
        // the fourth. Movies of fewer than three frames get no label.
        if (i == 2) tags.push_back(FrameLabel{"three", false});
        if (!frames[i].empty()) tags.push_back(DoAction{frames[i]});
        tags.push_back(ShowFrame{});
    }
    return movie(tags);
}

// ActionAdd2: a stack action a simple animation has no use for.
Action other2() {
    Action a;
    a.code = 0x47;
    return a;
}

// Counts placed objects through all nested sprites. An object without a sprite still counts as one
// but is not descended into.
size_t countObjects(const std::map<Depth, DisplayObject>& list) {
    size_t n = 0;
    for (const auto& [d, o] : list) n += 1 + (o.sprite ? countObjects(o.sprite->displayList()) : 0);
    return n;
}

}  // namespace

class TestTimeline : public QObject {
    Q_OBJECT
  private slots:
    // The root frame (1-based) shown after each of five ticks, and whether it
    // is still playing at the end.
    void frameActions_data() {
        QTest::addColumn<Bytes>("file");
        QTest::addColumn<QString>("frames");
        QTest::addColumn<bool>("playing");
        using C = ActionCode;
        QTest::newRow("no actions: plays and loops")
            << framesWithActions({{}, {}, {}, {}}) << "2 3 4 1 2" << true;
        QTest::newRow("stop") << framesWithActions({{}, {act(C::Stop)}, {}, {}}) << "2 2 2 2 2"
                              << false;
        QTest::newRow("stop on load")
            << framesWithActions({{act(C::Stop)}, {}, {}, {}}) << "1 1 1 1 1" << false;
        QTest::newRow("go to frame stops there")
            << framesWithActions({{}, {act(C::GotoFrame, 3)}, {}, {}}) << "4 4 4 4 4" << false;
        // Tick 1 enters frame 2, whose actions jump back to frame 1 and play on within the same
        // tick. Frame 1 is therefore seen after every tick although the movie never stops.
        QTest::newRow("go to and play")
            << framesWithActions({{}, {act(C::GotoFrame, 0), act(C::Play)}, {}, {}}) << "1 1 1 1 1"
            << true;
        QTest::newRow("go to label")
            << framesWithActions({{act(C::GotoLabel, 0, "three")}, {}, {}, {}}) << "3 3 3 3 3"
            << false;
        // The reference player's recording (goto_label) plays on.
        QTest::newRow("missing label goes nowhere")
            << framesWithActions({{}, {act(C::GotoLabel, 0, "nowhere")}, {}, {}}) << "2 3 4 1 2"
            << true;
        // The reference player's recording (goto_frame) goes nowhere.
        QTest::newRow("missing frame goes nowhere")
            << framesWithActions({{}, {act(C::GotoFrame, 500), act(C::Play)}, {}, {}})
            << "2 3 4 1 2" << true;
        QTest::newRow("next frame")
            << framesWithActions({{act(C::NextFrame)}, {}, {}, {}}) << "2 2 2 2 2" << false;
        QTest::newRow("previous frame")
            << framesWithActions({{}, {}, {act(C::PreviousFrame)}, {}}) << "2 2 2 2 2" << false;
        QTest::newRow("previous frame on the first")
            << framesWithActions({{act(C::PreviousFrame)}, {}, {}, {}}) << "1 1 1 1 1" << false;
        // The pushed number counts from 1, unlike GotoFrame's. Loading runs frame 1 and lands on
        // frame 3, still playing; tick 1 shows 4, tick 2 loops to frame 1 and is sent to 3 again,
        // which gives "4 3 4 3 4".
        Action push = act(C::Push);
        PushValue three;
        three.type = 7;
        three.number = 3;
        push.values = {three};
        Action gotoAndPlay2 = act(C::GotoFrame2);
        gotoAndPlay2.play = true;
        QTest::newRow("pushed frame, go to and play")
            << framesWithActions({{push, gotoAndPlay2}, {}, {}, {}}) << "4 3 4 3 4" << true;
        Action other;
        other.code = 0x83;  // GetURL: skipped
        other.data = {'x', 0, 0};
        QTest::newRow("other actions skipped")
            << framesWithActions({{other, other2()}, {}, {}, {}}) << "2 3 4 1 2" << true;
    }
    void frameActions() {
        QFETCH(Bytes, file);
        QFETCH(QString, frames);
        QFETCH(bool, playing);
        // Making the player already enters frame 1 and runs its actions, so the first tick moves
        // on from wherever those left it.
        MoviePlayer player(load(file));
        QStringList seen;
        for (int i = 0; i < 5; ++i) {
            player.tick();
            seen << QString::number(player.currentFrame() + 1);
        }
        QCOMPARE(seen.join(' '), frames);
        QCOMPARE(player.playing(), playing);
    }

    void jumpsBetweenTwoFramesEndWithinATick() {
        using C = ActionCode;
        auto file = framesWithActions(
            {{act(C::GotoFrame, 1), act(C::Play)}, {act(C::GotoFrame, 0), act(C::Play)}});
        MoviePlayer player(load(file));  // returns: the action budget ends the ping-pong
        player.tick();
        // Which of the two frames the budget runs out on is left open; only a valid frame is asked
        // for.
        QVERIFY(player.currentFrame() < 2);
    }

    void noLoopStopsOnTheLastFrame() {
        MoviePlayer player(load(framesWithActions({{}, {}, {}})));
        player.setLoop(false);
        // Two ticks reach the last of three frames, and the other three must not move past it.
        for (int i = 0; i < 5; ++i) player.tick();
        QCOMPARE(player.currentFrame(), 2u);
        QVERIFY(!player.playing());
    }

    void menuStepsStopThePlayer() {
        MoviePlayer player(load(framesWithActions({{}, {}, {}, {}})));
        player.forward();
        QCOMPARE(player.currentFrame(), 1u);
        QVERIFY(!player.playing());
        player.forward();
        player.back();
        QCOMPARE(player.currentFrame(), 1u);
        // Stepping left the player stopped on frame index 1, so only after play() can the tick
        // move it to 2.
        player.play();
        player.tick();
        QCOMPARE(player.currentFrame(), 2u);
        player.rewind();
        QCOMPARE(player.currentFrame(), 0u);
        QVERIFY(!player.playing());
    }

    // Sprites advance with the root and loop on their own; going back to the
    // root's first frame restores what that frame placed.
    void spritesAdvanceAndRootLoops() {
        MoviePlayer player(load(fixtures::sprites()));
        // Looks the object up anew on each call, since a tick may change the display list. at()
        // throws for an empty depth, so depth 2 is checked with count() instead.
        auto spriteFrame = [&](uint16_t depth) {
            return player.root().displayList().at(depth).sprite->currentFrame();
        };
        QCOMPARE(spriteFrame(1), 0u);
        player.tick();
        QCOMPARE(spriteFrame(1), 1u);
        player.tick();  // root frame 3 removes depth 2
        QCOMPARE(spriteFrame(1), 2u);
        QCOMPARE(player.root().displayList().count(2), size_t(0));
        player.tick();
        QCOMPARE(spriteFrame(1), 0u);  // looped
        player.tick();                 // root loops to frame 1
        QCOMPARE(player.currentFrame(), 0u);
        QCOMPARE(player.root().displayList().count(2), size_t(1));
        // The sprite was at 0 before this tick and advanced to 1 with the root's loop; one made
        // afresh by the rewind would be back at 0.
        QCOMPARE(spriteFrame(1), 1u);  // kept its own time through the rewind
    }

    // A sprite that places itself twice would double with every level.
    void selfPlacingSpriteStaysBounded() {
        DefineSprite s;
        s.id = 1;
        s.frameCount = 1;
        s.tags = {{place(1, 1)}, {place(2, 1)}, {ShowFrame{}}};
        MoviePlayer player(load(movie({s, place(1, 1), ShowFrame{}})));
        player.tick();
        size_t n = countObjects(player.root().displayList());
        // The lower bound shows that nesting really took place, so the test can't pass just
        // because the sprite was refused outright.
        QVERIFY(n > 1000);
        // Each sprite places two objects, and those left without a sprite are counted too, hence
        // two objects for each instance allowed.
        QVERIFY(n <= 2 * Limits::kMaxInstances);
    }

    void undefinedCharacterIsPlacedButEmpty() {
        MoviePlayer player(load(movie({place(1, 99), ShowFrame{}})));
        // The entry keeps the id though no tag defines 99, and its sprite is null, so code that
        // walks a display list must test `sprite` before following it, as countObjects does.
        QCOMPARE(player.root().displayList().at(1).characterId, uint16_t(99));
        QVERIFY(!player.root().displayList().at(1).sprite);
    }

    void playRateIsClamped_data() {
        QTest::addColumn<double>("declared");
        QTest::addColumn<double>("played");
        QTest::newRow("zero") << 0.0 << 1.0;
        QTest::newRow("usual") << 24.0 << 24.0;
        QTest::newRow("absurd") << 255.0 << 120.0;
    }
    void playRateIsClamped() {
        QFETCH(double, declared);
        QFETCH(double, played);
        // The rate is asked of the movie itself, with no player: a declared 0 becomes 1, 255
        // becomes 120, and 24 passes through unchanged.
        QCOMPARE(load(movie({ShowFrame{}}, declared))->playRate(), played);
    }
};

// The tests draw nothing, so an application without a GUI is enough.
QTEST_GUILESS_MAIN(TestTimeline)
#include "TestTimeline.moc"
