#include <QFontDatabase>
#include <QtTest>

#include "platform/swf/CssParser.h"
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
        QTest::newRow("breaks") << "a<br>b<BR/>c" << false << true << "a\rb\rc";
        QTest::newRow("breaks dropped in one line") << "a<br>b" << false << false << "ab";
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

    // Each rule as "selector{name=value;...}", rules joined by a space;
    // "fail" when the whole text is refused.
    void cssParses_data() {
        QTest::addColumn<QString>("css");
        QTest::addColumn<QString>("rules");
        QTest::newRow("plain") << "p { color: red; }"
                               << "p{color=red;}";
        QTest::newRow("value keeps trailing space") << "a { kerning: 5 }"
                                                    << "a{kerning=5 ;}";
        QTest::newRow("selector list") << "a, b {x:1}"
                                       << "a{x=1;} b{x=1;}";
        QTest::newRow("space inside selector") << "long key { x: 1 }"
                                               << "fail";
        QTest::newRow("no selector") << "{color:}"
                                     << "fail";
        QTest::newRow("junk after a rule") << "a { x: 1; }; junk"
                                           << "fail";
        QTest::newRow("brace in selector") << "a}{}"
                                           << "a}{}";
        QTest::newRow("open block at end") << "a{"
                                           << "a{}";
        QTest::newRow("open after semicolon") << "a{key:;"
                                              << "a{key=;}";
        QTest::newRow("open inside a value") << "a{key:value"
                                             << "fail";
        QTest::newRow("name without colon") << "a{name}"
                                            << "fail";
        QTest::newRow("name runs over braces") << "a{name}b{:value}"
                                               << "a{name}b{=value;}";
        QTest::newRow("empty name dropped") << "a{:}"
                                            << "a{}";
        QTest::newRow("semicolons start names") << "b{;;k: v;;o: v;}"
                                                << "b{;;k=v;;o=v;}";
        QTest::newRow("stray semicolon before close") << "d{key: value;;}"
                                                      << "fail";
        QTest::newRow("space inside a name") << "k {a b: v; }"
                                             << "fail";
        QTest::newRow("space after a name kept") << "k {  p  :   v  w  }"
                                                 << "k{p  =v  w  ;}";
        QTest::newRow("dashes to camel case") << "k{font-size: 1;a--b: 2;UP-DOWN: 3;}"
                                              << "k{fontSize=1;a-b=2;UPDOWN=3;}";
    }
    void cssParses() {
        QFETCH(QString, css);
        QFETCH(QString, rules);
        auto parsed = CssParser::parse(css);
        QStringList written;
        for (const CssParser::Rule& r : parsed.value_or(std::vector<CssParser::Rule>{})) {
            QString one = r.selector + "{";
            for (const auto& [name, value] : r.properties) one += name + "=" + value + ";";
            written << one + "}";
        }
        QCOMPARE(parsed ? written.join(' ') : QString("fail"), rules);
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
