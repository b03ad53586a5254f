/*
 * Runs the whole build of the output folder: it reads the Unihan tables and stroke data into a
 * catalogue, makes the movies, turns the available ones into database rows, and writes data0, the
 * intro, banner, help and licences. Results pass from step to step as return values, while
 * summary_ collects counts and manifest_ the input hashes that let a later run skip unchanged
 * work. The fonts must be loaded before MakeMovies and WriteExtras, which dereference them. Stale
 * movies are removed and the manifest is saved only after the steps before have succeeded.
 */
#include "tools/programfolder/ProgramFolderBuilder.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <algorithm>

#include "database/InstallationSettings.h"
#include "tools/gifwriter/GifWriter.h"
#include "tools/programfolder/BannerPicture.h"
#include "tools/programfolder/HelpCompiler.h"
#include "tools/programfolder/InputFile.h"
#include "tools/programfolder/IntroPlanner.h"
#include "tools/programfolder/LicenceFiles.h"
#include "tools/programfolder/OutputFile.h"
#include "tools/programfolder/SwfEncoder.h"

namespace programfolder {

namespace {

const char* const kUnihanFiles[] = {"Unihan_OtherMappings.txt", "Unihan_Readings.txt",
                                    "Unihan_DictionaryLikeData.txt"};

QByteArray FileHash(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        throw InputError(qPrintable(path + QStringLiteral(": cannot read")));
    return hash.result().toHex();
}

}  // namespace

// manifest_ takes its path from options_, so options_ must be initialised first, which the order
// of declaration decides.
ProgramFolderBuilder::ProgramFolderBuilder(BuilderOptions options, Diagnostics& diagnostics)
    : options_(std::move(options)),
      diagnostics_(diagnostics),
      manifest_(options_.outputFolder + QStringLiteral("/.programfolder-manifest")) {
    if (options_.password.isEmpty()) options_.password = installation::DatabasePassword();
}

ProgramFolderBuilder::~ProgramFolderBuilder() = default;

BuildSummary ProgramFolderBuilder::Build() {
    QElapsedTimer clock;
    clock.start();
    const std::vector<CatalogueEntry> entries = ReadCatalogue();
    pinyinFont_ = std::make_unique<GlyphOutliner>(options_.pinyinFont);
    chineseFont_ = std::make_unique<GlyphOutliner>(options_.chineseFont);
    const std::vector<MovieOutcome> movies = MakeMovies(entries);
    const std::vector<CharacterRow> rows = MakeRows(movies);
    summary_.rows = static_cast<int>(rows.size());
    for (const CharacterRow& row : rows) ++summary_.rowsPerGrade[row.grade];
    WriteDatabase(rows);
    WriteExtras();
    RemoveStaleMovies(movies);
    manifest_.Save();
    summary_.totalSeconds = clock.elapsed() / 1000.0;
    return summary_;
}

std::vector<CatalogueEntry> ProgramFolderBuilder::ReadCatalogue() {
    UnihanDatabase unihan;
    for (const char* name : kUnihanFiles) {
        const QString path =
            InputFile::Locate(options_.unihanFolder + QLatin1Char('/') + QLatin1String(name));
        // Each of the tables is required, plain or packed; the build stops here if one is absent.
        if (path.isEmpty())
            throw InputError(
                qPrintable(options_.unihanFolder + QStringLiteral(": no ") + QLatin1String(name)));
        unihan.Read(path, diagnostics_);
    }
    const StrokeLibrary library(options_.strokeFolder);
    const auto strokeCount = [this, &library](char32_t character) {
        const std::optional<CharacterStrokes> strokes = library.Load(character, diagnostics_);
        return strokes ? static_cast<int>(strokes->outlines.size()) : 0;
    };
    Catalogue catalogue =
        CharacterCatalogue::Build(unihan, strokeCount, diagnostics_, options_.gradeSizes);
    summary_.firstLevel = catalogue.firstLevel;
    summary_.withoutStrokes = catalogue.withoutStrokes;
    summary_.beyondGrades = catalogue.beyondGrades;
    summary_.gradeSizes = options_.gradeSizes;
    std::vector<CatalogueEntry> entries = std::move(catalogue.entries);
    summary_.catalogued = static_cast<int>(entries.size());
    // `catalogued` is the count before this cut and `considered` the one after: 3000 entries with
    // a limit of 100 give 3000 and 100. A limit of zero or less keeps the full list.
    if (options_.limit > 0 && entries.size() > static_cast<size_t>(options_.limit))
        entries.resize(options_.limit);
    summary_.considered = static_cast<int>(entries.size());
    for (const CatalogueEntry& entry : entries) summary_.CountReadings(entry);
    return entries;
}

std::vector<MovieOutcome> ProgramFolderBuilder::MakeMovies(
    const std::vector<CatalogueEntry>& entries) {
    QElapsedTimer clock;
    clock.start();
    const StrokeLibrary library(options_.strokeFolder);
    const StrokeOrderPlanner planner(*pinyinFont_);
    ReadingSounds readings;
    // The font's hash becomes part of each movie's input hash, so a different pinyin font makes
    // existing movies count as outdated.
    const MovieBatch batch(library, planner, manifest_, options_.outputFolder,
                           FileHash(options_.pinyinFont), readings, diagnostics_);
    ProgressDisplay progress(QStringLiteral("movies"), static_cast<int>(entries.size()));
    std::vector<MovieOutcome> movies = batch.Run(entries, options_.jobs, progress);
    progress.Finish();
    for (const MovieOutcome& movie : movies) {
        // One failed movie stops the build, and the first in entry order is the one named. A
        // character that merely lacks strokes is passed over.
        if (!movie.error.isEmpty()) throw OutputError(qPrintable(movie.error));
        if (!movie.available) continue;
        // Recorded here on one thread, after the batch has finished, since the workers read the
        // manifest while they run.
        manifest_.Record(movie.file, movie.inputHash);
        ++(movie.written ? summary_.moviesWritten : summary_.moviesUnchanged);
    }
    summary_.movieSeconds = clock.elapsed() / 1000.0;
    return movies;
}

std::vector<CharacterRow> ProgramFolderBuilder::MakeRows(const std::vector<MovieOutcome>& movies) {
    std::vector<const MovieOutcome*> ordered;
    for (const MovieOutcome& movie : movies)
        if (movie.available) ordered.push_back(&movie);
    // Sorts by grade, then stroke count, then code point. The code point breaks ties, so the row
    // numbers do not depend on the order of the catalogue.
    std::sort(ordered.begin(), ordered.end(), [](const MovieOutcome* a, const MovieOutcome* b) {
        return std::tuple(a->entry.grade, a->strokes, a->entry.character) <
               std::tuple(b->entry.grade, b->strokes, b->entry.character);
    });
    std::vector<CharacterRow> rows;
    int sequence = 0;
    for (const MovieOutcome* movie : ordered) {
        // Restarts at 1 with each new grade, which works because the movies are sorted by grade.
        // Grades 1, 1, 2 get sequences 1, 2, 1 and overall numbers 1, 2, 3.
        sequence = rows.empty() || rows.back().grade != movie->entry.grade ? 1 : sequence + 1;
        rows.push_back({static_cast<int>(rows.size()) + 1, sequence, movie->entry.Text(),
                        movie->entry.FileName(), QStringLiteral("%1画").arg(movie->strokes),
                        movie->entry.grade, movie->seconds, 0});
    }
    return rows;
}

void ProgramFolderBuilder::WriteDatabase(const std::vector<CharacterRow>& rows) {
    const SettingsRow settings;
    const QString path = OutputPath(QStringLiteral("data0"));
    const QByteArray hash = Data0Writer::ContentHash(rows, settings);
    // ContentHash is not given the password, so the second test is what notices a changed password
    // when the rows are the same.
    if (manifest_.IsCurrent(QStringLiteral("data0"), hash) &&
        Data0Writer::OpensWith(path, options_.password))
        return;
    Data0Writer::Write(path, rows, settings, options_.password);
    manifest_.Record(QStringLiteral("data0"), hash);
    summary_.data0Written = true;
}

void ProgramFolderBuilder::WriteExtras() {
    // The extras are generated anew on each build; OutputFile compares the bytes and leaves an
    // identical file alone. For help.chm that depends on the timestamps having been cleared.
    OutputFile::Write(OutputPath(QStringLiteral("data/bjflash.swf")),
                      SwfEncoder::Encode(IntroPlanner(*chineseFont_).Plan()));
    OutputFile::Write(OutputPath(QStringLiteral("data/guanggao.gif")),
                      GifWriter::Encode(BannerPicture(*chineseFont_).Draw()));
    OutputFile::Write(OutputPath(QStringLiteral("help.chm")), HelpCompiler::Compile());
    LicenceFiles(options_.strokeFolder, options_.docFolder)
        .Write(options_.outputFolder, diagnostics_);
}

// A movie made by an earlier build for a character no longer listed.
void ProgramFolderBuilder::RemoveStaleMovies(const std::vector<MovieOutcome>& movies) {
    // A character that had no strokes in this run is not in the set, so its movie from an earlier
    // run is removed as well.
    QSet<QString> current;
    for (const MovieOutcome& movie : movies)
        if (movie.available) current.insert(movie.file);
    for (const QString& file : manifest_.Files()) {
        // data0 is in the manifest too, and the suffix test keeps it from being deleted.
        // data/bjflash.swf has the suffix but is not recorded by WriteExtras, so it does not come
        // up here.
        if (!file.endsWith(QLatin1String(".swf")) || current.contains(file)) continue;
        QFile::remove(OutputPath(file));
        manifest_.Forget(file);
        ++summary_.staleMoviesRemoved;
    }
}

QString ProgramFolderBuilder::OutputPath(const QString& relative) const {
    return options_.outputFolder + QLatin1Char('/') + relative;
}

}  // namespace programfolder
