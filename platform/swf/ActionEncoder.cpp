#include "platform/swf/ActionEncoder.h"

#include <cstring>

namespace swf {

namespace {
void u16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void u32(Bytes& out, uint32_t v) {
    u16(out, v & 0xFFFF);
    u16(out, v >> 16);
}

void string(Bytes& out, const std::string& s) {
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
}

void pushValue(Bytes& out, const PushValue& v) {
    out.push_back(v.type);
    switch (v.type) {
        case 0:
            return string(out, v.text);
        case 1: {
            auto f = float(v.number);
            uint32_t bits;
            std::memcpy(&bits, &f, 4);
            return u32(out, bits);
        }
        case 6: {
            uint64_t bits;
            std::memcpy(&bits, &v.number, 8);
            u32(out, uint32_t(bits >> 32));
            return u32(out, uint32_t(bits));
        }
        case 7:
            return u32(out, uint32_t(int32_t(v.number)));
        default:
            out.insert(out.end(), v.raw.begin(), v.raw.end());
    }
}

Bytes payload(const Action& a) {
    Bytes p;
    switch (static_cast<ActionCode>(a.code)) {
        case ActionCode::GotoFrame:
            u16(p, a.frame);
            break;
        case ActionCode::GotoLabel:
            string(p, a.label);
            break;
        case ActionCode::GotoFrame2:
            p.push_back(uint8_t((a.frame ? 0x02 : 0) | (a.play ? 0x01 : 0)));
            if (a.frame) u16(p, a.frame);
            break;
        case ActionCode::Push:
            for (const PushValue& v : a.values) pushValue(p, v);
            break;
        default:
            p = a.data;
    }
    return p;
}
}  // namespace

Bytes ActionEncoder::encode(const std::vector<Action>& actions) {
    Bytes out;
    for (const Action& a : actions) {
        out.push_back(a.code);
        if (a.code < 0x80) continue;
        Bytes p = payload(a);
        u16(out, uint32_t(p.size()));
        out.insert(out.end(), p.begin(), p.end());
    }
    out.push_back(0);
    return out;
}

}  // namespace swf
