/*
 * Follows the way from Unihan text to the graded list of characters. UnihanDatabase reads
 * tab-separated lines into one record per character, CharacterReadings puts the record's readings
 * in order, and CharacterCatalogue ranks the characters and cuts the ranking into grades, asking a
 * callback for stroke counts. The rules are tested on short texts, where one detail decides each
 * outcome. Other tests read the database and catalogue that initTestCase builds once from the
 * installed tables, and these need those data folders to be present.
 */
#include <QtTest>

#include "tools/programfolder/CharacterCatalogue.h"
#include "tools/programfolder/CharacterReadings.h"
#include "tools/programfolder/InputFile.h"
#include "tools/programfolder/Pinyin.h"
#include "tools/programfolder/StrokeLibrary.h"
#include "tools/programfolder/UnihanDatabase.h"

using namespace programfolder;

namespace {

// Returns a pointer into the vector, valid only while the vector lives unchanged. Null means that
// the character has no entry, which the tests of left-out characters rely on.
const CatalogueEntry* Find(const std::vector<CatalogueEntry>& entries, char32_t character) {
    for (const CatalogueEntry& entry : entries)
        if (entry.character == character) return &entry;
    return nullptr;
}

// Gives the whole code point, also for a character that takes two UTF-16 units, and 0 for an empty
// text.
char32_t First(const QString& text) {
    return text.toUcs4().value(0);
}

}  // namespace

// Reading the Unihan tables and choosing, grading and reading the characters
// a mainland child learns.
class TestUnihanCatalogue : public QObject {
    Q_OBJECT
    UnihanDatabase real_;
    // Collects problems from the tables, the stroke records and the catalogue together;
    // installedGradesFollowTheCurriculum later requires that there are none.
    Diagnostics realDiagnostics_;
    Catalogue realCatalogue_;

  private slots:
    void initTestCase() {
        realDiagnostics_.SetEcho(false);
        // The three tables go into the same database, because the fields of one character are
        // spread over them.
        for (const char* name :
             {"Unihan_OtherMappings.txt", "Unihan_Readings.txt", "Unihan_DictionaryLikeData.txt"}) {
            // An empty path means that the table was not found. Failing here keeps Qt Test from
            // running the other tests on an empty database.
            const QString path =
                InputFile::Locate(QStringLiteral(SHIZI_UNIHAN_DATA "/") + QLatin1String(name));
            QVERIFY2(!path.isEmpty(), name);
            real_.Read(path, realDiagnostics_);
        }
        const StrokeLibrary library(QStringLiteral(SHIZI_STROKE_DATA));
        // The callback answers 0 for a character whose strokes cannot be loaded, and the catalogue
        // then counts it as being without strokes.
        realCatalogue_ = CharacterCatalogue::Build(
            real_,
            [&library, this](char32_t c) {
                const auto strokes = library.Load(c, realDiagnostics_);
                return strokes ? static_cast<int>(strokes->outlines.size()) : 0;
            },
            realDiagnostics_);
    }

