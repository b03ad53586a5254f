#include "platform/swf/FrameTarget.h"

#include "platform/swf/Timeline.h"

namespace swf {

std::optional<int32_t> FrameTarget::number(const QString& text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    uint32_t n = 0;
    for (; i < text.size(); ++i) {
        QChar c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10u + uint32_t(c.unicode() - '0');
    }
    if (negative) n = 0u - n;
    return int32_t(n);
}

std::optional<int64_t> FrameTarget::resolve(const Timeline& t, const QString& text,
                                            bool labelsFirst, int bias) {
    int64_t at = -1;
    std::optional<int32_t> n = number(text);
    if (labelsFirst || !n) at = t.labelFrame(text.toStdString());
    if (at < 0 && n) {
        // Frame 1 is index 0; the subtraction wraps as the player's does.
        at = int32_t(uint32_t(*n) - 1u);
    }
    if (at < 0 || at + bias < 0) return std::nullopt;
    return at + bias;
}

}  // namespace swf
