#pragma once

#include <QString>

#include "platform/swf/TextFormatData.h"

namespace swf {

// The small HTML of text fields: reading it into plain text and the format
// of its first run, and writing a field's text back out the way the
// reference player does (one P and FONT per line).
class HtmlText {
  public:
    // Plain text; each paragraph ends in "\r" in multiline fields and runs
    // on in single-line ones. `format` takes the attributes of the first
    // FONT, P and TEXTFORMAT tags met.
    static QString parse(const QString& html, bool condenseWhite, bool multiline,
                         TextFormatData& format);
    static QString write(const QString& text, const TextFormatData& format);
    static QString escape(const QString& text);
    // "&amp;" and the rest, and "&#NN;"; unknown ones stay as written.
    static QString decodeEntities(const QString& text);
};

}  // namespace swf
