// Movies loaded into movies: small movies are written into a folder, the
// first is played, and what their scripts trace shows where the others
// went, when, and what their loaders heard.
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "platform/swf/ActionEncoder.h"
#include "platform/swf/Limits.h"
#include "platform/swf/MoviePlayer.h"
#include "platform/swf/MovieRenderer.h"
#include "tests/swf/FixtureBuilders.h"
#include "tools/swfwriter/SwfWriter.h"

using namespace swf;

namespace {

// Frame actions written as a list of records.
class Script {
  public:
    Script& str(const std::string& s) {
        PushValue v;
        v.type = 0;
        v.text = s;
        return push(v);
    }
    Script& num(int n) {
        PushValue v;
        v.type = 7;
        v.number = n;
        return push(v);
    }
    Script& undefined() {
        PushValue v;
        v.type = 3;
        return push(v);
    }
    Script& op(uint8_t code) {
        Action a;
        a.code = code;
        list_.push_back(a);
        return *this;
    }
    Script& getVar(const std::string& name) { return str(name).op(0x1c); }
    Script& trace() { return op(0x26); }
    // getURL2 with `flags`: 0x40 names a target, else a level or window.
    Script& getUrl2(uint8_t flags) {
        Action a;
        a.code = 0x9a;
        a.data = {flags};
        list_.push_back(a);
        return *this;
    }
    // An anonymous function of `params` pushed on the stack.
    Script& function(const std::vector<std::string>& params, const Script& body) {
        Action a;
        a.code = 0x9b;
        a.data.push_back(0);  // no name
        a.data.push_back(uint8_t(params.size()));
        a.data.push_back(0);
        for (const std::string& p : params) {
            a.data.insert(a.data.end(), p.begin(), p.end());
            a.data.push_back(0);
        }
        size_t size = body.size();
        a.data.push_back(uint8_t(size & 0xff));
        a.data.push_back(uint8_t(size >> 8));
        list_.push_back(a);
        list_.insert(list_.end(), body.list_.begin(), body.list_.end());
        return *this;
    }
    // The encoded size in bytes.
    size_t size() const {
        size_t n = 0;
        for (const Action& a : list_) {
            n += a.code < 0x80 ? 1 : 3;
            if (a.code != 0x96) {
                n += a.code < 0x80 ? 0 : a.data.size();
                continue;
            }
            for (const PushValue& v : a.values)
                n += v.type == 0 ? v.text.size() + 2 : v.type == 3 ? 1 : 5;
        }
        return n;
    }
    const std::vector<Action>& actions() const { return list_; }

