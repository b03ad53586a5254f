#include <QPainter>
#include <QtTest>
#include <array>

#include "platform/swf/MoviePlayer.h"
#include "platform/swf/MovieRenderer.h"
#include "tests/swf/Fixtures.h"

using namespace swf;

Q_DECLARE_METATYPE(swf::Bytes)

namespace {

QImage renderFrame(const Bytes& file, int frame, QSize size) {
    auto movie = Movie::fromParsed(MovieReader::read(file));
    MoviePlayer player(movie);
    for (int f = 1; f < frame; ++f) player.tick();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    QPainter p(&image);
    MovieRenderer(movie).render(p, player, QRectF(QPointF(0, 0), size));
    return image;
}

bool near(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

int largestDifference(const QImage& a, const QImage& b) {
    int most = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return most;
}

}  // namespace

// Probes pixels well inside the areas each feature draws, away from
// anti-aliased edges.
class TestRenderer : public QObject {
    Q_OBJECT
  private slots:
    void pixels_data() {
        QTest::addColumn<Bytes>("file");
        QTest::addColumn<int>("frame");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("expected");
        using namespace fixtures;
        const QColor white(255, 255, 255);
        QSize s200x150(200, 150), s200x100(200, 100), s200x200(200, 200);
        QTest::newRow("solid fill")
            << solidShapes() << 1 << s200x150 << QPoint(50, 40) << QColor(255, 0, 0);
        QTest::newRow("fill around a hole")
            << solidShapes() << 1 << s200x150 << QPoint(120, 20) << QColor(0, 0, 255);
        QTest::newRow("the hole itself")
            << solidShapes() << 1 << s200x150 << QPoint(150, 50) << white;
        QTest::newRow("fill left of a shared edge")
            << solidShapes() << 1 << s200x150 << QPoint(35, 120) << QColor(0, 160, 0);
        QTest::newRow("translucent fill right of it")
            << solidShapes() << 1 << s200x150 << QPoint(80, 120) << QColor(255, 227, 127);
        QTest::newRow("ShowAll letterbox shows background")
            << solidShapes() << 1 << QSize(400, 150) << QPoint(20, 40) << white;
        QTest::newRow("ShowAll centres the stage")
            << solidShapes() << 1 << QSize(400, 150) << QPoint(150, 40) << QColor(255, 0, 0);
        QTest::newRow("ShowAll scales the stage")
            << solidShapes() << 1 << QSize(400, 300) << QPoint(100, 80) << QColor(255, 0, 0);
        QTest::newRow("wide line") << lines() << 1 << s200x150 << QPoint(50, 20) << QColor(0, 0, 0);
        QTest::newRow("square cap reaches past the end")
            << lines() << 1 << QSize(200, 150) << QPoint(115, 20) << QColor(0, 0, 0);
        QTest::newRow("flat cap stops at the end")
            << lines() << 1 << QSize(200, 150) << QPoint(16, 90) << white;
        QTest::newRow("linear gradient start")
            << gradients() << 1 << QSize(300, 100) << QPoint(8, 50) << QColor(246, 0, 9);
        QTest::newRow("linear gradient end")
            << gradients() << 1 << QSize(300, 100) << QPoint(92, 50) << QColor(9, 0, 246);
        QTest::newRow("radial gradient centre")
            << gradients() << 1 << QSize(300, 100) << QPoint(150, 50) << QColor(255, 0, 0);
        QTest::newRow("clipped bitmap, translucent pixel")
            << bitmaps() << 1 << s200x100 << QPoint(12, 12) << QColor(255, 127, 127);
        QTest::newRow("clipped bitmap, opaque pixel")
            << bitmaps() << 1 << s200x100 << QPoint(17, 12) << QColor(0, 0, 0);
        QTest::newRow("clipped bitmap, outside the shape")
            << bitmaps() << 1 << s200x100 << QPoint(60, 60) << white;
        QTest::newRow("colour-mapped bitmap")
            << bitmaps() << 1 << s200x100 << QPoint(115, 15) << QColor(0, 255, 0);
        QTest::newRow("colour-mapped bitmap, next pixel")
            << bitmaps() << 1 << s200x100 << QPoint(125, 15) << QColor(0, 0, 255);
        QTest::newRow("repeating bitmap tiles")
            << bitmaps() << 1 << s200x100 << QPoint(155, 55) << QColor(0, 255, 0);
        QTest::newRow("DefineBits with JPEGTables")
            << jpegs() << 1 << s200x100 << QPoint(35, 45) << QColor(0, 128, 255);
        QTest::newRow("DefineBitsJPEG2")
            << jpegs() << 1 << s200x100 << QPoint(100, 45) << QColor(0, 128, 255);
        QTest::newRow("DefineBitsJPEG3 at half alpha")
            << jpegs() << 1 << s200x100 << QPoint(165, 45) << QColor(127, 191, 255);
        // The opaque bottom of the alpha JPEG: its picture, dark green-blue on
        // the left, pink on the right; half way up, the alpha lets the bars through.
        QTest::newRow("alpha JPEG picture, left")
            << alphaJpegs() << 1 << QSize(300, 150) << QPoint(20, 120) << QColor(16, 39, 128);
        QTest::newRow("alpha JPEG picture, right")
            << alphaJpegs() << 1 << QSize(300, 150) << QPoint(128, 120) << QColor(232, 39, 128);
        QTest::newRow("alpha JPEG clear where its alpha is 0")
            << alphaJpegs() << 1 << QSize(300, 150) << QPoint(5, 50) << QColor(40, 40, 200);
        QTest::newRow("gradient without stops fills black")
            << gradientEdges() << 1 << QSize(400, 200) << QPoint(50, 50) << QColor(0, 0, 0);
        QTest::newRow("gradient with one stop fills its colour")
            << gradientEdges() << 1 << QSize(400, 200) << QPoint(150, 50) << QColor(0, 160, 0);
        QTest::newRow("clipped bitmap repeats its left edge")
            << gradientEdges() << 1 << QSize(400, 200) << QPoint(20, 150) << QColor(0, 192, 0);
        QTest::newRow("clipped bitmap repeats its top edge")
            << gradientEdges() << 1 << QSize(400, 200) << QPoint(150, 110) << QColor(255, 0, 0);
        QTest::newRow("clipped bitmap repeats its bottom edge")
            << gradientEdges() << 1 << QSize(400, 200) << QPoint(60, 190) << QColor(0, 0, 255);
        QTest::newRow("hard clipped bitmap repeats its left edge")
            << gradientEdges() << 1 << QSize(400, 200) << QPoint(215, 150) << QColor(0, 192, 0);
        // Orange (255, 160, 0) over red (230, 60, 60), one cell per mode.
        const QSize blendSize(490, 210);
        QTest::newRow("multiply") << blendModes() << 1 << blendSize << QPoint(160, 20)
                                  << QColor(230, 38, 0);
        QTest::newRow("screen") << blendModes() << 1 << blendSize << QPoint(230, 20)
                                << QColor(255, 182, 60);
        QTest::newRow("difference")
            << blendModes() << 1 << blendSize << QPoint(440, 20) << QColor(25, 100, 60);
        QTest::newRow("add") << blendModes() << 1 << blendSize << QPoint(20, 90)
                             << QColor(255, 220, 60);
        QTest::newRow("subtract") << blendModes() << 1 << blendSize << QPoint(90, 90)
                                  << QColor(0, 0, 60);
        QTest::newRow("invert") << blendModes() << 1 << blendSize << QPoint(160, 90)
                                << QColor(25, 195, 195);
        QTest::newRow("erase on the stage changes nothing")
            << blendModes() << 1 << blendSize << QPoint(300, 90) << QColor(230, 60, 60);
        QTest::newRow("subtract inside a layer")
            << blendModes() << 1 << blendSize << QPoint(20, 160) << QColor(0, 0, 60);
        QTest::newRow("erase inside a layer clears it")
            << blendModes() << 1 << blendSize << QPoint(90, 160) << white;
        QTest::newRow("alpha inside a layer keeps what it covers")
            << blendInLayer() << 1 << QSize(140, 210) << QPoint(20, 160) << QColor(230, 60, 60);
        QTest::newRow("alpha inside a layer clears what it leaves")
            << blendInLayer() << 1 << QSize(140, 210) << QPoint(20, 175) << white;
        QTest::newRow("multiply inside a layer")
            << blendInLayer() << 1 << QSize(140, 210) << QPoint(90, 160) << QColor(230, 38, 0);
        // Zigzags from (20, 20): flat, round and square caps at the start
        // (20, 80), heading up and right.
        const QSize strokeSize(400, 300);
        QTest::newRow("flat cap stops at the line's end")
            << strokes() << 1 << strokeSize << QPoint(18, 85) << white;
        QTest::newRow("round cap reaches past it")
            << strokes() << 1 << strokeSize << QPoint(143, 85) << QColor(30, 60, 160);
        QTest::newRow("miter reaches the corner's tip")
            << strokes() << 1 << strokeSize << QPoint(45, 8) << QColor(30, 60, 160);
        QTest::newRow("round join stops short of it")
            << strokes() << 1 << strokeSize << QPoint(170, 8) << white;
        QTest::newRow("miter limit 1 cuts the tip")
            << strokes() << 1 << strokeSize << QPoint(45, 106) << white;
        QTest::newRow("miter limit 10 keeps it")
            << strokes() << 1 << strokeSize << QPoint(170, 106) << QColor(30, 60, 160);
        QTest::newRow("a flat start cap with a round end: the start stops")
            << strokes() << 1 << strokeSize << QPoint(308, 285) << white;
        QTest::newRow("a flat start cap with a round end: the end reaches past")
            << strokes() << 1 << strokeSize << QPoint(394, 247) << QColor(30, 60, 160);
        QTest::newRow("gradient-filled stroke, red end")
            << strokes() << 1 << strokeSize << QPoint(272, 175) << QColor(220, 0, 0);
        QTest::newRow("scaled 2 px outline is 8 px wide")
            << strokes() << 1 << strokeSize << QPoint(22, 250) << QColor(0, 0, 0);
        QTest::newRow("non-scaling outline stays 2 px wide")
            << nonScalingStroke() << 1 << QSize(200, 100) << QPoint(13, 50) << white;
        QTest::newRow("non-scaling outline drawn")
            << nonScalingStroke() << 1 << QSize(200, 100) << QPoint(10, 50) << QColor(0, 0, 0);
        QTest::newRow("non-scaling outline shrunk keeps 2 px")
            << nonScalingStroke() << 1 << QSize(200, 100) << QPoint(110, 15) << QColor(0, 0, 0);
        QTest::newRow("line ignoring horizontal scale, stretched wide, stays 2 px")
            << oneAxisStroke() << 1 << QSize(200, 100) << QPoint(13, 20) << white;
        QTest::newRow("line ignoring horizontal scale, stretched tall, widens")
            << oneAxisStroke() << 1 << QSize(200, 100) << QPoint(113, 50) << QColor(0, 0, 0);
        QTest::newRow("line ignoring vertical scale, stretched tall, stays 2 px")
            << oneAxisStroke() << 1 << QSize(200, 100) << QPoint(163, 50) << white;
        // Lines a quarter pixel off the grid.
        QTest::newRow("pixel-hinted line fills one row")
            << hintedStrokes() << 1 << s200x100 << QPoint(50, 20) << QColor(0, 0, 0);
        QTest::newRow("pixel-hinted line leaves the next")
            << hintedStrokes() << 1 << s200x100 << QPoint(50, 21) << white;
        QTest::newRow("pixel-hinted line fills one column")
            << hintedStrokes() << 1 << s200x100 << QPoint(30, 50) << QColor(0, 0, 0);
        QTest::newRow("bitmap-filled stroke, blue square")
            << hintedStrokes() << 1 << s200x100 << QPoint(127, 27) << QColor(32, 32, 208);
        QTest::newRow("bitmap-filled stroke, red square before it")
            << hintedStrokes() << 1 << s200x100 << QPoint(123, 27) << QColor(208, 32, 32);
        // The box scaled 2.5 x 2 at (150, 20): scaled whole, its corner would
        // leave this point out and its top line would reach down to it.
        QTest::newRow("scaling grid keeps the corner round")
            << scalingGrid() << 1 << QSize(420, 260) << QPoint(155, 26) << QColor(150, 200, 240);
        QTest::newRow("scaling grid keeps the line thin")
            << scalingGrid() << 1 << QSize(420, 260) << QPoint(275, 22) << QColor(150, 200, 240);
        // Drawn on a layer of its own (the "layer" blend mode), as filters are.
        QTest::newRow("scaling grid keeps the corner round on a layer")
            << scalingGrid(2) << 1 << QSize(420, 260) << QPoint(155, 26) << QColor(150, 200, 240);
        QTest::newRow("scaling grid keeps the line thin on a layer")
            << scalingGrid(2) << 1 << QSize(420, 260) << QPoint(275, 22) << QColor(150, 200, 240);
        QTest::newRow("morph at its start")
            << morph() << 1 << s200x200 << QPoint(30, 30) << QColor(255, 0, 0);
        QTest::newRow("morph at its end")
            << morph() << 5 << s200x200 << QPoint(120, 120) << QColor(0, 0, 255);
        QTest::newRow("morph leaves its start area")
            << morph() << 5 << s200x200 << QPoint(30, 30) << white;
        QTest::newRow("sprite, its frame 1")
            << sprites() << 1 << s200x100 << QPoint(20, 20) << QColor(0, 128, 0);
        QTest::newRow("sprite, its frame 2")
            << sprites() << 2 << s200x100 << QPoint(50, 20) << QColor(0, 128, 0);
        QTest::newRow("sprite moved on") << sprites() << 2 << s200x100 << QPoint(20, 20) << white;
        QTest::newRow("clip layer lets through")
            << clipLayers() << 1 << s200x100 << QPoint(60, 50) << QColor(255, 0, 0);
        QTest::newRow("clip layer hides")
            << clipLayers() << 1 << s200x100 << QPoint(10, 95) << white;
        QTest::newRow("above the clip layer")
            << clipLayers() << 1 << s200x100 << QPoint(150, 25) << QColor(0, 0, 255);
        QTest::newRow("colour transform inverts")
            << colorTransforms() << 1 << s200x100 << QPoint(30, 30) << QColor(55, 155, 205);
        QTest::newRow("colour transforms compose")
            << colorTransforms() << 1 << s200x100 << QPoint(130, 30) << QColor(227, 177, 252);
        QTest::newRow("text glyph")
            << text() << 1 << s200x100 << QPoint(30, 40) << QColor(0, 0, 128);
        QTest::newRow("text glyph outline")
            << text() << 1 << s200x100 << QPoint(80, 30) << QColor(0, 0, 128);
        QTest::newRow("text glyph counter") << text() << 1 << s200x100 << QPoint(100, 45) << white;
        QTest::newRow("button up state")
            << button() << 1 << s200x100 << QPoint(100, 50) << QColor(0, 150, 0);
        QTest::newRow("goto label, then stop")
            << actions() << 3 << s200x100 << QPoint(125, 50) << QColor(120, 0, 0);
        QTest::newRow("stopped before the last frame")
            << actions() << 4 << s200x100 << QPoint(175, 50) << white;
        QTest::newRow("stroke hidden by the clip at first")
            << strokeOrder() << 1 << QSize(1006, 654) << QPoint(600, 327) << white;
        QTest::newRow("stroke revealed at the end")
            << strokeOrder() << 24 << QSize(1006, 654) << QPoint(600, 327) << QColor(220, 30, 30);
        QTest::newRow("character outline")
            << strokeOrder() << 1 << QSize(1006, 654) << QPoint(503, 100) << QColor(200, 200, 200);
    }
    void pixels() {
        QFETCH(Bytes, file);
        QFETCH(int, frame);
        QFETCH(QSize, size);
        QFETCH(QPoint, at);
        QFETCH(QColor, expected);
        QColor got = renderFrame(file, frame, size).pixelColor(at);
        QVERIFY2(near(got, expected, 4), qPrintable(QString("got %1").arg(got.name())));
    }

