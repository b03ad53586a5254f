#include "platform/swf/EventActions.h"

#include "platform/swf/ByteReader.h"
#include "platform/swf/SwfError.h"

namespace swf {

namespace {
EventHandler handler(uint32_t events, uint8_t key, Bytes code) {
    EventHandler h;
    h.events = events;
    h.key = key;
    h.actions.code = std::move(code);
    return h;
}

uint32_t clipFlags(ByteReader& r, int swfVersion) {
    return swfVersion >= 6 ? r.u32() : r.u16();
}

void readClip(ByteReader& r, int swfVersion, EventHandlers& out) {
    r.u16();                   // reserved
    clipFlags(r, swfVersion);  // every event, repeated below
    for (uint32_t events = clipFlags(r, swfVersion); events; events = clipFlags(r, swfVersion)) {
        ByteReader body = r.slice(r.u32());
        uint8_t key = (events & ClipEvent::KeyPress) ? body.u8() : 0;
        out.push_back(handler(events, key, body.rest()));
    }
}

// Each record gives the offset of the next; the last gives 0 and runs to
// the end.
void readButton(ByteReader& r, EventHandlers& out) {
    while (!r.atEnd()) {
        uint16_t next = r.u16();
        if (next != 0 && next < 4) throw SwfError("button action record too short");
        ByteReader body = next ? r.slice(next - 2) : r.slice(r.remaining());
        uint8_t low = body.u8(), high = body.u8();
        out.push_back(handler(low | uint32_t(high & 0x01) << 8, uint8_t(high >> 1), body.rest()));
        if (!next) break;
    }
}
}  // namespace

std::shared_ptr<const EventHandlers> EventActions::clip(const Bytes& raw, int swfVersion) {
    auto out = std::make_shared<EventHandlers>();
    ByteReader r(raw);
    try {
        readClip(r, swfVersion, *out);
    } catch (const SwfError&) {
    }
    return out;
}

std::shared_ptr<const EventHandlers> EventActions::button(const DefineButton& b) {
    auto out = std::make_shared<EventHandlers>();
    if (b.version == 1) {
        if (!b.actions.empty())
            out->push_back(handler(ButtonCondition::OverDownToOverUp, 0, b.actions));
        return out;
    }
    ByteReader r(b.actions);
    try {
        readButton(r, *out);
    } catch (const SwfError&) {
    }
    return out;
}

}  // namespace swf
