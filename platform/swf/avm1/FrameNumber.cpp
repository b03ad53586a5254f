#include "platform/swf/avm1/FrameNumber.h"

namespace swf::avm1 {

namespace {
constexpr int32_t kLastLoaded = 16000;  // 0-based
}

std::optional<int32_t> FrameNumber::parse(const QString& text) {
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

bool FrameNumber::loaded(const QString& text) {
    std::optional<int32_t> n = parse(text);
    // Frame 1 is index 0; the subtraction wraps as the player's does.
    return !n || int32_t(uint32_t(*n) - 1u) <= kLastLoaded;
}

}  // namespace swf::avm1
