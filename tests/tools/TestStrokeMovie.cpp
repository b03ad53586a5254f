/*
 * Plans stroke-order movies, encodes them to SWF, renders single frames and compares their pixels
 * with masks drawn from the stroke outlines. The colour tests sort pixels into finished ink,
 * moving pen, faint character and pinyin; Compare counts how such pixels and a mask overlap.
 * initTestCase prepares one movie of 我 with its plan, which the tests of order, pen and looping
 * share. The caption and correction tests write movies of their own into the same temporary
 * folder. Frame numbers count from 1 throughout, as in strokeDoneFrames.
 */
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

// Frames and masks are both made in this size, so that they can be compared pixel by pixel.
const QSize kStage(StrokeOrderPlanner::kStageWidth, StrokeOrderPlanner::kStageHeight);

// The brightest channel has to be below 110, so a strong colour does not pass as ink: a red of 200
// fails however low green and blue are.
bool IsDark(QRgb p) {
    return qMax(qRed(p), qMax(qGreen(p), qBlue(p))) < 110;
}
// Red above 150 keeps this apart from IsDark, so no pixel counts as both pen and finished ink.
bool IsPen(QRgb p) {
    return qRed(p) > 150 && qGreen(p) < 130 && qBlue(p) < 110;
}
// A light grey: red within 200 to 235 and the channels nearly equal. White, at 255, is outside the
// range.
bool IsFaint(QRgb p) {
    return qRed(p) >= 200 && qRed(p) <= 235 && qAbs(qRed(p) - qGreen(p)) < 8 &&
           qAbs(qGreen(p) - qBlue(p)) < 8;
}
// Blue must lead red by more than 60, which shuts out greys: (30, 60, 150) passes and (100, 100,
// 130) does not.
bool IsPinyin(QRgb p) {
    return qBlue(p) > 120 && qRed(p) < 110 && qBlue(p) - qRed(p) > 60;
}

// Where the given strokes lie on the stage, drawn straight from their outlines.
QImage Area(const CharacterStrokes& strokes, size_t first, size_t last, double grow = 0) {
    // A mask with one byte per pixel, 0 outside and 255 inside, the form in which Compare reads
    // it.
    QImage image(kStage, QImage::Format_Grayscale8);
    image.fill(0);
    QPainter painter(&image);
    // The planner's own mapping puts the outlines where the movie is expected to draw them.
    painter.setTransform(StrokeOrderPlanner::DataToStage());
    for (size_t i = first; i <= last; ++i) {
        const QPainterPath path = ToPainterPath(strokes.outlines[i]);
        painter.fillPath(path, Qt::white);
        // The pen's width is in data units, so dividing by the scale makes grow a width in stage
        // pixels. The line is centred on the outline, so a grow of 3 widens the shape by about 1.5
        // pixels.
        if (grow > 0) painter.strokePath(path, QPen(Qt::white, grow / painter.transform().m11()));
    }
    return image;
}

// Where a stroke lies and no other stroke of the character comes near.
QImage OwnArea(const CharacterStrokes& strokes, size_t index) {
    // Starts from the stroke in white and paints the other strokes over it in black, with a
    // 4-pixel line around them. Where strokes cross or touch, the mask stays black, so ink found
    // inside it can only come from this stroke.
    QImage own = Area(strokes, index, index);
    QPainter painter(&own);
    painter.setTransform(StrokeOrderPlanner::DataToStage());
    const double grow = 4 / painter.transform().m11();
    for (size_t i = 0; i < strokes.outlines.size(); ++i) {
        if (i == index) continue;
        const QPainterPath path = ToPainterPath(strokes.outlines[i]);
        painter.fillPath(path, Qt::black);
        painter.strokePath(path, QPen(Qt::black, grow));
    }
    return own;
}

// Part of a stroke, cut out by a box in the data's frame.
QImage AreaWithin(const CharacterStrokes& strokes, size_t index, QRectF box) {
    QImage image(kStage, QImage::Format_Grayscale8);
    image.fill(0);
    QPainter painter(&image);
    painter.setTransform(StrokeOrderPlanner::DataToStage());
    // Set after the transform, so the box is taken in the data's coordinates and not in stage
    // pixels.
    painter.setClipRect(box);
    painter.fillPath(ToPainterPath(strokes.outlines[index]), Qt::white);
    return image;
}

