#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "tools/programfolder/BuildManifest.h"
#include "tools/programfolder/CharacterCatalogue.h"
#include "tools/programfolder/Diagnostics.h"
#include "tools/programfolder/ProgressDisplay.h"
#include "tools/programfolder/ReadingSounds.h"
#include "tools/programfolder/StrokeLibrary.h"
#include "tools/programfolder/StrokeOrderPlanner.h"

namespace programfolder {

// What became of one character's movie.
struct MovieOutcome {
    CatalogueEntry entry;
    bool available = false;  // the movie is in place, new or unchanged
    bool written = false;    // it was (re)made in this run
    int strokes = 0;
    int seconds = 0;  // 秒数: one showing plus a pause
    QString file;     // relative to the program folder
    QByteArray inputHash;
    QString error;  // a failure to write: the build cannot go on
};

// Makes the stroke-order movies of many characters on all cores, skipping
// those whose inputs are unchanged since the file was made.
class MovieBatch {
  public:
    MovieBatch(const StrokeLibrary& library, const StrokeOrderPlanner& planner,
               const BuildManifest& manifest, QString programFolder, QByteArray fontHash,
               ReadingSounds& readings, Diagnostics& diagnostics);

    // Outcomes in the order of `entries`, whatever order the work ran in.
    std::vector<MovieOutcome> Run(const std::vector<CatalogueEntry>& entries, int jobs,
                                  ProgressDisplay& progress) const;
    MovieOutcome Make(const CatalogueEntry& entry) const;

    static QString MovieFile(const CatalogueEntry& entry);

  private:
    QByteArray InputHash(const CharacterStrokes& strokes, const CatalogueEntry& entry) const;

    const StrokeLibrary& library_;
    const StrokeOrderPlanner& planner_;
    const BuildManifest& manifest_;
    QString programFolder_;
    QByteArray fontHash_;
    ReadingSounds& readings_;
    QByteArray speechRevision_;
    Diagnostics& diagnostics_;
};

}  // namespace programfolder