  private:
    Script& push(const PushValue& v) {
        Action a;
        a.code = 0x96;
        a.values = {v};
        list_.push_back(a);
        return *this;
    }
    std::vector<Action> list_;
};

// A movie of `frames` frames whose first frame runs `script`.
Bytes movieFile(const Script& script, int frames = 3, uint8_t version = 8) {
    MovieHeader h = fixtures::detail::header(100, 100);
    h.version = version;
    std::vector<TagValue> tags{DoAction(script.actions())};
    for (int i = 0; i < frames; ++i) tags.push_back(ShowFrame{});
    return SwfWriter::encodeMovie(h, tags);
}

// A movie showing a square of `color` at (x, y), 30 pixels a side, made
// from character 1, whose first frame runs `script`.
Bytes squareMovie(int x, int y, Rgba color, const Script& script = {}) {
    using namespace fixtures::detail;
    MovieHeader h = header(100, 100);
    h.version = 8;
    return SwfWriter::encodeMovie(h, {rect(1, x, y, 30, 30, color), place(1, 1),
                                      DoAction(script.actions()), ShowFrame{}, ShowFrame{}});
}

// A button 30 pixels a side at (x, y), character 2, whose release traces
// "button of `name`"; character 1 is its square.
Bytes buttonMovie(int x, int y, const std::string& name) {
    using namespace fixtures::detail;
    MovieHeader h = header(100, 100);
    h.version = 8;
    Bytes code = ActionEncoder::encode(Script().str("button of " + name).trace().actions());
    return SwfWriter::encodeMovie(h, {rect(1, 0, 0, 30, 30, {0, 150, 0, 255}), button(2, 1, code),
                                      place(1, 2, at(x, y)), ShowFrame{}, ShowFrame{}});
}

// Traces `name` and what _root and this are, as the child's first frame.
Script childScript(const std::string& name) {
    return Script()
        .str(name)
        .getVar("_root")
        .op(0x47)
        .str(" ")
        .op(0x47)
        .getVar("this")
        .op(0x47)
        .trace();
}

// Makes an empty clip "clip" at depth 1 of the root.
Script& makeClip(Script& s) {
    return s.num(1).str("clip").num(2).getVar("this").str("createEmptyMovieClip").op(0x52).op(0x17);
}

// Makes clip "clip" and loads child.swf into `target`: a clip by path
// (flags 0x40) or a level by name (flags 0).
Script loadChildInto(const QString& target, uint8_t flags) {
    Script s;
    makeClip(s).str("child.swf");
    if (flags)
        s.getVar(target.toStdString());
    else
        s.str(target.toStdString());
    s.getUrl2(flags);
    return s;
}

// loader = new MovieClipLoader(), whose events are traced with their
// arguments joined, and loader.loadClip(url, clip).
Script& loadWithLoader(Script& s, const std::string& url) {
    s.str("loader").num(0).str("MovieClipLoader").op(0x40).op(0x3c);
    Script body;
    body.str(" ").num(1).getVar("arguments").str("join").op(0x52).trace();
    s.getVar("loader").str("broadcastMessage").function({}, body).op(0x4f);
    return s.getVar("clip").str(url).num(2).getVar("loader").str("loadClip").op(0x52).trace();
}

// A movie whose frames run `scripts` one each, then stand for two more.
Bytes framesMovie(const std::vector<Script>& scripts) {
    MovieHeader h = fixtures::detail::header(100, 100);
    h.version = 8;
    std::vector<TagValue> tags;
    for (const Script& s : scripts) {
        tags.push_back(DoAction(s.actions()));
        tags.push_back(ShowFrame{});
    }
    tags.push_back(ShowFrame{});
    tags.push_back(ShowFrame{});
    return SwfWriter::encodeMovie(h, tags);
}

// loadMovieNum(url, level): an empty url unloads the level.
Script& loadLevel(Script& s, const std::string& url, int level) {
    return s.str(url).str("_level" + std::to_string(level)).getUrl2(0);
}

// loader = new MovieClipLoader(), whose events are traced with their
// arguments joined.
Script& tracingLoader(Script& s) {
    s.str("loader").num(0).str("MovieClipLoader").op(0x40).op(0x1d);
    Script body;
    body.str(" ").num(1).getVar("arguments").str("join").op(0x52).trace();
    return s.getVar("loader").str("broadcastMessage").function({}, body).op(0x4f);
}

// loader.method(args...), its result dropped; `args` push themselves.
Script& callLoader(Script& s, const char* method, const std::function<void(Script&)>& args,
                   int count) {
    args(s);
    return s.num(count).getVar("loader").str(method).op(0x52).op(0x17);
}

class Folder {
  public:
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(dir_.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void write(const QString& name, const Bytes& bytes) {
        write(name,
              QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    }
    QString path(const QString& name) const { return dir_.filePath(name); }

  private:
    QTemporaryDir dir_;
};

// The trace lines of `frames` frames of the folder's parent.swf.
QStringList play(const Folder& folder, int frames) {
    QStringList lines;
    MoviePlayer player(Movie::load(folder.path("parent.swf").toStdString()),
                       [&](const QString& line) { lines << line; });
    for (int i = 1; i < frames; ++i) player.tick();
    return lines;
}

// The player's picture at 100 by 100 pixels, over white.
QImage drawn(const std::shared_ptr<const Movie>& movie, MoviePlayer& player) {
    QImage frame(100, 100, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::white);
    QPainter p(&frame);
    MovieRenderer(movie).render(p, player, QRectF(0, 0, 100, 100));
    p.end();
    return frame;
}

}  // namespace

class TestMovieLoading : public QObject {
    Q_OBJECT
  private slots:
    // loadMovie into a clip: the movie arrives as the frame ends, its _root
    // is the player's, `this` is the clip.
    void loadsIntoAClip() {
        Folder folder;
        folder.write("child.swf", movieFile(childScript("child ")));
        Script s;
        makeClip(s).str("before").trace();
        s.str("child.swf").getVar("clip").getUrl2(0x40).str("asked").trace();
        folder.write("parent.swf", movieFile(s));
        QCOMPARE(play(folder, 2), (QStringList{"before", "asked", "child _level0 _level0.clip"}));
    }

