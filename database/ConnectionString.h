#pragma once

#include <QString>

// The connection text every record set is given before it is first opened:
// the program folder, then "/data0" (so the separator is doubled), then the
// installation's database password. It carries the password: never show it.
QString RuntimeConnectionString();
