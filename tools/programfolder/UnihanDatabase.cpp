#include "tools/programfolder/UnihanDatabase.h"

#include "tools/programfolder/InputFile.h"

namespace programfolder {

namespace {

bool IsFieldName(QByteArrayView name) {
    if (name.size() < 2 || name.front() != 'k') return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// The pieces of text between separators, empty pieces dropped.
QList<QByteArrayView> Split(QByteArrayView text, char separator) {
    QList<QByteArrayView> pieces;
    while (!text.isEmpty()) {
        qsizetype end = text.indexOf(separator);
        if (end < 0) end = text.size();
        if (end > 0) pieces.append(text.first(end));
        text = text.sliced(std::min(end + 1, text.size()));
    }
    return pieces;
}

}  // namespace

void UnihanDatabase::Read(const QString& path, Diagnostics& diagnostics) {
    ReadText(InputFile::Read(path), path, diagnostics);
}

void UnihanDatabase::ReadText(const QByteArray& text, const QString& source,
                              Diagnostics& diagnostics) {
    int lineNumber = 0;
    QByteArrayView rest(text);
    while (!rest.isEmpty()) {
        ++lineNumber;
        qsizetype end = rest.indexOf('\n');
        if (end < 0) end = rest.size();
        QByteArrayView bytes = rest.first(end);
        rest = rest.sliced(std::min(end + 1, rest.size()));
        if (bytes.endsWith('\r')) bytes.chop(1);
        if (bytes.isEmpty() || bytes.front() == '#') continue;
        const QString problem = ParseLine(bytes);
        if (!problem.isEmpty())
            diagnostics.Report(Problem::MalformedUnihanLine,
                               source + QLatin1Char(':') + QString::number(lineNumber), problem);
    }
}

QString UnihanDatabase::ParseLine(QByteArrayView line) {
    const qsizetype firstTab = line.indexOf('\t');
    const qsizetype secondTab = firstTab < 0 ? -1 : line.indexOf('\t', firstTab + 1);
    if (secondTab < 0)
        return QStringLiteral("expected code point, field and value separated by tabs");
    const auto codePoint = ParseCodePoint(line.first(firstTab));
    if (!codePoint || line.first(firstTab).contains('<'))
        return QStringLiteral("bad code point \"%1\"").arg(QString::fromUtf8(line.first(firstTab)));
    const QByteArrayView field = line.sliced(firstTab + 1, secondTab - firstTab - 1);
    if (!IsFieldName(field))
        return QStringLiteral("bad field name \"%1\"").arg(QString::fromUtf8(field));
    const QByteArrayView value = line.sliced(secondTab + 1).trimmed();
    if (value.isEmpty()) return QStringLiteral("empty value");
    return StoreField(*codePoint, field, value);
}

QString UnihanDatabase::StoreField(char32_t codePoint, QByteArrayView field, QByteArrayView value) {
    if (field == "kGradeLevel") {
        if (value.size() != 1 || value[0] < '1' || value[0] > '6')
            return QStringLiteral("grade \"%1\" is not 1 to 6").arg(QString::fromUtf8(value));
        records_[codePoint].grade = value[0] - '0';
    } else if (field == "kSimplifiedVariant") {
        std::vector<char32_t> targets;
        for (QByteArrayView word : Split(value, ' ')) {
            const auto target = ParseCodePoint(word);
            if (!target) return QStringLiteral("bad variant \"%1\"").arg(QString::fromUtf8(word));
            targets.push_back(*target);
        }
        records_[codePoint].simplified = std::move(targets);
    } else if (field == "kMandarin") {
        QStringList readings;
        for (QByteArrayView word : Split(value, ' ')) {
            const QString reading = QString::fromUtf8(word);
            for (QChar c : reading)
                if (!c.isLetter()) return QStringLiteral("bad reading \"%1\"").arg(reading);
            readings.append(reading);
        }
        records_[codePoint].readings = readings;
    }
    return {};
}

const UnihanRecord* UnihanDatabase::Find(char32_t codePoint) const {
    const auto it = records_.find(codePoint);
    return it == records_.end() ? nullptr : &it->second;
}

std::optional<char32_t> UnihanDatabase::ParseCodePoint(QByteArrayView text) {
    const qsizetype sourceMark = text.indexOf('<');
    if (sourceMark >= 0) text = text.first(sourceMark);
    if (!text.startsWith("U+") || text.size() < 6 || text.size() > 8) return std::nullopt;
    bool ok = false;
    const uint value = text.sliced(2).toUInt(&ok, 16);
    if (!ok || value > 0x10FFFF) return std::nullopt;
    return static_cast<char32_t>(value);
}

}  // namespace programfolder
