#include "platform/swf/TextFieldState.h"

#include <algorithm>

#include "platform/swf/HtmlText.h"
#include "platform/swf/RestrictPattern.h"
#include "platform/swf/avm1/Object.h"

namespace swf {

namespace {
constexpr double kTwips = 20;

QString fontName(const DefineFont& f) {
    QString name = QString::fromStdString(f.name);
    qsizetype nul = name.indexOf(QChar(0));
    return nul < 0 ? name : name.left(nul);
}

const char* alignName(uint8_t align) {
    static const char* names[] = {"left", "right", "center", "justify"};
    return align < 4 ? names[align] : "left";
}

}  // namespace

TextFieldState::TextFieldState() : format(TextFormatData::fieldDefault()), newFormat(format) {}

TextFieldState::TextFieldState(const DefineEditText& def, const DefineFont* font)
    : TextFieldState() {
    bounds = def.bounds;
    fontId = def.fontId;
    auto has = [&def](uint16_t flag) { return (def.flags & flag) != 0; };
    html = has(DefineEditText::kHtml);
    multiline = has(DefineEditText::kMultiline);
    wordWrap = has(DefineEditText::kWordWrap);
    password = has(DefineEditText::kPassword);
    border = background = has(DefineEditText::kBorder);
    selectable = !has(DefineEditText::kNoSelect);
    embedFonts = has(DefineEditText::kUseOutlines);
    input = !has(DefineEditText::kReadOnly);
    if (has(DefineEditText::kAutoSize)) autoSize = QStringLiteral("left");
    if (def.maxLength) maxChars = *def.maxLength;
    if (font) {
        format.font = fontName(*font);
        format.bold = (font->flags & 0x01) != 0;
        format.italic = (font->flags & 0x02) != 0;
    }
    if (def.height) format.size = *def.height / kTwips;
    if (def.color) format.color = uint32_t(def.color->r) << 16 | def.color->g << 8 | def.color->b;
    if (def.hasLayout) {
        format.align = alignName(def.align);
        format.leftMargin = def.leftMargin / kTwips;
        format.rightMargin = def.rightMargin / kTwips;
        format.indent = def.indent / kTwips;
        format.leading = def.leading / kTwips;
    }
    newFormat = format;
    variable = QString::fromStdString(def.variableName);
    QString initial = QString::fromStdString(def.initialText.value_or(std::string()));
    if (html)
        setHtmlText(initial);
    else
        setText(initial);
}

TextFieldState::~TextFieldState() {
    if (script) script->clip = nullptr;
}

void TextFieldState::setText(const QString& text) {
    text_ = text;
    text_.replace(QLatin1String("\r\n"), QLatin1String("\r")).replace('\n', '\r');
}

QString TextFieldState::htmlText() const {
    return HtmlText::write(text_, format);
}

void TextFieldState::setHtmlText(const QString& markup) {
    TextFormatData given;
    text_ = HtmlText::parse(markup, condenseWhite, multiline, given);
    format.merge(given);
}

QString TextFieldState::filtered(const QString& typed) const {
    QString out;
    std::optional<RestrictPattern> pattern;
    if (restrict) pattern.emplace(*restrict);
    for (QChar c : typed) {
        QChar in = pattern ? pattern->admit(c) : c;
        if (!in.isNull()) out += in;
    }
    if (maxChars > 0) out.truncate(std::max<qsizetype>(0, maxChars - text_.size()));
    return out;
}

void TextFieldState::replace(int begin, int end, const QString& with) {
    begin = std::clamp(begin, 0, int(text_.size()));
    end = std::clamp(end, begin, int(text_.size()));
    text_.replace(begin, end - begin, with);
}

}  // namespace swf
