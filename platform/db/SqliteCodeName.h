#pragma once

#include <QString>

// The name of an SQLite result code ("SQLITE_READONLY"), from its primary
// code; "SQLITE_<n>" for a code SQLite does not define.
QString SqliteCodeName(int rc);
