// A Sound object's playing as scripts see it, in movie time: position and
// onSoundComplete over offsets, loops and stops, and loading a sound file,
// with starts asked for before it arrives.
#include <QtTest>

#include "platform/swf/avm1/Vm.h"
#include "tests/avm1/NoStageHost.h"

using namespace swf::avm1;

namespace {
// A host that exports one sound of a second, "tone", and has one loadable
// file, "voice.mp3", of 1.5 s with an ID3 tag; it writes what it is asked
// to play.
class SoundHost : public NoStageHost {
  public:
    QStringList played;
    std::optional<double> soundDuration(const QString& name) override {
        if (name == "tone") return 1000.0;
        if (name == "loaded voice") return 1500.0;
        return std::nullopt;
    }
    void startSound(const QString& name, double offset, int loops, Object*) override {
        played << QString("start %1 %2 %3").arg(name).arg(offset).arg(loops);
    }
    void stopSound(const QString& name) override { played << "stop " + name; }
    void setMovieVolume(double percent) override { played << QString("volume %1").arg(percent); }
    std::optional<LoadedSound> loadSound(const QString& url) override {
        if (url != "voice.mp3") return std::nullopt;
        return LoadedSound{"loaded voice", true, 24000};
    }
};

struct Fixture {
    SoundHost host;
    Vm vm{8, &host};
    QStringList events;
    Value sound;

    Fixture() {
        sound = vm.construct(vm.get(vm.global(), "Sound"), {});
        for (const char* name : {"onSoundComplete", "onID3", "onLoad"}) {
            QString event = name;
            vm.set(sound, name,
                   vm.newFunction([this, event](Vm& vm, const Value&, std::vector<Value>& args) {
                       events << (args.empty() ? event : event + " " + vm.toString(args[0]));
                       return Value();
                   }));
        }
    }
    Value call(const char* method, std::vector<Value> args = {}) {
        return vm.callMethod(sound, method, std::move(args));
    }
    // Moves movie time on and runs what falls due, as frames do.
    void at(double ms) {
        vm.setClock(ms);
        vm.runTimers();
    }
    double position() { return vm.toNumber(call("getPosition")); }
};
}  // namespace

class TestSoundPlayback : public QObject {
    Q_OBJECT
  private slots:
    void positionFollowsMovieTime();
    void offsetsAndLoopsSetTheEnd();
    void stopHoldsThePositionAndTellsNothing();
    void loadedFileArrivesOnALaterFrame();
    void startsBeforeArrivalWaitForIt();
    void aFileThatCannotBeReadFailsItsLoad();
    void onlyTheWholeMoviesSoundSetsItsVolume();
    void aSoundAimedWhereNoClipIsPlaysNothing();
    void durationAndPositionComeWithTheSound_data();
    void durationAndPositionComeWithTheSound();
};

// The object gets duration and position, which cannot be written, once a
// sound is attached or loaded; before, they are ordinary names, and both
// written stay ordinary.
void TestSoundPlayback::durationAndPositionComeWithTheSound_data() {
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QString>("position");
    QTest::newRow("none written") << QStringList{} << "1000"
                                  << "0";
    QTest::newRow("one written") << QStringList{"position"} << "1000"
                                 << "0";
    QTest::newRow("both written") << QStringList{"duration", "position"} << "y"
                                  << "x";
}
void TestSoundPlayback::durationAndPositionComeWithTheSound() {
    QFETCH(QStringList, written);
    QFETCH(QString, duration);
    QFETCH(QString, position);
    Fixture f;
    QVERIFY(f.vm.get(f.sound, "duration").isUndefined());
    for (const QString& name : written) f.vm.set(f.sound, name, "x");
    f.call("attachSound", {"tone"});
    f.vm.set(f.sound, "duration", "y");
    QCOMPARE(f.vm.toString(f.vm.get(f.sound, "duration")), duration);
    QCOMPARE(f.vm.toString(f.vm.get(f.sound, "position")), position);
}

void TestSoundPlayback::positionFollowsMovieTime() {
    Fixture f;
    f.call("attachSound", {"tone"});
    QCOMPARE(f.position(), 0.0);
    f.call("start");
    f.at(400);
    QCOMPARE(f.position(), 400.0);
    QVERIFY(f.events.isEmpty());
    f.at(1000);
    QCOMPARE(f.events, QStringList{"onSoundComplete"});
    QCOMPARE(f.position(), 1000.0);
    QCOMPARE(f.host.played, QStringList{"start tone 0 1"});
}