    // Still shapes are copied from pictures from the second frame on; the
    // copies must land where the shapes were drawn.
    void picturedShapesMatchDrawnOnes_data() {
        QTest::addColumn<Bytes>("file");
        QTest::newRow("stroke order") << fixtures::strokeOrder();
        QTest::newRow("busy") << fixtures::busy();
        QTest::newRow("text and lines") << fixtures::lines();
        QTest::newRow("filters") << fixtures::filters(3);
    }
    void picturedShapesMatchDrawnOnes() {
        QFETCH(Bytes, file);
        auto movie = Movie::fromParsed(MovieReader::read(file));
        MoviePlayer player(movie);
        MovieRenderer renderer(movie);
        QSize size(503, 327);
        std::vector<QImage> frames;
        for (int i = 0; i < 3; ++i) {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            QPainter p(&image);
            renderer.render(p, player, QRectF(QPointF(0, 0), size));
            frames.push_back(image);
        }
        // Blending a picture rounds anti-aliased edges a little differently
        // from drawing straight onto the frame: a few steps, never more.
        for (int i : {1, 2}) {
            int most = largestDifference(frames[i], frames[0]);
            QVERIFY2(most <= 4, qPrintable(QString("frame %1 differs by %2").arg(i + 1).arg(most)));
        }
    }

