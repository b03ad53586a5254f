// The mouse on a movie's buttons: states shown, actions run on the right
// change only, and where the movie takes a click.
#include <QtTest>

#include "platform/swf/Movie.h"
#include "platform/swf/MoviePlayer.h"
#include "tests/swf/Fixtures.h"

using namespace swf;

namespace {
// The pressButton() fixture: the button covers stage pixels 70..130 x 35..65.
struct Step {
    // Only a move uses x and y. Presses and releases act where the last move left the pointer, so
    // those steps leave the coordinates out.
    char kind;  // 'm' move, 'd' down, 'u' up
    double x = 0, y = 0;
};

// The character the button shows: 1 (green) up, 2 (red) over or down.
uint16_t shownPart(const MoviePlayer& player) {
    // Returns 0 when the button shows nothing. No row expects 0, so such a button fails the
    // comparison instead of reading the front of an empty list.
    const DisplayObject& button = player.root().displayList().at(1);
    return button.children.empty() ? 0 : button.children.front().characterId;
}
}  // namespace

Q_DECLARE_METATYPE(std::vector<Step>)

class TestPointerInput : public QObject {
    Q_OBJECT
  private slots:
    void gestures_data() {
        QTest::addColumn<std::vector<Step>>("steps");
        QTest::addColumn<uint32_t>("frame");
        QTest::addColumn<uint16_t>("part");
        QTest::newRow("nothing") << std::vector<Step>{} << 0u << uint16_t(1);
        QTest::newRow("hover shows over") << std::vector<Step>{{'m', 100, 50}} << 0u << uint16_t(2);
        QTest::newRow("hover and leave")
            << std::vector<Step>{{'m', 100, 50}, {'m', 10, 10}} << 0u << uint16_t(1);
        // Over and down show the same character, so this row tells them apart from up only; the
        // frame still being 0 shows that the action has not run.
        QTest::newRow("pressed shows down, no action yet")
            << std::vector<Step>{{'m', 100, 50}, {'d'}} << 0u << uint16_t(2);
        QTest::newRow("click runs the release action")
            << std::vector<Step>{{'m', 100, 50}, {'d'}, {'u'}} << 1u << uint16_t(2);
        QTest::newRow("released outside runs nothing")
            << std::vector<Step>{{'m', 100, 50}, {'d'}, {'m', 10, 10}, {'u'}} << 0u << uint16_t(1);
        // (80, 40) lies on the button. Leaving it with the mouse held does not give up the press,
        // so coming back before the release still counts as a click.
        QTest::newRow("dragged back in and released")
            << std::vector<Step>{{'m', 100, 50}, {'d'}, {'m', 10, 10}, {'m', 80, 40}, {'u'}} << 1u
            << uint16_t(2);
        // The press began elsewhere, so the release runs nothing, yet the button shows its over
        // state because the pointer is now on it.
        QTest::newRow("pressed outside, released on it")
            << std::vector<Step>{{'m', 10, 10}, {'d'}, {'m', 100, 50}, {'u'}} << 0u << uint16_t(2);
        QTest::newRow("just past the corner")
            << std::vector<Step>{{'m', 131, 66}, {'d'}, {'u'}} << 0u << uint16_t(1);
    }
    // Each row gets a new player and nothing calls tick(), so a change of frame can come only from
    // the button's action.
    void gestures() {
        QFETCH(std::vector<Step>, steps);
        QFETCH(uint32_t, frame);
        QFETCH(uint16_t, part);
        MoviePlayer player(Movie::load(writeFixture().toStdString()));
        for (const Step& s : steps) {
            if (s.kind == 'm') player.mouseMove(s.x, s.y);
            if (s.kind == 'd') player.mouseDown();
            if (s.kind == 'u') player.mouseUp();
        }
        QCOMPARE(player.currentFrame(), frame);
        QCOMPARE(shownPart(player), part);
    }

    void takesClicksOnlyOnTheButton_data() {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<bool>("taken");
        QTest::newRow("centre") << QPointF(100, 50) << true;
        // Half a pixel inside the corner at (70, 35); the misses at 69 and 66 lie one pixel beyond
        // an edge.
        QTest::newRow("top left corner") << QPointF(70.5, 35.5) << true;
        QTest::newRow("left of it") << QPointF(69, 50) << false;
        QTest::newRow("below it") << QPointF(100, 66) << false;
        QTest::newRow("off the stage") << QPointF(-5, -5) << false;
    }
    void takesClicksOnlyOnTheButton() {
        QFETCH(QPointF, at);
        QFETCH(bool, taken);
        MoviePlayer player(Movie::load(writeFixture().toStdString()));
        QCOMPARE(player.interactiveAt(at.x(), at.y()), taken);
    }

  private:
    // The first call writes the file and later ones reuse it. The local QFile closes on return, so
    // the bytes are on disk before the caller loads the path.
    QString writeFixture() {
        QString path = dir_.filePath("button.swf");
        QFile f(path);
        if (!f.exists()) {
            f.open(QIODevice::WriteOnly);
            Bytes b = fixtures::pressButton();
            f.write(reinterpret_cast<const char*>(b.data()), qint64(b.size()));
        }
        return path;
    }
    // Lives as long as the test object, so the file outlasts the single rows and is removed at the
    // end.
    QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(TestPointerInput)
#include "TestPointerInput.moc"
