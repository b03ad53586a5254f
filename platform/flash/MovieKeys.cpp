/*
 * Turns a Qt key event into a movie key code and the ASCII character typed. Letters and digits
 * keep Qt's key value, so a plain "a" gives {65, 97}; other keys are looked up in a table.
 */
#include "platform/flash/MovieKeys.h"

#include <QKeyEvent>

namespace {
constexpr std::pair<int, int> kNamed[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},      {Qt::Key_Return, 13}, {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},    {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},    {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27},   {Qt::Key_Space, 32},   {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},      {Qt::Key_Home, 36},    {Qt::Key_Left, 37},   {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},    {Qt::Key_Down, 40},    {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46}};
}  // namespace

std::pair<int, int> MovieKeys::codeOf(const QKeyEvent& event) {
    QString text = event.text();
    int ascii = text.size() == 1 && text.at(0).unicode() < 128 ? text.at(0).unicode() : 0;
    int key = event.key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return {key, ascii};
    for (const auto& [qt, code] : kNamed)
        if (qt == key) return {code, ascii};
    // The character is dropped too: "-" gives {0, 0}, although its ASCII value was found.
    return {0, 0};
}
