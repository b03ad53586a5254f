#include <QFile>
#include <QtTest>

#include "database/WorkingSettings.h"
#include "platform/flash/TShockwaveFlash.h"
#include "platform/swf/StageFit.h"
#include "player/Uniterge.h"
#include "tests/player/LearningWindowFixture.h"
#include "tests/swf/Fixtures.h"

namespace {

// Where a point of the fixture's 200 x 100 stage shows in the player.
QPoint OnScreen(const TShockwaveFlash& player, double x, double y) {
    const swf::Rect stage{0, 200 * 20, 0, 100 * 20};
    return swf::StageFit()
        .transform(stage, QRectF(player.rect()))
        .map(QPointF(x * 20, y * 20))
        .toPoint();
}

QColor PixelAt(TShockwaveFlash& player, QPoint at) {
    return player.grab().toImage().pixelColor(at);
}

// The focus goes to another control, so that a click on the stage gives it
// back to the player.
void FocusElsewhere(TShockwaveFlash& player) {
    Formerge->BitBtn4->setFocus();
    QTRY_VERIFY(!player.hasFocus());
}

}  // namespace

// The learning window's stage with a movie that has a button: a click on
// the button belongs to the movie, a click anywhere else replays the
// character as it always did.
class MovieButtonTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        ResetWorkingSettings();
        RangeLevel = 1;
    }

    void clickOnTheButtonRunsItsActionElsewhereReplays() {
        LearningWindowFixture fixture(LearningWindowFixture::Characters({QStringLiteral("一")}));
        QFile movie(fixture.Folder().Folder() + QStringLiteral("data/m1.swf"));
        QVERIFY(movie.open(QIODevice::WriteOnly));
        swf::Bytes bytes = fixtures::pressButton();
        movie.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        movie.close();
        fixture.OpenWindow();
        TShockwaveFlash& player = *Formerge->ShockwaveFlash1;
        QTRY_VERIFY(player.HasMovie());
        FocusElsewhere(player);
        const int loads = WindowScene::PlayerLoads();
        const QPoint button = OnScreen(player, 100, 50), bar = OnScreen(player, 20, 50);

        QCOMPARE(PixelAt(player, button), QColor(0, 150, 0));
        QTest::mousePress(&player, Qt::LeftButton, {}, button);
        QCOMPARE(PixelAt(player, button), QColor(150, 0, 0));  // the down state
        QTest::mouseRelease(&player, Qt::LeftButton, {}, button);
        QCOMPARE(player.CurrentFrame(), 1);
        QCOMPARE(PixelAt(player, bar), QColor(0, 0, 200));
        QCOMPARE(WindowScene::PlayerLoads(), loads);
        QVERIFY(player.hasFocus());

        FocusElsewhere(player);
        QTest::mouseClick(&player, Qt::LeftButton, {}, OnScreen(player, 180, 90));
        QCOMPARE(WindowScene::PlayerLoads(), loads + 1);
        QCOMPARE(player.CurrentFrame(), 0);
        QCOMPARE(PixelAt(player, bar), QColor(Qt::white));
    }
};

QTEST_MAIN(MovieButtonTest)
#include "tst_MovieButton.moc"
