/*
 * Tests a movie player widget from the outside: small movies are written to a temporary folder,
 * loaded with SetMovie, and the results read back through the player's getters, its mixer and
 * pixels of a grabbed picture. The context menu is driven by finding an entry by caption and
 * triggering it, so no window or mouse is needed. A fresh player is made before every test, while
 * the volume, mute and replacement tests load several movies into one player to see what is kept
 * and what starts over. Key handling is checked apart from the player, with key events built by
 * hand.
 */
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/flash/MovieKeys.h"
#include "platform/flash/TShockwaveFlash.h"
#include "platform/sound/Mixer.h"
#include "tests/sound/SoundFixtures.h"
#include "tests/swf/Fixtures.h"

namespace {

// The file object closes on return, which flushes the bytes, so the movie is complete on disk
// before the caller passes the path to SetMovie.
QString writeFile(const QTemporaryDir& dir, const QString& name, const swf::Bytes& bytes) {
    QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
}

// Searches depth first and compares an entry's own caption before entering its submenu, so a
// submenu's title wins over an entry of the same name inside it. The tests use the result without
// a null check, so a renamed caption crashes the test instead of failing a comparison.
QAction* action(QMenu* menu, const QString& caption) {
    for (QAction* a : menu->actions()) {
        if (a->text() == caption) return a;
        if (a->menu())
            if (QAction* inner = action(a->menu(), caption)) return inner;
    }
    return nullptr;
}

// A second-long sound started on the first of four frames.
swf::Bytes soundMovie() {
    return soundfixtures::movie(
        12, {{soundfixtures::constantSound(1, 1000, 44100), swf::StartSound{1, 1, "", {}}},
             {},
             {},
             {}});
}

}  // namespace

class TShockwaveFlashTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test runs this before every test function and every data row. The 400x300 size is what
    // the pixel positions in the tests are worked out from.
    void init() {
        player = std::make_unique<TShockwaveFlash>();
        player->resize(400, 300);
    }
    void cleanup() { player.reset(); }

    // What the player holds after Movie is set, and what it shows.
    void setMovie_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("hasMovie");
        QTest::addColumn<int>("frames");
        QTest::addColumn<QColor>("centre");
        QTest::newRow("NULL") << "NULL" << false << 0 << QColor(Qt::white);
        QTest::newRow("missing file") << "missing.swf" << false << 0 << QColor(Qt::white);
        // A file that can be read counts as a movie even when no frame comes out of it: HasMovie
        // and IsPlaying are true while the frame count is 0.
        QTest::newRow("a file that is no movie") << "junk.swf" << true << 0 << QColor(Qt::white);
        QTest::newRow("a movie, first frame at once")
            << "stroke.swf" << true << 24 << QColor(Qt::white);
        QTest::newRow("a movie scaled to the player")
            << "solid.swf" << true << 1 << QColor(0, 0, 255);
    }
    void setMovie() {
        QFETCH(QString, file);
        QFETCH(bool, hasMovie);
        QFETCH(int, frames);
        QFETCH(QColor, centre);
        QTemporaryDir dir;
        // The signature and a version byte are right, but what follows is plain text, so the file
        // gets past a look at its first bytes and still holds no frames.
        writeFile(dir, "junk.swf", {'F', 'W', 'S', 6, 'i', 'n', 't', 'r', 'o'});
        writeFile(dir, "stroke.swf", fixtures::strokeOrder());
        writeFile(dir, "solid.swf", fixtures::solidShapes());
        // "NULL" is handed over as that very word, not as a file in the folder. No missing.swf is
        // ever written, so that row's path leads nowhere.
        QString path = file == "NULL" ? file : dir.filePath(file);
        player->SetMovie(path);
        player->Play();
        QCOMPARE(player->Movie(), path);
        QCOMPARE(player->HasMovie(), hasMovie);
        QCOMPARE(player->IsPlaying(), hasMovie);
        QCOMPARE(player->FrameCount(), frames);
        // Frames count from 0, and the event loop has not run since SetMovie, so playback has had
        // no chance to move on.
        QCOMPARE(player->CurrentFrame(), 0);
        // Stage 200x150 in 400x300: the hollow square's blue frame is at (240, 40).
        QPoint probe = file == "solid.swf" ? QPoint(240, 40) : QPoint(200, 150);
        // The grab paints the player without showing it. The solid movie is drawn at twice its
        // size, so (240, 40) reads stage point (120, 20); the other rows read the middle of the
        // control.
        QCOMPARE(player->grab().toImage().pixelColor(probe), centre);
    }

    void playsAtItsFrameRate() {
        QTemporaryDir dir;
        player->SetMovie(writeFile(dir, "stroke.swf", fixtures::strokeOrder()));
        player->Play();
        // The waiting macro runs the event loop, which lets playback advance. The test asks for at
        // least 2 because a frame may pass between two looks.
        QTRY_VERIFY(player->CurrentFrame() >= 2);
        QVERIFY(player->IsPlaying());
    }

    void notPlayingOnLoadWaitsForPlay() {
        QTemporaryDir dir;
        // Must come before SetMovie, since a player left at its default starts playing as it
        // loads.
        player->SetPlayingOnLoad(false);
        player->SetMovie(writeFile(dir, "stroke.swf", fixtures::strokeOrder()));
        QVERIFY(!player->IsPlaying());
        player->Play();
        QVERIFY(player->IsPlaying());
    }

    void replacingTheMovieStartsOver() {
        QTemporaryDir dir;
        QString path = writeFile(dir, "stroke.swf", fixtures::strokeOrder());
        player->SetMovie(path);
        QTRY_VERIFY(player->CurrentFrame() >= 1);
        player->SetMovie(path);
        QCOMPARE(player->CurrentFrame(), 0);
        // Setting the same path again is a full reload, not a no-op: the count reaches 2 and the
        // frame returns to 0.
        QCOMPARE(player->LoadCount(), 2);
        player->SetMovie("NULL");
        QVERIFY(!player->HasMovie());
        QCOMPARE(player->FrameCount(), 0);
    }

    void menuSteps() {
        QTemporaryDir dir;
        player->SetMovie(writeFile(dir, "stroke.swf", fixtures::strokeOrder()));
        // The caller owns the menu it gets, hence the unique_ptr.
        std::unique_ptr<QMenu> menu(player->CreateContextMenu());
        QStringList captions;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) captions << a->text();
        QCOMPARE(captions, (QStringList{"Play", "Loop", "Rewind", "Forward", "Back", "Quality",
                                        "Volume", "Mute"}));
        action(menu.get(), "Forward")->trigger();
        action(menu.get(), "Forward")->trigger();
        // Two steps from frame 0 give 2, then Back gives 1 and Rewind 0. Stepping also stops the
        // playback that loading began.
        QCOMPARE(player->CurrentFrame(), 2);
        QVERIFY(!player->IsPlaying());
        action(menu.get(), "Back")->trigger();
        QCOMPARE(player->CurrentFrame(), 1);
        action(menu.get(), "Rewind")->trigger();
        QCOMPARE(player->CurrentFrame(), 0);
        action(menu.get(), "Play")->trigger();
        QVERIFY(player->IsPlaying());
        // "Low" is not among the top-level captions above, so it is found inside a submenu.
        action(menu.get(), "Low")->trigger();
        QCOMPARE(player->Quality(), QString("Low"));
        action(menu.get(), "Loop")->trigger();
        QVERIFY(!player->Loop());
    }

    // Volume and mute from the menu reach the sound, and stay for the next
    // movie.
    void menuVolumeAndMute() {
        QTemporaryDir dir;
        player->SetMovie(writeFile(dir, "sound.swf", soundMovie()));
        std::unique_ptr<QMenu> menu(player->CreateContextMenu());
        QVERIFY(action(menu.get(), "100%")->isChecked());
        action(menu.get(), "50%")->trigger();
        QCOMPARE(player->Mixer().volume(), 0.5);
        action(menu.get(), "Mute")->trigger();
        QVERIFY(player->Mixer().muted());
        player->SetMovie(writeFile(dir, "stroke.swf", fixtures::strokeOrder()));
        // The menu is built anew so that its check marks show what the player kept across the
        // change of movie, not the state of the old menu's entries.
        menu.reset(player->CreateContextMenu());
        QVERIFY(action(menu.get(), "50%")->isChecked());
        QVERIFY(action(menu.get(), "Mute")->isChecked());
        action(menu.get(), "Mute")->trigger();
        QVERIFY(!player->Mixer().muted());
    }

    // The sound starts with its frame, pauses and resumes with the menu's
    // Play, and stops when another movie is set. Without an audio device
    // the picture plays on all the same.
    void soundFollowsThePlayer() {
        QTemporaryDir dir;
        player->SetMovie(writeFile(dir, "sound.swf", soundMovie()));
        // The voice is there before the event loop runs, so SetMovie itself carries out the first
        // frame and its sound start.
        QCOMPARE(player->Mixer().voiceCount(), size_t(1));
        std::unique_ptr<QMenu> menu(player->CreateContextMenu());
        // Loading already started the movie, so this first trigger of Play pauses it and the next
        // one resumes.
        action(menu.get(), "Play")->trigger();
        QVERIFY(!player->IsPlaying());
        QVERIFY(player->Mixer().paused());
        menu.reset(player->CreateContextMenu());
        action(menu.get(), "Play")->trigger();
        QVERIFY(!player->Mixer().paused());
        QTRY_VERIFY_WITH_TIMEOUT(player->CurrentFrame() >= 2, 5000);
        player->SetMovie(writeFile(dir, "stroke.swf", fixtures::strokeOrder()));
        QCOMPARE(player->Mixer().voiceCount(), size_t(0));
    }

    // What keys type and edit in a movie's field.
    void keysForFields_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("typed");
        QTest::newRow("a letter types") << int(Qt::Key_A) << 0 << "a" << QString() << "a";
        // With Control held, Qt gives a letter key a control character as its text, here code 1
        // for A. It must become a command and not be typed into the field.
        QTest::newRow("control and a letter types nothing")
            << int(Qt::Key_A) << int(Qt::ControlModifier) << "\x01"
            << "SelectAll" << QString();
        QTest::newRow("paste") << int(Qt::Key_V) << int(Qt::ControlModifier) << "\x16"
                               << "Paste" << QString();
        QTest::newRow("backspace edits") << int(Qt::Key_Backspace) << 0 << "\b"
                                         << "Backspace" << QString();
        QTest::newRow("home goes to the line's start")
            << int(Qt::Key_Home) << 0 << QString() << "MoveLeftLine" << QString();
        QTest::newRow("tab types nothing")
            << int(Qt::Key_Tab) << 0 << "\t" << QString() << QString();
    }
    void keysForFields() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, command);
        QFETCH(QString, typed);
        QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        QCOMPARE(MovieKeys::editCommand(event), command);
        QCOMPARE(MovieKeys::typed(event), typed);
    }

    // A movie that asks not to be scaled is drawn at its own size in the
    // middle of the control, and stays there as the control grows.
    void unscaledMovieStaysItsSize() {
        QTemporaryDir dir;
        player->SetMovie(writeFile(dir, "unscaled.swf", fixtures::unscaledStage()));
        // Every call grabs a new picture, so the checks after the resize see the new layout.
        auto red = [this](int x, int y) {
            return player->grab().toImage().pixelColor(x, y) == QColor(255, 0, 0);
        };
        // The stage is 200x100, so in 400x300 it covers x 100 to 300 and y 100 to 200: (110, 110)
        // is just inside, (90, 150) and (200, 90) just outside.
        QVERIFY(red(200, 150));
        QVERIFY(red(110, 110));
        QVERIFY(!red(90, 150));
        QVERIFY(!red(200, 90));
        // At width 600 the left edge moves to (600 - 200) / 2 = 200 and the right edge to 400,
        // while the top stays at 100. Control point (200, 100) is therefore stage point (0, 0).
        player->resize(600, 300);
        QVERIFY(red(210, 110));
        QVERIFY(!red(190, 150));
        QVERIFY(!red(410, 150));
        // A click lands on the stage where the frame is drawn now.
        QCOMPARE(player->StagePoint(QPointF(200, 100)), QPointF(0, 0));
    }

    void menuWithoutMovieIsDisabled() {
        player->SetMovie("NULL");
        std::unique_ptr<QMenu> menu(player->CreateContextMenu());
        QVERIFY(!action(menu.get(), "Play")->isEnabled());
        QVERIFY(!action(menu.get(), "Rewind")->isEnabled());
    }

  private:
    std::unique_ptr<TShockwaveFlash> player;
};

// Widgets and menus need a QApplication, which this macro creates; the variant without a GUI would
// not do.
QTEST_MAIN(TShockwaveFlashTest)
#include "TShockwaveFlashTest.moc"
