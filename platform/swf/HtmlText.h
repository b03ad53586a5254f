#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "platform/swf/TextFormatData.h"

namespace swf {

// The small HTML of text fields: reading it into plain text and its runs
// of formats, and writing a field's text back out the way the reference
// player does (a P or LI per paragraph, FONT tags nested by what changes).
class HtmlText {
  public:
    // What a style sheet gives a selector ("p", ".note"); nothing when it
    // has no such style.
    using StyleLookup = std::function<std::optional<TextFormatData>(const QString&)>;

    // Plain text with its runs, which start from `base`; each paragraph
    // ends in "\r" in multiline fields and runs on in single-line ones.
    static QString parse(const QString& html, bool condenseWhite, bool multiline,
                         const TextFormatData& base, std::vector<TextRun>& runs,
                         const StyleLookup& styles = {});
    // Nothing at all for a field without text.
    static QString write(const QString& text, const std::vector<TextRun>& runs);
    static QString escape(const QString& text);
    // "&amp;" and the rest, and "&#NN;"; unknown ones stay as written.
    static QString decodeEntities(const QString& text);
};

}  // namespace swf
