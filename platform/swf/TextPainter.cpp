#include "platform/swf/TextPainter.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QString>
#include <cmath>

#include "platform/swf/DeviceFonts.h"
#include "platform/swf/TextLayout.h"

namespace swf {

namespace {
constexpr double kTwips = 20;
constexpr double kGutter = 2 * kTwips;  // fields keep 2 px clear inside their bounds

Rgba rgb(uint32_t c) {
    return Rgba{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 255};
}

QString fontName(const DefineFont& f) {
    QString name = QString::fromStdString(f.name);
    qsizetype nul = name.indexOf(QChar(0));
    return nul < 0 ? name : name.left(nul);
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

void TextPainter::deviceGlyph(QPainter& p, const DefineFont& f, uint32_t index, double x, double y,
                              double height, const QColor& color) {
    if (index >= f.codes.size() || !DeviceFonts::available()) return;
    QString ch = QString(QChar(f.codes[index]));
    QFont font = DeviceFonts::font(fontName(f), int(std::lround(height)), (f.flags & 0x01) != 0,
                                   (f.flags & 0x02) != 0, ch);
    QPainterPath path;
    path.addText(x, y, font, ch);
    p.fillPath(path, color);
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
            // A font without outlines names its characters only: the
            // machine's fonts draw them.
            const auto* paths = f ? &cache_.glyphs(*f) : nullptr;
            bool outline = paths && g.index < paths->size() && !(*paths)[g.index].isEmpty();
            if (outline)
                glyph(p, *f, g.index, x, y, height / emSize(*f), color);
            else if (f)
                deviceGlyph(p, *f, g.index, x, y, height, color);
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

std::vector<TextPainter::Line> TextPainter::layOut(const TextFieldState& t, const DefineFont& f,
                                                   double scale) const {
    std::map<uint16_t, uint32_t> index;
    for (size_t i = 0; i < f.codes.size(); ++i) index.try_emplace(f.codes[i], uint32_t(i));
    double room = t.bounds.xMax - t.bounds.xMin - 2 * kGutter -
                  (t.format().leftMargin.value_or(0) + t.format().rightMargin.value_or(0)) * kTwips;
    std::vector<Line> lines(1);
    const QString shown = TextLayout::shown(t);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QChar ch = shown[i];
        if (ch == '\r' || ch == '\n') {
            lines.emplace_back();
            continue;
        }
        auto it = index.find(ch.unicode());
        if (it == index.end()) continue;
        double w = advance(f, it->second, scale);
        if (t.wordWrap && !lines.back().glyphs.empty() && lines.back().width + w > room)
            lines.emplace_back();
        lines.back().glyphs.push_back(it->second);
        lines.back().characters.push_back(int(i));
        lines.back().width += w;
    }
    return lines;
}

double TextPainter::lineStart(const TextFieldState& t, double width) {
    double left = t.bounds.xMin + kGutter + t.format().leftMargin.value_or(0) * kTwips;
    double room = t.bounds.xMax - t.bounds.xMin - 2 * kGutter -
                  (t.format().leftMargin.value_or(0) + t.format().rightMargin.value_or(0)) * kTwips;
    QString align = t.format().align.value_or("left");
    if (align == "right") return left + room - width;
    if (align == "center") return left + (room - width) / 2;
    return left;
}

std::vector<QColor> TextPainter::colors(const TextFieldState& t, const CxForm& cx) {
    std::vector<QColor> out;
    out.reserve(size_t(t.text().size()));
    for (const TextRun& r : t.runs()) {
        QColor c = ColorMath::apply(cx, rgb(r.format.color.value_or(0)));
        out.insert(out.end(), size_t(std::max(0, r.length)), c);
    }
    out.resize(size_t(t.text().size()), ColorMath::apply(cx, rgb(t.format().color.value_or(0))));
    return out;
}

void TextPainter::drawEmbedded(QPainter& p, const TextFieldState& t, const DefineFont& f,
                               const std::vector<QColor>& colors) {
    double size = TextLayout::pixelSize(t.format()) * kTwips;
    double scale = size / emSize(f);
    double ascent = f.layout ? f.layout->ascent * scale : size * 0.8;
    double descent = f.layout ? f.layout->descent * scale : size * 0.2;
    double y = t.bounds.yMin + kGutter + ascent;
    for (const Line& line : layOut(t, f, scale)) {
        double x = lineStart(t, line.width);
        for (size_t i = 0; i < line.glyphs.size(); ++i) {
            size_t at = size_t(line.characters[i]);
            glyph(p, f, line.glyphs[i], x, y, scale, at < colors.size() ? colors[at] : Qt::black);
            x += advance(f, line.glyphs[i], scale);
        }
        y += ascent + descent + t.format().leading.value_or(0) * kTwips;
    }
}

// Each line goes in pieces of one colour, each after the one before.
void TextPainter::drawDevice(QPainter& p, const TextFieldState& t,
                             const std::vector<QColor>& colors) {
    if (!DeviceFonts::available()) return;
    TextLayout layout(t);
    QFontMetricsF metrics(layout.font());
    double y = t.bounds.yMin + kGutter + layout.ascent();
    for (const TextLayout::Line& line : layout.lines()) {
        double x = lineStart(t, line.width);
        qsizetype from = 0;
        while (from < line.text.size()) {
            auto colorAt = [&](qsizetype i) {
                size_t at = size_t(line.start + i);
                return at < colors.size() ? colors[at] : QColor(Qt::black);
            };
            qsizetype to = from + 1;
            while (to < line.text.size() && colorAt(to) == colorAt(from)) ++to;
            QString piece = line.text.mid(from, to - from);
            QPainterPath path;
            path.addText(x, y, layout.font(), piece);
            p.fillPath(path, colorAt(from));
            x += metrics.horizontalAdvance(piece);
            from = to;
        }
        y += layout.lineHeight();
    }
}

void TextPainter::drawField(QPainter& p, const TextFieldState& t, const CxForm& cx) {
    QRectF box(t.bounds.xMin, t.bounds.yMin, t.bounds.xMax - t.bounds.xMin,
               t.bounds.yMax - t.bounds.yMin);
    if (t.background) p.fillRect(box, ColorMath::apply(cx, rgb(t.backgroundColor)));
    if (t.border) {
        QPen pen(ColorMath::apply(cx, rgb(t.borderColor)), 0);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(box.adjusted(0, 0, -kTwips, -kTwips));
    }
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    std::vector<QColor> shades = colors(t, cx);
    const DefineFont* f = TextLayout::embeddedFont(t);
    if (!f && t.fontId) f = font(*t.fontId);
    if (t.embedFonts && f && !f->glyphs.empty())
        drawEmbedded(p, t, *f, shades);
    else if (!t.embedFonts)
        drawDevice(p, t, shades);
    p.restore();
}

}  // namespace swf
