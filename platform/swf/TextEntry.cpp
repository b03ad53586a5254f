/*
 * Turns keyboard, clipboard and input-method events into edits of the focused input field. Typing
 * and commands edit through insert and erase, which clamp their range to the text and tell whether
 * anything changed; when it did, changed writes the bound variable and tells script. Composed text
 * takes another path: compose rewrites its own stretch in place without telling anyone, and left
 * reports it when the field loses the focus.
 */
#include "platform/swf/TextEntry.h"

#include <algorithm>

#include "platform/swf/ScriptHost.h"
#include "platform/swf/TextFieldState.h"
#include "platform/swf/TextLayout.h"
#include "platform/swf/avm1/ListenerList.h"

namespace swf {

namespace {
constexpr int kMaxClipboard = 1 << 20;  // characters a paste may bring
}

TextFieldState* TextEntry::field() {
    TextFieldState* f = TextFieldHost::field(host_.focus().current());
    return f && f->input ? f : nullptr;
}

void TextEntry::type(const QString& text) {
    TextFieldState* f = field();
    QString printable;
    // Codes below 32 and 127 are control characters, so a return that arrives as text is dropped
    // here; line breaks come from the Enter command.
    for (QChar c : text)
        if (c.unicode() >= 32 && c.unicode() != 127) printable += c;
    if (f && !printable.isEmpty() && insert(*f, printable)) changed(*f);
}

void TextEntry::compose(const QString& text) {
    TextFieldState* f = field();
    // The kept offsets belong to one field. When the focus is elsewhere they mean nothing, so the
    // composition is forgotten before they are used.
    if (composing_ && composing_ != f) composing_ = nullptr;
    if (!f) return;
    if (composing_) {
        f->replace(composedAt_, composedAt_ + composedLength_, QString());
    } else {
        composedAt_ = std::min(f->selectionBegin, f->selectionEnd);
        composedLength_ = 0;
    }
    QString shown = text.left(kMaxClipboard);
    // The text may have grown shorter since the last call, so the offset is clamped before
    // inserting.
    composedAt_ = std::clamp(composedAt_, 0, int(f->text().size()));
    f->replace(composedAt_, composedAt_, shown);
    composedLength_ = int(shown.size());
    composing_ = shown.isEmpty() ? nullptr : f;
    f->selectionBegin = f->selectionEnd = composedAt_ + composedLength_;
}

int TextEntry::indexAt(const TextFieldState& f, QPointF local) {
    constexpr double kGutter = 40;  // twips clear inside the field's bounds
    TextLayout layout(f);
    const std::vector<TextLayout::Line>& lines = layout.lines();
    if (lines.empty()) return 0;
    // scroll counts lines from 1, so 1 gives index 0, and a scroll past the end gives the last
    // line. Clamping comes before the cast, as a negative or huge double would not fit size_t.
    size_t i = std::min(size_t(std::clamp(f.scroll, 1.0, 1e9)) - 1, lines.size() - 1);
    double y = f.bounds.yMin + kGutter;
    for (; i + 1 < lines.size(); ++i) {
        y += lines[i].height + lines[i].leading;
        if (local.y() < y) break;
    }
    const TextLayout::Line& line = lines[i];
    double x = local.x() - f.bounds.xMin - kGutter + f.hscroll * 20;
    int length = int(line.text.size());
    double before = 0;
    for (int k = 0; k < length; ++k) {
        double after = layout.measure(line.start, line.start + k + 1);
        // For a character spanning 0 to 200 twips, x = 90 puts the caret before it, while x = 110
        // goes on to the next.
        if (x < (before + after) / 2) return line.start + k;
        before = after;
    }
    return line.start + length;
}

void TextEntry::left(TextFieldState& f) {
    bool composed = composing_ == &f;
    composing_ = nullptr;
    // All state is reset before changed runs script, so a listener finds the composition over and
    // the caret at the start.
    f.selectionBegin = f.selectionEnd = 0;
    if (composed) changed(f);
}

void TextEntry::setClipboard(const QString& text) {
    clipboard_ = text.left(kMaxClipboard);
}

bool TextEntry::insert(TextFieldState& f, const QString& text, bool restricted) {
    int begin = std::min(f.selectionBegin, f.selectionEnd);
    int end = std::max(f.selectionBegin, f.selectionEnd);
    begin = std::clamp(begin, 0, int(f.text().size()));
    end = std::clamp(end, begin, int(f.text().size()));
    // What replaces the selection may use the room the selection leaves.
    QString with = text;
    if (f.restrict && restricted) {
        int maxChars = f.maxChars;
        // A maxChars of 0 means no limit, so filtered applies restrict alone and the limit is
        // counted below, without the selection. With maxChars 10, 8 characters and 3 of them
        // selected, the room is 10 - (8 - 3) = 5.
        f.maxChars = 0;
        with = f.filtered(text);
        f.maxChars = maxChars;
    }
    if (f.maxChars > 0) {
        int room = f.maxChars - (int(f.text().size()) - (end - begin));
        with.truncate(std::max(0, room));
    }
    if (with.isEmpty()) return false;
    f.replace(begin, end, with);
    f.selectionBegin = f.selectionEnd = begin + int(with.size());
    return true;
}

bool TextEntry::erase(TextFieldState& f, int begin, int end) {
    // Backspace at the start asks for -1 to 0, and Delete at the end for one past the length.
    // Clamping makes both ranges empty, so neither counts as an edit.
    begin = std::clamp(begin, 0, int(f.text().size()));
    end = std::clamp(end, begin, int(f.text().size()));
    if (begin == end) return false;
    f.replace(begin, end, QString());
    f.selectionBegin = f.selectionEnd = begin;
    return true;
}

void TextEntry::control(const QString& command) {
    TextFieldState* f = field();
    if (!f) return;
    int begin = std::min(f->selectionBegin, f->selectionEnd);
    int end = std::max(f->selectionBegin, f->selectionEnd);
    int length = int(f->text().size());
    bool edited = false;
    if (command == "SelectAll") {
        f->selectionBegin = 0;
        f->selectionEnd = length;
    } else if (command == "Copy" || command == "Cut") {
        if (f->password || begin == end) return;
        clipboard_ = f->text().mid(begin, end - begin);
        if (command == "Cut") edited = erase(*f, begin, end);
    } else if (command == "Paste") {
        edited = !clipboard_.isEmpty() && insert(*f, clipboard_);
    } else if (command == "Backspace") {
        edited = erase(*f, begin == end ? begin - 1 : begin, end);
    } else if (command == "Delete") {
        edited = erase(*f, begin, begin == end ? end + 1 : end);
    } else if (command == "Enter") {
        // restrict limits what is typed, not the line breaks Enter makes.
        edited = f->multiline && insert(*f, QStringLiteral("\r"), false);
    } else if (command == "MoveLeft" || command == "MoveRight") {
        // With a selection, the arrow only collapses it to that side; a bare caret moves by one
        // character.
        int at = command == "MoveLeft" ? (begin == end ? begin - 1 : begin)
                                       : (begin == end ? end + 1 : end);
        f->selectionBegin = f->selectionEnd = std::clamp(at, 0, length);
    } else if (command == "MoveLeftLine" || command == "MoveRightLine") {
        int at = command == "MoveLeftLine" ? 0 : length;
        f->selectionBegin = f->selectionEnd = at;
    }
    if (edited) changed(*f);
}

// The field's variable follows its text, and the field is its own first
// listener.
void TextEntry::changed(TextFieldState& f) {
    // Written first, so that listeners already read the new value from the variable.
    host_.texts().writeVariable(f);
    avm1::Object* o = host_.texts().objectFor(f);
    std::vector<avm1::Value> args;
    args.emplace_back(o);
    try {
        avm1::ListenerList::broadcast(host_.vm(), o, "onChanged", args);
    } catch (const avm1::ScriptThrow&) {
    } catch (const avm1::ScriptAbort&) {
    }
}

}  // namespace swf
