#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "tools/programfolder/Diagnostics.h"
#include "tools/programfolder/UnihanDatabase.h"

namespace programfolder {

// One character the children learn.
struct CatalogueEntry {
    char32_t character = 0;
    int standardNumber = 0;  // in the 2013 standard table
    int grade = 0;           // 1..6
    int strokes = 0;
    int usage = 0;                   // kHanyuPinlu's count over every reading, 0 when uncounted
    int frequency = 0;               // kFrequency, 0 when absent
    QStringList readings;            // in the order shown, the spoken reading first
    bool dictionaryReadings = true;  // from kTGHZ2013; false: kMandarin's

    QString Text() const;
    QString SpokenReading() const { return readings.value(0); }
    // What the movie shows above the character: "zhǎng / cháng".
    QString Caption() const;
    // Plain ASCII, unique per character: "wo3_6211".
    QString FileName() const;
};

// What the catalogue made of the standard's first level.
struct Catalogue {
    std::vector<CatalogueEntry> entries;  // by grade, within a grade the most used first
    int firstLevel = 0;                   // characters of the first level found in Unihan
    int withoutStrokes = 0;               // left out for want of stroke data
    int beyondGrades = 0;                 // the least used, left out after the last grade
};

// The characters of the first level of the 2013 standard table, each in the
// grade where a mainland child meets it: ranked by how much they are used
// and cut into grades of the curriculum's size.
class CharacterCatalogue {
  public:
    static constexpr int kFirstLevelSize = 3500;
    // Characters per grade: about 1,600 read by the end of grade two, 2,500
    // by the end of grade four and 3,000 by the end of grade six.
    static const std::vector<int> kCurriculumGradeSizes;

    // `strokeCount` gives a character's strokes, 0 when it has no usable
    // stroke data (the caller reports why).
    static Catalogue Build(const UnihanDatabase& unihan,
                           const std::function<int(char32_t)>& strokeCount,
                           Diagnostics& diagnostics,
                           const std::vector<int>& gradeSizes = kCurriculumGradeSizes);
    // The order of use: counted characters by their count, then the rest by
    // kFrequency; ties by fewer strokes, then the standard's number.
    static bool UsedMore(const CatalogueEntry& a, const CatalogueEntry& b);

  private:
    static void AssignGrades(std::vector<CatalogueEntry>& ranked,
                             const std::vector<int>& gradeSizes);
};

}  // namespace programfolder
