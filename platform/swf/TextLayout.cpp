#include "platform/swf/TextLayout.h"

#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "platform/swf/DeviceFonts.h"

namespace swf {

namespace {
constexpr double kTwips = 20;
constexpr double kGutter = 2 * kTwips;  // fields keep 2 px clear inside their bounds
}  // namespace

QString TextLayout::shown(const TextFieldState& f) {
    return f.password ? QString(f.text().size(), QChar('*')) : f.text();
}

TextLayout::TextLayout(const TextFieldState& f) {
    double size = f.format().size.value_or(12) * kTwips;
    QString text = shown(f);
    if (DeviceFonts::available()) {
        font_ = DeviceFonts::font(f.format().font.value_or(QString()), int(std::lround(size)),
                                  f.format().bold.value_or(false),
                                  f.format().italic.value_or(false), text);
        QFontMetricsF m(font_);
        ascent_ = m.ascent();
        lineHeight_ = m.ascent() + m.descent();
    } else {
        estimate_ = size * 0.55;
        ascent_ = size * 0.9;
        lineHeight_ = size * 1.15;
    }
    lineHeight_ += f.format().leading.value_or(0) * kTwips;
    double room = f.bounds.xMax - f.bounds.xMin - 2 * kGutter -
                  (f.format().leftMargin.value_or(0) + f.format().rightMargin.value_or(0)) * kTwips;
    bool wrap = f.wordWrap && room > 0;
    const QStringList paragraphs = f.multiline ? text.split('\r') : QStringList{text};
    for (const QString& p : paragraphs) {
        QString line = f.multiline ? p : QString(p).replace('\r', ' ');
        if (wrap)
            breakLine(line, room);
        else
            lines_.push_back({line, measure(line)});
    }
}

double TextLayout::measure(const QString& s) const {
    if (estimate_) return *estimate_ * s.size();
    return QFontMetricsF(font_).horizontalAdvance(s);
}

// Greedy breaking at spaces; a word wider than the room breaks anywhere.
void TextLayout::breakLine(const QString& paragraph, double room) {
    QString line;
    qsizetype i = 0;
    while (i < paragraph.size()) {
        qsizetype end = paragraph.indexOf(' ', i);
        end = end < 0 ? paragraph.size() : end + 1;
        QString word = paragraph.mid(i, end - i);
        if (!line.isEmpty() && measure(line + word.trimmed()) > room) {
            lines_.push_back({line, measure(line)});
            line.clear();
        }
        while (line.isEmpty() && word.size() > 1 && measure(word.trimmed()) > room) {
            qsizetype fit = 1;
            while (fit < word.size() && measure(word.left(fit + 1)) <= room) ++fit;
            lines_.push_back({word.left(fit), measure(word.left(fit))});
            word = word.mid(fit);
        }
        line += word;
        i = end;
    }
    lines_.push_back({line, measure(line)});
}

double TextLayout::maxScroll(const TextFieldState& f) const {
    double room = f.bounds.yMax - f.bounds.yMin - 2 * kGutter;
    size_t shown = 0;
    double used = 0;
    while (shown < lines_.size() && used + lineHeight_ <= room) {
        used += lineHeight_;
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
    return std::round(widest / kTwips);
}

double TextLayout::textHeight() const {
    bool empty = lines_.size() == 1 && lines_[0].text.isEmpty();
    return empty ? 0 : std::round(lines_.size() * lineHeight_ / kTwips);
}

}  // namespace swf
