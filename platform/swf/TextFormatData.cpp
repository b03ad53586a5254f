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

namespace {
template <typename T>
void keepSame(std::optional<T>& mine, const std::optional<T>& theirs) {
    if (mine != theirs) mine.reset();
}
}  // namespace

void TextFormatData::keepCommon(const TextFormatData& o) {
    keepSame(font, o.font);
    keepSame(size, o.size);
    keepSame(color, o.color);
    keepSame(bold, o.bold);
    keepSame(italic, o.italic);
    keepSame(underline, o.underline);
    keepSame(bullet, o.bullet);
    keepSame(kerning, o.kerning);
    keepSame(url, o.url);
    keepSame(target, o.target);
    keepSame(align, o.align);
    keepSame(leftMargin, o.leftMargin);
    keepSame(rightMargin, o.rightMargin);
    keepSame(indent, o.indent);
    keepSame(leading, o.leading);
    keepSame(blockIndent, o.blockIndent);
    keepSame(letterSpacing, o.letterSpacing);
    keepSame(tabStops, o.tabStops);
}

TextFormatData TextFormatData::paragraphPart() const {
    TextFormatData p;
    p.bullet = bullet;
    p.align = align;
    p.leftMargin = leftMargin;
    p.rightMargin = rightMargin;
    p.indent = indent;
    p.leading = leading;
    p.blockIndent = blockIndent;
    p.tabStops = tabStops;
    return p;
}

TextFormatData TextFormatData::characterPart() const {
    TextFormatData c = *this;
    c.bullet.reset();
    c.align.reset();
    c.leftMargin.reset();
    c.rightMargin.reset();
    c.indent.reset();
    c.leading.reset();
    c.blockIndent.reset();
    c.tabStops.reset();
    return c;
}

}  // namespace swf
