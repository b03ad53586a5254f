/*
 * Builds whole program folders from a handful of characters and checks the counts, rows, movies
 * and messages that come out. The input folders are made once and shared by the builds. Qt Test
 * runs the slots in the order they are declared, and that order matters: the first test builds the
 * folder "first", which several later ones read, rebuild or compare with. The last tests open a
 * folder with the program's own query classes and run the builder as a command.
 */
#include <QProcess>
#include <QtTest>

#include "database/ConnectionString.h"
#include "database/InstallationSettings.h"
#include "database/QueryTexts.h"
#include "platform/db/TADOQuery.h"
#include "tests/support/ProgramFolderOverride.h"
#include "tests/tools/Fixtures.h"
#include "tests/tools/MovieFrames.h"
#include "tools/programfolder/ProgramFolderBuilder.h"

using namespace programfolder;

namespace {

const QString kPassword = QStringLiteral("testpassword0123456");

// Relative paths in sorted order let the lists of two different folders be compared directly.
// Hidden files are included so that a leftover one shows up.
QStringList FilesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// Works out the expected showing time from the stroke record itself, with the same planner calls
// for each character. The character must have a usable record, because the loaded strokes are
// dereferenced unchecked.
int Seconds(const QString& strokeFolder, char32_t character) {
    Diagnostics diagnostics;
    const auto strokes = StrokeLibrary(strokeFolder).Load(character, diagnostics);
    return StrokeOrderPlanner::SecondsPerShowing(StrokeOrderPlanner::FrameCount(*strokes));
}

}  // namespace

// The whole folder built from small fixture inputs: what lands in data0,
// what is skipped and counted, what a rebuild remakes.
class TestProgramFolder : public QObject {
    Q_OBJECT
    QTemporaryDir root_;
    // Paths under root_, set in initTestCase and read by every call of Options. A test that
    // changes a file in them must put it back for the tests after it.
    QString unihan_, strokes_;

    // A limit of 0 means no limit. Two grades of three give six places, one fewer than the seven
    // characters that have usable strokes, so one is left over.
    BuilderOptions Options(const QString& output, int limit = 0) const {
        BuilderOptions options;
        options.outputFolder = root_.filePath(output);
        options.unihanFolder = unihan_;
        options.strokeFolder = strokes_;
        options.password = kPassword;
        options.limit = limit;
        options.gradeSizes = {3, 3};
        return options;
    }
    // Fills the caller's diagnostics when given and a throwaway object otherwise. Echo is switched
    // off in both cases to keep the test output readable.
    static BuildSummary Build(const BuilderOptions& options, Diagnostics* diagnostics = nullptr) {
        Diagnostics quiet;
        Diagnostics& used = diagnostics ? *diagnostics : quiet;
        used.SetEcho(false);
        return ProgramFolderBuilder(options, used).Build();
    }

