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

// Letters, with the combining tone marks of syllables that have no
// precomposed form ("m̀", "ê̄").
bool IsPinyin(const QString& reading) {
    if (reading.isEmpty() || !reading.front().isLetter()) return false;
    for (QChar c : reading)
        if (!c.isLetter() && !c.isMark()) return false;
    return true;
}

// "215.210" or "215.210,215.220".
bool IsPlaceList(QByteArrayView text) {
    for (QByteArrayView place : Split(text, ',')) {
        const qsizetype dot = place.indexOf('.');
        if (dot <= 0 || dot == place.size() - 1) return false;
        for (char c : place)
            if (c != '.' && !std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return !text.isEmpty();
}

}  // namespace

int UnihanRecord::UsageTotal() const {
    int total = 0;
    for (const auto& [reading, count] : usage) total += count;
    return total;
}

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
    if (field == "kTGH") return StoreStandardNumber(records_[codePoint], value);
    if (field == "kTGHZ2013") return StoreStandardReadings(records_[codePoint], value);
    if (field == "kHanyuPinlu") return StoreUsage(records_[codePoint], value);
    if (field == "kFrequency") {
        if (value.size() != 1 || value[0] < '1' || value[0] > '5')
            return QStringLiteral("frequency \"%1\" is not 1 to 5").arg(QString::fromUtf8(value));
        records_[codePoint].frequency = value[0] - '0';
    } else if (field == "kMandarin") {
        QStringList readings;
        for (QByteArrayView word : Split(value, ' ')) {
            const QString reading = QString::fromUtf8(word);
            if (!IsPinyin(reading)) return QStringLiteral("bad reading \"%1\"").arg(reading);
            readings.append(reading);
        }
        records_[codePoint].readings = readings;
    }
    return {};
}

// "2013:301": the table's year and the character's number in it.
QString UnihanDatabase::StoreStandardNumber(UnihanRecord& record, QByteArrayView value) {
    for (QByteArrayView word : Split(value, ' ')) {
        const qsizetype colon = word.indexOf(':');
        bool ok = false;
        const int number = colon < 0 ? 0 : word.sliced(colon + 1).toInt(&ok);
        if (!ok || number <= 0)
            return QStringLiteral("bad table number \"%1\"").arg(QString::fromUtf8(word));
        if (word.first(colon) == "2013") record.standardNumber = number;
    }
    return {};
}

// "038.110:cháng 466.110:zhǎng": page and place in the dictionary (several,
// comma-separated, when the reading has more than one entry), then the reading.
QString UnihanDatabase::StoreStandardReadings(UnihanRecord& record, QByteArrayView value) {
    QStringList readings;
    for (QByteArrayView word : Split(value, ' ')) {
        const qsizetype colon = word.indexOf(':');
        const QString reading = QString::fromUtf8(word.sliced(colon + 1));
        if (colon <= 0 || !IsPlaceList(word.first(colon)) || !IsPinyin(reading))
            return QStringLiteral("bad dictionary reading \"%1\"").arg(QString::fromUtf8(word));
        if (!readings.contains(reading)) readings.append(reading);
    }
    record.standardReadings = readings;
    return {};
}

// "zhǎng(1879) cháng(1179)": each reading with how often it was counted.
QString UnihanDatabase::StoreUsage(UnihanRecord& record, QByteArrayView value) {
    std::map<QString, int> usage;
    for (QByteArrayView word : Split(value, ' ')) {
        const qsizetype open = word.indexOf('(');
        bool ok = false;
        const int count =
            open <= 0 || !word.endsWith(')') ? -1 : word.sliced(open + 1).chopped(1).toInt(&ok);
        const QString reading = QString::fromUtf8(word.first(std::max<qsizetype>(open, 0)));
        if (!ok || count < 0 || !IsPinyin(reading))
            return QStringLiteral("bad reading count \"%1\"").arg(QString::fromUtf8(word));
        usage[reading] += count;
    }
    record.usage = std::move(usage);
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
