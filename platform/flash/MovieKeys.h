#pragma once

#include <QString>
#include <utility>

class QKeyEvent;

// The key codes movies know (Key.getCode, the letters' capitals, the
// digits, and the codes of the keys that type nothing) for Qt's keys, with
// the character typed.
class MovieKeys {
  public:
    // {0, 0} for a key movies have no code for.
    static std::pair<int, int> codeOf(const QKeyEvent& event);
    // The editing command a key gives a movie's text field (Backspace,
    // Paste, MoveLeft, ...; see MoviePlayer::textControl), or empty.
    static QString editCommand(const QKeyEvent& event);
    // The text a key types into a field: printable characters, without
    // Control or Alt; empty for other keys.
    static QString typed(const QKeyEvent& event);
};
