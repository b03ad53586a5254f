/*
 * Translates SQLite result codes into their symbolic names for error messages, using a table for
 * the low codes and separate checks for the two that lie far above it.
 */
#include "platform/db/SqliteCodeName.h"

#include <array>

namespace {

// SQLite's primary result codes 0 to 28, in their numeric order.
constexpr std::array<const char*, 29> kPrimaryNames = {
    "SQLITE_OK",       "SQLITE_ERROR",   "SQLITE_INTERNAL", "SQLITE_PERM",     "SQLITE_ABORT",
    "SQLITE_BUSY",     "SQLITE_LOCKED",  "SQLITE_NOMEM",    "SQLITE_READONLY", "SQLITE_INTERRUPT",
    "SQLITE_IOERR",    "SQLITE_CORRUPT", "SQLITE_NOTFOUND", "SQLITE_FULL",     "SQLITE_CANTOPEN",
    "SQLITE_PROTOCOL", "SQLITE_EMPTY",   "SQLITE_SCHEMA",   "SQLITE_TOOBIG",   "SQLITE_CONSTRAINT",
    "SQLITE_MISMATCH", "SQLITE_MISUSE",  "SQLITE_NOLFS",    "SQLITE_AUTH",     "SQLITE_FORMAT",
    "SQLITE_RANGE",    "SQLITE_NOTADB",  "SQLITE_NOTICE",   "SQLITE_WARNING"};

}  // namespace

// For example, 1544 has the low byte 8 and gives SQLITE_READONLY.
QString SqliteCodeName(int rc) {
    // Extended codes keep their primary code in the low byte.
    const int primary = rc & 0xff;
    if (primary == 100) return QStringLiteral("SQLITE_ROW");
    if (primary == 101) return QStringLiteral("SQLITE_DONE");
    if (primary >= 0 && primary < static_cast<int>(kPrimaryNames.size()))
        return QString::fromLatin1(kPrimaryNames[primary]);
    // Shows the full code, not just its low byte: 285 has the low byte 29, one past the table's
    // end, and gives SQLITE_285.
    return QStringLiteral("SQLITE_%1").arg(rc);
}
