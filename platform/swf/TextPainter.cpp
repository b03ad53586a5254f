#include "platform/swf/TextPainter.h"

#include <QRegularExpression>
#include <QString>

namespace swf {

namespace {
constexpr double kGutter = 40;  // edit fields keep 2 px clear inside their bounds

QString plainText(const DefineEditText& t) {
    QString s =
        QString::fromUtf8(t.initialText->data(), static_cast<qsizetype>(t.initialText->size()));
    if (!(t.flags & DefineEditText::kHtml)) return s;
    s.replace(QRegularExpression("<(br|/p)[^>]*>", QRegularExpression::CaseInsensitiveOption),
              "\n");
    s.remove(QRegularExpression("<[^>]*>"));
    s.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'");
    s.replace("&nbsp;", " ").replace("&amp;", "&");
    return s;
}
}  // namespace

const DefineFont* TextPainter::font(uint16_t id) const {
    const Character* c = movie_.character(id);
    return c ? std::get_if<DefineFont>(c) : nullptr;
}

void TextPainter::glyph(QPainter& p, const DefineFont& f, uint32_t index, double x, double y,
                        double scale, const QColor& color) {
    const auto& paths = cache_.glyphs(f);
    if (index >= paths.size()) return;
    p.fillPath(QTransform(scale, 0, 0, scale, x, y).map(paths[index]), color);
}

void TextPainter::drawText(QPainter& p, const DefineText& text, const CxForm& cx) {
    p.save();
    p.setTransform(ColorMath::toQt(text.matrix) * p.transform());
    const DefineFont* f = nullptr;
    QColor color = Qt::black;
    double x = 0, y = 0, height = 0;
    for (const TextRecord& r : text.records) {
        if (r.fontId) f = font(*r.fontId);
        if (r.height) height = *r.height;
        if (r.color) color = ColorMath::apply(cx, *r.color);
        if (r.xOffset) x = *r.xOffset;
        if (r.yOffset) y = *r.yOffset;
        for (const GlyphEntry& g : r.glyphs) {
            if (f) glyph(p, *f, g.index, x, y, height / emSize(*f), color);
            x += g.advance;
        }
    }
    p.restore();
}

double TextPainter::advance(const DefineFont& f, uint32_t glyph, double scale) const {
    if (f.layout && glyph < f.layout->advances.size()) return f.layout->advances[glyph] * scale;
    const auto& paths = cache_.glyphs(f);
    return glyph < paths.size() ? paths[glyph].boundingRect().right() * scale : 0;
}

std::vector<TextPainter::Line> TextPainter::layOut(const DefineEditText& t, const DefineFont& f,
                                                   double scale) const {
    std::map<uint16_t, uint32_t> index;
    for (size_t i = 0; i < f.codes.size(); ++i) index.try_emplace(f.codes[i], uint32_t(i));
    double room = t.bounds.xMax - t.bounds.xMin - 2 * kGutter - t.leftMargin - t.rightMargin;
    bool wrap = t.flags & DefineEditText::kWordWrap;
    std::vector<Line> lines(1);
    for (QChar ch : plainText(t)) {
        if (ch == '\n' || ch == '\r') {
            lines.emplace_back();
            continue;
        }
        auto it = index.find(ch.unicode());
        if (it == index.end()) continue;
        double w = advance(f, it->second, scale);
        if (wrap && !lines.back().glyphs.empty() && lines.back().width + w > room)
            lines.emplace_back();
        lines.back().glyphs.push_back(it->second);
        lines.back().width += w;
    }
    return lines;
}

void TextPainter::drawEditText(QPainter& p, const DefineEditText& t, const CxForm& cx) {
    const DefineFont* f = t.fontId ? font(*t.fontId) : nullptr;
    if (!f || f->glyphs.empty() || !t.initialText || !t.height) return;
    double scale = *t.height / emSize(*f);
    double ascent = f->layout ? f->layout->ascent * scale : *t.height * 0.8;
    double descent = f->layout ? f->layout->descent * scale : *t.height * 0.2;
    QColor color = ColorMath::apply(cx, t.color.value_or(Rgba{0, 0, 0, 255}));
    double left = t.bounds.xMin + kGutter + t.leftMargin;
    double room = t.bounds.xMax - t.bounds.xMin - 2 * kGutter - t.leftMargin - t.rightMargin;
    double y = t.bounds.yMin + kGutter + ascent;
    for (const Line& line : layOut(t, *f, scale)) {
        double x = left + (t.align == 1   ? room - line.width
                           : t.align == 2 ? (room - line.width) / 2
                                          : 0);
        for (uint32_t g : line.glyphs) {
            glyph(p, *f, g, x, y, scale, color);
            x += advance(*f, g, scale);
        }
        y += ascent + descent + t.leading;
    }
}

}  // namespace swf
