// BitmapData with the player: a bitmap attached to a clip, a shape filled
// with it, and a clip drawn onto another bitmap, all made by one frame's
// script and drawn by the renderer; and bitmaps loaded from the movie's
// exports. A pixel the script changes
// after attaching shows, which a picture made once would miss.
#include <QtTest>

#include "platform/swf/MoviePlayer.h"
#include "platform/swf/MovieRenderer.h"
#include "tests/swf/FixtureBuilders.h"

using namespace swf;

namespace {
// Hand-assembled actions: pushes, variables, members and method calls.
struct Script {
    Bytes code;
    Script& op(uint8_t c) {
        code.push_back(c);
        return *this;
    }
    Script& record(uint8_t c, const Bytes& payload) {
        code.insert(code.end(), {c, uint8_t(payload.size()), uint8_t(payload.size() >> 8)});
        code.insert(code.end(), payload.begin(), payload.end());
        return *this;
    }
    Script& str(const std::string& s) {
        Bytes p{0};
        p.insert(p.end(), s.begin(), s.end());
        p.push_back(0);
        return record(0x96, p);
    }
    Script& num(int32_t n) {
        auto u = uint32_t(n);
        return record(0x96, {7, uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)});
    }
    Script& boolean(bool b) { return record(0x96, {5, uint8_t(b)}); }
    Script& var(const std::string& name) { return str(name).op(0x1C); }
    Script& member(const std::string& name) { return str(name).op(0x4E); }
};

// `a` shows bmp (red, 10 by 10) at (0, 0); `b` at (20, 0) is a square
// filled with it; `copy` drew `a` before bmp's corner turned blue and is
// shown by `c` at (40, 0).
Bytes frameScript() {
    Script s;
    auto newBitmap = [&](const char* name, int fill) {
        s.str(name).num(fill).boolean(false).num(10).num(10).num(4);
        s.var("flash").member("display").str("BitmapData").op(0x53).op(0x1D);
    };
    auto clip = [&](const char* name, int depth, int x) {
        s.str(name).num(depth).str(name).num(2).var("_root");
        s.str("createEmptyMovieClip").op(0x52).op(0x1D);
        s.var(name).str("_x").num(x).op(0x4F);
    };
    // A square from (x0, y0) to (x1, y1) in `target`'s drawing, its fill
    // begun by the caller.
    auto square = [&](const char* target, int x0, int y0, int x1, int y1) {
        auto to = [&](const char* how, int x, int y) {
            s.num(y).num(x).num(2).var(target).str(how).op(0x52).op(0x17);
        };
        to("moveTo", x0, y0);
        to("lineTo", x1, y0);
        to("lineTo", x1, y1);
        to("lineTo", x0, y1);
        to("lineTo", x0, y0);
        s.num(0).var(target).str("endFill").op(0x52).op(0x17);
    };
    auto child = [&](const char* name, int depth, int color) {
        s.str(name).num(depth).str(name).num(2).var("a");
        s.str("createEmptyMovieClip").op(0x52).op(0x1D);
        s.num(color).num(1).var(name).str("beginFill").op(0x52).op(0x17);
    };
    newBitmap("bmp", 0xFF0000);
    clip("a", 1, 0);
    // In `a`, the bitmap at depth 1 lies over a black child and under a
    // green one.
    child("under", 0, 0x000000);
    square("under", 0, 0, 10, 10);
    child("over", 2, 0x00FF00);
    square("over", 6, 6, 10, 10);
    s.num(1).var("bmp").num(2).var("a").str("attachBitmap").op(0x52).op(0x17);
    clip("b", 2, 20);
    s.var("bmp").num(1).var("b").str("beginBitmapFill").op(0x52).op(0x17);
    square("b", 0, 0, 10, 10);
    newBitmap("copy", 0x00FF00);
    s.var("a").num(1).var("copy").str("draw").op(0x52).op(0x17);
    clip("c", 3, 40);
    s.num(1).var("copy").num(2).var("c").str("attachBitmap").op(0x52).op(0x17);
    s.num(0x0000FF).num(0).num(0).num(3).var("bmp").str("setPixel").op(0x52).op(0x17);
    s.code.push_back(0);
    return s.code;
}

// Trace lines of a frame that loads the movie's exported bitmap "pic" (2
// by 1: opaque 0x112233, then red at half alpha) and one nothing exports.
QStringList loadTraces() {
    using namespace fixtures::detail;
    Script s;
    auto load = [&](const char* name) {
        s.str(name).num(1).var("flash").member("display").member("BitmapData");
        s.str("loadBitmap").op(0x52);
    };
    s.str("l");
    load("pic");
    s.op(0x1D);
    s.var("l").member("width").op(0x26);
    s.num(0).num(0).num(2).var("l").str("getPixel").op(0x52).op(0x26);
    s.num(0).num(1).num(2).var("l").str("getPixel32").op(0x52).op(0x26);
    load("none");
    s.op(0x26);
    s.code.push_back(0);
    DefineBitsLossless pic;
    pic.id = 1;
    pic.width = 2;
    pic.height = 1;
    QByteArray argb("\xFF\x11\x22\x33\x80\x80\x00\x00", 8);
    QByteArray packed = qCompress(argb).mid(4);  // the zlib stream, without Qt's length
    pic.zlibData.assign(packed.begin(), packed.end());
    ParsedMovie parsed;
    parsed.header = header(20, 20);
    parsed.header.version = 8;
    parsed.tags = {Tag{pic}, Tag{ExportAssets{{{1, "pic"}}}}, Tag{DoAction({}, s.code)},
                   Tag{ShowFrame{}}};
    QStringList lines;
    MoviePlayer player(Movie::fromParsed(std::move(parsed)),
                       [&](const QString& line) { lines << line; });
    return lines;
}

