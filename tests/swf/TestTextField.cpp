/*
 * Calls the text field internals directly on small inputs: HTML reading and writing, formats on
 * ranges, layout, the restrict filter, style sheets and device fonts. HtmlText::parse returns
 * plain text and fills a vector of TextRun whose lengths add up to that text; HtmlText::write
 * turns the same pair back into markup. TextFieldState keeps text and runs together, and
 * TextLayout measures a filled field. QtTest runs a slot once per row of the slot with the same
 * name plus _data. The class has no fields, so a slot can be changed or run alone.
 */
#include <QFontDatabase>
#include <QtTest>

#include "platform/swf/CssParser.h"
#include "platform/swf/DeviceFontMetrics.h"
#include "platform/swf/DeviceFonts.h"
#include "platform/swf/HtmlText.h"
#include "platform/swf/Limits.h"
#include "platform/swf/TextFieldState.h"
#include "platform/swf/TextLayout.h"

using namespace swf;

// The pieces of text fields that script results do not show on their own:
// reading HTML, the restrict filter and where device fonts come from.
class TestTextField : public QObject {
    Q_OBJECT
  private slots:
    // QFETCH finds a column by its name and type, so a column renamed or retyped here must change
    // in htmlBecomesText as well.
    void htmlBecomesText_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("condense");
        QTest::addColumn<bool>("multiline");
        QTest::addColumn<QString>("text");
        QTest::newRow("entities") << "&amp;&lt;p&gt;&nbsp;&quot;&apos;&#65;&#x42;" << false << false
                                  << QString("&<p>\u00A0\"'AB");
        // A reference that cannot be resolved stays as typed, ampersand and semicolon included, so
        // no text is lost.
        QTest::newRow("unknown entity stays") << "a&bogus;b" << false << false << "a&bogus;b";
        // The last paragraph gets its line end too: two paragraphs give two "\r", not one between
        // them.
        QTest::newRow("paragraphs end lines")
            << "<p>one</p><p>two</p>" << false << true << "one\rtwo\r";
        QTest::newRow("paragraphs run on in one line")
            << "<p>one</p><p>two</p>" << false << false << "onetwo";
        QTest::newRow("breaks") << "a<br>b<BR/>c" << false << true << "a\rb\rc";
        QTest::newRow("breaks dropped in one line") << "a<br>b" << false << false << "ab";
        QTest::newRow("tags dropped") << "<b>bold</b> <i>it</i> <font color='#FF0000'>red</font>"
                                      << false << false << "bold it red";
        // A newline in the source is text, not markup, so it becomes "\r" even with multiline off,
        // where P and BR add nothing.
        QTest::newRow("newline kept") << "a\nb" << false << false << "a\rb";
        // The five white characters between the letters, newline included, shrink to one space.
        QTest::newRow("white condensed") << "a  \n  b" << true << false << "a b";
        // Compare "tags dropped", where the space between two elements survives because condense
        // is off.
        QTest::newRow("white only between tags goes")
            << "<b>a</b> \n <i>b</i>" << true << false << "ab";
        QTest::newRow("unclosed tag ends") << "ab<font" << false << false << "ab";
    }
    void htmlBecomesText() {
        QFETCH(QString, html);
        QFETCH(bool, condense);
        QFETCH(bool, multiline);
        QFETCH(QString, text);
        std::vector<TextRun> runs;
        QCOMPARE(HtmlText::parse(html, condense, multiline, TextFormatData::fieldDefault(), runs),
                 text);
        // Runs hold lengths and no positions, so a sum that misses the text length would shift the
        // format of the characters after the gap.
        int covered = 0;
        for (const TextRun& r : runs) covered += r.length;
        QCOMPARE(covered, int(text.size()));
    }

    // Each tag's format lasts until it closes. A paragraph's end takes the
    // character format of an empty FONT closed before it, not that of the
    // bold text; its alignment is its first character's.
    void htmlGivesRuns() {
        // The text comes out as "y\rz": index 0 is the bold letter, 1 the paragraph's end and 2
        // the letter after the paragraph.
        std::vector<TextRun> runs;
        QString text = HtmlText::parse(
            "<p align='center'><b>y</b><font face='Arial' size='20' color='#00FF00'></font></p>z",
            false, true, TextFormatData::fieldDefault(), runs);
        QCOMPARE(text, QString("y\rz"));
        // Finds the run holding character i by taking off run lengths until i falls inside one.
        // Past the last run it returns a format with nothing set, so the fallbacks below make the
        // check fail.
        auto at = [&runs](int i) {
            for (const TextRun& r : runs) {
                if (i < r.length) return r.format;
                i -= r.length;
            }
            return TextFormatData();
        };
        // Each value_or fallback here and below differs from the expected value, so a member left
        // unset fails instead of passing by luck.
        QCOMPARE(at(0).bold.value_or(false), true);
        QCOMPARE(at(0).font.value_or(""), QString("Times New Roman"));
        QCOMPARE(at(0).align.value_or(""), QString("center"));
        QCOMPARE(at(1).bold.value_or(true), false);
        QCOMPARE(at(1).font.value_or(""), QString("Arial"));
        QCOMPARE(at(1).size.value_or(0), 20.0);
        QCOMPARE(at(1).color.value_or(0), 0x00FF00u);
        QCOMPARE(at(1).align.value_or(""), QString("center"));
        QCOMPARE(at(2).font.value_or(""), QString("Times New Roman"));
        QCOMPARE(at(2).align.value_or(""), QString("left"));
    }

    // A style sheet's classes and tag styles colour what they hold; a class
    // list or an unknown class finds nothing.
    void htmlTakesStyles() {
        // Stands in for a style sheet: the parser asks by selector, ".red" for a class and "p" for
        // a tag, and nullopt means no such rule. Only the member a rule names is set, so the rest
        // still comes from around the tag.
        auto styles = [](const QString& selector) -> std::optional<TextFormatData> {
            TextFormatData f;
            if (selector == ".red")
                f.color = 0xFF0000;
            else if (selector == "p")
                f.size = 30;
            else
                return std::nullopt;
            return f;
        };
        std::vector<TextRun> runs;
        QString text =
            HtmlText::parse("<p><span class='red'>a</span><span class='red big'>b</span>c</p>",
                            false, false, TextFormatData::fieldDefault(), runs, styles);
        QCOMPARE(text, QString("abc"));
        // "b" and "c" end up with equal formats and share one run although a SPAN closes between
        // them, so three characters make two runs.
        QCOMPARE(runs.size(), size_t(2));
        QCOMPARE(runs[0].length, 1);
        QCOMPARE(runs[0].format.color.value_or(0), 0xFF0000u);
        QCOMPARE(runs[0].format.size.value_or(0), 30.0);
        // Black is 0, so the fallback is 1 to tell a black run from one with no colour.
        QCOMPARE(runs[1].format.color.value_or(1), 0u);
        QCOMPARE(runs[1].format.size.value_or(0), 30.0);
        // A link takes its class's style too.
        HtmlText::parse("<a href='u' class='red'>a</a>", false, false,
                        TextFormatData::fieldDefault(), runs, styles);
        // The vector still held two runs from the first parse; a count of one shows that parse
        // replaces its contents and does not append.
        QCOMPARE(runs.size(), size_t(1));
        QCOMPARE(runs[0].format.color.value_or(0), 0xFF0000u);
        QCOMPARE(runs[0].format.url.value_or(QString()), QString("u"));
    }

    // Colours as the reference reads them: the last six hex digits.
    void htmlColors_data() {
        QTest::addColumn<QString>("color");
        QTest::addColumn<uint>("read");
        QTest::newRow("six digits") << "#234567" << 0x234567u;
        // Short colours are plain numbers, 0x000ABC, and are not doubled to 0xAABBCC as in CSS.
        QTest::newRow("short") << "#abc" << 0xABCu;
        // Nine digits follow the hash; the first three, 234, fall away and 56789A is left.
        QTest::newRow("long keeps the last six") << "#23456789a" << 0x56789Au;
        // Reading ends at the "g", so the 45 behind it is not counted and the result is 0x000023.
        QTest::newRow("stops at a non-digit") << "#23g45" << 0x23u;
        QTest::newRow("space after the hash") << "#   234567  " << 0x234567u;
        // 0x123456 is the base colour set in htmlColors, so this row and the next say that an
        // unreadable colour leaves the surrounding one in place.
        QTest::newRow("no hash") << "234567" << 0x123456u;
        QTest::newRow("no digits") << "#g101010" << 0x123456u;
    }
    void htmlColors() {
        QFETCH(QString, color);
        QFETCH(uint, read);
        TextFormatData base = TextFormatData::fieldDefault();
        // A base unlike the default black, so that "colour kept" and "colour read as 0" give
        // different results.
        base.color = 0x123456;
        std::vector<TextRun> runs;
        HtmlText::parse("<font color='" + color + "'>x</font>", false, false, base, runs);
        QCOMPARE(runs.at(0).format.color.value_or(0), read);
    }

    // Sizes in whole points; a sign counts from the size around the tag.
    void htmlSizes_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<double>("size");
        QTest::newRow("plain") << "<font size='20'>x</font>" << 20.0;
        QTest::newRow("fraction cut") << "<font size='1.9'>x</font>" << 1.0;
        QTest::newRow("digits then text") << "<font size='7.other'>x</font>" << 7.0;
        // 6 is the base size from htmlSizes: a size without leading digits changes nothing.
        QTest::newRow("not a number") << "<font size='big'>x</font>" << 6.0;
        QTest::newRow("at most 127") << "<font size='256'>x</font>" << 127.0;
        // 1 - 1 would be 0; the lower limit holds for the computed size, not just for the number
        // written in the tag.
        QTest::newRow("at least 1") << "<font size='1'><font size='-1'>x</font></font>" << 1.0;
        QTest::newRow("larger") << "<font size='12'><font size='+1'>x</font></font>" << 13.0;
        // The size 12 tag has closed before the second one opens, so the sign counts from the
        // base: 6 - 1 = 5.
        QTest::newRow("smaller from outside")
            << "<font size='12'></font><font size='-1'>x</font>" << 5.0;
    }
    void htmlSizes() {
        QFETCH(QString, html);
        QFETCH(double, size);
        TextFormatData base = TextFormatData::fieldDefault();
        base.size = 6;
        std::vector<TextRun> runs;
        HtmlText::parse(html, false, false, base, runs);
        QCOMPARE(runs.at(0).format.size.value_or(0), size);
    }

    // Closing a tag that is not the innermost open one changes nothing.
    void htmlClosesInnermostOnly() {
        std::vector<TextRun> runs;
        QString text = HtmlText::parse("<b>a<i>b</b>c</i>d</b>e", false, false,
                                       TextFormatData::fieldDefault(), runs);
        QCOMPARE(text, QString("abcde"));
        QString styles;
        for (const TextRun& r : runs)
            for (int i = 0; i < r.length; ++i)
                styles += QString(r.format.bold.value_or(false) ? "B" : "-") +
                          (r.format.italic.value_or(false) ? "I" : "-") + " ";
        QCOMPARE(styles, QString("B- BI BI B- -- "));
    }

    // FONT tags nest by what changes and close back to an equal outer one.
    void runsBecomeHtml_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("written");
        // The opening tag shared by the rows whose first run is #AAAAAA; font F and size 6 come
        // from the base in runsBecomeHtml.
        const QString font =
            "<FONT FACE=\"F\" SIZE=\"6\" COLOR=\"#AAAAAA\" LETTERSPACING=\"0\" "
            "KERNING=\"0\">";
        // The nested tag for "b" names just the colour, the one member that differs. "c" equals
        // the outer FONT again, so one close is enough and no new tag is opened.
        QTest::newRow("back to the outer colour")
            << "<font color='#aaaaaa'>a</font>b<font color='#aaaaaa'>c</font>"
            << "<P ALIGN=\"LEFT\">" + font + "a<FONT COLOR=\"#000000\">b</FONT>c</FONT></P>";
        // "c" matches neither open tag, so it opens a third one inside the second; the three
        // closes come together at the paragraph's end.
        QTest::newRow("deeper change")
            << "<font color='#aaaaaa'>a</font>b<font color='#bbbbbb'>c</font>"
            << "<P ALIGN=\"LEFT\">" + font +
                   "a<FONT COLOR=\"#000000\">b<FONT COLOR=\"#BBBBBB\">c</FONT></FONT></FONT></P>";
        QTest::newRow("styles per run")
            << "<font color='#aaaaaa'><a href='u'><b>a</b></a><i>b</i></font>"
            << "<P ALIGN=\"LEFT\">" + font +
                   "<A HREF=\"u\" TARGET=\"\"><B>a</B></A><I>b</I></FONT></P>";
        // A bulleted paragraph is wrapped in LI in place of P, and no ALIGN is written for it.
        QTest::newRow("bullets and layout")
            << "<font color='#aaaaaa'><textformat leftmargin='3'><li>a</li></textformat></font>"
            << "<TEXTFORMAT LEFTMARGIN=\"3\"><LI>" + font + "a</FONT></LI></TEXTFORMAT>";
        // Empty text gives an empty string, not a paragraph with nothing in it.
        QTest::newRow("nothing for no text") << "<font color='#aaaaaa'></font>"
                                             << "";
        // An image is a space in 2 pixel type; its numbers are whole, and
        // those that are none are left out.
        const QString plain =
            "<P ALIGN=\"LEFT\"><FONT FACE=\"F\" SIZE=\"6\" COLOR=\"#000000\" "
            "LETTERSPACING=\"0\" KERNING=\"0\">";
        // Attributes come out in the writer's own order, width, height, vspace, hspace, whatever
        // their order in the source. 40.5 is cut to 40 and a negative height is kept.
        QTest::newRow("image")
            << "a<img src='p.jpg' hspace='1' vspace='2' width='40.5' height='-3'>b"
            << plain +
                   "a<FONT SIZE=\"2\"><IMG SRC=\"p.jpg\" WIDTH=\"40\" HEIGHT=\"-3\" "
                   "VSPACE=\"2\" HSPACE=\"1\"> </FONT>b</FONT></P>";
        // An empty source still makes an image, unlike a missing one. With no text before it, its
        // size 2 goes straight into the outer FONT.
        QTest::newRow("image alone, of no size, from nowhere")
            << "<img src='' width='wide'>"
            << "<P ALIGN=\"LEFT\"><FONT FACE=\"F\" SIZE=\"2\" COLOR=\"#000000\" "
               "LETTERSPACING=\"0\" KERNING=\"0\"><IMG SRC=\"\"> </FONT></P>";
        // Both spaces sit in one FONT of size 2, but each keeps its own IMG tag; joining them
        // would lose an image.
        QTest::newRow("images side by side")
            << "a<img src='p'><img src='p'>"
            << plain + "a<FONT SIZE=\"2\"><IMG SRC=\"p\"> <IMG SRC=\"p\"> </FONT></FONT></P>";
        QTest::newRow("no image without a source")
            << "a<img width='4'>b" << plain + "ab</FONT></P>";
        // The number at the start counts and what follows is ignored: "40.9px" gives 40 and "+6.2"
        // gives 6. "px4" does not start with a number, so HSPACE is left out.
        QTest::newRow("image numbers as they start")
            << "<img src='p' width='40.9px' height='30xyz' vspace='+6.2' hspace='px4'>"
            << "<P ALIGN=\"LEFT\"><FONT FACE=\"F\" SIZE=\"2\" COLOR=\"#000000\" "
               "LETTERSPACING=\"0\" KERNING=\"0\"><IMG SRC=\"p\" WIDTH=\"40\" HEIGHT=\"30\" "
               "VSPACE=\"6\"> </FONT></P>";
        // Only a true policy check is kept; the last of a repeated attribute
        // counts.
        QTest::newRow("policy check kept")
            << "a<img src='p' checkPolicyFile='false' checkPolicyFile='TRUE'>"
            << plain +
                   "a<FONT SIZE=\"2\"><IMG SRC=\"p\" CHECKPOLICYFILE=\"true\"> </FONT></FONT></P>";
        QTest::newRow("policy check dropped")
            << "a<img src='p' checkPolicyFile='true' checkPolicyFile='false'>"
            << plain + "a<FONT SIZE=\"2\"><IMG SRC=\"p\"> </FONT></FONT></P>";
        // Kerning is on for any whole number but 0.
        QTest::newRow("kerning by number")
            << "<font kerning='1' kerning='2'>a</font><font kerning='0'>b</font>"
            << "<P ALIGN=\"LEFT\"><FONT FACE=\"F\" SIZE=\"6\" COLOR=\"#000000\" "
               "LETTERSPACING=\"0\" KERNING=\"1\">a<FONT KERNING=\"0\">b</FONT></FONT></P>";
    }
    void runsBecomeHtml() {
        QFETCH(QString, html);
        QFETCH(QString, written);
        TextFormatData base = TextFormatData::fieldDefault();
        base.font = "F";
        base.size = 6;
        std::vector<TextRun> runs;
        // Read with multiline on, so that paragraph ends reach the text and the writer can split
        // on them.
        QString text = HtmlText::parse(html, false, true, base, runs);
        QCOMPARE(HtmlText::write(text, runs), written);
    }

    // The reference player's own output for a default field.
    void textBecomesHtml() {
        TextFormatData f = TextFormatData::fieldDefault();
        f.color = 0xFF0000;
        f.bold = true;
        // A single run of 5 covers both paragraphs. The writer closes its tags at the "\r" and
        // opens them again after it, and the "\r" itself shows up just as the paragraph break.
        QCOMPARE(
            HtmlText::write("a<b\rc", {{5, f}}),
            QString("<P ALIGN=\"LEFT\"><FONT FACE=\"Times New Roman\" SIZE=\"12\" "
                    "COLOR=\"#FF0000\" LETTERSPACING=\"0\" KERNING=\"0\"><B>a&lt;b</B></FONT>"
                    "</P><P ALIGN=\"LEFT\"><FONT FACE=\"Times New Roman\" SIZE=\"12\" "
                    "COLOR=\"#FF0000\" LETTERSPACING=\"0\" KERNING=\"0\"><B>c</B></FONT></P>"));
    }

    // However deep the FONT nesting would go, what is written reads back
    // as the same runs.
    void manyRunsReadBack() {
        // Makes 100 neighbouring runs of different colour. The numbers are printed in decimal but
        // read as hex, so the tenth is 0x000010; they still all differ.
        QString html;
        for (int i = 0; i < 100; ++i)
            html += QString("<font color='#%1'>x</font>").arg(i + 1, 6, 10, QChar('0'));
        std::vector<TextRun> runs;
        QString text = HtmlText::parse(html, false, false, TextFormatData::fieldDefault(), runs);
        std::vector<TextRun> again;
        // Multiline is off because the written text is wrapped in P, and with it on the closing
        // tag would add a "\r" that the first text lacks.
        QCOMPARE(HtmlText::parse(HtmlText::write(text, runs), false, false,
                                 TextFormatData::fieldDefault(), again),
                 text);
        // Must come before the loop: a failed QCOMPARE leaves the slot, which keeps again[i]
        // within bounds.
        QCOMPARE(again.size(), runs.size());
        for (size_t i = 0; i < runs.size(); ++i)
            QCOMPARE(again[i].format.color, runs[i].format.color);
    }

    // A range gets its characters' members; paragraph members spread to
    // every paragraph it touches; reading a range leaves unset what differs.
    void formatsApplyToRanges() {
        // Indexes: a0 b1 \r2 c3 d4 \r5 e6 f7. The end of a range is not part of it, so 1 to 4 is
        // "b", the line end and "c".
        TextFieldState field;
        field.setText("ab\rcd\ref");
        TextFormatData bold;
        bold.bold = true;
        bold.align = "right";
        field.applyFormat(1, 4, bold);
        QCOMPARE(field.formatOf(0, 1).bold.value_or(true), false);
        QCOMPARE(field.formatOf(1, 4).bold.value_or(false), true);
        // "a" is not bold and the others are, so the member is unset; that differs from a set
        // false.
        QVERIFY(!field.formatOf(0, 4).bold);
        // "a" lies outside the range, yet its paragraph is touched by it, so it is aligned right
        // as well. The same goes for "d" below, while "ef" stays left.
        QCOMPARE(field.formatOf(0, 1).align.value_or(""), QString("right"));
        QCOMPARE(field.formatOf(4, 5).align.value_or(""), QString("right"));
        QCOMPARE(field.formatOf(6, 8).align.value_or(""), QString("left"));
        QVERIFY(!field.formatOf(0, 8).align);
        QCOMPARE(field.formatOf(0, 8).size.value_or(0), 12.0);
        // New text takes the format for new text, whatever it replaces.
        field.replace(1, 2, "XY");
        // One character became two, so the first line end moves from 2 to 3 and "c" from 3 to 4.
        QCOMPARE(field.text(), QString("aXY\rcd\ref"));
        // The "b" that was replaced was bold; "XY" is not. The line end and "c" behind it keep
        // their bold at their new places.
        QCOMPARE(field.formatOf(1, 3).bold.value_or(true), false);
        QCOMPARE(field.formatOf(3, 5).bold.value_or(false), true);
        int covered = 0;
        for (const TextRun& r : field.runs()) covered += r.length;
        QCOMPARE(covered, int(field.text().size()));
    }

    // Each line is as tall as its largest run, and wraps by what each run
    // measures.
    void layoutFollowsRuns() {
        TextFieldState field;
        field.bounds = {0, 4000, 0, 4000};
        field.setText("a\rb");
        TextFormatData large;
        large.size = 40;
        field.applyFormat(0, 1, large);
        TextLayout layout(field);
        QCOMPARE(layout.lines().size(), size_t(2));
        // The default size is 12 and 40 / 12 is about 3.3, so a factor of 3 leaves room for
        // rounding.
        QVERIFY(layout.lines()[0].height > 3 * layout.lines()[1].height);
        QVERIFY(layout.lines()[0].width > layout.lines()[1].width);
        // The same text and bounds without the large letter, so the size of one run is all that
        // can make the heights differ.
        TextFieldState even;
        even.bounds = field.bounds;
        even.setText("a\rb");
        QVERIFY(layout.textHeight() > TextLayout(even).textHeight());
    }

    // Device text measures by the face its font name stands for; wide
    // characters take a full em whatever the face.
    void deviceMetricsByName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("face");
        using Face = DeviceFontMetrics::Face;
        QTest::newRow("generic sans") << "_sans" << int(Face::Sans);
        QTest::newRow("Arial") << "Arial" << int(Face::Sans);
        // The name holds both "Sans" and "Serif", so sans has to win over serif when the name is
        // matched.
        QTest::newRow("sans-serif is sans") << "DejaVu Sans Serif" << int(Face::Sans);
        QTest::newRow("generic serif") << "_serif" << int(Face::Serif);
        QTest::newRow("Times") << "Times New Roman" << int(Face::Serif);
        QTest::newRow("generic fixed") << "_typewriter" << int(Face::Fixed);
        QTest::newRow("Courier") << "Courier New" << int(Face::Fixed);
        QTest::newRow("other sans faces") << "Verdana" << int(Face::Sans);
        QTest::newRow("unknown falls back to serif") << "Whatever" << int(Face::Serif);
    }
    void deviceMetricsByName() {
        QFETCH(QString, name);
        QFETCH(int, face);
        auto f = DeviceFontMetrics::faceOf(name);
        QCOMPARE(int(f), face);
        // Advances are in ems: U+5B57, a Chinese character, measures exactly 1.
        QCOMPARE(DeviceFontMetrics::advance(f, QChar(0x5B57)), 1.0);
        // Not a strict comparison, because in a fixed face both letters are equally wide.
        QVERIFY(DeviceFontMetrics::advance(f, 'W') >= DeviceFontMetrics::advance(f, 'i'));
    }

    // A format per character stops splitting runs at the cap, and the runs
    // still cover the text.
    void runsStayWithinTheCap() {
        TextFieldState field;
        field.setText(QString(10'000, QChar('x')));
        // Formats every second character, so that its plain neighbours keep the runs from joining.
        // Sizes go from 10 to 16; where i % 7 is 2 the size is the default 12 and makes no new
        // run, but thousands would remain without the cap.
        for (int i = 0; i < 10'000; i += 2) {
            TextFormatData f;
            f.size = 10 + i % 7;
            field.applyFormat(i, i + 1, f);
        }
        QVERIFY(field.runs().size() <= Limits::kMaxTextRuns);
        int covered = 0;
        for (const TextRun& r : field.runs()) covered += r.length;
        QCOMPARE(covered, 10'000);
    }

    void restrictFilters_data() {
        QTest::addColumn<QString>("restrict");
        QTest::addColumn<int>("maxChars");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // "A" is not in the range but its lower case is, so it is taken as "a"; "d" fits in
        // neither case and is dropped.
        QTest::newRow("range") << "a-c" << 0 << "abcdA"
                               << "abca";
        QTest::newRow("other case taken") << "A-Z" << 0 << "aB1"
                                          << "AB";
        QTest::newRow("all but") << "^0-9" << 0 << "a1b2"
                                 << "ab";
        QTest::newRow("escaped dash") << "0-9\\-" << 0 << "1-2+"
                                      << "1-2";
        // A null restrict leaves the field's filter unset, see restrictFilters. In the other rows
        // maxChars is 0, which sets no limit.
        QTest::newRow("max chars") << QString() << 3 << "abcdef"
                                   << "abc";
        // A dash with nothing before it starts at the lowest character, so "!" and capitals up to
        // "b" pass. "c" lies beyond "b", but "C" is inside, so it comes out as "C"; "~" is out
        // both ways.
        QTest::newRow("dash first runs from the start") << "-b" << 0 << "ac!C~"
                                                        << "aC!C";
        // "a-b" is used up as one range, so "-A" runs from the lowest character to "A". That lets
        // "0" in; "B" is just past "A" and becomes "b" through the first range.
        QTest::newRow("range after a range runs from the start") << "a-b-A" << 0 << "a0Bc^"
                                                                 << "a0b";
        QTest::newRow("reversed range is its first") << "b-a" << 0 << "abB"
                                                     << "bb";
        QTest::newRow("dashes alone let nothing in") << "---" << 0 << "-a*"
                                                     << "";
        // Read left to right: a in, b out, c in, A out, B in. A typed "b" is refused but "B" is
        // allowed, so it turns into "B", and "A" turns into "a" in the same way.
        QTest::newRow("each caret turns about") << "a^b^c^A^B" << 0 << "abcAB"
                                                << "aBcaB";
        QTest::newRow("no case for other letters") << "\u0394" << 0 << "\u03b4\u0394"
                                                   << "\u0394";
        // A backslash with nothing to escape adds nothing, so the typed backslash is dropped too.
        QTest::newRow("trailing backslash") << "a\\" << 0 << "a\\A"
                                            << "aa";
    }
    void restrictFilters() {
        QFETCH(QString, restrict);
        QFETCH(int, maxChars);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        TextFieldState field;
        // An unset filter and an empty one are different states, so the null row must not be
        // assigned.
        if (!restrict.isNull()) field.restrict = restrict;
        field.maxChars = maxChars;
        QCOMPARE(field.filtered(typed), kept);
    }

    // Each line end counts: "\r\n" is two of them, as the reference lays it out.
    void newlinesBecomeReturns() {
        TextFieldState field;
        field.setText("a\r\nb\nc\rd");
        QCOMPARE(field.text(), QString("a\r\rb\rc\rd"));
    }

    // Each rule as "selector{name=value;...}", rules joined by a space;
    // "fail" when the whole text is refused.
    void cssParses_data() {
        QTest::addColumn<QString>("css");
        QTest::addColumn<QString>("rules");
        QTest::newRow("plain") << "p { color: red; }"
                               << "p{color=red;}";
        // Space before a value is skipped, space after it is kept up to the brace, so the value is
        // "5 " with its blank.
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
        // A selector runs up to the opening brace, so a closing brace before that is part of it.
        QTest::newRow("brace in selector") << "a}{}"
                                           << "a}{}";
        QTest::newRow("open block at end") << "a{"
                                           << "a{}";
        // The semicolon has finished the declaration, so the text may end without a closing brace.
        // In the next row the value itself is unfinished, and the whole text is refused.
        QTest::newRow("open after semicolon") << "a{key:;"
                                              << "a{key=;}";
        QTest::newRow("open inside a value") << "a{key:value"
                                             << "fail";
        QTest::newRow("name without colon") << "a{name}"
                                            << "fail";
        // A name runs until a colon, braces included: here it is "name}b{", and the one rule
        // closes at the last brace.
        QTest::newRow("name runs over braces") << "a{name}b{:value}"
                                               << "a{name}b{=value;}";
        QTest::newRow("empty name dropped") << "a{:}"
                                            << "a{}";
        // The first semicolon after "v" ends the value and the second begins the next name, giving
        // the names ";;k" and ";o".
        QTest::newRow("semicolons start names") << "b{;;k: v;;o: v;}"
                                                << "b{;;k=v;;o=v;}";
        // By the same reading the second semicolon starts a name, which then meets the brace
        // without a colon and fails.
        QTest::newRow("stray semicolon before close") << "d{key: value;;}"
                                                      << "fail";
        QTest::newRow("space inside a name") << "k {a b: v; }"
                                             << "fail";
        QTest::newRow("space after a name kept") << "k {  p  :   v  w  }"
                                                 << "k{p  =v  w  ;}";
        // 401 selectors with 400 declarations each would mean 160,400 copies from about 2,400
        // characters of text.
        QTest::newRow("too many copies refused")
            << QString("a,").repeated(400) + "a{" + QString("k:v;").repeated(400) + "}"
            << "fail";
        // A dash is dropped and the character after it put in upper case. In "a--b" that character
        // is the second dash, which stays; letters already in upper case are left as they are.
        QTest::newRow("dashes to camel case") << "k{font-size: 1;a--b: 2;UP-DOWN: 3;}"
                                              << "k{fontSize=1;a-b=2;UPDOWN=3;}";
    }
    void cssParses() {
        QFETCH(QString, css);
        QFETCH(QString, rules);
        auto parsed = CssParser::parse(css);
        QStringList written;
        // A refused text gives an empty list here, so the loop is skipped and the last line writes
        // "fail". A text that parses to no rules would give an empty string instead.
        for (const CssParser::Rule& r : parsed.value_or(std::vector<CssParser::Rule>{})) {
            QString one = r.selector + "{";
            for (const auto& [name, value] : r.properties) one += name + "=" + value + ";";
            written << one + "}";
        }
        QCOMPARE(parsed ? written.join(' ') : QString("fail"), rules);
    }

    // Depends on the fonts of the machine it runs on, so it checks properties of the family found
    // and not fixed names.
    void deviceFontsFindInstalledFaces() {
        QVERIFY(DeviceFonts::available());
        QVERIFY(QFontDatabase::isFixedPitch(DeviceFonts::family("_typewriter")));
        QVERIFY(!QFontDatabase::isFixedPitch(DeviceFonts::family("_sans")));
        QString anyFamily = QFontDatabase::families().value(0);
        // The lookup ignores case and returns the family as the font database spells it, not as it
        // was asked for.
        QCOMPARE(DeviceFonts::family(anyFamily.toUpper()), anyFamily);
        // An unknown name still gets some installed family, so text has a face to be drawn with.
        QVERIFY(!DeviceFonts::family("No Such Face Here").isEmpty());
        // The skip ends the slot here; the checks above have already run and still count.
        if (QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
            QSKIP("no Chinese font installed");
        // Chinese faces are asked for by both Chinese and Latin names. Another face may take their
        // place, so the check is that it can write simplified Chinese, and the family is printed
        // if it cannot.
        for (const char* name : {"宋体", "SimSun", "黑体"}) {
            QString family = DeviceFonts::family(QString::fromUtf8(name));
            QVERIFY2(
                QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese),
                qPrintable(family));
        }
    }
};

// Makes main() with the application object that the font database needs. The moc output is
// included below because a Q_OBJECT class defined in a .cpp file needs its generated code compiled
// along with it.
QTEST_MAIN(TestTextField)
#include "TestTextField.moc"
