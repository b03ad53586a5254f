#include "tools/programfolder/BuildSummary.h"

namespace programfolder {

QString BuildSummary::Text(const Diagnostics& diagnostics) const {
    QStringList lines;
    lines << QStringLiteral(
                 "graded code points in Unihan: %1, characters after simplification: %2, "
                 "considered: %3")
                 .arg(gradedCodePoints)
                 .arg(catalogued)
                 .arg(considered);
    QStringList grades;
    for (const auto& [grade, count] : rowsPerGrade)
        grades << QStringLiteral("grade %1: %2").arg(grade).arg(count);
    lines
        << QStringLiteral("rows in 表1: %1 (%2)").arg(rows).arg(grades.join(QStringLiteral(", ")));
    for (Problem p : {Problem::NoStrokeData, Problem::MalformedStrokeData, Problem::NoReading,
                      Problem::MalformedUnihanLine, Problem::MissingFile})
        lines << QStringLiteral("%1: %2").arg(Diagnostics::Name(p)).arg(diagnostics.Count(p));
    const int movies = moviesWritten + moviesUnchanged;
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
