#pragma once

#include <QString>
#include <cstdint>

class TADOQuery;

// The shared steps the windows perform on the data module's record sets.

// Gives the set the run-time connection string (nothing when it has it).
void ApplyConnectionString(TADOQuery& set);
// Replaces the set's text with `text` and opens it: cursor on the first record.
void Requery(TADOQuery& set, const QString& text);
// Closes and opens the set, running its text again.
void Reopen(TADOQuery& set);
// Reads a settings-row column as a 32-bit signed integer.
int32_t ReadSetting(const QString& column);
// Puts the settings row into editing, sets the column and posts the row.
void StoreSetting(const QString& column, int32_t value);
