#pragma once

#include <QString>
#include <map>
#include <vector>

#include "tools/programfolder/CharacterCatalogue.h"
#include "tools/programfolder/Diagnostics.h"

namespace programfolder {

// The figures a build ends with.
struct BuildSummary {
    int firstLevel = 0;      // characters of the standard's first level in Unihan
    int withoutStrokes = 0;  // of those, left out for want of stroke data
    int beyondGrades = 0;    // the least used, left out after the last grade
    int catalogued = 0;      // characters given a grade
    int considered = 0;      // after the character limit
    std::vector<int> gradeSizes;
    int severalReadings = 0;   // considered characters showing more than one reading
    int mandarinReadings = 0;  // considered characters read from kMandarin
    std::map<int, int> rowsPerGrade;
    int rows = 0;
    int moviesWritten = 0;
    int moviesUnchanged = 0;
    int staleMoviesRemoved = 0;
    bool data0Written = false;
    double movieSeconds = 0;
    double totalSeconds = 0;

    void CountReadings(const CatalogueEntry& entry);
    QString Text(const Diagnostics& diagnostics) const;

  private:
    QString CatalogueLines() const;
};

}  // namespace programfolder
