#pragma once

#include <QString>
#include <map>

#include "tools/programfolder/Diagnostics.h"

namespace programfolder {

// The figures a build ends with.
struct BuildSummary {
    int gradedCodePoints = 0;  // code points Unihan gives a grade
    int catalogued = 0;        // characters after simplification and de-duplication
    int considered = 0;        // after the character limit
    std::map<int, int> rowsPerGrade;
    int rows = 0;
    int moviesWritten = 0;
    int moviesUnchanged = 0;
    int staleMoviesRemoved = 0;
    bool data0Written = false;
    double movieSeconds = 0;
    double totalSeconds = 0;

    QString Text(const Diagnostics& diagnostics) const;
};

}  // namespace programfolder