    // Movies before version 7 and from 7 on each see their own _global and
    // built-in classes; a loaded movie's clip takes its own kind's
    // MovieClip.prototype.
    void versionsBefore7HaveGlobalsOfTheirOwn_data() {
        QTest::addColumn<int>("parentVersion");
        QTest::addColumn<int>("childVersion");
        QTest::addColumn<QStringList>("expected");
        // Before version 7, undefined joins a string as nothing.
        QTest::newRow("6 in 8") << 8 << 6 << QStringList{"child sees ", "false", "parent"};
        QTest::newRow("7 in 8") << 8 << 7 << QStringList{"child sees parent", "true", "child"};
        QTest::newRow("6 in 6") << 6 << 6 << QStringList{"child sees parent", "true", "child"};
        QTest::newRow("8 in 6") << 6 << 8 << QStringList{"child sees undefined", "false", "parent"};
    }
    void versionsBefore7HaveGlobalsOfTheirOwn() {
        QFETCH(int, parentVersion);
        QFETCH(int, childVersion);
        QFETCH(QStringList, expected);
        auto globalMark = [](Script& s) -> Script& { return s.getVar("_global").str("mark"); };
        Folder folder;
        Script child;
        globalMark(child.str("child sees ")).op(0x4e).op(0x47).trace();
        globalMark(child).str("child").op(0x4f);
        folder.write("child.swf", movieFile(child, 3, uint8_t(childVersion)));
        Script first;
        globalMark(first).str("parent").op(0x4f);
        makeClip(first).str("child.swf").getVar("clip").getUrl2(0x40);
        Script second;
        second.getVar("clip").str("__proto__").op(0x4e);
        second.getVar("MovieClip").str("prototype").op(0x4e).op(0x66).trace();
        globalMark(second).op(0x4e).trace();
        MovieHeader h = fixtures::detail::header(100, 100);
        h.version = uint8_t(parentVersion);
        folder.write("parent.swf", SwfWriter::encodeMovie(
                                       h, {DoAction(first.actions()), ShowFrame{},
                                           DoAction(second.actions()), ShowFrame{}, ShowFrame{}}));
        QCOMPARE(play(folder, 3), expected);
    }

    // Key tells the listeners of each world of the same key.
    void keysReachListenersOfEveryVersion() {
        Folder folder;
        Script child;
        child.str("o").num(0).str("Object").op(0x40).op(0x1d);
        child.getVar("o").str("onKeyDown").function({}, Script().str("child heard").trace());
        child.op(0x4f).getVar("o").num(1).getVar("Key").str("addListener").op(0x52).op(0x17);
        folder.write("child.swf", movieFile(child, 3, 6));
        Script s;
        makeClip(s).str("child.swf").getVar("clip").getUrl2(0x40);
        folder.write("parent.swf", movieFile(s));
        QStringList lines;
        MoviePlayer player(Movie::load(folder.path("parent.swf").toStdString()),
                           [&](const QString& line) { lines << line; });
        player.tick();
        player.keyDown(65, 97);
        QCOMPARE(lines, QStringList{"child heard"});
    }

    // A loader hears the load start, progress with the file's bytes and
    // complete as the movie goes in, and init after its first frame ran.
    void loaderHearsTheLoadInOrder() {
        Folder folder;
        Bytes child = movieFile(childScript("child "));
        folder.write("child.swf", child);
        Script s;
        loadWithLoader(makeClip(s), "child.swf");
        folder.write("parent.swf", movieFile(s));
        QString bytes = QString::number(child.size());
        QCOMPARE(play(folder, 2),
                 (QStringList{"true", "onLoadStart _level0.clip",
                              "onLoadProgress _level0.clip " + bytes + " " + bytes,
                              "onLoadComplete _level0.clip 0", "child _level0 _level0.clip",
                              "onLoadInit _level0.clip"}));
    }

    // When the loader tells of init, the loaded movie's first frame has
    // run: the clip is on frame 1, though the player has not moved it on.
    void loadedMovieIsOnItsFirstFrameAtInit() {
        Folder folder;
        folder.write("child.swf", movieFile(Script(), 3));
        Script s;
        makeClip(s);
        s.str("loader").num(0).str("MovieClipLoader").op(0x40).op(0x3c);
        Script body;
        body.getVar("arguments").num(0).op(0x4e).str(" ").op(0x47);
        body.getVar("arguments").num(1).op(0x4e).str("_currentframe").op(0x4e).op(0x47).trace();
        s.getVar("loader").str("broadcastMessage").function({}, body).op(0x4f);
        s.getVar("clip").str("child.swf").num(2).getVar("loader").str("loadClip").op(0x52).op(0x17);
        folder.write("parent.swf", movieFile(s));
        QStringList init = play(folder, 2).filter(QRegularExpression("^onLoadInit"));
        QCOMPARE(init, QStringList{"onLoadInit 1"});
    }

