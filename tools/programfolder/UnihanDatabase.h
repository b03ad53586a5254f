#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "tools/programfolder/Diagnostics.h"

namespace programfolder {

// What the catalogue needs to know of one code point.
struct UnihanRecord {
    int grade = 0;                     // kGradeLevel, 0 when absent
    std::vector<char32_t> simplified;  // kSimplifiedVariant, in the table's order
    QStringList readings;              // kMandarin, the mainland reading first
};

// The three Unihan fields the sample data is made from, read from the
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

    std::map<char32_t, UnihanRecord> records_;
};

}  // namespace programfolder
