#include <QFontDatabase>
#include <QtTest>

#include "platform/swf/DeviceFonts.h"
#include "platform/swf/HtmlText.h"
#include "platform/swf/TextFieldState.h"

using namespace swf;

// The pieces of text fields that script results do not show on their own:
// reading HTML, the restrict filter and where device fonts come from.
class TestTextField : public QObject {
    Q_OBJECT
  private slots:
    void htmlBecomesText_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("condense");
        QTest::addColumn<bool>("multiline");
        QTest::addColumn<QString>("text");
        QTest::newRow("entities") << "&amp;&lt;p&gt;&nbsp;&quot;&apos;&#65;&#x42;" << false << false
                                  << QString("&<p>\u00A0\"'AB");
        QTest::newRow("unknown entity stays") << "a&bogus;b" << false << false << "a&bogus;b";
        QTest::newRow("paragraphs end lines")
            << "<p>one</p><p>two</p>" << false << true << "one\rtwo\r";
        QTest::newRow("paragraphs run on in one line")
            << "<p>one</p><p>two</p>" << false << false << "onetwo";
        QTest::newRow("breaks") << "a<br>b<BR/>c" << false << false << "a\rb\rc";
        QTest::newRow("tags dropped") << "<b>bold</b> <i>it</i> <font color='#FF0000'>red</font>"
                                      << false << false << "bold it red";
        QTest::newRow("newline kept") << "a\nb" << false << false << "a\rb";
        QTest::newRow("white condensed") << "a  \n  b" << true << false << "a b";
        QTest::newRow("unclosed tag ends") << "ab<font" << false << false << "ab";
    }
    void htmlBecomesText() {
        QFETCH(QString, html);
        QFETCH(bool, condense);
        QFETCH(bool, multiline);
        QFETCH(QString, text);
        TextFormatData f;
        QCOMPARE(HtmlText::parse(html, condense, multiline, f), text);
    }

    void htmlTakesFirstFormat() {
        TextFormatData f;
        HtmlText::parse(
            "<p align='center'><font face='Arial' size='20' color='#00FF00'>x</font>"
            "<font face='Other'>y</font></p>",
            false, true, f);
        QCOMPARE(f.font.value_or(""), QString("Arial"));
        QCOMPARE(f.size.value_or(0), 20.0);
        QCOMPARE(f.color.value_or(0), 0x00FF00u);
        QCOMPARE(f.align.value_or(""), QString("center"));
    }

    // The reference player's own output for a default field.
    void textBecomesHtml() {
        TextFormatData f = TextFormatData::fieldDefault();
        f.color = 0xFF0000;
        f.bold = true;
        QCOMPARE(
            HtmlText::write("a<b\rc", f),
            QString("<P ALIGN=\"LEFT\"><FONT FACE=\"Times New Roman\" SIZE=\"12\" "
                    "COLOR=\"#FF0000\" LETTERSPACING=\"0\" KERNING=\"0\"><B>a&lt;b</B></FONT>"
                    "</P><P ALIGN=\"LEFT\"><FONT FACE=\"Times New Roman\" SIZE=\"12\" "
                    "COLOR=\"#FF0000\" LETTERSPACING=\"0\" KERNING=\"0\"><B>c</B></FONT></P>"));
    }

    void restrictFilters_data() {
        QTest::addColumn<QString>("restrict");
        QTest::addColumn<int>("maxChars");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("range") << "a-c" << 0 << "abcdA"
                               << "abca";
        QTest::newRow("other case taken") << "A-Z" << 0 << "aB1"
                                          << "AB";
        QTest::newRow("all but") << "^0-9" << 0 << "a1b2"
                                 << "ab";
        QTest::newRow("escaped dash") << "0-9\\-" << 0 << "1-2+"
                                      << "1-2";
        QTest::newRow("max chars") << QString() << 3 << "abcdef"
                                   << "abc";
        QTest::newRow("dash first runs from the start") << "-b" << 0 << "ac!C~"
                                                        << "aC!C";
        QTest::newRow("range after a range runs from the start") << "a-b-A" << 0 << "a0Bc^"
                                                                 << "a0b";
        QTest::newRow("reversed range is its first") << "b-a" << 0 << "abB"
                                                     << "bb";
        QTest::newRow("dashes alone let nothing in") << "---" << 0 << "-a*"
                                                     << "";
        QTest::newRow("each caret turns about") << "a^b^c^A^B" << 0 << "abcAB"
                                                << "aBcaB";
        QTest::newRow("no case for other letters") << "\u0394" << 0 << "\u03b4\u0394"
                                                   << "\u0394";
        QTest::newRow("trailing backslash") << "a\\" << 0 << "a\\A"
                                            << "aa";
    }
    void restrictFilters() {
        QFETCH(QString, restrict);
        QFETCH(int, maxChars);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        TextFieldState field;
        if (!restrict.isNull()) field.restrict = restrict;
        field.maxChars = maxChars;
        QCOMPARE(field.filtered(typed), kept);
    }

    void newlinesBecomeReturns() {
        TextFieldState field;
        field.setText("a\r\nb\nc\rd");
        QCOMPARE(field.text(), QString("a\rb\rc\rd"));
    }

    void deviceFontsFindInstalledFaces() {
        QVERIFY(DeviceFonts::available());
        QVERIFY(QFontDatabase::isFixedPitch(DeviceFonts::family("_typewriter")));
        QVERIFY(!QFontDatabase::isFixedPitch(DeviceFonts::family("_sans")));
        QString anyFamily = QFontDatabase::families().value(0);
        QCOMPARE(DeviceFonts::family(anyFamily.toUpper()), anyFamily);
        QVERIFY(!DeviceFonts::family("No Such Face Here").isEmpty());
        if (QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
            QSKIP("no Chinese font installed");
        for (const char* name : {"宋体", "SimSun", "黑体"}) {
            QString family = DeviceFonts::family(QString::fromUtf8(name));
            QVERIFY2(
                QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese),
                qPrintable(family));
        }
    }
};

QTEST_MAIN(TestTextField)
#include "TestTextField.moc"
