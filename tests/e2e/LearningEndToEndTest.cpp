/*
 * Drives the real program on a virtual X server through one session: start screen, learning
 * window, steps through grade one, and back out. The movie on show is identified by undoing the
 * transform on the program's temporary file and comparing the bytes with the numbered movies in
 * the data folder. Clicks take effect in another process, so each step is polled until its result
 * appears before the next click is sent.
 */
#include <QtTest>

#include "database/InstallationSettings.h"
#include "player/UnscrambleFile.h"
#include "tests/e2e/ControlPlaces.h"
#include "tests/e2e/ProgramUnderTest.h"
#include "tests/e2e/XvfbServer.h"
#include "tests/support/ProgramFolderFixture.h"

using namespace control_places;

namespace {

// A file that cannot be opened reads as empty, so polling may begin before the program has written
// its temporary file.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The movie the temporary file was made from: the transform is its own inverse.
QByteArray PlayedMovie(const ProgramFolderFixture& folder) {
    const QString temporary = folder.TemporaryFolder() + "devuvav.dll";
    const QString restored = folder.TemporaryFolder() + "restored";
    // Each poll writes the restored copy anew, so the comparison follows the program's latest
    // movie.
    UnscrambleFile(temporary.toLocal8Bit().constData(), installation::MovieKey,
                   restored.toLocal8Bit().constData());
    return Read(restored);
}

}  // namespace

class LearningEndToEndTest : public QObject {
    Q_OBJECT
  private slots:
    void stepsThroughAGradeAndReturnsToTheStartScreen() {
        XvfbServer x;
        if (!x.Started()) QSKIP(qPrintable(x.Error()));
        ProgramFolderFixture folder(ProgramFolderFixture::SampleCharacters(3), SettingsRow{});
        const auto movie = [&](int number) {
            // The number is padded to four digits: 1 gives data/c0001.swf.
            return Read(folder.Folder() + QString("data/c%1.swf").arg(number, 4, 10, QChar('0')));
        };
        ProgramUnderTest program(folder.Folder(), x.Display(), folder.TemporaryFolder());
        QVERIFY(program.Start());
        const QString start = program.WaitForWindow("启动界面");
        QVERIFY(!start.isEmpty());
        program.Click(start, kStartButton);
        const QString learning = program.WaitForWindow("识字 1.0");
        QVERIFY2(!learning.isEmpty(), qPrintable(program.Output()));
        QTRY_COMPARE(PlayedMovie(folder), movie(1));  // grade one, first character

        program.Click(learning, BarButton(550, 75));  // "下一个"
        QTRY_COMPARE(PlayedMovie(folder), movie(2));
        program.Click(learning, BarButton(375, 77));  // "上一个"
        QTRY_COMPARE(PlayedMovie(folder), movie(1));
        program.Click(learning, BarButton(375, 77));  // before the first: the last of grade one
        QTRY_COMPARE(PlayedMovie(folder), movie(3));
        program.Screenshot().save(QStringLiteral(E2E_SCREENSHOTS "/learning.png"));

        program.Click(learning, kLearningExit);
        // The start screen is clicked only after the learning window has gone, so the click meets
        // a window that is ready for it.
        QVERIFY(program.WaitUntilGone("识字 1.0"));
        program.Click(start, kStartExit);
        QVERIFY(program.WaitForExit());
        QVERIFY2(program.ExitCode() == 0, qPrintable(program.Output()));
    }
};

QTEST_GUILESS_MAIN(LearningEndToEndTest)
#include "LearningEndToEndTest.moc"
