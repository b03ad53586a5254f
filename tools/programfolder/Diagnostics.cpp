/*
 * Counts and records input problems reported from several threads. Report updates the count and
 * the line list under one mutex, and Count, Total and Lines take the same mutex, so a reader never
 * sees a report half entered. Name and CharacterPlace are static, touch no shared state and need
 * no lock.
 */
#include "tools/programfolder/Diagnostics.h"

#include <cstdio>

namespace programfolder {

void Diagnostics::Report(Problem problem, const QString& where, const QString& what) {
    const QString line = where + QStringLiteral(": ") + what;
    std::lock_guard lock(mutex_);
    ++counts_[problem];
    lines_.append(line);
    // Printing under the lock keeps the output in the same order as lines_.
    if (echo_) std::fprintf(stderr, "%s\n", qUtf8Printable(line));
}

int Diagnostics::Count(Problem problem) const {
    std::lock_guard lock(mutex_);
    return counts_.value(problem, 0);
}

int Diagnostics::Total() const {
    std::lock_guard lock(mutex_);
    int total = 0;
    for (int count : counts_) total += count;
    return total;
}

QStringList Diagnostics::Lines() const {
    std::lock_guard lock(mutex_);
    // The copy is made while the lock is held, so later reports do not alter the caller's list.
    return lines_;
}

QString Diagnostics::Name(Problem problem) {
    switch (problem) {
        case Problem::MalformedUnihanLine:
            return QStringLiteral("malformed Unihan lines");
        case Problem::NoReading:
            return QStringLiteral("characters without a reading");
        case Problem::NoStrokeData:
            return QStringLiteral("characters without stroke data");
        case Problem::MalformedStrokeData:
            return QStringLiteral("malformed stroke records");
        case Problem::MissingFile:
            return QStringLiteral("missing input files");
    }
    return {};
}

QString Diagnostics::CharacterPlace(char32_t character) {
    // Pads to four digits, so 0x41 gives U+0041, while five-digit code points keep their length.
    // Upper-casing is done before the character is appended, which leaves the character itself
    // unchanged.
    return QStringLiteral("U+%1 ")
               .arg(static_cast<uint>(character), 4, 16, QLatin1Char('0'))
               .toUpper() +
           QString::fromUcs4(&character, 1);
}

}  // namespace programfolder
