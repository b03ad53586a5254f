#include <QPainter>
#include <QtTest>

#include "tests/tools/Fixtures.h"
#include "tests/tools/MovieFrames.h"
#include "tools/programfolder/GlyphOutliner.h"
#include "tools/programfolder/MedianMask.h"
#include "tools/programfolder/StrokeLibrary.h"
#include "tools/programfolder/StrokeOrderPlanner.h"
#include "tools/programfolder/SwfEncoder.h"

using namespace programfolder;

namespace {

const QSize kStage(StrokeOrderPlanner::kStageWidth, StrokeOrderPlanner::kStageHeight);

bool IsDark(QRgb p) {
    return qMax(qRed(p), qMax(qGreen(p), qBlue(p))) < 110;
}
bool IsPen(QRgb p) {
    return qRed(p) > 150 && qGreen(p) < 130 && qBlue(p) < 110;
}
bool IsFaint(QRgb p) {
    return qRed(p) >= 200 && qRed(p) <= 235 && qAbs(qRed(p) - qGreen(p)) < 8 &&
           qAbs(qGreen(p) - qBlue(p)) < 8;
}
bool IsPinyin(QRgb p) {
    return qBlue(p) > 120 && qRed(p) < 110 && qBlue(p) - qRed(p) > 60;
}

// Where the given strokes lie on the stage, drawn straight from their outlines.
QImage Area(const CharacterStrokes& strokes, size_t first, size_t last, double grow = 0) {
    QImage image(kStage, QImage::Format_Grayscale8);
    image.fill(0);
    QPainter painter(&image);
    painter.setTransform(StrokeOrderPlanner::DataToStage());
    for (size_t i = first; i <= last; ++i) {
        const QPainterPath path = ToPainterPath(strokes.outlines[i]);
        painter.fillPath(path, Qt::white);
        if (grow > 0) painter.strokePath(path, QPen(Qt::white, grow / painter.transform().m11()));
    }
    return image;
}

struct Overlap {
    int found = 0;     // pixels of the kind in the frame
    int expected = 0;  // pixels of the reference area
    int both = 0;
    double Iou() const { return double(both) / (found + expected - both); }
    double Inside() const { return found ? double(both) / found : 1; }
};

template <typename Kind>
Overlap Compare(const QImage& frame, const QImage& area, Kind kind) {
    Overlap o;
    for (int y = 0; y < frame.height(); ++y) {
        const QRgb* pixels = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        const uchar* inside = area.constScanLine(y);
        for (int x = 0; x < frame.width(); ++x) {
            const bool is = kind(pixels[x]), in = inside[x] > 127;
            o.found += is, o.expected += in, o.both += is && in;
        }
    }
    return o;
}

}  // namespace

// A stroke-order movie written by our encoder, played and drawn by our player,
// checked against the stroke outlines it was made from.
class TestStrokeMovie : public QObject {
    Q_OBJECT
    QTemporaryDir folder_;
    QString movie_;
    CharacterStrokes strokes_;
    StrokeMovie plan_;

  private slots:
    void initTestCase() {
        Fixtures::CopyStrokeRecords(folder_.path(), QStringLiteral("我"));
        Diagnostics diagnostics;
        strokes_ = *StrokeLibrary(folder_.path()).Load(0x6211, diagnostics);
        const GlyphOutliner font(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        plan_ = StrokeOrderPlanner(font).Plan(strokes_, QStringLiteral("wǒ"));
        movie_ = folder_.filePath(QStringLiteral("wo3_6211.swf"));
        Fixtures::WriteFile(movie_, SwfEncoder::Encode(plan_.plan));
    }

    void lengthIsKnownWithoutPlanning() {
        QCOMPARE(MovieFrames::FrameCount(movie_), static_cast<int>(plan_.plan.frames.size()));
        QCOMPARE(StrokeOrderPlanner::FrameCount(strokes_),
                 static_cast<int>(plan_.plan.frames.size()));
        QCOMPARE(plan_.strokeDoneFrames.size(), strokes_.outlines.size());
    }

    void firstFrameShowsTheWholeCharacterFaint() {
        const QImage frame = MovieFrames::Render(movie_, 1, kStage);
        const QImage all = Area(strokes_, 0, strokes_.outlines.size() - 1);
        QVERIFY2(Compare(frame, all, IsFaint).Iou() > 0.9,
                 "faint character differs from its outlines");
        QCOMPARE(Compare(frame, all, IsDark).found, 0);
        QCOMPARE(Compare(frame, all, IsPen).found, 0);
    }

    void strokesAreDoneInOrder_data() {
        QTest::addColumn<int>("stroke");
        for (int i = 0; i < 7; ++i) QTest::addRow("stroke %d", i + 1) << i;
    }
    void strokesAreDoneInOrder() {
        QFETCH(int, stroke);
        const QImage frame = MovieFrames::Render(movie_, plan_.strokeDoneFrames[stroke], kStage);
        const Overlap done = Compare(frame, Area(strokes_, 0, stroke), IsDark);
        QVERIFY2(done.Iou() > 0.95, qPrintable(QStringLiteral("IoU %1").arg(done.Iou())));
        QCOMPARE(Compare(frame, Area(strokes_, 0, 0), IsPen).found, 0);
    }

    void penGrowsAlongTheStroke_data() { strokesAreDoneInOrder_data(); }
    void penGrowsAlongTheStroke() {
        QFETCH(int, stroke);
        const int done = plan_.strokeDoneFrames[stroke];
        const int steps =
            StrokeOrderPlanner::FramesForStroke(MedianMask(strokes_.medians[stroke]).Length());
        const QImage outline = Area(strokes_, stroke, stroke, 3);
        int previous = 0;
        for (int frame = done - steps + 1; frame < done; ++frame) {
            const Overlap pen = Compare(MovieFrames::Render(movie_, frame, kStage), outline, IsPen);
            const QString where = QStringLiteral("frame %1: ").arg(frame);
            QVERIFY2(pen.Inside() > 0.98,
                     qPrintable(where + QStringLiteral("pen outside the stroke")));
            QVERIFY2(pen.found > previous,
                     qPrintable(where + QStringLiteral("pen did not advance")));
            QVERIFY2(pen.found < pen.expected,
                     qPrintable(where + QStringLiteral("stroke whole too early")));
            previous = pen.found;
        }
        const Overlap before =
            Compare(MovieFrames::Render(movie_, done - steps, kStage), outline, IsPen);
        QCOMPARE(before.found, 0);
    }

    void pinyinStandsCentredAboveTheGrid() {
        const QImage frame = MovieFrames::Render(movie_, 1, kStage);
        QRect box;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (IsPinyin(frame.pixel(x, y))) box |= QRect(x, y, 1, 1);
        QVERIFY(!box.isEmpty());
        QVERIFY2(box.bottom() < 100, "pinyin reaches into the writing grid");
        QVERIFY2(qAbs(box.center().x() - kStage.width() / 2) <= 4, "pinyin not centred");
    }

    void loopsBackToTheFirstFrame() {
        const int count = MovieFrames::FrameCount(movie_);
        QCOMPARE(MovieFrames::Render(movie_, count + 1, kStage),
                 MovieFrames::Render(movie_, 1, kStage));
        QCOMPARE(MovieFrames::Render(movie_, count + plan_.strokeDoneFrames[2], kStage),
                 MovieFrames::Render(movie_, plan_.strokeDoneFrames[2], kStage));
    }
};

QTEST_MAIN(TestStrokeMovie)
#include "TestStrokeMovie.moc"
