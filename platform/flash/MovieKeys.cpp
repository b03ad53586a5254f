/*
 * Turns one Qt key event into three independent answers for a movie: its key code with the typed
 * character, an editing command, and insertable text. Nothing is kept between calls, and a key
 * without a code can still type text, as a comma does.
 */
#include "platform/flash/MovieKeys.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace {
constexpr std::pair<int, int> kNamed[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},      {Qt::Key_Return, 13}, {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},    {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},    {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27},   {Qt::Key_Space, 32},   {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},      {Qt::Key_Home, 36},    {Qt::Key_Left, 37},   {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},    {Qt::Key_Down, 40},    {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46}};
}  // namespace

QString MovieKeys::editCommand(const QKeyEvent& event) {
    static const std::pair<QKeySequence::StandardKey, const char*> kStandard[] = {
        {QKeySequence::SelectAll, "SelectAll"},
        {QKeySequence::Copy, "Copy"},
        {QKeySequence::Cut, "Cut"},
        {QKeySequence::Paste, "Paste"}};
    // Shortcuts are tried before bare keys because the second table ignores modifiers: where
    // Shift+Delete is the platform's Cut, it would otherwise come out as Delete.
    for (const auto& [key, command] : kStandard)
        if (event.matches(key)) return QString::fromLatin1(command);
    static const std::pair<int, const char*> kKeys[] = {
        {Qt::Key_Backspace, "Backspace"}, {Qt::Key_Delete, "Delete"},
        {Qt::Key_Return, "Enter"},        {Qt::Key_Enter, "Enter"},
        {Qt::Key_Left, "MoveLeft"},       {Qt::Key_Right, "MoveRight"},
        {Qt::Key_Home, "MoveLeftLine"},   {Qt::Key_End, "MoveRightLine"}};
    for (const auto& [key, command] : kKeys)
        if (event.key() == key) return QString::fromLatin1(command);
    return {};
}

QString MovieKeys::typed(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return {};
    QString text = event.text();
    // One control character rejects the whole text, so Tab or Escape inserts nothing.
    for (QChar c : text)
        if (c.unicode() < 32 || c.unicode() == 127) return {};
    return text;
}

std::pair<int, int> MovieKeys::codeOf(const QKeyEvent& event) {
    QString text = event.text();
    // Zero stands for no character, several, or one beyond ASCII.
    int ascii = text.size() == 1 && text.at(0).unicode() < 128 ? text.at(0).unicode() : 0;
    int key = event.key();
    // Qt numbers these keys by their ASCII capitals and digits, so an unshifted "a" gives {65,
    // 97}.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return {key, ascii};
    for (const auto& [qt, code] : kNamed)
        if (qt == key) return {code, ascii};
    return {0, 0};
}
