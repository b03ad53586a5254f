/*
 * Checks the text that tagName returns for a numeric tag code. One test holds a table of codes
 * with their expected names, in which a code without a name must come back as "Tag" and its
 * number; the other walks a range of codes and requires a different string for each. Both are pure
 * string checks, so the program runs without a GUI.
 */
#include <QtTest>
#include <set>

#include "platform/swf/TagName.h"

using namespace swf;

// The names errors and the renderer's tag counts show, spelt as the file
// format spells them.
class TestTagName : public QObject {
    Q_OBJECT
  private slots:
    void namesAsTheFormatSpellsThem_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("first") << 0 << "End";
        QTest::newRow("shape") << 2 << "DefineShape";
        QTest::newRow("gap before PlaceObject") << 3 << "Tag 3";
        QTest::newRow("JPEG in capitals") << 8 << "JPEGTables";
        QTest::newRow("JPEG 2") << 21 << "DefineBitsJPEG2";
        QTest::newRow("read by no reader") << 23 << "DefineButtonCxform";
        QTest::newRow("sprite") << 39 << "DefineSprite";
        QTest::newRow("CSM in capitals") << 74 << "CSMTextSettings";
        QTest::newRow("ABC in capitals") << 82 << "DoABC";
        QTest::newRow("JPEG 4") << 90 << "DefineBitsJPEG4";
        QTest::newRow("last known") << 91 << "DefineFont4";
        QTest::newRow("past the last") << 92 << "Tag 92";
        QTest::newRow("largest code") << 1023 << "Tag 1023";
        QTest::newRow("beyond ten bits") << 65535 << "Tag 65535";
    }
    void namesAsTheFormatSpellsThem() {
        QFETCH(int, code);
        QFETCH(QString, name);
        // uint16_t holds 65535 exactly, so even the last row reaches tagName with its number
        // unchanged.
        QCOMPARE(QString::fromStdString(tagName(static_cast<uint16_t>(code))), name);
    }

    // A row copied without its name changed would give two codes one name.
    void noTwoCodesShareAName() {
        std::set<std::string> seen;
        // Covers all codes that fit in ten bits, 0 to 1023. Codes without a name also pass, since
        // the fallback contains their number.
        for (int code = 0; code < 1024; ++code)
            QVERIFY2(seen.insert(tagName(static_cast<uint16_t>(code))).second,
                     qPrintable(QString::fromStdString(tagName(static_cast<uint16_t>(code)))));
    }
};

QTEST_GUILESS_MAIN(TestTagName)
#include "TestTagName.moc"
