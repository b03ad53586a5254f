#include "tools/programfolder/CharacterCatalogue.h"

#include <algorithm>
#include <map>

#include "tools/programfolder/Pinyin.h"

namespace programfolder {

QString CatalogueEntry::Text() const {
    return QString::fromUcs4(&character, 1);
}

QString CatalogueEntry::FileName() const {
    return Pinyin::Numbered(reading) + QLatin1Char('_') +
           QString::number(static_cast<uint>(character), 16);
}

std::vector<CatalogueEntry> CharacterCatalogue::Build(const UnihanDatabase& unihan,
                                                      Diagnostics& diagnostics) {
    std::map<char32_t, CatalogueEntry> byCharacter;
    for (const auto& [codePoint, record] : unihan.Records()) {
        if (record.grade == 0) continue;
        // The first variant is the usual mainland form; a character listed as
        // its own variant stays as it is.
        const char32_t target = record.simplified.empty() ? codePoint : record.simplified.front();
        const QString reading = ReadingOf(unihan, target, record);
        if (reading.isEmpty()) {
            diagnostics.Report(Problem::NoReading, Diagnostics::CharacterPlace(codePoint),
                               QStringLiteral("no kMandarin reading"));
            continue;
        }
        const CatalogueEntry entry{target, codePoint, record.grade, reading};
        const auto [it, inserted] = byCharacter.try_emplace(target, entry);
        if (!inserted && entry.grade < it->second.grade) it->second = entry;
    }
    std::vector<CatalogueEntry> entries;
    for (auto& [character, entry] : byCharacter) entries.push_back(entry);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.grade < b.grade; });
    return entries;
}

QString CharacterCatalogue::ReadingOf(const UnihanDatabase& unihan, char32_t target,
                                      const UnihanRecord& source) {
    const UnihanRecord* simplified = unihan.Find(target);
    if (simplified && !simplified->readings.isEmpty()) return simplified->readings.front();
    return source.readings.isEmpty() ? QString() : source.readings.front();
}

}  // namespace programfolder
