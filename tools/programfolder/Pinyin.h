#pragma once

#include <QString>

namespace programfolder {

// Pinyin spellings for places where only ASCII will do.
class Pinyin {
  public:
    // "wǒ" -> "wo3", "lǜ" -> "lv4", "de" -> "de5": tone marks become a digit
    // at the end (5 for the neutral tone), ü becomes v.
    static QString Numbered(const QString& toneMarked);
};

}  // namespace programfolder
