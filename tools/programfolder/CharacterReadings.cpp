/*
 * Orders a character's readings for display and speech. Ordered picks the source list, sorts it by
 * use and then brings a toned reading to the front; Spoken takes the first of the result, which is
 * an empty string when there are no readings.
 */
#include "tools/programfolder/CharacterReadings.h"

#include <algorithm>

#include "tools/programfolder/Pinyin.h"

namespace programfolder {

QStringList CharacterReadings::Ordered(const UnihanRecord& record) {
    QStringList readings = FromDictionary(record) ? record.standardReadings : record.readings;
    const auto used = [&record](const QString& reading) {
        const auto it = record.usage.find(reading);
        return it == record.usage.end() ? 0 : it->second;
    };
    // Readings never counted keep the dictionary's order, after the counted.
    std::stable_sort(readings.begin(), readings.end(),
                     [&used](const QString& a, const QString& b) { return used(a) > used(b); });
    const auto toned = std::find_if(readings.begin(), readings.end(),
                                    [](const QString& r) { return !IsNeutralTone(r); });
    // Only the first toned reading moves; the others keep their order, so de, dì, dí becomes dì,
    // de, dí. A list with neutral tones alone stays as it is.
    if (toned != readings.end()) std::rotate(readings.begin(), toned, toned + 1);
    return readings;
}

QString CharacterReadings::Spoken(const UnihanRecord& record) {
    return Ordered(record).value(0);
}

QString CharacterReadings::Caption(const QStringList& readings) {
    return readings.join(QStringLiteral(" / "));
}

bool CharacterReadings::IsNeutralTone(const QString& reading) {
    return Pinyin::Numbered(reading).endsWith(QLatin1Char('5'));
}

}  // namespace programfolder