void TestSoundPlayback::offsetsAndLoopsSetTheEnd() {
    Fixture f;
    f.call("attachSound", {"tone"});
    f.call("start", {0.25, 3.0});  // three loops of the last 750 ms
    f.at(1000);
    QCOMPARE(f.position(), 500.0);  // 250 ms into the second loop
    f.at(2249);
    QVERIFY(f.events.isEmpty());
    f.at(2250);
    QCOMPARE(f.events, QStringList{"onSoundComplete"});
    f.at(5000);
    QCOMPARE(f.events.size(), 1);
}

void TestSoundPlayback::stopHoldsThePositionAndTellsNothing() {
    Fixture f;
    f.call("attachSound", {"tone"});
    f.call("start");
    f.call("start");  // a second start tells of its own end
    f.at(300);
    f.call("stop");
    f.at(2000);
    QCOMPARE(f.position(), 300.0);
    QVERIFY(f.events.isEmpty());
    QCOMPARE(f.host.played.last(), QString("stop tone"));
}

void TestSoundPlayback::loadedFileArrivesOnALaterFrame() {
    Fixture f;
    f.call("loadSound", {"voice.mp3", true});
    QCOMPARE(f.vm.toNumber(f.call("getDuration")), 0.0);
    QVERIFY(f.events.isEmpty());
    f.at(40);
    QCOMPARE(f.events, (QStringList{"onID3", "onLoad true"}));
    QCOMPARE(f.vm.toNumber(f.call("getDuration")), 1500.0);
    QCOMPARE(f.vm.toNumber(f.call("getBytesTotal")), 24000.0);
    // A streaming sound plays as it arrives.
    QCOMPARE(f.host.played, QStringList{"start loaded voice 0 1"});
    f.at(1540);
    QCOMPARE(f.events.last(), QString("onSoundComplete"));
}

void TestSoundPlayback::startsBeforeArrivalWaitForIt() {
    Fixture f;
    f.call("loadSound", {"voice.mp3", false});
    f.call("start");
    f.call("start");
    QVERIFY(f.host.played.isEmpty());
    f.at(40);
    QCOMPARE(f.host.played, (QStringList{"start loaded voice 0 1", "start loaded voice 0 1"}));
    f.at(1540);
    QCOMPARE(f.events.count("onSoundComplete"), 2);
    // A second load replaces the first before it arrives: only its own
    // starts play.
    Fixture g;
    g.call("loadSound", {"voice.mp3", false});
    g.call("start");
    g.call("loadSound", {"voice.mp3", false});
    g.call("start");
    g.at(40);
    QCOMPARE(g.host.played.size(), 1);
    QCOMPARE(g.events.count("onLoad true"), 1);
}

void TestSoundPlayback::aFileThatCannotBeReadFailsItsLoad() {
    Fixture f;
    f.call("loadSound", {"../outside.mp3", false});
    f.call("start");
    f.at(40);
    QCOMPARE(f.events, QStringList{"onLoad false"});
    QVERIFY(f.host.played.isEmpty());
    QVERIFY(f.call("getDuration").isUndefined());
}

void TestSoundPlayback::onlyTheWholeMoviesSoundSetsItsVolume() {
    Fixture f;  // a Sound of no clip: the whole movie's
    f.call("setVolume", {50.0});
    QCOMPARE(f.host.played, QStringList{"volume 50"});
    QCOMPARE(f.vm.toNumber(f.call("getVolume")), 50.0);
    std::vector<Value> aim{"someClip"};
    Value ofClip = f.vm.construct(f.vm.get(f.vm.global(), "Sound"), aim);
    std::vector<Value> quiet{10.0};
    f.vm.callMethod(ofClip, "setVolume", quiet);
    QCOMPARE(f.host.played.size(), 1);
}

// The path is read at each call: with no clip there (renamed, not made
// yet), attach, start and stop all do nothing.
void TestSoundPlayback::aSoundAimedWhereNoClipIsPlaysNothing() {
    Fixture f;
    std::vector<Value> aim{"someClip"};
    Value ofClip = f.vm.construct(f.vm.get(f.vm.global(), "Sound"), aim);
    for (const char* method : {"attachSound", "start", "stop"}) {
        std::vector<Value> args{"tone"};
        f.vm.callMethod(ofClip, method, args);
    }
    std::vector<Value> none;
    QVERIFY(f.vm.callMethod(ofClip, "getDuration", none).isUndefined());
    QVERIFY(f.host.played.isEmpty());
}

QTEST_GUILESS_MAIN(TestSoundPlayback)
#include "TestSoundPlayback.moc"