    // Expected colours are the reference player's on the same movie; the
    // tolerance covers its slightly different blur and edge placement.
    void filters_data() {
        QTest::addColumn<Bytes>("file");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("expected");
        QTest::addColumn<int>("tolerance");
        Bytes high = fixtures::filters(3), low = fixtures::filters(1);
        const QColor background(235, 235, 225);
        QTest::newRow("drop shadow below right")
            << high << QPoint(74, 74) << QColor(183, 183, 176) << 15;
        QTest::newRow("no shadow above left") << high << QPoint(26, 26) << background << 2;
        QTest::newRow("blur mixes the edge")
            << high << QPoint(180, 50) << QColor(231, 183, 176) << 12;
        QTest::newRow("one pass blurs less")
            << low << QPoint(180, 50) << QColor(232, 204, 196) << 12;
        QTest::newRow("glow") << high << QPoint(250, 17) << QColor(243, 220, 131) << 12;
        QTest::newRow("bevel highlight") << high << QPoint(32, 132) << QColor(242, 175, 175) << 15;
        QTest::newRow("bevel shadow") << high << QPoint(68, 168) << QColor(30, 5, 5) << 15;
        QTest::newRow("colour matrix to grey")
            << high << QPoint(150, 150) << QColor(72, 72, 72) << 2;
        QTest::newRow("inner shadow") << high << QPoint(232, 132) << QColor(87, 16, 16) << 12;
        QTest::newRow("inner shadow leaves the middle")
            << high << QPoint(250, 150) << QColor(39, 59, 216) << 6;
        QTest::newRow("knockout removes the object") << high << QPoint(50, 250) << background << 2;
        QTest::newRow("knockout keeps the glow")
            << high << QPoint(50, 217) << QColor(243, 220, 131) << 12;
        QTest::newRow("shadow without its object")
            << high << QPoint(150, 250) << QColor(55, 55, 53) << 8;
        QTest::newRow("blur then glow") << high << QPoint(250, 217) << QColor(242, 218, 135) << 12;
        // Embossed: the blue square's top row takes three parts red above
        // away from four parts blue.
        QTest::newRow("convolution")
            << fixtures::gradientFilters() << QPoint(250, 40) << QColor(0, 120, 255) << 4;
        QTest::newRow("convolution keeps flat areas")
            << fixtures::gradientFilters() << QPoint(250, 50) << QColor(40, 60, 220) << 2;
    }
    void filters() {
        QFETCH(Bytes, file);
        QFETCH(QPoint, at);
        QFETCH(QColor, expected);
        QFETCH(int, tolerance);
        QImage image =
            renderFrame(file, 1, QSize(300, file == fixtures::gradientFilters() ? 100 : 300));
        QColor got = image.pixelColor(at);
        QVERIFY2(near(got, expected, tolerance), qPrintable(QString("got %1").arg(got.name())));
    }

