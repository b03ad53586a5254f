/*
 * Selects the characters to teach and gives them grades. Build filters the Unihan records down to
 * first-level characters with a reading and strokes, sorts them with UsedMore, and lets
 * AssignGrades number them from the front of that list. Characters still at grade 0 afterwards are
 * counted but not returned. The sort has to come before the grading, since grades depend on
 * position alone.
 */
#include "tools/programfolder/CharacterCatalogue.h"

#include <algorithm>
#include <tuple>

#include "tools/programfolder/CharacterReadings.h"
#include "tools/programfolder/Pinyin.h"

namespace programfolder {

const std::vector<int> CharacterCatalogue::kCurriculumGradeSizes = {800, 800, 450, 450, 250, 250};

QString CatalogueEntry::Text() const {
    return QString::fromUcs4(&character, 1);
}

QString CatalogueEntry::Caption() const {
    return CharacterReadings::Caption(readings);
}

QString CatalogueEntry::FileName() const {
    // The hexadecimal code point keeps names apart when two characters share a spoken reading.
    return Pinyin::Numbered(SpokenReading()) + QLatin1Char('_') +
           QString::number(static_cast<uint>(character), 16);
}

Catalogue CharacterCatalogue::Build(const UnihanDatabase& unihan,
                                    const std::function<int(char32_t)>& strokeCount,
                                    Diagnostics& diagnostics, const std::vector<int>& gradeSizes) {
    Catalogue catalogue;
    std::vector<CatalogueEntry> ranked;
    for (const auto& [codePoint, record] : unihan.Records()) {
        if (record.standardNumber == 0 || record.standardNumber > kFirstLevelSize) continue;
        ++catalogue.firstLevel;
        // Readings are checked before strokes, so a character lacking both is reported as
        // NoReading, does not raise withoutStrokes and never reaches strokeCount. It still counts
        // in firstLevel.
        const QStringList readings = CharacterReadings::Ordered(record);
        if (readings.isEmpty()) {
            diagnostics.Report(Problem::NoReading, Diagnostics::CharacterPlace(codePoint),
                               QStringLiteral("neither kTGHZ2013 nor kMandarin"));
            continue;
        }
        const int strokes = strokeCount(codePoint);
        if (strokes == 0) {
            ++catalogue.withoutStrokes;
            continue;
        }
        // Grade starts at 0, which the last loop takes to mean ungraded.
        ranked.push_back({codePoint, record.standardNumber, 0, strokes, record.UsageTotal(),
                          record.frequency, readings, CharacterReadings::FromDictionary(record)});
    }
    std::sort(ranked.begin(), ranked.end(), UsedMore);
    AssignGrades(ranked, gradeSizes);
    for (CatalogueEntry& entry : ranked) {
        if (entry.grade == 0)
            ++catalogue.beyondGrades;
        else
            catalogue.entries.push_back(std::move(entry));
    }
    return catalogue;
}

bool CharacterCatalogue::UsedMore(const CatalogueEntry& a, const CatalogueEntry& b) {
    const auto key = [](const CatalogueEntry& e) {
        // Tuples compare left to right and false sorts before true, so counted characters lead;
        // the negated count puts 120 ahead of 30. A frequency of 0 becomes 6 to fall behind the
        // real values 1 to 5.
        return std::tuple(e.usage == 0, -e.usage, e.frequency == 0 ? 6 : e.frequency, e.strokes,
                          e.standardNumber);
    };
    return key(a) < key(b);
}

// The ranked list is cut in order: the first gradeSizes[0] characters are
// grade one, and so on; what is left after the last grade keeps grade 0.
void CharacterCatalogue::AssignGrades(std::vector<CatalogueEntry>& ranked,
                                      const std::vector<int>& gradeSizes) {
    // One index runs on through the grades: sizes {2, 1} over four characters give grades 1, 1, 2,
    // 0. A list shorter than the sizes simply ends early.
    size_t next = 0;
    for (size_t grade = 0; grade < gradeSizes.size(); ++grade)
        for (int i = 0; i < gradeSizes[grade] && next < ranked.size(); ++i)
            ranked[next++].grade = static_cast<int>(grade) + 1;
}

}  // namespace programfolder