    // Files the movie may not read, or that are not there, fail as a load
    // that found nothing; the clip stays as it was.
    void refusedFilesReportNotFound_data() {
        QTest::addColumn<QString>("url");
        QTest::newRow("missing") << "absent.swf";
        QTest::newRow("above the folder") << "../child.swf";
        QTest::newRow("absolute") << "/etc/passwd";
        QTest::newRow("with a scheme") << "http://example.com/child.swf";
    }
    void refusedFilesReportNotFound() {
        QFETCH(QString, url);
        Folder folder;
        folder.write("child.swf", movieFile(childScript("child ")));
        Script s;
        loadWithLoader(makeClip(s), url.toStdString());
        folder.write("parent.swf", movieFile(s));
        QCOMPARE(play(folder, 3), (QStringList{"true", "onLoadError _level0.clip URLNotFound 0"}));
    }

    // A file that is no movie empties the clip and counts no bytes.
    void aFileThatIsNoMovieEmptiesTheClip() {
        Folder folder;
        folder.write("notes.txt", QByteArray("just some text"));
        Script s;
        loadWithLoader(makeClip(s), "notes.txt");
        folder.write("parent.swf", movieFile(s));
        QCOMPARE(play(folder, 2),
                 (QStringList{"true", "onLoadStart _level0.clip", "onLoadProgress _level0.clip 0 0",
                              "onLoadComplete _level0.clip 0", "onLoadInit _level0.clip"}));
    }

    // A movie in a level is its own _root; unloading the level takes it off.
    void levelsHaveTheirOwnRoot() {
        Folder folder;
        folder.write("child.swf", movieFile(childScript("child ")));
        Script s;
        s.str("child.swf").str("_level3").getUrl2(0);
        Script later;  // the second frame
        later.getVar("_level3").trace().str("").str("_level3").getUrl2(0);
        Script third;
        third.getVar("_level3").trace();
        MovieHeader h = fixtures::detail::header(100, 100);
        h.version = 8;
        folder.write("parent.swf",
                     SwfWriter::encodeMovie(
                         h, {DoAction(s.actions()), ShowFrame{}, DoAction(later.actions()),
                             ShowFrame{}, DoAction(third.actions()), ShowFrame{}, ShowFrame{}}));
        QCOMPARE(play(folder, 3), (QStringList{"child _level3 _level3", "_level3", "undefined"}));
    }

    // A level script unloads goes unannounced: neither its root nor its
    // clips hear onUnload.
    void unloadedLevelsHearNoUnload() {
        Folder folder;
        Script child;
        child.getVar("this").str("onUnload").function({}, Script().str("root heard").trace());
        child.op(0x4f);
        makeClip(child).getVar("clip").str("onUnload");
        child.function({}, Script().str("clip heard").trace()).op(0x4f);
        folder.write("child.swf", movieFile(child));
        Script first, second, third;
        loadLevel(first, "child.swf", 1);
        loadLevel(second, "", 1);
        third.getVar("_level1").trace();
        folder.write("parent.swf", framesMovie({first, second, third}));
        QCOMPARE(play(folder, 4), QStringList{"undefined"});
    }

    // An unload takes back the loads of the same frame asked for there
    // before it: their movies never play and their loaders hear nothing.
    // What is asked for after it still goes in, also when the unload named
    // the level by the clip playing there.
    void unloadsTakeBackEarlierLoads_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("by number") << "1";
        QTest::newRow("by clip") << "_level1";
    }
    void unloadsTakeBackEarlierLoads() {
        QFETCH(QString, target);
        Folder folder;
        Bytes child = movieFile(childScript("child "));
        folder.write("child.swf", child);
        auto at = [&](Script& s) {
            bool ok = false;
            int n = target.toInt(&ok);
            ok ? s.num(n) : s.getVar(target.toStdString());
        };
        Script first, second;
        loadLevel(first, "child.swf", 1);
        tracingLoader(second);
        // Asked for and taken back: heard by nobody.
        callLoader(
            second, "loadClip",
            [&](Script& s) {
                at(s);
                s.str("other.swf");
            },
            2);
        callLoader(second, "unloadClip", at, 1);
        callLoader(
            second, "loadClip",
            [&](Script& s) {
                at(s);
                s.str("child.swf");
            },
            2);
        folder.write("other.swf", movieFile(Script().str("never").trace()));
        folder.write("parent.swf", framesMovie({first, second}));
        QString bytes = QString::number(child.size());
        QCOMPARE(play(folder, 4), (QStringList{"child _level1 _level1", "onLoadStart _level1",
                                               "onLoadProgress _level1 " + bytes + " " + bytes,
                                               "onLoadComplete _level1 0", "child _level1 _level1",
                                               "onLoadInit _level1"}));
    }

