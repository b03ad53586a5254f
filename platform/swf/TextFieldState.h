#pragma once

#include <QString>
#include <optional>

#include "platform/swf/Geometry.h"
#include "platform/swf/HtmlText.h"
#include "platform/swf/TagRecords.h"
#include "platform/swf/TextFormatData.h"

namespace swf {

class Timeline;
namespace avm1 {
class Object;
}

// What one text field on the display list holds while it plays: its text,
// the format of that text, and the settings script reads and writes. Made
// from a DefineEditText placed by a timeline or by createTextField; the
// renderer draws it and the script's TextField object edits it.
class TextFieldState {
  public:
    TextFieldState();
    // `font` is the field's font record, when the movie has one.
    TextFieldState(const DefineEditText& def, const DefineFont* font);
    ~TextFieldState();
    TextFieldState(const TextFieldState&) = delete;
    TextFieldState& operator=(const TextFieldState&) = delete;

    // The text as the field keeps it: line ends become "\r".
    const QString& text() const { return text_; }
    // New text in the format for text added later.
    void setText(const QString& text);
    QString htmlText() const;
    // `styles` is the field's style sheet, when it has one.
    void setHtmlText(const QString& html, const HtmlText::StyleLookup& styles = {});
    // Takes text typed or pasted: through `restrict`, within `maxChars`.
    QString filtered(const QString& typed) const;
    // The text in [begin, end) becomes `with`, in the format for new text;
    // an edit that changes the text sets reformatsSameText.
    void replace(int begin, int end, const QString& with);
    // As replaceText does it: `with` takes the format of the first
    // character replaced (the last one's at the end), which becomes the
    // format for new text.
    void replaceInPlace(int begin, int end, const QString& with);

    // The runs of formats, which together cover the text.
    const std::vector<TextRun>& runs() const { return runs_; }
    // The format of the first character; of new text when there is none.
    const TextFormatData& format() const;
    // What the characters in [begin, end) have in common; an empty range
    // reads the character at `begin`.
    TextFormatData formatOf(int begin, int end) const;
    // Sets what `f` gives on [begin, end): the character members there,
    // the paragraph members on every paragraph the range touches.
    void applyFormat(int begin, int end, const TextFormatData& f);

    // The HTML as script last gave it while a style sheet was set, which
    // htmlText reads back as given.
    std::optional<QString> styledHtml;
    Rect bounds;               // twips, in the field's own space
    TextFormatData newFormat;  // of text added later
    // Once script set a format for new text or edits changed the text,
    // setting text to what the field holds gives it that format again;
    // before, it leaves the field as it is.
    bool reformatsSameText = false;
    std::optional<uint16_t> fontId;
    bool html = false;
    bool multiline = false;
    bool wordWrap = false;
    bool password = false;
    bool border = false;
    bool background = false;
    bool selectable = true;
    bool embedFonts = false;
    bool condenseWhite = false;
    bool input = false;
    bool mouseWheelEnabled = true;
    QString autoSize = QStringLiteral("none");
    uint32_t backgroundColor = 0xFFFFFF;
    uint32_t borderColor = 0;
    int maxChars = 0;  // 0: no limit
    std::optional<QString> restrict;
    QString variable;
    std::optional<QString> variableShown;  // the variable's value last taken
    double scroll = 1;
    bool scrolled = false;  // scroll moved since the field last told onScroller
    double hscroll = 0;
    QString antiAliasType = QStringLiteral("normal");
    QString gridFitType = QStringLiteral("pixel");
    double sharpness = 0;
    double thickness = 0;
    int selectionBegin = 0;
    int selectionEnd = 0;
    std::optional<int32_t> tabIndex;  // where Tab takes it, when script said
    std::optional<bool> focusRect;    // its own _focusrect; none: the root's
    Timeline* owner = nullptr;        // the timeline whose display list holds it
    // What the field was made from, for its copies; the movie outlives it.
    const DefineEditText* definition = nullptr;
    const DefineFont* definitionFont = nullptr;
    // The script object of this field; it lets go when the field goes.
    avm1::Object* script = nullptr;

  private:
    // Makes a run boundary at `at`; returns the index of the run from there.
    size_t splitAt(int at);
    void joinRuns();
    // [begin, end) grown to whole paragraphs.
    std::pair<int, int> paragraphsOf(int begin, int end) const;

    QString text_;
    std::vector<TextRun> runs_;
};

}  // namespace swf
