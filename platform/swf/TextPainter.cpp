#include "platform/swf/TextPainter.h"

#include <QPainterPath>
#include <QString>
#include <cmath>
#include <map>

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
                glyph(p, *f, g.index, x, y, height / f->emSize(), color);
            else if (f)
                deviceGlyph(p, *f, g.index, x, y, height, color);
            x += g.advance;
        }
    }
    p.restore();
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

// Each character's format, from its run.
std::vector<const TextFormatData*> TextPainter::formatsOf(const TextFieldState& t) {
    std::vector<const TextFormatData*> formats;
    formats.reserve(size_t(t.text().size()));
    for (const TextRun& r : t.runs())
        formats.insert(formats.end(), size_t(std::max(0, r.length)), &r.format);
    formats.resize(size_t(t.text().size()), &t.format());
    return formats;
}

// Scrolled-off lines are left out; the rest start at the field's top.
size_t TextPainter::firstShown(const TextFieldState& t, const TextLayout& layout) {
    double scroll = std::isfinite(t.scroll) ? t.scroll : 1;
    return std::min(layout.lines().size() - 1, size_t(std::max(0.0, scroll - 1)));
}

void TextPainter::underline(QPainter& p, double x, double baseline, double width,
                            const QColor& color) {
    p.fillRect(QRectF(x, baseline + kTwips, width, kTwips), color);
}

// Each character in the font and size of its own run, on the lines the
// layout made, so what is drawn is what scripts measure.
void TextPainter::drawEmbedded(QPainter& p, const TextFieldState& t,
                               const std::vector<QColor>& shades) {
    TextLayout layout(t);
    std::vector<const TextFormatData*> formats = formatsOf(t);
    std::map<const DefineFont*, std::map<char16_t, uint32_t>> glyphs;
    const TextFormatData* lastFormat = nullptr;
    const DefineFont* font = nullptr;
    const std::map<char16_t, uint32_t>* index = nullptr;
    double scale = 0;
    double y = t.bounds.yMin + kGutter;
    const auto& lines = layout.lines();
    for (size_t n = firstShown(t, layout); n < lines.size(); ++n) {
        const TextLayout::Line& line = lines[n];
        double x = lineStart(t, line.width) - t.hscroll * kTwips;
        for (qsizetype i = 0; i < line.text.size(); ++i) {
            size_t at = size_t(line.start + int(i));
            const TextFormatData* format = at < formats.size() ? formats[at] : &t.format();
            if (format != lastFormat) {
                lastFormat = format;
                font = TextLayout::embeddedFont(t, *format);
                if (font) {
                    auto [it, made] = glyphs.try_emplace(font);
                    if (made)
                        for (size_t g = 0; g < font->codes.size(); ++g)
                            it->second.try_emplace(char16_t(font->codes[g]), uint32_t(g));
                    index = &it->second;
                    scale = TextLayout::pixelSize(*format) * kTwips / font->emSize();
                }
            }
            double w = layout.measure(int(at), int(at) + 1);
            QColor color = at < shades.size() ? shades[at] : QColor(Qt::black);
            if (font) {
                auto g = index->find(line.text[i].unicode());
                if (g != index->end()) glyph(p, *font, g->second, x, y + line.ascent, scale, color);
                if (format->underline.value_or(false)) underline(p, x, y + line.ascent, w, color);
            }
            x += w;
        }
        y += line.height + line.leading;
    }
}

// Each line goes in pieces of one colour, font and underline, each after
// the one before, on the line's own baseline.
void TextPainter::drawDevice(QPainter& p, const TextFieldState& t,
                             const std::vector<QColor>& shades) {
    if (!DeviceFonts::available()) return;
    TextLayout layout(t);
    std::vector<const TextFormatData*> formats = formatsOf(t);
    double y = t.bounds.yMin + kGutter;
    const auto& lines = layout.lines();
    for (size_t n = firstShown(t, layout); n < lines.size(); ++n) {
        const TextLayout::Line& line = lines[n];
        double x = lineStart(t, line.width) - t.hscroll * kTwips;
        auto colorAt = [&](qsizetype i) {
            size_t at = size_t(line.start + i);
            return at < shades.size() ? shades[at] : QColor(Qt::black);
        };
        auto underlined = [&](qsizetype i) {
            size_t at = size_t(line.start + i);
            return at < formats.size() && formats[at]->underline.value_or(false);
        };
        qsizetype from = 0;
        while (from < line.text.size()) {
            const QFont& font = layout.fontAt(line.start + int(from));
            qsizetype to = from + 1;
            while (to < line.text.size() && colorAt(to) == colorAt(from) &&
                   underlined(to) == underlined(from) &&
                   layout.fontAt(line.start + int(to)) == font)
                ++to;
            QPainterPath path;
            path.addText(x, y + line.ascent, font, line.text.mid(from, to - from));
            p.fillPath(path, colorAt(from));
            double w = layout.measure(line.start + int(from), line.start + int(to));
            if (underlined(from)) underline(p, x, y + line.ascent, w, colorAt(from));
            x += w;
            from = to;
        }
        y += line.height + line.leading;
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
        drawEmbedded(p, t, shades);
    else if (!t.embedFonts)
        drawDevice(p, t, shades);
    p.restore();
}

}  // namespace swf
