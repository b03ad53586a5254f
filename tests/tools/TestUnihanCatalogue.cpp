#include <QtTest>

#include "tools/programfolder/CharacterCatalogue.h"
#include "tools/programfolder/InputFile.h"
#include "tools/programfolder/Pinyin.h"
#include "tools/programfolder/UnihanDatabase.h"

using namespace programfolder;

namespace {

const CatalogueEntry* Find(const std::vector<CatalogueEntry>& entries, char32_t character) {
    for (const CatalogueEntry& entry : entries)
        if (entry.character == character) return &entry;
    return nullptr;
}

char32_t First(const QString& text) {
    return text.toUcs4().value(0);
}

}  // namespace

// Reading the Unihan tables and turning graded code points into the
// characters children learn.
class TestUnihanCatalogue : public QObject {
    Q_OBJECT
    UnihanDatabase real_;
    Diagnostics realDiagnostics_;

  private slots:
    void initTestCase() {
        realDiagnostics_.SetEcho(false);
        for (const char* name :
             {"Unihan_DictionaryLikeData.txt", "Unihan_Readings.txt", "Unihan_Variants.txt"}) {
            const QString path =
                InputFile::Locate(QStringLiteral(SHIZI_UNIHAN_DATA "/") + QLatin1String(name));
            QVERIFY2(!path.isEmpty(), name);
            real_.Read(path, realDiagnostics_);
        }
    }

