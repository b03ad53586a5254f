/*
 * Tests how stroke data is read, from a single path text up to a loaded record.
 * SvgPathParser::Parse throws on a bad path, ParseRecord throws with the number of the bad stroke
 * in front, and Load gives an empty result and enters the problem in the diagnostics. Describe
 * turns a parsed outline back into text, so that good paths can be compared in a table. The last
 * tests hold the table of stroke corrections against the installed records and against a record
 * that does not fit.
 */
#include <QtTest>

#include "tests/tools/Fixtures.h"
#include "tools/programfolder/StrokeCorrections.h"
#include "tools/programfolder/StrokeLibrary.h"
#include "tools/programfolder/SvgPathParser.h"

using namespace programfolder;

namespace {

// "M1,2 Q3,4 5,6 Z": the parsed outline in a form a table can hold.
QString Describe(const Outline& outline) {
    QStringList parts;
    // Numbers are printed in their shortest form, so 10.0 becomes 10 and a table can state the
    // result plainly.
    auto point = [](QPointF p) { return QStringLiteral("%1,%2").arg(p.x()).arg(p.y()); };
    // A letter is written for every segment, so a command that the text left implied becomes
    // visible in the result.
    for (const PathSegment& s : outline) {
        switch (s.kind) {
            case PathSegment::Kind::Move:
                parts << QLatin1Char('M') + point(s.to);
                break;
            case PathSegment::Kind::Line:
                parts << QLatin1Char('L') + point(s.to);
                break;
            case PathSegment::Kind::Quad:
                parts << QLatin1Char('Q') + point(s.control1) + QLatin1Char(' ') + point(s.to);
                break;
            case PathSegment::Kind::Cubic:
                parts << QLatin1Char('C') + point(s.control1) + QLatin1Char(' ') +
                             point(s.control2) + QLatin1Char(' ') + point(s.to);
                break;
            case PathSegment::Kind::Close:
                parts << QStringLiteral("Z");
                break;
        }
    }
    return parts.join(QLatin1Char(' '));
}

// The quotation marks belong to the value, so it can be put into a JSON array as it is.
const QByteArray kGoodStroke = R"("M 10 10 L 90 10 L 90 20 Z")";

}  // namespace

