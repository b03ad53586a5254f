#pragma once

#include <QString>
#include <QStringList>

#include "tools/programfolder/UnihanDatabase.h"

namespace programfolder {

// Which readings a character is taught with, and in what order: the mainland
// dictionary's readings (kMandarin's only where the dictionary gives none),
// the most used first, but never a neutral tone ahead of a toned reading, so
// that 地 is taught as dì and 了 as liǎo before le.
class CharacterReadings {
  public:
    static QStringList Ordered(const UnihanRecord& record);
    // The one reading said aloud: the first shown.
    static QString Spoken(const UnihanRecord& record);
    // Every reading on one line: "zhǎng / cháng".
    static QString Caption(const QStringList& readings);
    static bool IsNeutralTone(const QString& reading);
    static bool FromDictionary(const UnihanRecord& record) {
        return !record.standardReadings.isEmpty();
    }
};

}  // namespace programfolder
