/*
 * Makes the movies for a list of catalogue entries on a thread pool and returns a MovieOutcome for
 * each. Make loads the strokes, hashes the inputs and asks the manifest whether the file is
 * current; only if it is not does it plan, add the spoken reading, encode and write. The manifest
 * is only read here, so recording the new hashes is left to the caller. The workers share the
 * library, planner, readings, progress and diagnostics, which must therefore cope with concurrent
 * calls.
 */
#include "tools/programfolder/MovieBatch.h"

#include <QCryptographicHash>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include "tools/programfolder/OutputFile.h"
#include "tools/programfolder/SwfEncoder.h"

namespace programfolder {

namespace {

// Part of every movie's input hash: change it whenever the planner or the
// encoder would draw the same character differently, so that existing
// movies are remade.
constexpr char kMovieRevision[] = "stroke-order movie, revision 3";

}  // namespace

MovieBatch::MovieBatch(const StrokeLibrary& library, const StrokeOrderPlanner& planner,
                       const BuildManifest& manifest, QString programFolder, QByteArray fontHash,
                       ReadingSounds& readings, Diagnostics& diagnostics)
    : library_(library),
      planner_(planner),
      manifest_(manifest),
      programFolder_(std::move(programFolder)),
      fontHash_(std::move(fontHash)),
      readings_(readings),
      speechRevision_(ReadingSounds::Revision()),
      diagnostics_(diagnostics) {}

std::vector<MovieOutcome> MovieBatch::Run(const std::vector<CatalogueEntry>& entries, int jobs,
                                          ProgressDisplay& progress) const {
    QThreadPool pool;
    // Zero or less keeps the pool's own default thread count.
    if (jobs > 0) pool.setMaxThreadCount(jobs);
    return QtConcurrent::blockingMapped<std::vector<MovieOutcome>>(
        &pool, entries, [this, &progress](const CatalogueEntry& entry) {
            MovieOutcome outcome = Make(entry);
            progress.Advance();
            return outcome;
        });
}

MovieOutcome MovieBatch::Make(const CatalogueEntry& entry) const {
    MovieOutcome outcome;
    outcome.entry = entry;
    const std::optional<CharacterStrokes> strokes = library_.Load(entry.character, diagnostics_);
    // Without strokes there is no movie: `available` stays false and `error` empty, so the caller
    // can pass over the character instead of stopping.
    if (!strokes) return outcome;
    outcome.strokes = static_cast<int>(strokes->outlines.size());
    outcome.seconds =
        StrokeOrderPlanner::SecondsPerShowing(StrokeOrderPlanner::FrameCount(*strokes));
    outcome.file = MovieFile(entry);
    outcome.inputHash = InputHash(*strokes, entry);
    // A failure in here is kept as text in the outcome, so the other entries still run and the
    // caller decides what follows.
    try {
        if (!manifest_.IsCurrent(outcome.file, outcome.inputHash)) {
            StrokeMovie movie = planner_.Plan(*strokes, entry.Caption());
            movie.Speak(readings_.Sound(entry.SpokenReading()));
            OutputFile::Write(programFolder_ + QLatin1Char('/') + outcome.file,
                              SwfEncoder::Encode(movie.plan));
            outcome.written = true;
        }
        outcome.available = true;
    } catch (const std::exception& error) {
        outcome.error = QString::fromUtf8(error.what());
    }
    return outcome;
}

QString MovieBatch::MovieFile(const CatalogueEntry& entry) {
    return QStringLiteral("data/") + entry.FileName() + QStringLiteral(".swf");
}

QByteArray MovieBatch::InputHash(const CharacterStrokes& strokes,
                                 const CatalogueEntry& entry) const {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // An input that affects the movie but is left out of this list would let an outdated file pass
    // as current.
    for (const QByteArray& part :
         {QByteArray(kMovieRevision), strokes.record, strokes.correction, entry.Caption().toUtf8(),
          entry.SpokenReading().toUtf8(), fontHash_, speechRevision_}) {
        // The zero byte marks where a part ends; without it "ab" then "c" would hash the same as
        // "a" then "bc".
        hash.addData(part);
        hash.addData(QByteArrayView("\0", 1));
    }
    return hash.result().toHex();
}

}  // namespace programfolder
