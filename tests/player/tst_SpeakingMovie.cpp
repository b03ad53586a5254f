/*
 * Builds a stroke movie in memory, once with its sound and once without, saves it as data/m1.swf
 * in the fixture's folder and opens the learning window on it. The check then counts the voices in
 * the player's mixer. The silent row is the control: it shows that the one voice comes from the
 * movie's sound and not from opening the window.
 */
#include <QFile>
#include <QtTest>

#include "database/WorkingSettings.h"
#include "platform/flash/TShockwaveFlash.h"
#include "platform/sound/Mixer.h"
#include "player/Uniterge.h"
#include "tests/player/LearningWindowFixture.h"
#include "tools/programfolder/BuilderOptions.h"
#include "tools/programfolder/ReadingSounds.h"
#include "tools/programfolder/StrokeOrderPlanner.h"
#include "tools/programfolder/SwfEncoder.h"

using namespace programfolder;

namespace {

// 我's movie as the folder builder makes it, with or without its reading.
QByteArray MovieOfWo(bool spoken) {
    Diagnostics diagnostics;
    const auto strokes = StrokeLibrary(QStringLiteral(SHIZI_STROKE_DATA)).Load(U'我', diagnostics);
    const GlyphOutliner font(BuilderOptions().pinyinFont);
    StrokeMovie movie = StrokeOrderPlanner(font).Plan(*strokes, QStringLiteral("wǒ"));
    ReadingSounds readings;
    // Encode reads only movie.plan, so the sound has to be added before it.
    if (spoken) movie.Speak(readings.Sound(QStringLiteral("wǒ")));
    return SwfEncoder::Encode(movie.plan);
}

}  // namespace

// The learning window plays a sample movie: its reading is heard as the
// movie appears, through the player's own sound.
class SpeakingMovieTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        ResetWorkingSettings();
        RangeLevel = 1;
    }

    void readingStartsAsTheMovieAppears_data() {
        QTest::addColumn<bool>("spoken");
        QTest::addColumn<size_t>("voices");
        QTest::newRow("movie with its reading") << true << size_t(1);
        QTest::newRow("the same movie silent") << false << size_t(0);
    }
    void readingStartsAsTheMovieAppears() {
        QFETCH(bool, spoken);
        QFETCH(size_t, voices);
        LearningWindowFixture fixture(LearningWindowFixture::Characters({QStringLiteral("我")}));
        QFile movie(fixture.Folder().Folder() + QStringLiteral("data/m1.swf"));
        QVERIFY(movie.open(QIODevice::WriteOnly));
        movie.write(MovieOfWo(spoken));
        movie.close();
        fixture.OpenWindow();
        const TShockwaveFlash& player = *Formerge->ShockwaveFlash1;
        // Waits in the event loop until the movie is loaded. Without this the silent row would
        // also pass on a player that had loaded nothing yet.
        QTRY_VERIFY(player.HasMovie());
        QCOMPARE(WindowScene::PlayerMovieName(), QStringLiteral("m1"));
        QCOMPARE(player.Mixer().voiceCount(), voices);
    }
};

QTEST_MAIN(SpeakingMovieTest)
#include "tst_SpeakingMovie.moc"
