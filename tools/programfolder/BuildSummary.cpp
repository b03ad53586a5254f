/*
 * Tallies reading statistics and turns a build's collected figures into the closing report.
 * CountReadings adds one catalogue entry at a time to the tallies, so it must have run for the
 * considered characters before Text is called. Text puts the catalogue lines first, then the rows
 * per grade, the problem counts taken from the Diagnostics passed in, the movie figures and the
 * timings, joined by newlines without a trailing one.
 */
#include "tools/programfolder/BuildSummary.h"

namespace programfolder {

void BuildSummary::CountReadings(const CatalogueEntry& entry) {
    // A comparison adds 0 or 1, so an entry with three readings still counts once.
    severalReadings += entry.readings.size() > 1;
    mandarinReadings += !entry.dictionaryReadings;
}

QString BuildSummary::CatalogueLines() const {
    QStringList sizes, totals;
    int total = 0;
    // Running totals are built beside the sizes: 800, 800, 450 gives the totals 800, 1600, 2050.
    for (int size : gradeSizes) {
        sizes << QString::number(size);
        totals << QString::number(total += size);
    }
    QStringList lines;
    // Chained arg() calls fill the lowest remaining marker, so the arguments must stay in the
    // order of the numbers in the text.
    lines << QStringLiteral(
                 "first level of the 2013 table: %1 characters, %2 without stroke data, "
                 "%3 graded, %4 least used left out")
                 .arg(firstLevel)
                 .arg(withoutStrokes)
                 .arg(catalogued)
                 .arg(beyondGrades);
    lines << QStringLiteral(
                 "grades cut from the characters ranked by use: %1 per grade (%2 by the end of "
                 "each)")
                 .arg(sizes.join(QStringLiteral(", ")), totals.join(QStringLiteral(", ")));
    lines << QStringLiteral(
                 "readings: %1 characters considered, %2 show more than one, %3 from "
                 "kMandarin")
                 .arg(considered)
                 .arg(severalReadings)
                 .arg(mandarinReadings);
    return lines.join(QLatin1Char('\n'));
}

QString BuildSummary::Text(const Diagnostics& diagnostics) const {
    QStringList lines;
    lines << CatalogueLines();
    QStringList grades;
    for (const auto& [grade, count] : rowsPerGrade)
        grades << QStringLiteral("grade %1: %2").arg(grade).arg(count);
    lines
        << QStringLiteral("rows in 表1: %1 (%2)").arg(rows).arg(grades.join(QStringLiteral(", ")));
    for (Problem p : {Problem::NoStrokeData, Problem::MalformedStrokeData, Problem::NoReading,
                      Problem::MalformedUnihanLine, Problem::MissingFile})
        lines << QStringLiteral("%1: %2").arg(Diagnostics::Name(p)).arg(diagnostics.Count(p));
    const int movies = moviesWritten + moviesUnchanged;
    // The time per movie divides by the movies made, not the unchanged ones: 12 s for 48 made
    // gives 250.0 ms. When none was made it prints 0.0 instead of dividing by zero.
    lines << QStringLiteral(
                 "movies: %1 made, %2 unchanged, %3 stale removed; %4 s, %5 ms per movie made")
                 .arg(moviesWritten)
                 .arg(moviesUnchanged)
                 .arg(staleMoviesRemoved)
                 .arg(movieSeconds, 0, 'f', 1)
                 .arg(moviesWritten > 0 ? movieSeconds * 1000 / moviesWritten : 0.0, 0, 'f', 1);
    lines << QStringLiteral("data0: %1")
                 .arg(data0Written ? QStringLiteral("written") : QStringLiteral("unchanged"));
    lines
        << QStringLiteral("total: %1 s for %2 characters").arg(totalSeconds, 0, 'f', 1).arg(movies);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace programfolder
