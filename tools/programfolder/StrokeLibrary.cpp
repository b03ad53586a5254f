/*
 * Loads one character's JSON record and turns it into outlines and medians paired by index. Load
 * finds the file, ParseRecord checks and converts it, and StrokeCorrections then adjusts the
 * result. The parsing helpers signal a bad record by throwing StrokeDataError, which Load turns
 * into a report and an empty result, so one bad character does not stop the caller.
 */
#include "tools/programfolder/StrokeLibrary.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "tools/programfolder/StrokeCorrections.h"
#include "tools/programfolder/SvgPathParser.h"

namespace programfolder {

namespace {

[[noreturn]] void Fail(const QString& what) {
    throw StrokeDataError(qPrintable(what));
}

// Messages count strokes from 1, while the arrays and the corrections count from 0: index 4 reads
// "stroke 5".
QString StrokeLabel(qsizetype index) {
    return QStringLiteral("stroke %1: ").arg(index + 1);
}

Outline ParseOutline(const QJsonValue& value, qsizetype index) {
    if (!value.isString()) Fail(StrokeLabel(index) + QStringLiteral("outline is not a text"));
    try {
        return SvgPathParser::Parse(value.toString().toLatin1());
    } catch (const PathSyntaxError& error) {
        // Rethrown as StrokeDataError, the type that Load catches, with the stroke's number added
        // to the parser's message.
        Fail(StrokeLabel(index) + QString::fromUtf8(error.what()));
    }
}

std::vector<QPointF> ParseMedian(const QJsonValue& value, qsizetype index) {
    // A value that is missing or not an array becomes an empty array here, so the one test below
    // covers those cases too.
    const QJsonArray points = value.toArray();
    if (points.isEmpty()) Fail(StrokeLabel(index) + QStringLiteral("no median"));
    std::vector<QPointF> median;
    for (const QJsonValue& point : points) {
        const QJsonArray pair = point.toArray();
        if (pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble())
            Fail(StrokeLabel(index) + QStringLiteral("median point is not a pair of numbers"));
        median.emplace_back(pair[0].toDouble(), pair[1].toDouble());
    }
    return median;
}

}  // namespace

std::optional<CharacterStrokes> StrokeLibrary::Load(char32_t character,
                                                    Diagnostics& diagnostics) const {
    const QString path = RecordPath(character);
    const QString place =
        Diagnostics::CharacterPlace(character) + QStringLiteral(" (") + path + QLatin1Char(')');
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        diagnostics.Report(Problem::NoStrokeData, place, QStringLiteral("no stroke record"));
        return std::nullopt;
    }
    try {
        CharacterStrokes strokes = ParseRecord(file.readAll());
        // Comes after parsing because the fix indexes strokes in the record's order. It throws
        // StrokeDataError when the stroke count differs, so a mismatch is reported as malformed
        // data.
        StrokeCorrections::Apply(character, strokes);
        return strokes;
    } catch (const StrokeDataError& error) {
        diagnostics.Report(Problem::MalformedStrokeData, place, QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

QString StrokeLibrary::RecordPath(char32_t character) const {
    // The file is named by the character itself; fromUcs4 also handles characters beyond U+FFFF,
    // which take two QChars.
    return folder_ + QLatin1Char('/') + QString::fromUcs4(&character, 1) + QStringLiteral(".json");
}

CharacterStrokes StrokeLibrary::ParseRecord(const QByteArray& json) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (!document.isObject())
        Fail(QStringLiteral("not a JSON object (") + parseError.errorString() + QLatin1Char(')'));
    const QJsonArray strokes = document.object().value(QLatin1String("strokes")).toArray();
    const QJsonArray medians = document.object().value(QLatin1String("medians")).toArray();
    if (strokes.isEmpty()) Fail(QStringLiteral("no strokes"));
    // Later code uses one index for both arrays, so a record with unequal lengths is refused
    // whole.
    if (medians.size() != strokes.size())
        Fail(QStringLiteral("%1 strokes but %2 medians").arg(strokes.size()).arg(medians.size()));
    CharacterStrokes result;
    // Keeps the bytes as read, before any correction, which is recorded separately.
    result.record = json;
    for (qsizetype i = 0; i < strokes.size(); ++i) {
        result.outlines.push_back(ParseOutline(strokes[i], i));
        result.medians.push_back(ParseMedian(medians[i], i));
    }
    return result;
}

}  // namespace programfolder