  private slots:
    void initTestCase() {
        unihan_ = root_.filePath(QStringLiteral("unihan"));
        strokes_ = root_.filePath(QStringLiteral("strokes"));
        QDir().mkpath(unihan_);
        // Nine characters, each with a reason to be here. 水 comes first with spaces for tabs and
        // then correctly, and 川 comes again with a bad number, which makes two malformed lines. 水
        // has its reading from kMandarin alone, 为 has two readings, and 人 has no kHanyuPinlu count
        // and so ranks last. Adding or moving a line shifts the counts and line numbers expected
        // below.
        Fixtures::WriteUnihan(
            unihan_,
            {"U+4E00\tkTGH\t2013:1", "U+6211\tkTGH\t2013:2", "U+5B66\tkTGH\t2013:3",
             "U+5C71\tkTGH\t2013:4", "U+6C34 kTGH 2013:5", "U+6C34\tkTGH\t2013:5",
             "U+4E3A\tkTGH\t2013:6", "U+4E59\tkTGH\t2013:7", "U+5DDD\tkTGH\t2013:8",
             "U+5DDD\tkTGH\t2013:three", "U+4EBA\tkTGH\t2013:9"},
            {"U+4E00\tkTGHZ2013\t1.1:yī", "U+6211\tkTGHZ2013\t1.2:wǒ", "U+5B66\tkTGHZ2013\t1.3:xué",
             "U+5C71\tkTGHZ2013\t1.4:shān", "U+6C34\tkMandarin\tshuǐ",
             "U+4E3A\tkTGHZ2013\t1.5:wéi 1.6:wèi", "U+4E59\tkTGHZ2013\t1.7:yǐ",
             "U+5DDD\tkTGHZ2013\t1.8:chuān", "U+4EBA\tkTGHZ2013\t1.9:rén",
             "U+4E00\tkHanyuPinlu\tyī(600)", "U+6211\tkHanyuPinlu\twǒ(500)",
             "U+5B66\tkHanyuPinlu\txué(400)", "U+5C71\tkHanyuPinlu\tshān(300)",
             "U+4E3A\tkHanyuPinlu\twèi(150) wéi(100)", "U+6C34\tkHanyuPinlu\tshuǐ(200)"},
            {"U+4EBA\tkFrequency\t1"});
        // 川 and 乙 are left out of this list on purpose: 川 gets no record at all, and 乙 gets the
        // broken one written next.
        Fixtures::CopyStrokeRecords(strokes_, QStringLiteral("一我学山水为人"));
        // One stroke outline but no medians, so the record is valid JSON that still cannot be
        // used.
        Fixtures::WriteFile(strokes_ + QStringLiteral("/乙.json"),
                            R"({"strokes": ["M 1 1 L 5 5 Z"]})");
    }