    void malformedLineIsReportedWithFileAndLine_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        // Each row is one bad line with part of the message it must cause.
        QTest::newRow("spaces instead of tabs") << "U+6C34 kTGH 2013:1"
                                                << "separated by tabs";
        // A line needs two tabs, for code point, field and value.
        QTest::newRow("one tab only") << "U+6C34\tkTGH"
                                      << "separated by tabs";
        QTest::newRow("code point without U+") << "6C34\tkTGH\t2013:1"
                                               << "bad code point";
        // Unicode ends at U+10FFFF, so this is the first number beyond it.
        QTest::newRow("code point beyond Unicode") << "U+110000\tkMandarin\tshuǐ"
                                                   << "bad code point";
        QTest::newRow("code point not hex") << "U+6G34\tkMandarin\tshuǐ"
                                            << "bad code point";
        QTest::newRow("field without k") << "U+6C34\tTGH\t2013:1"
                                         << "bad field name";
        // A value made of a single blank counts as empty.
        QTest::newRow("empty value") << "U+6C34\tkMandarin\t "
                                     << "empty value";
        // The value has to be the table's year, a colon and the character's number.
        QTest::newRow("table number missing") << "U+6C34\tkTGH\t2013"
                                              << "bad table number";
        QTest::newRow("table number not a number") << "U+6C34\tkTGH\t2013:one"
                                                   << "bad table number";
        // A dictionary reading is preceded by its place and a colon.
        QTest::newRow("dictionary reading without place") << "U+6C34\tkTGHZ2013\tshuǐ"
                                                          << "bad dictionary reading";
        // The place is made of digits around a dot, so the letter in 12a spoils it.
        QTest::newRow("dictionary place not numbers") << "U+6C34\tkTGHZ2013\t12a.100:shuǐ"
                                                      << "bad dictionary reading";
        QTest::newRow("dictionary reading empty") << "U+6C34\tkTGHZ2013\t356.070:"
                                                  << "bad dictionary reading";
        QTest::newRow("count without parentheses") << "U+6C34\tkHanyuPinlu\tshuǐ 2819"
                                                   << "bad reading count";
        QTest::newRow("count not a number") << "U+6C34\tkHanyuPinlu\tshuǐ(many)"
                                            << "bad reading count";
        QTest::newRow("frequency six") << "U+6C34\tkFrequency\t6"
                                       << "not 1 to 5";
        // Readings carry tone marks; digits belong to the form that Pinyin::Numbered makes.
        QTest::newRow("reading with tone digit") << "U+6C34\tkMandarin\tshui3"
                                                 << "bad reading";
    }
    void malformedLineIsReportedWithFileAndLine() {
        QFETCH(QString, line);
        QFETCH(QString, message);
        // The bad line stands third. The comment line before it counts too, which is why the
        // report must say fixture.txt:3.
        const QByteArray text =
            "# comment\nU+6211\tkTGH\t2013:3\n" + line.toUtf8() + "\nU+6211\tkMandarin\twǒ\n";
        UnihanDatabase unihan;
        Diagnostics diagnostics;
        diagnostics.SetEcho(false);
        unihan.ReadText(text, QStringLiteral("fixture.txt"), diagnostics);
        // One bad line makes exactly one entry.
        QCOMPARE(diagnostics.Count(Problem::MalformedUnihanLine), 1);
        const QString report = diagnostics.Lines().value(0);
        QVERIFY2(report.startsWith(QStringLiteral("fixture.txt:3: ")), qPrintable(report));
        QVERIFY2(report.contains(message), qPrintable(report));
        // The lines around the bad one are still taken.
        QCOMPARE(unihan.Find(0x6211)->standardNumber, 3);
        // This reading comes from the line after the bad one, so reading went on past it.
        QCOMPARE(unihan.Find(0x6211)->readings, QStringList{QStringLiteral("wǒ")});
    }

    void wellFormedLinesRaiseNothing() {
        // Unusual but legal input: a comment that holds a tab and a field name, an empty line, a
        // carriage return, an unknown field, two places for one reading, and a last line without a
        // line break.
        const QByteArray text =
            "#\tkMandarin\n\nU+6C34\tkMandarin\tshuǐ\r\nU+4E48\tkSemanticVariant\tU+5E7A<"
            "kMatthews\n"
            "U+4E48\tkSomeFutureField\tanything at all\nU+4E48\tkTGH\t2013:111\n"
            "U+4E86\tkTGHZ2013\t212.080:le 223.010,223.020:liǎo\n"
            "U+4E86\tkHanyuPinlu\tle(30101) liǎo(654) liào(19)\nU+4E86\tkFrequency\t1\n"
            "U+5463\tkTGHZ2013\t240.030:m̀\n"
            "U+5171\tkMandarin\tgòng gōng";
        UnihanDatabase unihan;
        Diagnostics diagnostics;
        diagnostics.SetEcho(false);
        unihan.ReadText(text, QStringLiteral("fixture.txt"), diagnostics);
        QCOMPARE(diagnostics.Total(), 0);
        // The line ended in a carriage return and a line feed, and neither has become part of the
        // reading.
        QCOMPARE(unihan.Find(0x6C34)->readings, QStringList{QStringLiteral("shuǐ")});
        QCOMPARE(unihan.Find(0x4E48)->standardNumber, 111);
        const UnihanRecord* le = unihan.Find(0x4E86);
        // The two places given for liǎo, 223.010 and 223.020, make one reading.
        QCOMPARE(le->standardReadings, (QStringList{"le", "liǎo"}));
        QCOMPARE(le->usage.at(QStringLiteral("liǎo")), 654);
        // The total includes liào, which the dictionary field does not list: 30101 + 654 + 19 =
        // 30774.
        QCOMPARE(le->UsageTotal(), 30101 + 654 + 19);
        QCOMPARE(le->frequency, 1);
        // kMandarin may hold several readings, separated by a blank.
        QCOMPARE(unihan.Find(0x5171)->readings.size(), 2);
        // Written as m and a combining accent, since Unicode has no single letter for it.
        QCOMPARE(unihan.Find(0x5463)->standardReadings, QStringList{QStringLiteral("m̀")});
    }

    void readingsInTheOrderShown_data() {
        QTest::addColumn<QString>("dictionary");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<QString>("mandarin");
        QTest::addColumn<QStringList>("shown");
        // The dictionary decides which readings are shown. zi has by far the higher count, 6853
        // against 1114, but is left out because the dictionary gives only zǐ.
        QTest::newRow("the dictionary's reading, not kMandarin's") << "491.190:zǐ"
                                                                   << "zi(6853) zǐ(1114)"
                                                                   << "zi" << QStringList{"zǐ"};
        // The dictionary has cháng first; the counts, 1879 against 1179, turn the order round.
        QTest::newRow("the most counted first") << "038.110:cháng 466.110:zhǎng"
                                                << "zhǎng(1879) cháng(1179)"
                                                << "zhǎng" << QStringList{"zhǎng", "cháng"};
        // héng has no count and goes last, although the dictionary places it before xíng.
        QTest::newRow("uncounted after the counted, in the dictionary's order")
            << "131.140:háng 136.100:héng 408.120:xíng"
            << "xíng(2943) háng(218)"
            << "xíng" << QStringList{"xíng", "háng", "héng"};
        // By count de would lead with 7394 against 4976, but a reading with a tone is put before
        // it.
        QTest::newRow("a neutral tone never first") << "069.070:de 072.060:dì"
                                                    << "de(7394) dì(4976)"
                                                    << "de dì" << QStringList{"dì", "de"};
        // Sorted by count this is de, dì, dí and then dī without a count. The first toned reading,
        // dì, moves to the front and the others follow as they were.
        QTest::newRow("the toned reading moves ahead, the rest keep their order")
            << "069.080:de 070.170:dī 071.080:dí 072.100:dì"
            << "de(75596) dì(157) dí(84)"
            << "de" << QStringList{"dì", "de", "dí", "dī"};
        // With no toned reading to move ahead, the neutral one stays first.
        QTest::newRow("only neutral tones") << "069.080:de"
                                            << "de(100)"
                                            << "de" << QStringList{"de"};
        // lǐ stands at two places but is shown once; li is counted but not in the dictionary, so
        // it is dropped.
        QTest::newRow("a reading listed at two places once") << "215.210,215.220:lǐ"
                                                             << "lǐ(8067) li(754)"
                                                             << "lǐ" << QStringList{"lǐ"};
        // Without dictionary readings, kMandarin supplies them, and the counts still decide the
        // order: gòng with 50 goes before gōng with none.
        QTest::newRow("kMandarin where the dictionary has nothing")
            << ""
            << "gòng(50)"
            << "gōng gòng" << QStringList{"gòng", "gōng"};
        QTest::newRow("no reading at all") << ""
                                           << ""
                                           << "" << QStringList{};
    }
    void readingsInTheOrderShown() {
        QFETCH(QString, dictionary);
        QFETCH(QString, counts);
        QFETCH(QString, mandarin);
        QFETCH(QStringList, shown);
        QStringList lines;
        // A line is added only for a column with content, because an empty value would be reported
        // as malformed.
        if (!dictionary.isEmpty()) lines << "U+5171\tkTGHZ2013\t" + dictionary;
        if (!counts.isEmpty()) lines << "U+5171\tkHanyuPinlu\t" + counts;
        if (!mandarin.isEmpty()) lines << "U+5171\tkMandarin\t" + mandarin;
        // Gives the character a record even when the row has no readings, so that Find below has
        // something to return.
        lines << "U+5171\tkTGH\t2013:1";
        UnihanDatabase unihan;
        Diagnostics diagnostics;
        diagnostics.SetEcho(false);
        unihan.ReadText(lines.join(QLatin1Char('\n')).toUtf8(), QStringLiteral("fixture.txt"),
                        diagnostics);
        QCOMPARE(diagnostics.Total(), 0);
        QCOMPARE(CharacterReadings::Ordered(*unihan.Find(0x5171)), shown);
        // The spoken reading is the first of those shown. value(0) gives an empty string for an
        // empty list, which is what is expected without readings.
        QCOMPARE(CharacterReadings::Spoken(*unihan.Find(0x5171)), shown.value(0));
    }

    void rankedAndCutIntoGrades_data() {
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("grade");
        // With grades of 2, 2, 1 and 1, places 1 and 2 are grade one, 3 and 4 grade two, 5 grade
        // three and 6 grade four.
        QTest::newRow("most counted") << "我" << 1;
        // The counts of all readings are added: wèi 2 and wéi 2 make 4, which beats the 3 of 山.
        QTest::newRow("counted over readings: 2 + 2 beats 3") << "为" << 1;
        QTest::newRow("counted once") << "山" << 2;
        // A count of 1 is enough to stand before 学, although 学 has the better kFrequency, 2
        // against 5. Counts are compared before kFrequency.
        QTest::newRow("counted once, more than the uncounted") << "水" << 2;
        QTest::newRow("uncounted, kFrequency 2") << "学" << 3;
        // Both have kFrequency 3, so the stroke counts decide: 1 for 一 against 7 for 体. 一 takes
        // the sixth and last place.
        QTest::newRow("uncounted, kFrequency 3, fewer strokes than 体") << "一" << 4;
        QTest::newRow("uncounted, kFrequency 3, more strokes: beyond the grades") << "体" << 0;
        // Without count or kFrequency it ranks after 体, which is itself already past the last
        // place.
        QTest::newRow("uncounted, no kFrequency: beyond the grades") << "人" << 0;
        // Its number in the table is 3501, one past the end of the first level.
        QTest::newRow("second level of the table") << "乾" << 0;
        QTest::newRow("not in the table") << "麽" << 0;
        QTest::newRow("no stroke data") << "川" << 0;
        QTest::newRow("no reading") << "乙" << 0;
    }
    void rankedAndCutIntoGrades() {
        QFETCH(QString, character);
        QFETCH(int, grade);
        Diagnostics diagnostics;
        diagnostics.SetEcho(false);
        const Catalogue catalogue = FixtureCatalogue(diagnostics);
        const CatalogueEntry* entry = Find(catalogue.entries, First(character));
        // Grade 0 in the table stands for a character that has no entry.
        QCOMPARE(entry ? entry->grade : 0, grade);
    }

    void catalogueCountsWhatItLeftOut() {
        Diagnostics diagnostics;
        diagnostics.SetEcho(false);
        const Catalogue catalogue = FixtureCatalogue(diagnostics);
        QStringList listed;
        // Joins character and grade, so that a single comparison checks the ranking, the grades
        // and that there are no other entries.
        for (const CatalogueEntry& entry : catalogue.entries)
            listed << entry.Text() + QString::number(entry.grade);
        QCOMPARE(listed, (QStringList{"我1", "为1", "山2", "水2", "学3", "一4"}));
        // The numbers 1 to 9 and 3500 make ten. They divide into six entries, one without strokes,
        // two beyond the grades and one without a reading.
        QCOMPARE(catalogue.firstLevel, 10);  // 川 and 乙 included, 乾 and 麽 not
        QCOMPARE(catalogue.withoutStrokes, 1);
        // These are 体 and 人, which ranked seventh and eighth for six places.
        QCOMPARE(catalogue.beyondGrades, 2);
        QCOMPARE(diagnostics.Count(Problem::NoReading), 1);
        QVERIFY(diagnostics.Lines().value(0).startsWith(QStringLiteral("U+4E59 乙")));
    }

    // Checked against the 2013 standard and a mainland first-grade reader.
    void knownCharactersFromTheInstalledTables_data() {
        // The grade is given as a range, because the exact one depends on where the ranking of the
        // installed tables is cut.
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("lowestGrade");
        QTest::addColumn<int>("highestGrade");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("fileName");
        // A file name is made of the first reading with its tone as a digit, an underscore and the
        // code point in hexadecimal; 市 is U+5E02.
        QTest::newRow("市, not its look-alike 巿") << "市" << 1 << 2 << "shì"
                                                   << "shi4_5e02";
        QTest::newRow("天, first lesson") << "天" << 1 << 1 << "tiān"
                                          << "tian1_5929";
        QTest::newRow("地, first lesson, toned first") << "地" << 1 << 1 << "dì / de"
                                                       << "di4_5730";
        QTest::newRow("子") << "子" << 1 << 1 << "zǐ"
                            << "zi3_5b50";
        // The caption puts the toned reading first, and the file name follows it: liao3, not le5.
        QTest::newRow("了, toned before neutral") << "了" << 1 << 1 << "liǎo / le"
                                                  << "liao3_4e86";
        QTest::newRow("长, both readings") << "长" << 1 << 1 << "zhǎng / cháng"
                                           << "zhang3_957f";
        QTest::newRow("里, the standard form") << "里" << 1 << 2 << "lǐ"
                                               << "li3_91cc";
        QTest::newRow("我") << "我" << 1 << 1 << "wǒ"
                            << "wo3_6211";
        // The caption keeps ü, while the file name writes it as v.
        QTest::newRow("女, ü") << "女" << 1 << 2 << "nǚ"
                               << "nv3_5973";
        QTest::newRow("绿, ü") << "绿" << 1 << 6 << "lǜ / lù"
                               << "lv4_7eff";
        QTest::newRow("甚") << "甚" << 1 << 6 << "shèn"
                            << "shen4_751a";
        QTest::newRow("绩") << "绩" << 1 << 6 << "jì"
                            << "ji4_7ee9";
        QTest::newRow("罗") << "罗" << 1 << 6 << "luó"
                            << "luo2_7f57";
        QTest::newRow("迹") << "迹" << 1 << 6 << "jì"
                            << "ji4_8ff9";
        QTest::newRow("框") << "框" << 1 << 6 << "kuàng"
                            << "kuang4_6846";
        QTest::newRow("驯") << "驯" << 1 << 6 << "xùn"
                            << "xun4_9a6f";
        QTest::newRow("脊") << "脊" << 1 << 6 << "jǐ"
                            << "ji3_810a";
    }
    void knownCharactersFromTheInstalledTables() {
        QFETCH(QString, character);
        QFETCH(int, lowestGrade);
        QFETCH(int, highestGrade);
        QFETCH(QString, caption);
        QFETCH(QString, fileName);
        const CatalogueEntry* entry = Find(realCatalogue_.entries, First(character));
        // Must come before the lines below, which read through the pointer.
        QVERIFY(entry);
        QVERIFY2(entry->grade >= lowestGrade && entry->grade <= highestGrade,
                 qPrintable(QString::number(entry->grade)));
        QCOMPARE(entry->Caption(), caption);
        QCOMPARE(entry->FileName(), fileName);
    }

    // Rare or beyond primary school, or not the standard's form.
    void charactersLeftOutOfTheInstalledTables_data() {
        QTest::addColumn<QString>("character");
        // The two look nearly the same but have different code points, so mixing them up would go
        // unnoticed by eye.
        QTest::newRow("巿, look-alike of 市") << "巿";
        QTest::newRow("裏, traditional 里") << "裏";
        QTest::newRow("淨, traditional 净") << "淨";
        QTest::newRow("週, traditional 周") << "週";
        QTest::newRow("牠, variant of 它") << "牠";
        QTest::newRow("學, traditional 学") << "學";
        QTest::newRow("喔, second level") << "喔";
        QTest::newRow("彷, second level") << "彷";
        QTest::newRow("潦, second level") << "潦";
        QTest::newRow("萎, first level but rarely used") << "萎";
        QTest::newRow("辗, first level but rarely used") << "辗";
    }
    // Checks only that there is no entry, whatever the reason for leaving the character out.
    void charactersLeftOutOfTheInstalledTables() {
        QFETCH(QString, character);
        QVERIFY(!Find(realCatalogue_.entries, First(character)));
    }

    // Missing from the earlier, Hong Kong based list.
    void standardCharactersPresent_data() {
        QTest::addColumn<QString>("character");
        // The character also names its row, so a failure shows which one is missing.
        for (const char* c : {"净", "唇", "碱", "叹", "涌", "拼", "凄", "欲", "梁"})
            QTest::newRow(c) << QString::fromUtf8(c);
    }
    void standardCharactersPresent() {
        QFETCH(QString, character);
        QVERIFY(Find(realCatalogue_.entries, First(character)));
    }

    // Readings of characters outside the grades are chosen by the same rule.
    void readingsOfRareCharacters_data() {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("spoken");
        // The expected reading differs from the kMandarin one named in the row, so taking
        // kMandarin first would fail here.
        QTest::newRow("喔, not kMandarin's ō") << "喔"
                                               << "wō";
        QTest::newRow("萎, not kMandarin's wēi") << "萎"
                                                 << "wěi";
        QTest::newRow("彷, not kMandarin's fǎng") << "彷"
                                                  << "páng";
        QTest::newRow("潦, not kMandarin's lǎo") << "潦"
                                                 << "liáo";
        QTest::newRow("辗, not kMandarin's niǎn") << "辗"
                                                  << "zhǎn";
    }
    void readingsOfRareCharacters() {
        QFETCH(QString, character);
        QFETCH(QString, spoken);
        // Asks the database and not the catalogue, because these characters have no catalogue
        // entry. They must be in the installed tables, since the result of Find is dereferenced.
        QCOMPARE(CharacterReadings::Spoken(*real_.Find(First(character))), spoken);
    }

    void installedGradesFollowTheCurriculum() {
        // A single malformed line, unreadable stroke record or missing reading fails the test and
        // is printed.
        QVERIFY2(realDiagnostics_.Total() == 0,
                 qPrintable(realDiagnostics_.Lines().join(QLatin1Char('\n'))));
        std::map<int, int> perGrade;
        for (const CatalogueEntry& entry : realCatalogue_.entries) {
            ++perGrade[entry.grade];
            // Numbers 1 to 3500 are the first level of the standard's table.
            QVERIFY(entry.standardNumber >= 1 && entry.standardNumber <= 3500);
        }
        // The sums run on from grade to grade. The bounds allow 50 either way around 1600
        // characters by grade two, 2500 by grade four and 3000 by grade six.
        const int byGradeTwo = perGrade[1] + perGrade[2];
        const int byGradeFour = byGradeTwo + perGrade[3] + perGrade[4];
        const int byGradeSix = byGradeFour + perGrade[5] + perGrade[6];
        QVERIFY2(byGradeTwo >= 1550 && byGradeTwo <= 1650, qPrintable(QString::number(byGradeTwo)));
        // The first two grades share their characters about evenly, so a shift between them is
        // noticed even when their sum is right.
        QVERIFY2(qAbs(perGrade[1] - perGrade[2]) <= 50, "grades one and two unequal");
        QVERIFY2(byGradeFour >= 2450 && byGradeFour <= 2550,
                 qPrintable(QString::number(byGradeFour)));
        QVERIFY2(byGradeSix >= 2950 && byGradeSix <= 3050, qPrintable(QString::number(byGradeSix)));
        QCOMPARE(realCatalogue_.firstLevel, 3500);
        // The three groups make up the whole first level, so no character is lost or counted
        // twice, and none is left over for lack of a reading.
        QCOMPARE(realCatalogue_.entries.size() + realCatalogue_.withoutStrokes +
                     realCatalogue_.beyondGrades,
                 size_t(3500));
    }

    // No character of a later grade is used more than one of an earlier grade.
    void installedGradesFollowUse() {
        const auto& entries = realCatalogue_.entries;
        for (size_t i = 1; i < entries.size(); ++i) {
            // Grades must not fall along the list, so a grade forms one unbroken run and its
            // border lies between two neighbours.
            QVERIFY(entries[i - 1].grade <= entries[i].grade);
            // Use is compared only across a border, between the last entry of one grade and the
            // first of the next; the order within a grade is not checked here.
            if (entries[i - 1].grade < entries[i].grade)
                QVERIFY2(!CharacterCatalogue::UsedMore(entries[i], entries[i - 1]),
                         qPrintable(entries[i].Text()));
        }
        // A set keeps equal names once, so equal sizes mean that no two entries share a file name.
        // Characters that sound alike, such as 绩 and 迹, are told apart by the code point: ji4_7ee9
        // and ji4_8ff9.
        QSet<QString> fileNames;
        for (const CatalogueEntry& entry : entries) fileNames.insert(entry.FileName());
        QCOMPARE(fileNames.size(), static_cast<qsizetype>(entries.size()));
    }

    void numberedPinyin_data() {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("numbered");
        QTest::newRow("first tone") << "yī"
                                    << "yi1";
        QTest::newRow("second tone") << "xué"
                                     << "xue2";
        QTest::newRow("third tone") << "wǒ"
                                    << "wo3";
        QTest::newRow("fourth tone") << "wèi"
                                     << "wei4";
        // A syllable without a tone mark gets the digit 5.
        QTest::newRow("neutral tone") << "de"
                                      << "de5";
        // ü becomes v, and its tone mark is read separately: ǜ is v with the fourth tone.
        QTest::newRow("ü with tone") << "lǜ"
                                     << "lv4";
        // The two dots alone are not a tone mark, so the tone is 5.
        QTest::newRow("ü without tone") << "lü"
                                        << "lv5";
        // The result is in small letters even when the input is not.
        QTest::newRow("capital letter") << "Shuǐ"
                                        << "shui3";
        // The mark may sit on a consonant when the syllable has no vowel.
        QTest::newRow("syllabic n") << "ǹg"
                                    << "ng4";
    }
    void numberedPinyin() {
        QFETCH(QString, marked);
        QFETCH(QString, numbered);
        QCOMPARE(Pinyin::Numbered(marked), numbered);
    }

  private:
    // Counts, frequencies and stroke counts chosen so that each rule of the
    // ranking decides one place; grades of 2, 2, 1 and 1 characters.
    static Catalogue FixtureCatalogue(Diagnostics& diagnostics) {
        UnihanDatabase unihan;
        // The left-out characters mostly fail in one point alone. 川 has a reading but no strokes,
        // 乙 has a stroke count but no reading, and 乾 and 麽 have both but are not in the first
        // level.
        unihan.ReadText(
            "U+6211\tkTGH\t2013:1\nU+4E3A\tkTGH\t2013:2\nU+5C71\tkTGH\t2013:3\n"
            "U+6C34\tkTGH\t2013:4\nU+5B66\tkTGH\t2013:5\nU+4E00\tkTGH\t2013:6\n"
            "U+4F53\tkTGH\t2013:7\nU+4EBA\tkTGH\t2013:8\nU+5DDD\tkTGH\t2013:9\n"
            "U+4E59\tkTGH\t2013:3500\nU+4E7E\tkTGH\t2013:3501\n"
            "U+6211\tkHanyuPinlu\twǒ(5)\nU+4E3A\tkHanyuPinlu\twèi(2) wéi(2)\n"
            "U+5C71\tkHanyuPinlu\tshān(3)\nU+6C34\tkHanyuPinlu\tshuǐ(1)\n"
            "U+5B66\tkFrequency\t2\nU+4E00\tkFrequency\t3\nU+4F53\tkFrequency\t3\n"
            "U+6C34\tkFrequency\t5\n"
            "U+6211\tkTGHZ2013\t1.1:wǒ\nU+4E3A\tkTGHZ2013\t1.1:wéi 1.2:wèi\n"
            "U+5C71\tkTGHZ2013\t1.1:shān\nU+6C34\tkTGHZ2013\t1.1:shuǐ\n"
            "U+5B66\tkTGHZ2013\t1.1:xué\nU+4E00\tkTGHZ2013\t1.1:yī\nU+4F53\tkTGHZ2013\t1.1:tǐ\n"
            "U+4EBA\tkMandarin\trén\nU+5DDD\tkMandarin\tchuān\nU+4E7E\tkMandarin\tqián\n"
            "U+9EBD\tkMandarin\tme\n",
            QStringLiteral("fixture.txt"), diagnostics);
        // Stands in for the stroke library. 川 is missing from the map on purpose and so gets 0,
        // the answer for no stroke data.
        const auto strokes = [](char32_t c) {
            const std::map<char32_t, int> counts = {{U'我', 7}, {U'为', 4},  {U'山', 3}, {U'水', 4},
                                                    {U'学', 8}, {U'一', 1},  {U'体', 7}, {U'人', 2},
                                                    {U'乙', 1}, {U'乾', 11}, {U'麽', 14}};
            const auto it = counts.find(c);
            return it == counts.end() ? 0 : it->second;
        };
        // Six places for the eight characters that have both strokes and a reading, so that two
        // remain beyond the grades.
        return CharacterCatalogue::Build(unihan, strokes, diagnostics, {2, 2, 1, 1});
    }
};

QTEST_GUILESS_MAIN(TestUnihanCatalogue)
#include "TestUnihanCatalogue.moc"
