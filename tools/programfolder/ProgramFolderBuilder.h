#pragma once

#include <memory>
#include <vector>

#include "tools/programfolder/BuildManifest.h"
#include "tools/programfolder/BuildSummary.h"
#include "tools/programfolder/BuilderOptions.h"
#include "tools/programfolder/CharacterCatalogue.h"
#include "tools/programfolder/Data0Writer.h"
#include "tools/programfolder/Diagnostics.h"
#include "tools/programfolder/GlyphOutliner.h"
#include "tools/programfolder/MovieBatch.h"

namespace programfolder {

// Builds the whole sample program folder: the character movies, data0 with
// a row per character that has a movie, the intro, the banner, the help and
// the licences. Bad input is reported and skipped; a failure to write ends
// the build with an exception and leaves no half-made file.
class ProgramFolderBuilder {
  public:
    ProgramFolderBuilder(BuilderOptions options, Diagnostics& diagnostics);
    ~ProgramFolderBuilder();
    BuildSummary Build();

    // Rows for the movies in place: numbered from 1 in grade order, and
    // within a grade by stroke count, then code point; 序号 counts within
    // the grade.
    static std::vector<CharacterRow> MakeRows(const std::vector<MovieOutcome>& movies);

  private:
    std::vector<CatalogueEntry> ReadCatalogue();
    std::vector<MovieOutcome> MakeMovies(const std::vector<CatalogueEntry>& entries);
    void WriteDatabase(const std::vector<CharacterRow>& rows);
    void WriteExtras();
    void RemoveStaleMovies(const std::vector<MovieOutcome>& movies);
    QString OutputPath(const QString& relative) const;

    BuilderOptions options_;
    Diagnostics& diagnostics_;
    BuildManifest manifest_;
    std::unique_ptr<GlyphOutliner> pinyinFont_;
    std::unique_ptr<GlyphOutliner> chineseFont_;
    BuildSummary summary_;
};

}  // namespace programfolder