    // A load into a level that fails names the level to its loader, by
    // name while nothing plays there.
    void failedLevelLoadsNameTheLevel() {
        Folder folder;
        Script s;
        tracingLoader(s);
        callLoader(
            s, "loadClip", [](Script& a) { a.num(4).str("absent.swf"); }, 2);
        folder.write("parent.swf", movieFile(s));
        QCOMPARE(play(folder, 3), QStringList{"onLoadError _level4 URLNotFound 0"});
    }

    // The movies one frame loads run their first frames newest first.
    void loadsOfAFrameRunNewestFirst() {
        Folder folder;
        folder.write("a.swf", movieFile(Script().str("a").trace()));
        folder.write("b.swf", movieFile(Script().str("b").trace()));
        Script s;
        loadLevel(s, "a.swf", 1);
        loadLevel(s, "b.swf", 2);
        folder.write("parent.swf", movieFile(s));
        QCOMPARE(play(folder, 2), (QStringList{"b", "a"}));
    }

    // What a timer asks to load between frames arrives as the next frame
    // ends: a level a timer unloads runs that frame's onEnterFrame still.
    void loadsAskedBetweenFramesWaitForTheNextFrame() {
        Folder folder;
        Script child;
        child.getVar("this").str("onEnterFrame");
        child.function({}, Script().str("child enterFrame").trace()).op(0x4f);
        folder.write("child.swf", movieFile(child));
        Script unload;
        loadLevel(unload, "", 1);
        Script first, second, third;
        loadLevel(first, "child.swf", 1);
        second.num(1).function({}, unload).num(2).str("setTimeout").op(0x3d).op(0x17);
        third.str("third frame").trace();
        folder.write("parent.swf", framesMovie({first, second, third}));
        QCOMPARE(play(folder, 5),
                 (QStringList{"child enterFrame", "child enterFrame", "third frame"}));
    }

    // A reference to a level's movie that went finds the movie loaded
    // there since.
    void levelReferencesFindTheNextMovieThere() {
        Folder folder;
        folder.write("child.swf", movieFile(Script()));
        Script first, second, third, fourth;
        loadLevel(first, "child.swf", 1);
        second.str("saved").getVar("_level1").op(0x1d);
        loadLevel(second, "", 1);
        third.getVar("saved").trace();
        loadLevel(third, "child.swf", 1);
        fourth.getVar("saved").trace();
        folder.write("parent.swf", framesMovie({first, second, third, fourth}));
        QCOMPARE(play(folder, 5), (QStringList{"", "_level1"}));
    }

    // A movie loaded into level 0 takes the place of the player's: its own
    // root, picture, background and frame rate, and the levels above are
    // gone. The parent's third frame never runs.
    void levelZeroReplacesThePlayersMovie() {
        using namespace fixtures::detail;
        Folder folder;
        Script child = childScript("child ");
        child.getVar("_level2").trace();
        MovieHeader h = header(100, 100, 30);
        h.version = 8;
        folder.write("child.swf", SwfWriter::encodeMovie(
                                      h, {SetBackgroundColor{{0, 255, 0, 255}},
                                          rect(1, 10, 10, 30, 30, {255, 0, 0, 255}), place(1, 1),
                                          DoAction(child.actions()), ShowFrame{}, ShowFrame{}}));
        folder.write("other.swf", movieFile(Script()));
        h.frameRate = 12;
        Script s;
        s.str("other.swf").str("_level2").getUrl2(0);
        Script later;
        later.str("child.swf").str("_level0").getUrl2(0);
        Script never;
        never.str("parent's third frame").trace();
        folder.write("parent.swf",
                     SwfWriter::encodeMovie(
                         h, {rect(1, 60, 60, 30, 30, {0, 0, 255, 255}), place(1, 1),
                             DoAction(s.actions()), ShowFrame{}, DoAction(later.actions()),
                             ShowFrame{}, DoAction(never.actions()), ShowFrame{}}));
        auto movie = Movie::load(folder.path("parent.swf").toStdString());
        QStringList lines;
        MoviePlayer player(movie, [&](const QString& line) { lines << line; });
        for (int i = 0; i < 2; ++i) player.tick();
        QCOMPARE(lines, (QStringList{"child _level0 _level0", "undefined"}));
        QVERIFY(player.levels().empty());
        QCOMPARE(player.playRate(), 30.0);
        QImage frame = drawn(movie, player);
        QCOMPARE(frame.pixelColor(25, 25), QColor(Qt::red));
        QCOMPARE(frame.pixelColor(75, 75), QColor(Qt::green));
    }