// What draw(path) answers and the middle pixel it leaves, for a root that
// holds `m`, a red square 10 by 10, which holds an empty clip `k`.
QStringList drawByPath(const QString& path) {
    using namespace fixtures::detail;
    Script s;
    s.str("m").num(1).str("m").num(2).var("_root").str("createEmptyMovieClip").op(0x52).op(0x1D);
    s.str("k").num(1).str("k").num(2).var("m").str("createEmptyMovieClip").op(0x52).op(0x17);
    s.num(0xFF0000).num(1).var("m").str("beginFill").op(0x52).op(0x17);
    auto to = [&](const char* how, int x, int y) {
        s.num(y).num(x).num(2).var("m").str(how).op(0x52).op(0x17);
    };
    to("moveTo", 0, 0);
    to("lineTo", 10, 0);
    to("lineTo", 10, 10);
    to("lineTo", 0, 10);
    s.num(0).var("m").str("endFill").op(0x52).op(0x17);
    s.str("d").num(0).boolean(true).num(10).num(10).num(4);
    s.var("flash").member("display").str("BitmapData").op(0x53).op(0x1D);
    s.str(path.toStdString()).num(1).var("d").str("draw").op(0x52).op(0x26);
    s.num(5).num(5).num(2).var("d").str("getPixel32").op(0x52).op(0x26);
    s.code.push_back(0);
    ParsedMovie parsed;
    parsed.header = header(20, 20);
    parsed.header.version = 8;
    parsed.tags = {Tag{DoAction({}, s.code)}, Tag{ShowFrame{}}};
    QStringList lines;
    MoviePlayer player(Movie::fromParsed(std::move(parsed)),
                       [&](const QString& line) { lines << line; });
    return lines;
}

QImage render() {
    using namespace fixtures::detail;
    ParsedMovie parsed;
    parsed.header = header(60, 20);
    parsed.header.version = 8;
    parsed.tags = {Tag{DoAction({}, frameScript())}, Tag{ShowFrame{}}};
    auto movie = Movie::fromParsed(std::move(parsed));
    MoviePlayer player(movie, [](const QString&) {});
    MovieRenderer renderer(movie);
    renderer.setHighQuality(false);
    QImage image(60, 20, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    renderer.render(p, player, QRectF(0, 0, 60, 20));
    p.end();
    return image;
}
}  // namespace

class TestBitmapDisplay : public QObject {
    Q_OBJECT
  private slots:
    void showsBitmaps_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<uint>("rgb");
        QTest::newRow("attached") << 5 << 5 << 0xFF0000u;
        QTest::newRow("attached, changed after") << 0 << 0 << 0x0000FFu;
        QTest::newRow("attached, under a child above") << 8 << 8 << 0x00FF00u;
        QTest::newRow("beside the bitmap") << 15 << 5 << 0xFFFFFFu;
        QTest::newRow("filled shape") << 25 << 5 << 0xFF0000u;
        QTest::newRow("filled shape, changed after") << 20 << 0 << 0x0000FFu;
        QTest::newRow("drawn copy") << 45 << 5 << 0xFF0000u;
        QTest::newRow("drawn copy, before the change") << 40 << 0 << 0xFF0000u;
    }
    void showsBitmaps() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(uint, rgb);
        static const QImage image = render();
        QCOMPARE(QString::number(image.pixel(x, y) & 0xFFFFFF, 16), QString::number(rgb, 16));
    }
    // draw takes a clip's path as the clip, read from the calling script's
    // clip; a path that names no clip is no source.
    void drawsClipsByPath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("drawn");
        const QStringList red{"0", QString::number(int32_t(0xFFFF0000u))};
        for (const char* path : {"m", "/m", "_root.m", "_root/m", "_level0:m", ":m", "/:m", "m/",
                                 "m/..", "m/../m", "m/..:m", "/", "m/k/.."})
            QTest::newRow(path) << QString(path) << red;
        QTest::newRow("the empty child") << "m.k" << QStringList{"0", "0"};
        // Names keep their case from version 7.
        for (const char* path :
             {"", ".m", "/.m", "//", ".", "..", "missing", "/m/missing", "_level1:m", "M"})
            QTest::newRow(path[0] ? path : "empty") << QString(path) << QStringList{"-2", "0"};
    }
    void drawsClipsByPath() {
        QFETCH(QString, path);
        QFETCH(QStringList, drawn);
        QCOMPARE(drawByPath(path), drawn);
    }
    void loadsExportedBitmaps() {
        // Width, the opaque pixel's colour, the translucent one read back
        // straight, and undefined for a name nothing exports.
        QCOMPARE(loadTraces(), QStringList({"2", QString::number(0x112233),
                                            QString::number(int32_t(0x80FF0000u)), "undefined"}));
    }
};

QTEST_MAIN(TestBitmapDisplay)
#include "TestBitmapDisplay.moc"