    void malformedLineIsReportedWithFileAndLine_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("spaces instead of tabs") << "U+6C34 kGradeLevel 1"
                                                << "separated by tabs";
        QTest::newRow("one tab only") << "U+6C34\tkGradeLevel"
                                      << "separated by tabs";
        QTest::newRow("code point without U+") << "6C34\tkGradeLevel\t1"
                                               << "bad code point";
        QTest::newRow("code point beyond Unicode") << "U+110000\tkMandarin\tshuǐ"
                                                   << "bad code point";
        QTest::newRow("code point not hex") << "U+6G34\tkMandarin\tshuǐ"
                                            << "bad code point";
        QTest::newRow("field without k") << "U+6C34\tGradeLevel\t1"
                                         << "bad field name";
        QTest::newRow("empty value") << "U+6C34\tkMandarin\t "
                                     << "empty value";
        QTest::newRow("grade seven") << "U+6C34\tkGradeLevel\t7"
                                     << "not 1 to 6";
        QTest::newRow("grade in words") << "U+6C34\tkGradeLevel\tone"
                                        << "not 1 to 6";
        QTest::newRow("variant not a code point") << "U+6C34\tkSimplifiedVariant\t6C34"
                                                  << "bad variant";
        QTest::newRow("reading with tone digit") << "U+6C34\tkMandarin\tshui3"
                                                 << "bad reading";
    }
    void malformedLineIsReportedWithFileAndLine() {
        QFETCH(QString, line);
        QFETCH(QString, message);
        const QByteArray text =
            "# comment\nU+6211\tkGradeLevel\t1\n" + line.toUtf8() + "\nU+6211\tkMandarin\twǒ\n";
        UnihanDatabase unihan;
        Diagnostics diagnostics;
        diagnostics.SetEcho(false);
        unihan.ReadText(text, QStringLiteral("fixture.txt"), diagnostics);
        QCOMPARE(diagnostics.Count(Problem::MalformedUnihanLine), 1);
        const QString report = diagnostics.Lines().value(0);
        QVERIFY2(report.startsWith(QStringLiteral("fixture.txt:3: ")), qPrintable(report));
        QVERIFY2(report.contains(message), qPrintable(report));
        // The lines around the bad one are still taken.
        QCOMPARE(unihan.Find(0x6211)->grade, 1);
        QCOMPARE(unihan.Find(0x6211)->readings, QStringList{QStringLiteral("wǒ")});
    }

    void wellFormedLinesRaiseNothing() {
        const QByteArray text =
            "#\tkMandarin\n\nU+6C34\tkMandarin\tshuǐ\r\nU+4E48\tkSimplifiedVariant\tU+4E48 U+9EBD\n"
            "U+4E48\tkSemanticVariant\tU+5E7A<kMatthews\nU+4E48\tkSomeFutureField\tanything at "
            "all\n"
            "U+5171\tkMandarin\tgòng gōng";
        UnihanDatabase unihan;
        Diagnostics diagnostics;
        diagnostics.SetEcho(false);
        unihan.ReadText(text, QStringLiteral("fixture.txt"), diagnostics);
        QCOMPARE(diagnostics.Total(), 0);
        QCOMPARE(unihan.Find(0x6C34)->readings, QStringList{QStringLiteral("shuǐ")});
        QCOMPARE(unihan.Find(0x4E48)->simplified, (std::vector<char32_t>{0x4E48, 0x9EBD}));
        QCOMPARE(unihan.Find(0x5171)->readings.size(), 2);
    }

    void simplifiedFormsAndLowestGrades_data() {
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("grade");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("source");
        QTest::newRow("traditional 學 becomes 学, graded lower than 学 itself")
            << "学" << 2 << "xué"
            << "學";
        QTest::newRow("simplified 体 graded lower than its traditional 體") << "体" << 1 << "tǐ"
                                                                            << "体";
        QTest::newRow("first of several variants") << "干" << 5 << "gān"
                                                   << "乾";
        QTest::newRow("no variant: stays as it is") << "我" << 1 << "wǒ"
                                                    << "我";
        QTest::newRow("reading of the source when the target has none") << "为" << 2 << "wèi"
                                                                        << "為";
    }
    void simplifiedFormsAndLowestGrades() {
        QFETCH(QString, character);
        QFETCH(int, grade);
        QFETCH(QString, reading);
        QFETCH(QString, source);
        Diagnostics diagnostics;
        diagnostics.SetEcho(false);
        const std::vector<CatalogueEntry> entries =
            CharacterCatalogue::Build(Fixture(diagnostics), diagnostics);
        const CatalogueEntry* entry = Find(entries, First(character));
        QVERIFY(entry);
        QCOMPARE(entry->grade, grade);
        QCOMPARE(entry->reading, reading);
        QCOMPARE(entry->source, First(source));
    }

    void catalogueListsEachCharacterOnceInGradeOrder() {
        Diagnostics diagnostics;
        diagnostics.SetEcho(false);
        const std::vector<CatalogueEntry> entries =
            CharacterCatalogue::Build(Fixture(diagnostics), diagnostics);
        QStringList listed;
        for (const CatalogueEntry& entry : entries)
            listed << entry.Text() + QString::number(entry.grade);
        // 學 and 学, 體 and 体 each give one row; 一 has no grade; 麽 has no reading.
        QCOMPARE(listed, (QStringList{"体1", "我1", "为2", "学2", "干5"}));
        QCOMPARE(diagnostics.Count(Problem::NoReading), 1);
        QVERIFY(diagnostics.Lines().value(0).startsWith(QStringLiteral("U+9EBD 麽")));
    }

    void knownCharactersFromTheInstalledTables_data() {
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("grade");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("一") << "一" << 1 << "yī"
                            << "yi1_4e00";
        QTest::newRow("我") << "我" << 1 << "wǒ"
                            << "wo3_6211";
        QTest::newRow("学 from 學") << "学" << 1 << "xué"
                                    << "xue2_5b66";
        QTest::newRow("体 from 體") << "体" << 1 << "tǐ"
                                    << "ti3_4f53";
        QTest::newRow("们 from 們, neutral tone") << "们" << 1 << "men"
                                                  << "men5_4eec";
        QTest::newRow("为 from 為") << "为" << 2 << "wèi"
                                    << "wei4_4e3a";
        QTest::newRow("女, ü") << "女" << 1 << "nǚ"
                               << "nv3_5973";
        QTest::newRow("绿 from 綠, ü") << "绿" << 1 << "lǜ"
                                       << "lv4_7eff";
    }
    void knownCharactersFromTheInstalledTables() {
        QFETCH(QString, character);
        QFETCH(int, grade);
        QFETCH(QString, reading);
        QFETCH(QString, fileName);
        Diagnostics diagnostics;
        diagnostics.SetEcho(false);
        const std::vector<CatalogueEntry> entries = CharacterCatalogue::Build(real_, diagnostics);
        const CatalogueEntry* entry = Find(entries, First(character));
        QVERIFY(entry);
        QCOMPARE(entry->grade, grade);
        QCOMPARE(entry->reading, reading);
        QCOMPARE(entry->FileName(), fileName);
    }

    void installedTablesParseCleanly() {
        QCOMPARE(realDiagnostics_.Total(), 0);
        Diagnostics diagnostics;
        diagnostics.SetEcho(false);
        const std::vector<CatalogueEntry> entries = CharacterCatalogue::Build(real_, diagnostics);
        QVERIFY(!Find(entries, 0x5B78));  // 學 only in its simplified form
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
        QTest::newRow("neutral tone") << "de"
                                      << "de5";
        QTest::newRow("ü with tone") << "lǜ"
                                     << "lv4";
        QTest::newRow("ü without tone") << "lü"
                                        << "lv5";
        QTest::newRow("capital letter") << "Shuǐ"
                                        << "shui3";
        QTest::newRow("syllabic n") << "ǹg"
                                    << "ng4";
    }
    void numberedPinyin() {
        QFETCH(QString, marked);
        QFETCH(QString, numbered);
        QCOMPARE(Pinyin::Numbered(marked), numbered);
    }

  private:
    static UnihanDatabase Fixture(Diagnostics& diagnostics) {
        UnihanDatabase unihan;
        unihan.ReadText(
            "U+5B78\tkGradeLevel\t2\nU+5B66\tkGradeLevel\t3\nU+9AD4\tkGradeLevel\t4\n"
            "U+4F53\tkGradeLevel\t1\nU+4E7E\tkGradeLevel\t5\nU+6211\tkGradeLevel\t1\n"
            "U+70BA\tkGradeLevel\t2\nU+9EBD\tkGradeLevel\t3\n"
            "U+5B78\tkSimplifiedVariant\tU+5B66\nU+9AD4\tkSimplifiedVariant\tU+4F53\n"
            "U+4E7E\tkSimplifiedVariant\tU+5E72 U+4E7E\nU+70BA\tkSimplifiedVariant\tU+4E3A\n"
            "U+5B66\tkMandarin\txué\nU+5B78\tkMandarin\txiáo\nU+4F53\tkMandarin\ttǐ\n"
            "U+5E72\tkMandarin\tgān\nU+6211\tkMandarin\twǒ\nU+70BA\tkMandarin\twèi\nU+"
            "4E00\tkMandarin\tyī\n",
            QStringLiteral("fixture.txt"), diagnostics);
        return unihan;
    }
};

QTEST_GUILESS_MAIN(TestUnihanCatalogue)
#include "TestUnihanCatalogue.moc"