    // Unloading level 0 empties the stage: the levels go, the root's shapes
    // and scripts with them, and its background stays.
    void unloadingLevelZeroEmptiesTheStage() {
        using namespace fixtures::detail;
        Folder folder;
        folder.write("other.swf", movieFile(Script()));
        Script s;
        s.str("other.swf").str("_level2").getUrl2(0);
        Script later;
        later.str("").str("_level0").getUrl2(0);
        Script never;
        never.str("parent's third frame").trace();
        MovieHeader h = header(100, 100);
        h.version = 8;
        folder.write(
            "parent.swf",
            SwfWriter::encodeMovie(
                h, {SetBackgroundColor{{0, 255, 0, 255}}, rect(1, 0, 0, 100, 100, {255, 0, 0, 255}),
                    place(1, 1), DoAction(s.actions()), ShowFrame{}, DoAction(later.actions()),
                    ShowFrame{}, DoAction(never.actions()), ShowFrame{}}));
        auto movie = Movie::load(folder.path("parent.swf").toStdString());
        QStringList lines;
        MoviePlayer player(movie, [&](const QString& line) { lines << line; });
        for (int i = 0; i < 3; ++i) player.tick();
        QVERIFY(lines.isEmpty());
        QVERIFY(player.levels().empty());
        QImage frame = drawn(movie, player);
        QCOMPARE(frame.pixelColor(50, 50), QColor(Qt::green));
    }

    // _lockroot on the clip makes it the _root of the movie loaded into it.
    void lockRootKeepsTheLoadedMoviesRoot() {
        Folder folder;
        Script child;
        child.getVar("this").str("_lockroot").num(1).op(0x4f);
        child.str("child ").getVar("_root").op(0x47).trace();
        folder.write("child.swf", movieFile(child));
        Script s;
        makeClip(s).str("child.swf").getVar("clip").getUrl2(0x40);
        folder.write("parent.swf", movieFile(s));
        QCOMPARE(play(folder, 2), (QStringList{"child _level0.clip"}));
    }

    // The url's query reaches the loaded movie as variables of its root.
    void queryVariablesReachTheLoadedMovie() {
        Folder folder;
        folder.write("child.swf", movieFile(Script().getVar("greeting").trace()));
        Script s;
        makeClip(s).str("child.swf?greeting=hello%20there").getVar("clip").getUrl2(0x40);
        folder.write("parent.swf", movieFile(s));
        QCOMPARE(play(folder, 2), (QStringList{"hello there"}));
    }

    // A loaded movie is drawn from its own characters, in a clip and in a
    // level, over what lies beneath.
    void loadedMoviesAreDrawnFromTheirOwnFile_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<uint8_t>("flags");
        QTest::newRow("into a clip") << "clip" << uint8_t(0x40);
        QTest::newRow("into a level") << "_level1" << uint8_t(0);
    }
    void loadedMoviesAreDrawnFromTheirOwnFile() {
        QFETCH(QString, target);
        QFETCH(uint8_t, flags);
        Folder folder;
        folder.write("child.swf", squareMovie(10, 10, Rgba{255, 0, 0, 255}));
        Script s = loadChildInto(target, flags);
        folder.write("parent.swf", squareMovie(60, 60, Rgba{0, 0, 255, 255}, s));
        auto movie = Movie::load(folder.path("parent.swf").toStdString());
        MoviePlayer player(movie);
        player.tick();
        QImage frame = drawn(movie, player);
        QCOMPARE(frame.pixelColor(25, 25), QColor(Qt::red));
        QCOMPARE(frame.pixelColor(75, 75), QColor(Qt::blue));
        QCOMPARE(frame.pixelColor(50, 5), QColor(Qt::white));
    }

