// Hit tests by box and by shape on the static text fixture: "一口一" in a
// font with outlines, 60 pixels high from (10, 70), in a box of 200 x 100.
// The first bar lies at y 35 to 47 between x 10 and 70, the second between
// x 130 and 190; 口 is a square from (76, 23) to (123, 70) with a hole from
// (88, 35) to (111, 58).
#include <QtTest>

#include "platform/swf/DisplayGeometry.h"
#include "platform/swf/Movie.h"
#include "platform/swf/MovieReader.h"
#include "platform/swf/Timeline.h"
#include "tests/swf/Fixtures.h"

using namespace swf;

class TestHitTests : public QObject {
    Q_OBJECT
  private slots:
    void staticTextIsHitOnItsGlyphs_data() {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<bool>("byBox");
        QTest::addColumn<bool>("byShape");
        QTest::newRow("on the bar") << QPointF(40, 40) << true << true;
        QTest::newRow("under the bar") << QPointF(40, 60) << true << false;
        QTest::newRow("on the square's side") << QPointF(80, 46) << true << true;
        QTest::newRow("in the square's hole") << QPointF(99, 46) << true << false;
        QTest::newRow("between two glyphs") << QPointF(126, 46) << true << false;
        QTest::newRow("on the last glyph") << QPointF(150, 46) << true << true;
        QTest::newRow("outside the box") << QPointF(205, 46) << false << false;
    }
    void staticTextIsHitOnItsGlyphs() {
        QFETCH(QPointF, at);
        QFETCH(bool, byBox);
        QFETCH(bool, byShape);
        auto movie = Movie::fromParsed(MovieReader::read(fixtures::text()));
        DisplayGeometry geometry(*movie);
        DisplayObject text;
        text.characterId = 2;
        // Placed 5 pixels right and down: the placement moves the glyphs.
        QTransform placed = QTransform::fromTranslate(100, 100);
        QPointF p = (at + QPointF(5, 5)) * 20;
        QCOMPARE(geometry.hits(text, placed, p, false), byBox);
        QCOMPARE(geometry.hits(text, placed, p, true), byShape);
    }
};

QTEST_MAIN(TestHitTests)
#include "TestHitTests.moc"