// How far pixels of one kind and a mask agree. With 90 found, 100 expected and 80 in both, Iou is
// 80 / 110 = 0.73, Inside 80 / 90 = 0.89 and Covered 80 / 100 = 0.8.
struct Overlap {
    int found = 0;     // pixels of the kind in the frame
    int expected = 0;  // pixels of the reference area
    int both = 0;
    // Falls with missing pixels and with extra ones alike. It needs at least one found or expected
    // pixel, or the division is 0 / 0.
    double Iou() const { return double(both) / (found + expected - both); }
    // With nothing found, nothing lies outside, hence 1.
    double Inside() const { return found ? double(both) / found : 1; }
    double Covered() const { return expected ? double(both) / expected : 0; }
};

template <typename Kind>
Overlap Compare(const QImage& frame, const QImage& area, Kind kind) {
    // The mask must be at least as large as the frame, because its rows are read at the frame's
    // coordinates.
    Overlap o;
    for (int y = 0; y < frame.height(); ++y) {
        // Reads a row as 32-bit pixels, so the rendered frame has to be in such a format.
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
    // A pointer, because the font is loaded only in initTestCase and then serves several planners.
    std::unique_ptr<GlyphOutliner> font_;

  private slots:
    void initTestCase() {
        Fixtures::CopyStrokeRecords(folder_.path(), QStringLiteral("我"));
        Diagnostics diagnostics;
        strokes_ = *StrokeLibrary(folder_.path()).Load(0x6211, diagnostics);
        font_ = std::make_unique<GlyphOutliner>(
            QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        plan_ = StrokeOrderPlanner(*font_).Plan(strokes_, QStringLiteral("wǒ"));
        movie_ = folder_.filePath(QStringLiteral("wo3_6211.swf"));
        Fixtures::WriteFile(movie_, SwfEncoder::Encode(plan_.plan));
    }

    // The frame count comes out the same from the written file, from the plan and from the
    // planner's count by strokes alone. The plan also names one done frame per stroke.
    void lengthIsKnownWithoutPlanning() {
        QCOMPARE(MovieFrames::FrameCount(movie_), static_cast<int>(plan_.plan.frames.size()));
        QCOMPARE(StrokeOrderPlanner::FrameCount(strokes_),
                 static_cast<int>(plan_.plan.frames.size()));
        QCOMPARE(plan_.strokeDoneFrames.size(), strokes_.outlines.size());
    }

    void firstFrameShowsTheWholeCharacterFaint() {
        const QImage frame = MovieFrames::Render(movie_, 1, kStage);
        const QImage all = Area(strokes_, 0, strokes_.outlines.size() - 1);
        // A high Iou needs the whole character to be faint and next to nothing else on the stage
        // to be.
        QVERIFY2(Compare(frame, all, IsFaint).Iou() > 0.9,
                 "faint character differs from its outlines");
        QCOMPARE(Compare(frame, all, IsDark).found, 0);
        QCOMPARE(Compare(frame, all, IsPen).found, 0);
    }

    void strokesAreDoneInOrder_data() {
        QTest::addColumn<int>("stroke");
        // 我 has seven strokes.
        for (int i = 0; i < 7; ++i) QTest::addRow("stroke %d", i + 1) << i;
    }
    void strokesAreDoneInOrder() {
        QFETCH(int, stroke);
        const QImage frame = MovieFrames::Render(movie_, plan_.strokeDoneFrames[stroke], kStage);
        // The mask holds the strokes up to this one, so a missing stroke and one written too early
        // both lower the Iou.
        const Overlap done = Compare(frame, Area(strokes_, 0, stroke), IsDark);
        QVERIFY2(done.Iou() > 0.95, qPrintable(QStringLiteral("IoU %1").arg(done.Iou())));
        // found counts pen pixels over the whole frame, so the mask passed here has no influence
        // on the result.
        QCOMPARE(Compare(frame, Area(strokes_, 0, 0), IsPen).found, 0);
    }

    void penGrowsAlongTheStroke_data() { strokesAreDoneInOrder_data(); }
    void penGrowsAlongTheStroke() {
        QFETCH(int, stroke);
        const int done = plan_.strokeDoneFrames[stroke];
        // The pen's frame count follows from the length of the median. With done = 20 and steps =
        // 5, frames 16 to 19 show a growing pen, frame 20 has the finished stroke and frame 15 has
        // no pen yet.
        const int steps =
            StrokeOrderPlanner::FramesForStroke(MedianMask(strokes_.medians[stroke]).Length());
        // Widened a little, so that pen pixels on the very edge of the outline still count as
        // inside.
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
            // Kept so that the next frame has to show strictly more pen than this one.
            previous = pen.found;
        }
        const Overlap before =
            Compare(MovieFrames::Render(movie_, done - steps, kStage), outline, IsPen);
        QCOMPARE(before.found, 0);
    }

    void readingsStandCentredAboveTheGrid_data() {
        QTest::addColumn<QString>("caption");
        QTest::newRow("one reading") << "wǒ";
        QTest::newRow("two readings") << "zhǎng / cháng";
        QTest::newRow("six readings, set smaller to fit") << "hé / hè / hú / huó / huò / huo";
    }
    void readingsStandCentredAboveTheGrid() {
        QFETCH(QString, caption);
        const StrokeMovie movie = StrokeOrderPlanner(*font_).Plan(strokes_, caption);
        Fixtures::WriteFile(folder_.filePath("caption.swf"), SwfEncoder::Encode(movie.plan));
        const QImage frame = MovieFrames::Render(folder_.filePath("caption.swf"), 1, kStage);
        QRect box;
        // Joins the pinyin-coloured pixels of the whole frame into one box, not just those near
        // the top. A caption that sits too low or runs too wide is therefore seen by the checks
        // below.
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (IsPinyin(frame.pixel(x, y))) box |= QRect(x, y, 1, 1);
        QVERIFY(!box.isEmpty());
        QVERIFY2(box.bottom() < 100, "pinyin reaches into the writing grid");
        // Allows a few pixels, since the letters' ink need not be symmetrical within the caption.
        QVERIFY2(qAbs(box.center().x() - kStage.width() / 2) <= 4, "pinyin not centred");
        QVERIFY2(box.left() >= 10 && box.right() < kStage.width() - 10,
                 "pinyin beyond the stage's edge");
    }

    // The data's order put right: at the step where the standard writes a
    // stroke, that stroke is done and the one the data had there is not.
    void correctedStrokeIsWrittenAtItsStep_data() {
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("step");     // from 0, in writing order
        QTest::addColumn<int>("written");  // the record's stroke done at that step
        QTest::addColumn<int>("notYet");   // the record's stroke the data had there
        QTest::newRow("滚: 公's left-falling stroke before its dot") << "滚" << 5 << 6 << 5;
        QTest::newRow("肠: the turning hook before the left-falling strokes")
            << "肠" << 4 << 5 << 4;
        QTest::newRow("盖: 土's vertical before its bottom horizontal") << "盖" << 4 << 5 << 4;
    }
    void correctedStrokeIsWrittenAtItsStep() {
        QFETCH(QString, character);
        QFETCH(int, step);
        QFETCH(int, written);
        QFETCH(int, notYet);
        // Both masks come from the record, so written and notYet are indexes into the record's
        // order even when the corrected movie is looked at.
        const CharacterStrokes recorded = Recorded(character);
        const QImage writtenArea = OwnArea(recorded, written);
        const QImage notYetArea = OwnArea(recorded, notYet);
        // Plays the given strokes and returns how much of the two masks is inked in the frame
        // where the step is done.
        const auto darkAt = [&](const CharacterStrokes& strokes, const QString& name) {
            const StrokeMovie movie = WriteMovie(strokes, name);
            const QImage frame =
                MovieFrames::Render(folder_.filePath(name), movie.strokeDoneFrames[step], kStage);
            return std::pair(Compare(frame, writtenArea, IsDark).Covered(),
                             Compare(frame, notYetArea, IsDark).Covered());
        };
        // At step 5 of 滚, for example, the record's stroke 6 must be inked and its stroke 5 still
        // blank.
        const auto [writtenFixed, notYetFixed] = darkAt(Corrected(character), "fixed.swf");
        QVERIFY2(writtenFixed > 0.9, qPrintable(QString::number(writtenFixed)));
        QVERIFY2(notYetFixed < 0.05, qPrintable(QString::number(notYetFixed)));
        // The record's own order, the fault the table mends.
        const auto [writtenAsRecorded, notYetAsRecorded] = darkAt(recorded, "recorded.swf");
        // The measure must come out the other way round for the uncorrected record, which shows
        // that it can tell the two orders apart.
        QVERIFY(writtenAsRecorded < 0.05);
        QVERIFY(notYetAsRecorded > 0.9);
    }

    // 锋's 竖提: the pen runs down to the foot, turns and goes up the
    // rising tick; the recorded median visits the tick's root halfway down
    // and stops at the foot, leaving the tick to appear all at once.
    void correctedMedianReachesTheTick() {
        const QString character = QStringLiteral("锋");
        const int step = 4;
        const CharacterStrokes recorded = Recorded(character);
        // Boxes in data coordinates, as x, y, width and height: the foot spans x 220 to 290, the
        // tick x 345 to 395.
        const QImage foot = AreaWithin(recorded, step, QRectF(220, 40, 70, 40));
        const QImage tick = AreaWithin(recorded, step, QRectF(345, 170, 50, 70));
        // The most of the tick the pen covers, and whether it ever covers
        // part of it before the foot.
        const auto pen = [&](const CharacterStrokes& strokes, const QString& name) {
            const StrokeMovie movie = WriteMovie(strokes, name);
            const int done = movie.strokeDoneFrames[step];
            // Taken from the strokes passed in, because a corrected median may differ in length
            // from the recorded one, and the pen's first frame with it.
            const int steps =
                StrokeOrderPlanner::FramesForStroke(MedianMask(strokes.medians[step]).Length());
            double mostOfTick = 0;
            bool tickBeforeFoot = false;
            // Stops before done, where the stroke has turned from pen colour to ink.
            for (int frame = done - steps + 1; frame < done; ++frame) {
                const QImage image = MovieFrames::Render(folder_.filePath(name), frame, kStage);
                const double onTick = Compare(image, tick, IsPen).Covered();
                // Set for good once a frame has over 20% of the tick under the pen and less than
                // 80% of the foot. A tick of 0.3 with a foot of 0.5 sets it; with a foot of 0.9 it
                // does not.
                tickBeforeFoot |= onTick > 0.2 && Compare(image, foot, IsPen).Covered() < 0.8;
                mostOfTick = std::max(mostOfTick, onTick);
            }
            return std::pair(mostOfTick, tickBeforeFoot);
        };
        const auto [fixedTick, fixedTickFirst] = pen(Corrected(character), "fixed.swf");
        QVERIFY2(fixedTick > 0.5, qPrintable(QString::number(fixedTick)));
        QVERIFY(!fixedTickFirst);
        const auto [recordedTick, recordedTickFirst] = pen(recorded, "recorded.swf");
        // The record does touch the tick early, so the check above is one that can fail.
        QVERIFY(recordedTickFirst);
    }

    void loopsBackToTheFirstFrame() {
        const int count = MovieFrames::FrameCount(movie_);
        QCOMPARE(MovieFrames::Render(movie_, count + 1, kStage),
                 MovieFrames::Render(movie_, 1, kStage));
        // A frame in the middle of the second round must match as well, which would show anything
        // left on the stage from the first.
        QCOMPARE(MovieFrames::Render(movie_, count + plan_.strokeDoneFrames[2], kStage),
                 MovieFrames::Render(movie_, plan_.strokeDoneFrames[2], kStage));
    }

  private:
    // Parses the file directly instead of going through Load, so that the strokes stay in the
    // order of the record without a fix applied.
    static CharacterStrokes Recorded(const QString& character) {
        return StrokeLibrary::ParseRecord(Fixtures::ReadFile(QStringLiteral(SHIZI_STROKE_DATA "/") +
                                                             character + QStringLiteral(".json")));
    }
    // Loads through the library, which applies the fix. A failed load gives empty strokes. toUcs4
    // yields a whole code point, also for characters that take two UTF-16 units.
    static CharacterStrokes Corrected(const QString& character) {
        Diagnostics diagnostics;
        const auto strokes = StrokeLibrary(QStringLiteral(SHIZI_STROKE_DATA))
                                 .Load(character.toUcs4().value(0), diagnostics);
        return strokes ? *strokes : CharacterStrokes{};
    }
    // The caption plays no part in the stroke checks, so a single letter will do. The returned
    // plan belongs to the file just written; a later call with the same name replaces that file.
    StrokeMovie WriteMovie(const CharacterStrokes& strokes, const QString& name) const {
        const StrokeMovie movie = StrokeOrderPlanner(*font_).Plan(strokes, QStringLiteral("a"));
        Fixtures::WriteFile(folder_.filePath(name), SwfEncoder::Encode(movie.plan));
        return movie;
    }
};

QTEST_MAIN(TestStrokeMovie)
#include "TestStrokeMovie.moc"