    // A loaded movie's buttons take the pointer, over the root's, whatever
    // the root's characters of the same number are.
    void loadedButtonsTakeClicks_data() { loadedMoviesAreDrawnFromTheirOwnFile_data(); }
    void loadedButtonsTakeClicks() {
        QFETCH(QString, target);
        QFETCH(uint8_t, flags);
        Folder folder;
        folder.write("child.swf", buttonMovie(10, 10, "child"));
        Script s = loadChildInto(target, flags);
        // The root has no character 2: only the child knows it as a button.
        Bytes parent = squareMovie(60, 60, Rgba{0, 0, 255, 255}, s);
        folder.write("parent.swf", parent);
        QStringList lines;
        MoviePlayer player(Movie::load(folder.path("parent.swf").toStdString()),
                           [&](const QString& line) { lines << line; });
        player.tick();
        lines.clear();
        player.mouseMove(25, 25);
        player.mouseDown();
        player.mouseUp();
        QCOMPARE(lines, QStringList({"button of child"}));
        QVERIFY(player.handCursorAt(25, 25));
        QVERIFY(!player.handCursorAt(75, 75));
    }

    // What a load put in a clip is measured from its own characters.
    void loadedMoviesAreMeasured() {
        Folder folder;
        folder.write("child.swf", squareMovie(10, 10, Rgba{255, 0, 0, 255}));
        Script s;
        makeClip(s).str("child.swf").getVar("clip").getUrl2(0x40);
        Script later;
        later.getVar("clip").str("_width").op(0x4e).trace();
        later.getVar("_root")
            .num(1)
            .getVar("clip")
            .str("getBounds")
            .op(0x52)
            .str("xMin")
            .op(0x4e)
            .trace();
        MovieHeader h = fixtures::detail::header(100, 100);
        h.version = 8;
        folder.write("parent.swf", SwfWriter::encodeMovie(
                                       h, {DoAction(s.actions()), ShowFrame{},
                                           DoAction(later.actions()), ShowFrame{}, ShowFrame{}}));
        // The square's declared bounds reach 10 pixels past it on each side.
        QCOMPARE(play(folder, 2), (QStringList{"50", "0"}));
    }

