#pragma once

#include <utility>

class QKeyEvent;

// The key codes movies know (Key.getCode, the letters' capitals, the
// digits, and the codes of the keys that type nothing) for Qt's keys, with
// the character typed.
class MovieKeys {
  public:
    // {0, 0} for a key movies have no code for.
    static std::pair<int, int> codeOf(const QKeyEvent& event);
};