    // Gradient glows colour by strength: the glow near the edge takes the
    // gradient's blue end. Gradient bevels put the gradient's start on the
    // lit side and its end on the other.
    void gradientFiltersColourByAmount() {
        QImage image = renderFrame(fixtures::gradientFilters(), 1, QSize(300, 100));
        QColor glow = image.pixelColor(50, 19);
        QVERIFY2(glow.blue() > glow.red() + 60, qPrintable(glow.name()));
        QColor lit = image.pixelColor(132, 32), dark = image.pixelColor(168, 68);
        QVERIFY2(lit.lightness() > dark.lightness() + 100,
                 qPrintable(lit.name() + " " + dark.name()));
    }

    // A filtered object keeps its picture while it stays the same; new
    // filters make a new one.
    void changedFiltersRedraw() {
        auto movie = Movie::fromParsed(MovieReader::read(fixtures::filterChange()));
        MoviePlayer player(movie);
        MovieRenderer renderer(movie);
        QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
        std::vector<QColor> glows;
        for (int frame = 1; frame <= 2; ++frame) {
            for (int again = 0; again < 2; ++again) {
                QPainter p(&image);
                renderer.render(p, player, QRectF(0, 0, 100, 100));
                p.end();
                glows.push_back(image.pixelColor(50, 17));
            }
            player.tick();
        }
        QVERIFY2(glows[0] == glows[1], "the kept picture differs from the drawn one");
        QVERIFY2(glows[0].red() > 200 && glows[0].blue() < 160, qPrintable(glows[0].name()));
        QVERIFY2(glows[2].green() > glows[2].red() + 40, qPrintable(glows[2].name()));
        QVERIFY(glows[2] == glows[3]);
    }

