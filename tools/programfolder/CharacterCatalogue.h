#pragma once

#include <QString>
#include <vector>

#include "tools/programfolder/Diagnostics.h"
#include "tools/programfolder/UnihanDatabase.h"

namespace programfolder {

// One character the children learn, in the form they learn it.
struct CatalogueEntry {
    char32_t character = 0;  // simplified form
    char32_t source = 0;     // the graded code point it came from
    int grade = 0;           // 1..6
    QString reading;         // tone-marked pinyin

    QString Text() const;
    // Plain ASCII, unique per character: "wo3_6211".
    QString FileName() const;
};

// Every character Unihan gives a primary-school grade, turned into its
// simplified form; a character reached twice keeps its lowest grade.
class CharacterCatalogue {
  public:
    // Sorted by grade, then code point.
    static std::vector<CatalogueEntry> Build(const UnihanDatabase& unihan,
                                             Diagnostics& diagnostics);

  private:
    static QString ReadingOf(const UnihanDatabase& unihan, char32_t target,
                             const UnihanRecord& source);
};

}  // namespace programfolder
