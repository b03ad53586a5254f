/*
 * Checks the builder's output classes one at a time: the encrypted database, the banner, the
 * compiled help and the writer that skips unchanged files. Each test that needs files makes its
 * own temporary folder, so the tests share nothing but the constant password and the two sample
 * rows and can run alone. Several of them also list the folder afterwards, to catch temporary
 * files left behind.
 */
#include <QThread>
#include <QtTest>

#include "platform/db/EDatabaseError.h"
#include "tests/tools/Fixtures.h"
#include "tools/gifwriter/GifWriter.h"
#include "tools/programfolder/BannerPicture.h"
#include "tools/programfolder/ChmTimestamps.h"
#include "tools/programfolder/Data0Writer.h"
#include "tools/programfolder/HelpCompiler.h"
#include "tools/programfolder/OutputFile.h"

using namespace programfolder;

namespace {

const QString kPassword = QStringLiteral("abcdefghij0123456789");

std::vector<CharacterRow> TwoRows() {
    return {
        {1, 1, QStringLiteral("一"), QStringLiteral("yi1_4e00"), QStringLiteral("1画"), 1, 7, 0},
        {2, 1, QStringLiteral("山"), QStringLiteral("shan1_5c71"), QStringLiteral("3画"), 2, 9, 0}};
}

// Compares field by field through tuples. Passing both ends of both lists makes lists of different
// length unequal instead of reading past the shorter one.
bool SameRows(const std::vector<CharacterRow>& a, const std::vector<CharacterRow>& b) {
    auto key = [](const CharacterRow& r) {
        return std::tuple(r.number, r.sequence, r.name, r.fileName, r.category, r.grade, r.seconds,
                          r.selected);
    };
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(),
        [&](const CharacterRow& x, const CharacterRow& y) { return key(x) == key(y); });
}

}  // namespace

// The files the builder writes besides the movies.
class TestOutputs : public QObject {
    Q_OBJECT
  private slots:
    void data0HoldsTheRowsAndOpensOnlyWithItsPassword() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("data0"));
        Data0Writer::Write(path, TwoRows(), SettingsRow{}, kPassword);
        QVERIFY(SameRows(Fixtures::ReadCharacters(path, kPassword), TwoRows()));
        // These are the values a default SettingsRow must store, in the column order of
        // ReadSettings.
        QCOMPARE(Fixtures::ReadSettings(path, kPassword),
                 (std::vector<int>{1, 0, 0, 2, 0, 0, 0, 0}));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                                 Fixtures::ReadCharacters(path, QStringLiteral("wrong")));
        QVERIFY(Data0Writer::OpensWith(path, kPassword));
        QVERIFY(!Data0Writer::OpensWith(path, QStringLiteral("wrong")));
        // The finished file must stand alone, with no journal or temporary file beside it.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("data0")});
    }

    void failedData0LeavesNothingBehind() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("data0"));
        QVERIFY(QDir().mkdir(path));  // the rename at the end must fail
        QVERIFY_THROWS_EXCEPTION(DatabaseWriteError,
                                 Data0Writer::Write(path, TwoRows(), SettingsRow{}, kPassword));
        // The folder that stood in the way must survive the failed write, and the list of plain
        // files must be empty.
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{});
    }

    void data0ContentHashFollowsTheRows() {
        std::vector<CharacterRow> changed = TwoRows();
        // One field of one row goes from 9 to 10 seconds, which is enough to need another hash.
        changed[1].seconds = 10;
        QCOMPARE(Data0Writer::ContentHash(TwoRows(), {}), Data0Writer::ContentHash(TwoRows(), {}));
        QVERIFY(Data0Writer::ContentHash(TwoRows(), {}) != Data0Writer::ContentHash(changed, {}));
    }

    void bannerSurvivesTheGifRoundTrip() {
        const GlyphOutliner font(QStringLiteral("/usr/share/fonts/truetype/arphic/uming.ttc"));
        const QImage drawn = BannerPicture(font).Draw();
        // A GIF holds at most 256 colours per palette, so the picture is compared by its average
        // error and not pixel by pixel. The conversion gives both pictures plain RGB values.
        const QImage read =
            QImage::fromData(GifWriter::Encode(drawn), "GIF").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(read.size(), QSize(448, 25));
        qint64 difference = 0;
        int lettering = 0;
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 448; ++x) {
                const QRgb a = drawn.pixel(x, y), b = read.pixel(x, y);
                difference += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) +
                              qAbs(qBlue(a) - qBlue(b));
                // Counts dark or reddish pixels of the decoded picture. Without this a blank
                // banner could pass, since a blank picture also survives the round trip.
                lettering += qRed(b) < 170 && qGreen(b) < 90;
            }
        // The sum runs over 448 x 25 x 3 = 33600 channel values, so it must stay below 268800.
        QVERIFY2(difference / (448.0 * 25 * 3) < 8, "palette or pixel rows wrong");
        QVERIFY2(lettering > 200, "no lettering");
    }

    void helpCompilesToTheSameBytesAtAnotherTime() {
        if (HelpCompiler::CompilerPath().isEmpty()) QSKIP("chmcmd is not installed");
        const QByteArray first = HelpCompiler::Compile();
        // The wait is longer than a second, so the two runs get different stamps and any stamp
        // left in the file would show as a difference.
        QThread::msleep(1100);  // chmcmd stamps whole seconds
        const QByteArray second = HelpCompiler::Compile();
        QVERIFY(first.startsWith("ITSF"));
        // The page names are searched for in the raw bytes, which shows that each page made it
        // into the file.
        for (const char* page :
             {"/index.html", "/learning.html", "/settings.html", "/selection.html", "/start.html"})
            QVERIFY2(first.contains(page), page);
        QVERIFY(first == second);
    }

    void foreignFilesAreRefusedAsHelp_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a help file")
            << QByteArray("GIF89a and more bytes than a header needs to hold");
        // The length 8 is given because the literal holds zero bytes, where a plain C string would
        // stop. With 0x58 = 88 bytes of filler the input is 96 bytes long: a right signature
        // followed by useless values.
        QTest::newRow("header only") << QByteArray("ITSF\x03\0\0\0", 8) + QByteArray(0x58, '\xff');
    }
    void foreignFilesAreRefusedAsHelp() {
        QFETCH(QByteArray, bytes);
        QVERIFY_THROWS_EXCEPTION(ChmLayoutError, ChmTimestamps::Clear(bytes));
    }

    void sameBytesLeaveTheFileAlone() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("data/movie.swf"));
        // Nobody has made the data folder yet, so the first write must create it. The result tells
        // whether the file was written: true for new or changed bytes, false for the same ones.
        QVERIFY(OutputFile::Write(path, "first"));
        QVERIFY(!OutputFile::Write(path, "first"));
        QVERIFY(OutputFile::Write(path, "second"));
        QCOMPARE(Fixtures::ReadFile(path), QByteArray("second"));
        QCOMPARE(QDir(folder.filePath(QStringLiteral("data"))).entryList(QDir::Files),
                 QStringList{"movie.swf"});
    }
};

QTEST_GUILESS_MAIN(TestOutputs)
#include "TestOutputs.moc"