// The stroke data's path texts and per-character records, good and bad.
class TestStrokeRecords : public QObject {
    Q_OBJECT
  private slots:
    void pathParses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("parsed");
        QTest::newRow("the data's own style") << "M 518 382 Q 572 385 623 389 L 350 571 Z"
                                              << "M518,382 Q572,385 623,389 L350,571 Z";
        QTest::newRow("cubic") << "M 0 0 C 1 2 3 4 5 6 Z"
                               << "M0,0 C1,2 3,4 5,6 Z";
        // A command letter ends the number before it, and a comma separates numbers as well as a
        // blank does.
        QTest::newRow("no blanks, commas") << "M1,2Q3,4,5,6Z"
                                           << "M1,2 Q3,4 5,6 Z";
        // Further pairs repeat the command: 1 1 2 2 after one L makes two lines.
        QTest::newRow("repeated line coordinates") << "M 0 0 L 1 1 2 2"
                                                   << "M0,0 L1,1 L2,2";
        // SVG reads further pairs after M as lines, not as more moves.
        QTest::newRow("coordinates after M draw lines") << "M 0 0 5 5"
                                                        << "M0,0 L5,5";
        // Exponents and a missing leading zero are allowed: 1e1 is 10 and .5 is 0.5.
        QTest::newRow("negative and fractional") << "M -1.5 -119 L 1e1 .5"
                                                 << "M-1.5,-119 L10,0.5";
        // After Z a new M opens the next contour of the same outline.
        QTest::newRow("two contours") << "M 0 0 L 1 0 Z M 5 5 L 6 5 Z"
                                      << "M0,0 L1,0 Z M5,5 L6,5 Z";
    }
    void pathParses() {
        QFETCH(QString, text);
        QFETCH(QString, parsed);
        QCOMPARE(Describe(SvgPathParser::Parse(text.toLatin1())), parsed);
    }

    void pathRefused_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Offsets count from 0: in this text M is at 0, 1 at 2, 2 at 4 and A at 6.
        QTest::newRow("elliptic arc") << "M 1 2 A 3 4 0 0 1 5 6"
                                      << "unknown path command 'A' at offset 6";
        // SVG knows small letters as relative commands, but the parser takes none of them for
        // their capital forms.
        QTest::newRow("relative line") << "M 1 2 l 3 4"
                                       << "unknown path command 'l' at offset 6";
        QTest::newRow("horizontal line") << "M 1 2 H 3"
                                         << "unknown path command 'H'";
        QTest::newRow("no move first") << "L 1 2"
                                       << "path must start with M";
        QTest::newRow("missing coordinate") << "M 1"
                                            << "number expected";
        // Q needs a control point and an end point; the one pair here serves as the control point,
        // so the end point is missing.
        QTest::newRow("curve without end point") << "M 1 2 Q 3 4"
                                                 << "number expected";
        QTest::newRow("not a number") << "M 1 2 L x 4"
                                      << "number expected";
        // Common number readers accept inf, but a coordinate has to be finite.
        QTest::newRow("infinite") << "M 1 2 L inf 4"
                                  << "number expected";
    }
    void pathRefused() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        try {
            SvgPathParser::Parse(text.toLatin1());
            // Reached only when Parse accepts the text. An exception of another type is not caught
            // below.
            QFAIL("no error");
        } catch (const PathSyntaxError& error) {
            // Looks for a part of the message, so a row may leave out the offset or other detail.
            QVERIFY2(QString::fromUtf8(error.what()).contains(message), error.what());
        }
    }

    void recordRefused_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        // Broken JSON and, in the next row, valid JSON of the wrong kind give the same message.
        QTest::newRow("not JSON") << QByteArray("{\"strokes\": [") << "not a JSON object";
        QTest::newRow("an array") << QByteArray("[]") << "not a JSON object";
        QTest::newRow("no strokes")
            << QByteArray(R"({"strokes": [], "medians": []})") << "no strokes";
        // A record without the medians key is treated as having none, so it fails on the
        // comparison of the two counts.
        QTest::newRow("no medians at all")
            << QByteArray(R"({"strokes": [)" + kGoodStroke + "]}") << "1 strokes but 0 medians";
        // The first stroke and its median are in order, so the 2 in the message shows that the
        // faulty stroke is named, counted from 1.
        QTest::newRow("empty median")
            << QByteArray(R"({"strokes": [)" + kGoodStroke + "," + kGoodStroke +
                          R"(], "medians": [[[1, 2], [3, 4]], []]})")
            << "stroke 2: no median";
        QTest::newRow("median point not a pair")
            << QByteArray(R"({"strokes": [)" + kGoodStroke + R"(], "medians": [[[1]]]})")
            << "stroke 1: median point is not a pair";
        // A number written as a string is not converted.
        QTest::newRow("median point with text")
            << QByteArray(R"({"strokes": [)" + kGoodStroke + R"(], "medians": [[["1", 2]]]})")
            << "stroke 1: median point is not a pair";
        // The path parser's own message comes through, with the stroke's number put before it.
        QTest::newRow("unknown path command")
            << QByteArray(R"({"strokes": ["M 1 2 A 3 4"], "medians": [[[1, 2]]]})")
            << "stroke 1: unknown path command 'A'";
        QTest::newRow("outline not a text")
            << QByteArray(R"({"strokes": [7], "medians": [[[1, 2]]]})")
            << "stroke 1: outline is not a text";
    }
    void recordRefused() {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        try {
            // Called without Load, so the error arrives as an exception and not as a diagnostics
            // entry.
            StrokeLibrary::ParseRecord(json);
            QFAIL("no error");
        } catch (const StrokeDataError& error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(message), error.what());
        }
    }

    void realRecordLoads() {
        QTemporaryDir folder;
        Fixtures::CopyStrokeRecords(folder.path(), QStringLiteral("我"));
        Diagnostics diagnostics;
        const auto strokes = StrokeLibrary(folder.path()).Load(0x6211, diagnostics);
        QVERIFY(strokes);
        // 我 has seven strokes, with one median for each outline.
        QCOMPARE(strokes->outlines.size(), size_t(7));
        QCOMPARE(strokes->medians.size(), size_t(7));
        QCOMPARE(diagnostics.Total(), 0);
    }

    void missingAndBadRecordsAreReportedAndCounted() {
        QTemporaryDir folder;
        // The outline itself parses, which leaves the empty median as the reason for refusal.
        Fixtures::WriteFile(folder.filePath(QStringLiteral("乙.json")),
                            R"({"strokes": ["M 1 2 Z"], "medians": [[]]})");
        const StrokeLibrary library(folder.path());
        Diagnostics diagnostics;
        diagnostics.SetEcho(false);
        QVERIFY(!library.Load(0x4E59, diagnostics));  // 乙: bad
        QVERIFY(!library.Load(0x4E00, diagnostics));  // 一: missing
        // The two failures are kept apart: a record that is there but bad, and one that is
        // missing.
        QCOMPARE(diagnostics.Count(Problem::MalformedStrokeData), 1);
        QCOMPARE(diagnostics.Count(Problem::NoStrokeData), 1);
        const QStringList lines = diagnostics.Lines();
        // Entries stand in the order of the loads. One begins with the code point and the
        // character, and for a bad record it also names the file and ends with the reason.
        QVERIFY2(lines[0].startsWith(QStringLiteral("U+4E59 乙 (")) &&
                     lines[0].contains(QStringLiteral("乙.json")) &&
                     lines[0].endsWith(QStringLiteral("stroke 1: no median")),
                 qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith(QStringLiteral("U+4E00 一")), qPrintable(lines[1]));
    }

    // Every fix names a permutation of the record's strokes, a stroke that
    // exists and the stroke count of the installed record.
    void correctionsFitTheInstalledRecords() {
        const StrokeLibrary library(QStringLiteral(SHIZI_STROKE_DATA));
        for (const StrokeCorrection& fix : StrokeCorrections::Table()) {
            const QString name = QString::fromUcs4(&fix.character, 1);
            // Sorting a permutation of 0 to n - 1 gives 0, 1, 2 and so on: {0, 2, 1} passes, while
            // {0, 2, 2} fails at index 1. A copy is sorted because the table itself must keep its
            // order.
            std::vector<int> order = fix.order;
            std::sort(order.begin(), order.end());
            for (size_t i = 0; i < order.size(); ++i)
                QVERIFY2(order[i] == static_cast<int>(i), qPrintable(name));
            // The order may be empty, for a fix that leaves the sequence of strokes alone.
            QVERIFY2(order.empty() || static_cast<int>(order.size()) == fix.strokeCount,
                     qPrintable(name));
            // Strokes are counted from 0 here, so the index has to stay below the count.
            QVERIFY2(fix.medianStroke < fix.strokeCount, qPrintable(name));
            Diagnostics diagnostics;
            // Load refuses a record whose number of strokes differs from the fix, so a result also
            // confirms strokeCount.
            const auto strokes = library.Load(fix.character, diagnostics);
            QVERIFY2(strokes, qPrintable(diagnostics.Lines().join(QLatin1Char('\n'))));
            // A loaded record carries a text about its correction when one was applied.
            QVERIFY(!strokes->correction.isEmpty());
        }
    }

    // A record that changed since its fix was made is not drawn in an order
    // meant for other strokes.
    void correctionForAnotherRecordIsRefused() {
        QTemporaryDir folder;
        // A valid record with one outline and one median, so that nothing but the number of
        // strokes can be the reason for refusal.
        Fixtures::WriteFile(folder.filePath(QStringLiteral("滚.json")),
                            R"({"strokes": ["M 1 2 L 3 4 Z"], "medians": [[[1, 2]]]})");
        Diagnostics diagnostics;
        diagnostics.SetEcho(false);
        QVERIFY(!StrokeLibrary(folder.path()).Load(U'滚', diagnostics));
        QCOMPARE(diagnostics.Count(Problem::MalformedStrokeData), 1);
        QVERIFY2(diagnostics.Lines().value(0).endsWith(
                     QStringLiteral("1 strokes, but the stroke-order fix was made for 13")),
                 qPrintable(diagnostics.Lines().value(0)));
    }
};

QTEST_GUILESS_MAIN(TestStrokeRecords)
#include "TestStrokeRecords.moc"