    // Subtract and invert work on the pixels beneath; on a device that is
    // not an image the frame is drawn on one first, to the same result.
    void blendsOnAPixmapMatchAnImage() {
        QSize size(490, 210);
        QImage onImage = renderFrame(fixtures::blendModes(), 1, size);
        auto movie = Movie::fromParsed(MovieReader::read(fixtures::blendModes()));
        MoviePlayer player(movie);
        QPixmap pixmap(size);
        QPainter p(&pixmap);
        MovieRenderer(movie).render(p, player, QRectF(QPointF(0, 0), size));
        p.end();
        int most = largestDifference(pixmap.toImage(), onImage);
        QVERIFY2(most <= 2, qPrintable(QString::number(most)));
    }

    void editTextDrawsEmbeddedGlyphs() {
        QImage image = renderFrame(fixtures::editText(), 1, QSize(200, 100));
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += near(image.pixelColor(x, y), QColor(128, 0, 0), 4);
        // Two 40 px glyphs, centred: a bar and a hollow box.
        QVERIFY2(dark > 400, qPrintable(QString::number(dark)));
        QVERIFY(near(image.pixelColor(5, 50), Qt::white, 0));
        QVERIFY(near(image.pixelColor(195, 50), Qt::white, 0));
    }

    // Fields whose fonts have no outlines are drawn in installed fonts: the
    // ink of each lies inside its box in its colour, and the Chinese text
    // shows real glyphs (一 far lighter than 识), not one box per character.
    void deviceFontsDrawFieldText() {
        QImage image = renderFrame(fixtures::deviceText(), 1, QSize(240, 120));
        const QRect latinBox(10, 10, 200, 36), chineseBox(10, 60, 200, 44);
        auto isBlue = [](QColor c) { return c.blue() > 120 && c.red() < 90 && c.green() < 90; };
        auto isRed = [](QColor c) { return c.red() > 120 && c.blue() < 90 && c.green() < 90; };
        int blue = 0, red = 0, stray = 0;
        std::vector<int> redColumns(size_t(image.width()), 0);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                QColor c = image.pixelColor(x, y);
                bool inLatin = latinBox.contains(x, y), inChinese = chineseBox.contains(x, y);
                blue += inLatin && isBlue(c);
                red += inChinese && isRed(c);
                if (inChinese && isRed(c)) ++redColumns[size_t(x)];
                stray += !inLatin && !inChinese && !near(c, Qt::white, 0);
            }
        }
        QVERIFY2(blue > 150, qPrintable(QString::number(blue)));
        QVERIFY2(red > 300, qPrintable(QString::number(red)));
        QCOMPARE(stray, 0);
        // Four glyphs of equal advance from the left edge of the ink.
        int first = 0, last = image.width() - 1;
        while (first < last && !redColumns[size_t(first)]) ++first;
        while (last > first && !redColumns[size_t(last)]) --last;
        std::array<int, 4> ink{};
        for (int x = first; x <= last; ++x)
            ink[size_t(std::min(3, (x - first) * 4 / (last - first + 1)))] += redColumns[size_t(x)];
        QVERIFY2(ink[2] * 2 < ink[0], qPrintable(QString("%1 %2").arg(ink[0]).arg(ink[2])));
    }

    // Static text in a font record without outlines: each character drawn
    // in an installed font, in its colour, within its advance.
    void deviceFontsDrawStaticText() {
        QImage image = renderFrame(fixtures::deviceStaticText(), 1, QSize(200, 100));
        std::array<int, 2> green{};
        int stray = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                QColor c = image.pixelColor(x, y);
                bool ink = c.green() > 80 && c.red() < 60 && c.blue() < 60;
                // The em box of each character, grown by 4 px of anti-aliasing.
                bool inLine = y >= 16 && y < 76 && x >= 16 && x < 124;
                if (ink && inLine) ++green[size_t(std::clamp((x - 20) / 50, 0, 1))];
                stray += !inLine && !near(c, Qt::white, 0);
            }
        }
        QVERIFY2(green[0] > 40 && green[1] > 40,
                 qPrintable(QString("%1 %2").arg(green[0]).arg(green[1])));
        QCOMPARE(stray, 0);
    }
};

QTEST_MAIN(TestRenderer)
#include "TestRenderer.moc"