    // A picture loaded into a clip shows at the clip's origin, a pixel to a
    // pixel, whatever its file's name says; it counts its bytes and has no
    // version.
    void picturesShowInTheClip_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("png") << "picture.png";
        QTest::newRow("png named as a gif") << "picture.gif";
    }
    void picturesShowInTheClip() {
        QFETCH(QString, name);
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::green);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "PNG"));
        Folder folder;
        folder.write(name, png);
        Script s;
        makeClip(s).str(name.toStdString()).getVar("clip").getUrl2(0x40);
        Script later;
        later.getVar("clip").str("_width").op(0x4e).trace();
        later.num(0).getVar("clip").str("getBytesTotal").op(0x52).trace();
        later.num(0).getVar("clip").str("getSWFVersion").op(0x52).trace();
        MovieHeader h = fixtures::detail::header(100, 100);
        h.version = 8;
        folder.write("parent.swf", SwfWriter::encodeMovie(
                                       h, {DoAction(s.actions()), ShowFrame{},
                                           DoAction(later.actions()), ShowFrame{}, ShowFrame{}}));
        auto movie = Movie::load(folder.path("parent.swf").toStdString());
        QStringList lines;
        MoviePlayer player(movie, [&](const QString& line) { lines << line; });
        player.tick();
        QCOMPARE(lines, (QStringList{"40", QString::number(png.size()), "-1"}));
        QImage frame = drawn(movie, player);
        QCOMPARE(frame.pixelColor(20, 10), QColor(Qt::green));
        QCOMPARE(frame.pixelColor(20, 30), QColor(Qt::white));
    }

    // A picture loaded into a clip is smoothed when script asks the clip
    // after the load; what it asked before, the load drops.
    void forcedSmoothingLastsUntilTheNextLoad_data() {
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        QTest::newRow("never asked") << false << false;
        QTest::newRow("asked before the load") << true << false;
        QTest::newRow("asked after the load") << false << true;
    }
    void forcedSmoothingLastsUntilTheNextLoad() {
        QFETCH(bool, before);
        QFETCH(bool, after);
        QImage picture(2, 1, QImage::Format_RGB32);
        picture.setPixelColor(0, 0, Qt::black);
        picture.setPixelColor(1, 0, Qt::white);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "PNG"));
        Folder folder;
        folder.write("picture.png", png);
        auto smooth = [](Script& s) {
            return s.getVar("clip").str("forceSmoothing").num(1).op(0x4f);
        };
        Script s;
        makeClip(s).getVar("clip").str("_xscale").num(1000).op(0x4f);
        s.getVar("clip").str("_yscale").num(1000).op(0x4f);
        if (before) smooth(s);
        s.str("picture.png").getVar("clip").getUrl2(0x40);
        Script later;
        if (after) smooth(later);
        MovieHeader h = fixtures::detail::header(100, 100);
        h.version = 8;
        folder.write("parent.swf", SwfWriter::encodeMovie(
                                       h, {DoAction(s.actions()), ShowFrame{},
                                           DoAction(later.actions()), ShowFrame{}, ShowFrame{}}));
        auto movie = Movie::load(folder.path("parent.swf").toStdString());
        MoviePlayer player(movie);
        player.tick();
        QImage frame = drawn(movie, player);
        // The black pixel's last column, next to the white one.
        QColor edge = frame.pixelColor(9, 5);
        if (after)
            QVERIFY2(edge.red() > 60 && edge.red() < 200, qPrintable(edge.name()));
        else
            QCOMPARE(edge, QColor(Qt::black));
    }

    // Code of a loaded movie follows its own movie's version, the player's
    // movie its own: undefined reads "" before version 7.
    void loadedCodeRunsByItsOwnVersion_data() {
        QTest::addColumn<uint8_t>("childVersion");
        QTest::addColumn<QString>("childLine");
        QTest::newRow("a newer movie in an older one") << uint8_t(7) << "undefined!";
        QTest::newRow("the same version") << uint8_t(6) << "!";
    }
    void loadedCodeRunsByItsOwnVersion() {
        QFETCH(uint8_t, childVersion);
        QFETCH(QString, childLine);
        Folder folder;
        Script child;
        child.undefined().str("!").op(0x47).trace();
        folder.write("child.swf", movieFile(child, 3, childVersion));
        Script s;
        makeClip(s).str("child.swf").getVar("clip").getUrl2(0x40);
        s.undefined().str("!").op(0x47).trace();
        folder.write("parent.swf", movieFile(s, 3, 6));
        QCOMPARE(play(folder, 2), (QStringList{"!", childLine}));
    }

    // A class registered by a loaded movie's script goes with that movie's
    // export: the player's own movie exports nothing of the name. A depth
    // given as undefined attaches at 0.
    void loadedMoviesRegisterClassesForTheirOwnSymbols() {
        Folder folder;
        Script made;
        made.str("made").trace();
        Script child;
        child.function({}, made).str("sym").num(2).getVar("Object").str("registerClass");
        child.op(0x52).op(0x17);
        child.undefined().str("a").str("sym").num(3).getVar("this").str("attachMovie").op(0x52);
        child.str("_name").op(0x4e).trace();  // GetMember
        DefineSprite symbol;
        symbol.id = 1;
        symbol.frameCount = 1;
        symbol.tags.push_back({ShowFrame{}});
        MovieHeader h = fixtures::detail::header(100, 100);
        h.version = 8;
        folder.write("child.swf", SwfWriter::encodeMovie(
                                      h, {symbol, ExportAssets{{{1, "sym"}}},
                                          DoAction(child.actions()), ShowFrame{}, ShowFrame{}}));
        Script s;
        makeClip(s).str("child.swf").getVar("clip").getUrl2(0x40);
        folder.write("parent.swf", movieFile(s));
        QCOMPARE(play(folder, 2), (QStringList{"made", "a"}));
    }

    // A movie that loads itself into a clip of its own, for ever, stops at
    // the limits and the player goes on.
    void aMovieLoadingItselfStops() {
        Folder folder;
        Script s;
        makeClip(s).str("self.swf").getVar("clip").getUrl2(0x40).str("in").trace();
        folder.write("self.swf", movieFile(s, 1));
        QStringList lines;
        MoviePlayer player(Movie::load(folder.path("self.swf").toStdString()),
                           [&](const QString& line) { lines << line; });
        for (int i = 0; i < 400; ++i) player.tick();
        QVERIFY(lines.size() > 1);
        QVERIFY(lines.size() <= Limits::kMaxInstanceNesting + 1);
        int before = int(lines.size());
        for (int i = 0; i < 10; ++i) player.tick();
        QCOMPARE(int(lines.size()), before);
    }
};

QTEST_GUILESS_MAIN(TestMovieLoading)
#include "TestMovieLoading.moc"
