#pragma once

#include <QPointF>
#include <QString>

namespace swf {

class ScriptHost;
class TextFieldState;

// The keyboard into text fields: what is typed, pasted, cut and deleted
// goes into the input field that has the focus, through its restrict and
// within its maxChars, and the field tells its onChanged listeners. Copy
// and cut take nothing from a password field.
class TextEntry {
  public:
    explicit TextEntry(ScriptHost& host) : host_(host) {}

    // Text typed (one character or more).
    void type(const QString& text);
    // An editing command: Backspace, Delete, Enter, SelectAll, Copy, Cut,
    // Paste, MoveLeft, MoveRight, MoveLeftLine, MoveRightLine. Others do
    // nothing.
    void control(const QString& command);
    // What the system clipboard holds, for Paste.
    void setClipboard(const QString& text);
    // Text an input method is composing: it shows in the focused field at
    // the caret, in place of what it composed before, and counts as typed
    // once the field loses the focus.
    void compose(const QString& text);
    // Where a click at `local` (twips in the field's own space) puts the
    // caret: on the line shown there, before the character whose nearer
    // half holds it, else after the line's last.
    static int indexAt(const TextFieldState& f, QPointF local);
    // The field lost the focus: what was composed stays, and its caret
    // goes back to the start.
    void left(TextFieldState& f);

  private:
    // The focused field when it takes input.
    TextFieldState* field();
    // Puts text over the selection, through the field's restrict when
    // `restricted`; false when nothing changed.
    bool insert(TextFieldState& f, const QString& text, bool restricted = true);
    bool erase(TextFieldState& f, int begin, int end);
    void changed(TextFieldState& f);

    ScriptHost& host_;
    QString clipboard_;
    TextFieldState* composing_ = nullptr;  // the field shown composed text
    int composedAt_ = 0;
    int composedLength_ = 0;
};

}  // namespace swf
