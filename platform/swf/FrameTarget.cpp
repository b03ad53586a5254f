#include "platform/swf/FrameTarget.h"

#include "platform/swf/Timeline.h"
#include "platform/swf/avm1/FrameNumber.h"

namespace swf {

std::optional<int64_t> FrameTarget::resolve(const Timeline& t, const QString& text,
                                            bool labelsFirst, int bias) {
    int64_t at = -1;
    std::optional<int32_t> n = avm1::FrameNumber::parse(text);
    if (labelsFirst || !n) at = t.labelFrame(text.toStdString());
    if (at < 0 && n) {
        // Frame 1 is index 0; the subtraction wraps as the player's does.
        at = int32_t(uint32_t(*n) - 1u);
    }
    if (at < 0 || at + bias < 0) return std::nullopt;
    return at + bias;
}

}  // namespace swf
