#include "platform/swf/TextLayout.h"

#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "platform/swf/DeviceFonts.h"
#include "platform/swf/Movie.h"
#include "platform/swf/Timeline.h"

namespace swf {

namespace {
constexpr double kTwips = 20;
constexpr double kGutter = 2 * kTwips;  // fields keep 2 px clear inside their bounds
}  // namespace

QString TextLayout::shown(const TextFieldState& f) {
    return f.password ? QString(f.text().size(), QChar('*')) : f.text();
}

double TextLayout::pixelSize(const TextFormatData& format) {
    double size = format.size.value_or(12);
    return std::isfinite(size) ? std::clamp(size, 0.0, 100'000.0) : 12;
}

const DefineFont* TextLayout::embeddedFont(const TextFieldState& f) {
    if (!f.embedFonts || !f.owner) return nullptr;
    const TextFormatData& format = f.format();
    const Movie& movie = f.owner->movie();
    if (const DefineFont* named =
            movie.font(format.font.value_or(QString()), format.bold.value_or(false),
                       format.italic.value_or(false)))
        return named;
    const Character* own = f.fontId ? movie.character(*f.fontId) : nullptr;
    const auto* font = own ? std::get_if<DefineFont>(own) : nullptr;
    return font && !font->glyphs.empty() ? font : nullptr;
}

TextLayout::TextLayout(const TextFieldState& f) {
    const TextFormatData& format = f.format();
    double size = TextLayout::pixelSize(format) * kTwips;
    QString text = shown(f);
    embedded_ = embeddedFont(f);
    if (f.embedFonts && !embedded_) {
        // Embedding a font the movie does not have shows nothing, and
        // nothing takes no room.
        missing_ = true;
    } else if (embedded_) {
        // The reference sizes embedded text from the font's own layout,
        // each measure cut to whole twips.
        double em = embedded_->version == 3 ? 20480.0 : 1024.0;
        const FontLayout* layout = embedded_->layout ? &*embedded_->layout : nullptr;
        for (size_t i = 0; i < embedded_->codes.size(); ++i) {
            double advance = layout && i < layout->advances.size() ? layout->advances[i] : 0;
            advances_.try_emplace(char16_t(embedded_->codes[i]),
                                  int(std::floor(advance * size / em)));
        }
        ascent_ = layout ? std::floor(layout->ascent * size / em) : std::floor(size * 0.8);
        double descent = layout ? std::floor(layout->descent * size / em) : std::floor(size * 0.2);
        lineHeight_ = ascent_ + descent;
        letterSpacing_ = format.letterSpacing.value_or(0) * kTwips;
    } else if (DeviceFonts::available()) {
        font_ = DeviceFonts::font(format.font.value_or(QString()), int(std::lround(size)),
                                  format.bold.value_or(false), format.italic.value_or(false), text);
        QFontMetricsF m(font_);
        ascent_ = m.ascent();
        lineHeight_ = m.ascent() + m.descent();
    } else {
        estimate_ = size * 0.55;
        ascent_ = size * 0.9;
        lineHeight_ = size * 1.15;
    }
    leading_ = format.leading.value_or(0) * kTwips;
    QString align = format.align.value_or("left");
    // Movies from version 8 on leave trailing spaces out of such lines.
    bool fromVersion8 = !f.owner || f.owner->movie().header().version >= 8;
    trimTrailing_ = fromVersion8 && (align == "right" || align == "center");
    // Block indents take room from every line, indents from a paragraph's
    // first.
    double room = f.bounds.xMax - f.bounds.xMin - 2 * kGutter -
                  (format.leftMargin.value_or(0) + format.rightMargin.value_or(0) +
                   format.blockIndent.value_or(0)) *
                      kTwips;
    double indent = format.indent.value_or(0) * kTwips;
    bool wrap = f.wordWrap && room > 0;
    // Line ends break lines in single-line fields too; what a single-line
    // field keeps out is HTML's paragraphs and breaks, when it reads them.
    int start = 0;
    for (const QString& paragraph : text.split('\r')) {
        size_t first = lines_.size();
        if (wrap)
            breakLine(paragraph, room, room - indent);
        else
            lines_.push_back({paragraph, lineWidth(paragraph), 0});
        for (size_t i = first; i < lines_.size(); ++i) {
            lines_[i].start = start;
            start += int(lines_[i].text.size());
        }
        ++start;  // the line end
    }
}

// Lines set right or centred end where their last non-space does.
double TextLayout::lineWidth(const QString& line) const {
    if (!trimTrailing_) return measure(line);
    qsizetype end = line.size();
    while (end > 0 && line[end - 1] == ' ') --end;
    return measure(line.left(end));
}

void TextLayout::fit(TextFieldState& f) {
    if (f.autoSize == "none") return;
    TextLayout layout(f);
    Rect& b = f.bounds;
    b.yMax = b.yMin + int32_t(std::lround(layout.heightInTwips())) + int32_t(2 * kGutter);
    if (f.wordWrap) return;
    double widest = 0;
    for (const Line& l : layout.lines()) widest = std::max(widest, l.width);
    int32_t width = int32_t(std::lround(widest)) + int32_t(2 * kGutter);
    if (f.autoSize == "right") {
        b.xMin = b.xMax - width;
    } else if (f.autoSize == "center") {
        int32_t middle = b.xMin + (b.xMax - b.xMin) / 2;
        b.xMin = middle - width / 2;
        b.xMax = b.xMin + width;
    } else {
        b.xMax = b.xMin + width;
    }
}

double TextLayout::measure(const QString& s) const {
    if (missing_) return 0;
    if (embedded_) {
        double width = 0;
        for (QChar c : s) {
            auto it = advances_.find(c.unicode());
            width += (it == advances_.end() ? 0 : it->second) + letterSpacing_;
        }
        return width;
    }
    if (estimate_) return *estimate_ * s.size();
    return QFontMetricsF(font_).horizontalAdvance(s);
}

// Greedy breaking at spaces; a word wider than the room breaks anywhere.
void TextLayout::breakLine(const QString& paragraph, double otherRoom, double firstRoom) {
    QString line;
    double room = firstRoom;
    qsizetype i = 0;
    while (i < paragraph.size()) {
        qsizetype end = paragraph.indexOf(' ', i);
        end = end < 0 ? paragraph.size() : end + 1;
        QString word = paragraph.mid(i, end - i);
        if (!line.isEmpty() && measure(line + word.trimmed()) > room) {
            lines_.push_back({line, lineWidth(line), 0});
            line.clear();
            room = otherRoom;
        }
        while (line.isEmpty() && word.size() > 1 && measure(word.trimmed()) > room) {
            qsizetype fit = 1;
            while (fit < word.size() && measure(word.left(fit + 1)) <= room) ++fit;
            lines_.push_back({word.left(fit), lineWidth(word.left(fit)), 0});
            word = word.mid(fit);
            room = otherRoom;
        }
        line += word;
        i = end;
    }
    lines_.push_back({line, lineWidth(line), 0});
}

double TextLayout::maxScroll(const TextFieldState& f) const {
    double room = f.bounds.yMax - f.bounds.yMin - 2 * kGutter;
    size_t shown = 0;
    double used = 0;
    while (shown < lines_.size() && used + lineHeight() <= room) {
        used += lineHeight();
        ++shown;
    }
    shown = std::max<size_t>(shown, 1);
    return double(std::max(lines_.size(), shown) - shown + 1);
}

double TextLayout::maxHScroll(const TextFieldState& f) const {
    double room = f.bounds.xMax - f.bounds.xMin - 2 * kGutter;
    double widest = 0;
    for (const Line& l : lines_) widest = std::max(widest, l.width);
    return std::max(0.0, std::ceil((widest - room) / kTwips));
}

double TextLayout::textWidth() const {
    double widest = 0;
    for (const Line& l : lines_) widest = std::max(widest, l.width);
    return embedded_ || missing_ ? std::floor(widest / kTwips) : std::round(widest / kTwips);
}

// Leading follows every line but the last, and a lone line too.
double TextLayout::heightInTwips() const {
    bool empty = lines_.size() == 1 && lines_[0].text.isEmpty();
    if (empty || missing_) return 0;
    double n = double(lines_.size());
    return n * lineHeight_ + std::max(1.0, n - 1) * leading_;
}

double TextLayout::textHeight() const {
    double height = heightInTwips();
    return embedded_ ? std::floor(height / kTwips) : std::round(height / kTwips);
}

}  // namespace swf
