#include "platform/swf/TextFormatData.h"

namespace swf {

TextFormatData TextFormatData::fieldDefault() {
    TextFormatData f;
    f.font = QStringLiteral("Times New Roman");
    f.size = 12;
    f.color = 0;
    f.bold = f.italic = f.underline = f.bullet = f.kerning = false;
    f.url = f.target = QString();
    f.align = QStringLiteral("left");
    f.leftMargin = f.rightMargin = f.indent = f.leading = f.blockIndent = 0;
    f.letterSpacing = 0;
    f.tabStops = std::vector<double>();
    return f;
}

namespace {
template <typename T>
void take(std::optional<T>& to, const std::optional<T>& from) {
    if (from) to = from;
}
}  // namespace

void TextFormatData::merge(const TextFormatData& o) {
    take(font, o.font);
    take(size, o.size);
    take(color, o.color);
    take(bold, o.bold);
    take(italic, o.italic);
    take(underline, o.underline);
    take(bullet, o.bullet);
    take(kerning, o.kerning);
    take(url, o.url);
    take(target, o.target);
    take(align, o.align);
    take(leftMargin, o.leftMargin);
    take(rightMargin, o.rightMargin);
    take(indent, o.indent);
    take(leading, o.leading);
    take(blockIndent, o.blockIndent);
    take(letterSpacing, o.letterSpacing);
    take(tabStops, o.tabStops);
}

}  // namespace swf