    void buildCountsWhatItMadeAndWhatItSkipped() {
        Diagnostics diagnostics;
        // The folder "first" made here is the one the following tests read.
        const BuildSummary summary = Build(Options(QStringLiteral("first")), &diagnostics);
        // The counts add up: 9 characters less 2 without strokes less 1 beyond the grades leave 6,
        // which fill two grades of 3.
        QCOMPARE(summary.firstLevel, 9);
        QCOMPARE(summary.withoutStrokes, 2);  // 川 has no record, 乙 an unusable one
        QCOMPARE(summary.beyondGrades, 1);    // 人, never counted
        QCOMPARE(summary.catalogued, 6);
        QCOMPARE(summary.severalReadings, 1);
        QCOMPARE(summary.mandarinReadings, 1);
        QCOMPARE(summary.rows, 6);
        QCOMPARE(summary.rowsPerGrade, (std::map<int, int>{{1, 3}, {2, 3}}));
        QCOMPARE(summary.moviesWritten, 6);
        QVERIFY(summary.data0Written);
        QCOMPARE(diagnostics.Count(Problem::MalformedUnihanLine), 2);
        QCOMPARE(diagnostics.Count(Problem::NoStrokeData), 1);
        QCOMPARE(diagnostics.Count(Problem::MalformedStrokeData), 1);
        const QString report = diagnostics.Lines().join(QLatin1Char('\n'));
        QVERIFY2(report.contains(unihan_ + QStringLiteral("/Unihan_OtherMappings.txt:7: expected")),
                 qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("Unihan_OtherMappings.txt:12: bad table number")),
                 qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("U+5DDD 川")), qPrintable(report));
        // The message must name the character and also say what is wrong with its record.
        QVERIFY2(report.contains(QStringLiteral("U+4E59 乙")) &&
                     report.contains(QStringLiteral("0 medians")),
                 qPrintable(report));
        const QString text = summary.Text(diagnostics);
        QVERIFY2(text.contains(QStringLiteral("rows in 表1: 6 (grade 1: 3, grade 2: 3)")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("characters without stroke data: 1")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("9 characters, 2 without stroke data, 6 graded, 1 "
                                              "least used left out")),
                 qPrintable(text));
        // The sizes are followed by running totals: 3, then 3 + 3 = 6.
        QVERIFY2(text.contains(QStringLiteral("3, 3 per grade (3, 6 by the end of each)")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("6 characters considered, 1 show more than one, 1 "
                                              "from kMandarin")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("malformed Unihan lines: 2")), qPrintable(text));
    }

    // The number runs on through the whole table, while the sequence starts again at 1 in each
    // grade: 山 is number 4 but first in grade 2. File names join the reading, its tone as a digit
    // and the code point in hex, so yī of U+4E00 gives yi1_4e00.
    void rowsOfData0_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("sequence");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("grade");
        QTest::newRow("一") << 1 << 1 << "一"
                            << "yi1_4e00"
                            << "1画" << 1;
        QTest::newRow("我") << 2 << 2 << "我"
                            << "wo3_6211"
                            << "7画" << 1;
        QTest::newRow("学") << 3 << 3 << "学"
                            << "xue2_5b66"
                            << "8画" << 1;
        QTest::newRow("山") << 4 << 1 << "山"
                            << "shan1_5c71"
                            << "3画" << 2;
        // The character table lists wéi first, but the usage counts are 150 for wèi and 100 for
        // wéi, so the name is wei4 and not wei2. 为 and 水 both have 4 strokes, and 4e3a comes
        // before 6c34.
        QTest::newRow("为, its most used reading in the name, before 水 by code point")
            << 5 << 2 << "为"
            << "wei4_4e3a"
            << "4画" << 2;
        QTest::newRow("水") << 6 << 3 << "水"
                            << "shui3_6c34"
                            << "4画" << 2;
    }
    void rowsOfData0() {
        QFETCH(int, number);
        QFETCH(int, sequence);
        QFETCH(QString, name);
        QFETCH(QString, fileName);
        QFETCH(QString, category);
        QFETCH(int, grade);
        const auto rows =
            Fixtures::ReadCharacters(root_.filePath(QStringLiteral("first/data0")), kPassword);
        // A failed comparison leaves the test, so this also guards the index below. Rows come
        // sorted by number and numbers start at 1, hence number - 1.
        QCOMPARE(rows.size(), size_t(6));
        const CharacterRow& row = rows[number - 1];
        QCOMPARE(row.number, number);
        QCOMPARE(row.sequence, sequence);
        QCOMPARE(row.name, name);
        QCOMPARE(row.fileName, fileName);
        QCOMPARE(row.category, category);
        QCOMPARE(row.grade, grade);
        // The time is computed from the record instead of being listed in the table, so a change
        // of pace in the planner needs no new figures here.
        QCOMPARE(row.seconds, Seconds(strokes_, name.toUcs4()[0]));
        QCOMPARE(row.selected, 0);
    }

    void settingsRowHoldsFirstRunValues() {
        QCOMPARE(Fixtures::ReadSettings(root_.filePath(QStringLiteral("first/data0")), kPassword),
                 (std::vector<int>{1, 0, 0, 2, 0, 0, 0, 0}));
    }

    void everyFileIsInPlaceAndPlays() {
        const QString folder = root_.filePath(QStringLiteral("first"));
        // The names come from data0 itself, so this proves that each row points to a movie that
        // exists and loads. Loading a missing one throws.
        for (const CharacterRow& row :
             Fixtures::ReadCharacters(folder + QStringLiteral("/data0"), kPassword))
            QVERIFY2(MovieFrames::FrameCount(folder + QStringLiteral("/data/") + row.fileName +
                                             QStringLiteral(".swf")) > 30,
                     qPrintable(row.fileName));
        QCOMPARE(MovieFrames::FrameCount(folder + QStringLiteral("/data/bjflash.swf")), 72);
        // Drawing the last of the 72 frames plays the 71 before it as well. The point (224, 40)
        // lies on the middle line of a picture 448 wide.
        const QImage title =
            MovieFrames::Render(folder + QStringLiteral("/data/bjflash.swf"), 72, QSize(448, 336));
        QVERIFY(title.pixelColor(224, 40) != title.pixelColor(5, 5));  // the card on the sky
        QCOMPARE(QImage(folder + QStringLiteral("/data/guanggao.gif")).size(), QSize(448, 25));
        QVERIFY(Fixtures::ReadFile(folder + QStringLiteral("/help.chm")).startsWith("ITSF"));
        // QDir sorts names without regard to case by default, which is why espeak-ng stands
        // between DejaVu and GPL. The list is exact, so a new licence file must be added here.
        QCOMPARE(QDir(folder + QStringLiteral("/data/LICENSES")).entryList(QDir::Files),
                 (QStringList{"AR-PL-UMing.txt", "DejaVu-fonts.txt", "espeak-ng.txt", "GPL-3.txt",
                              "hanzi-writer-data-ARPHICPL.txt", "README.txt",
                              "Unihan-terms-of-use.txt"}));
    }

    void rebuildLeavesUnchangedFilesAlone() {
        const QString folder = root_.filePath(QStringLiteral("first"));
        // Taken before the rebuild, since afterwards there would be nothing to compare with.
        const QDateTime before =
            QFileInfo(folder + QStringLiteral("/data/wo3_6211.swf")).lastModified();
        const QByteArray data0 = Fixtures::ReadFile(folder + QStringLiteral("/data0"));
        const BuildSummary summary = Build(Options(QStringLiteral("first")));
        QCOMPARE(summary.moviesWritten, 0);
        QCOMPARE(summary.moviesUnchanged, 6);
        QVERIFY(!summary.data0Written);
        QCOMPARE(QFileInfo(folder + QStringLiteral("/data/wo3_6211.swf")).lastModified(), before);
        // Encryption salts each new data0, so a rewritten file would differ even with the same
        // rows. Equal bytes therefore prove that it was not touched.
        QVERIFY(Fixtures::ReadFile(folder + QStringLiteral("/data0")) == data0);
    }

    // Compares a fresh build with the folder "first" file by file. The lists are compared before
    // the contents, so a missing or extra file is reported as such.
    void anotherFolderGetsTheSameBytes() {
        Build(Options(QStringLiteral("second")));
        const QString first = root_.filePath(QStringLiteral("first")),
                      second = root_.filePath(QStringLiteral("second"));
        QCOMPARE(FilesUnder(second), FilesUnder(first));
        for (const QString& file : FilesUnder(first)) {
            if (file == QStringLiteral("data0")) continue;  // salted by the encryption
            QVERIFY2(Fixtures::ReadFile(first + QLatin1Char('/') + file) ==
                         Fixtures::ReadFile(second + QLatin1Char('/') + file),
                     qPrintable(file));
        }
        // Different bytes are expected here, so the two databases are compared by their rows
        // instead.
        QVERIFY(Fixtures::ReadFile(first + QStringLiteral("/data0")) !=
                Fixtures::ReadFile(second + QStringLiteral("/data0")));
        const auto a = Fixtures::ReadCharacters(first + QStringLiteral("/data0"), kPassword);
        const auto b = Fixtures::ReadCharacters(second + QStringLiteral("/data0"), kPassword);
        QCOMPARE(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
            QCOMPARE(a[i].fileName + a[i].name, b[i].fileName + b[i].name);
    }

    // The first build sets up the folder and the second runs after one record has changed. Only 山
    // is affected, so 1 movie is written and the other 5 are left alone.
    void changedStrokeRecordRemakesOnlyItsMovie() {
        Build(Options(QStringLiteral("changed")));
        QByteArray record = Fixtures::ReadFile(strokes_ + QStringLiteral("/山.json"));
        const QByteArray original = record;
        // The text "]]]" closes the list of medians, so the replacement adds a point to the last
        // stroke and leaves the JSON well formed. The number of strokes stays the same.
        record.replace("]]]", "], [500, 500]]]");  // one more median point at the end
        Fixtures::WriteFile(strokes_ + QStringLiteral("/山.json"), record);
        const BuildSummary summary = Build(Options(QStringLiteral("changed")));
        // The record is put back before the checks, because a failed check returns at once and
        // would leave the changed record to the tests that follow.
        Fixtures::WriteFile(strokes_ + QStringLiteral("/山.json"), original);
        QCOMPARE(summary.moviesWritten, 1);
        QCOMPARE(summary.moviesUnchanged, 5);
    }

    // The full build makes 6 character movies. Building again with a limit of 2 must remove the 4
    // that no longer have a row, and keep the title movie, which belongs to no character.
    void limitKeepsTheFirstCharactersAndRemovesTheRest() {
        Build(Options(QStringLiteral("limited")));
        const BuildSummary summary = Build(Options(QStringLiteral("limited"), 2));
        QCOMPARE(summary.considered, 2);
        QCOMPARE(summary.rows, 2);
        QCOMPARE(summary.staleMoviesRemoved, 4);
        const QStringList movies =
            QDir(root_.filePath(QStringLiteral("limited/data"))).entryList({"*.swf"});
        // The two most used.
        QCOMPARE(movies, (QStringList{"bjflash.swf", "wo3_6211.swf", "yi1_4e00.swf"}));
    }

    // The program's own record sets, given the program's connection string,
    // read and update the folder's data0.
    void theProgramOpensTheFolder() {
        BuilderOptions options = Options(QStringLiteral("program"));
        // The program's connection string carries the program's password, so the folder must be
        // built with that one and not with the test's.
        options.password = installation::DatabasePassword();
        Build(options);
        // While this object lives, the program takes the built folder for its own. It must exist
        // before the connection strings are asked for.
        auto programFolder = std::make_unique<ProgramFolderOverride>(options.outputFolder);
        TADOQuery learning;
        learning.SetConnectionString(RuntimeConnectionString());
        learning.SQL().Add(query::GradeInEffect(2));
        learning.Open();
        // Grade 2 holds 山, 为 and 水, and the record set opens on the first of them.
        QCOMPARE(learning.RecordCount(), 3);
        QCOMPARE(learning.FieldByName(QStringLiteral("名称"))->AsString(), QStringLiteral("山"));
        QCOMPARE(learning.FieldByName(QStringLiteral("文件名"))->AsString(),
                 QStringLiteral("shan1_5c71"));
        TADOQuery settings;
        settings.SetConnectionString(RuntimeConnectionString());
        settings.SQL().Add(query::kSettingsRow);
        settings.Open();
        QCOMPARE(settings.FieldByName(QStringLiteral("复读次数"))->AsInteger(), 2);
        settings.Edit();
        settings.FieldByName(QStringLiteral("次数"))->SetAsInteger(1);
        settings.Post();
        // The override ends before the check, which names the file by its full path. Reading
        // through a separate connection shows that Post reached the file and not just the record
        // set; index 1 is 次数, the second column ReadSettings selects.
        programFolder.reset();
        QCOMPARE(Fixtures::ReadSettings(options.outputFolder + QStringLiteral("/data0"),
                                        options.password)[1],
                 1);
    }

    // Runs the real executable twice, once with good inputs and once with a missing Unihan folder.
    // No password is passed, so the result must open with the program's own.
    void commandLineTakesItsInputsAndFailsLoudly() {
        QProcess builder;
        const QString output = root_.filePath(QStringLiteral("tool"));
        builder.start(QStringLiteral(BUILDER_EXECUTABLE), {"--output", output, "--unihan", unihan_,
                                                           "--strokes", strokes_, "--limit", "1"});
        // Allows two minutes, as the default of 30 seconds may be too short for a whole build on a
        // slow machine.
        QVERIFY(builder.waitForFinished(120000));
        QCOMPARE(builder.exitCode(), 0);
        QVERIFY(builder.readAllStandardOutput().contains("rows in 表1: 1 (grade 1: 1)"));
        const auto rows = Fixtures::ReadCharacters(output + QStringLiteral("/data0"),
                                                   installation::DatabasePassword());
        QCOMPARE(rows.size(), size_t(1));
        builder.start(QStringLiteral(BUILDER_EXECUTABLE),
                      {"--output", output, "--unihan", root_.filePath(QStringLiteral("nowhere")),
                       "--strokes", strokes_});
        QVERIFY(builder.waitForFinished(120000));
        // A failure must show in both ways: an exit code for scripts, and a message naming the
        // file that was looked for.
        QCOMPARE(builder.exitCode(), 1);
        QVERIFY(builder.readAllStandardError().contains("no Unihan_OtherMappings.txt"));
    }
};

// A QCoreApplication is enough, because frames are drawn into a QImage, so the tests run without a
// display.
QTEST_GUILESS_MAIN(TestProgramFolder)
#include "TestProgramFolder.moc"
