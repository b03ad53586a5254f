#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

#include "tools/programfolder/Diagnostics.h"

namespace programfolder {

// What the catalogue needs to know of one code point.
struct UnihanRecord {
    int standardNumber = 0;        // kTGH: number in the 2013 standard table, 0 when absent
    QStringList standardReadings;  // kTGHZ2013, in the dictionary's order, each once
    std::map<QString, int> usage;  // kHanyuPinlu: occurrences of each reading
    int frequency = 0;             // kFrequency: 1 (most used) to 5, 0 when absent
    QStringList readings;          // kMandarin, the mainland reading first

    int UsageTotal() const;  // kHanyuPinlu's counts over every reading
};

// The Unihan fields the sample data is made from, read from the
// tab-separated Unihan text files. Lines that do not parse are reported with
// their file and line and skipped.
class UnihanDatabase {
  public:
    void Read(const QString& path, Diagnostics& diagnostics);
    void ReadText(const QByteArray& text, const QString& source, Diagnostics& diagnostics);
    const UnihanRecord* Find(char32_t codePoint) const;
    const std::map<char32_t, UnihanRecord>& Records() const { return records_; }

    // "U+4E00" (optionally followed by "<source"), or nothing.
    static std::optional<char32_t> ParseCodePoint(QByteArrayView text);

  private:
    // An empty result means the line was taken; otherwise it says what is wrong.
    QString ParseLine(QByteArrayView line);
    QString StoreField(char32_t codePoint, QByteArrayView field, QByteArrayView value);
    static QString StoreStandardNumber(UnihanRecord& record, QByteArrayView value);
    static QString StoreStandardReadings(UnihanRecord& record, QByteArrayView value);
    static QString StoreUsage(UnihanRecord& record, QByteArrayView value);

    std::map<char32_t, UnihanRecord> records_;
};

}  // namespace programfolder
