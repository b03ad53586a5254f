#include "platform/swf/ControlTagReader.h"

#include <cstring>

#include "platform/swf/SwfError.h"

namespace swf {

PlaceObject ControlTagReader::placeObject1(ByteReader& r) {
    PlaceObject p;
    p.version = 1;
    p.characterId = r.u16();
    p.depth = r.u16();
    p.matrix = r.matrix();
    if (!r.atEnd()) p.colorTransform = r.colorTransform(false);
    return p;
}

PlaceObject ControlTagReader::placeObject(ByteReader& r, int version) {
    PlaceObject p;
    p.version = static_cast<uint8_t>(version);
    uint8_t flags = r.u8();
    uint8_t flags2 = version >= 3 ? r.u8() : 0;
    p.move = flags & 0x01;
    p.depth = r.u16();
    // A class name also comes first when the object is an image (flag 0x10).
    if ((flags2 & 0x08) || ((flags2 & 0x10) && (flags & 0x02))) p.className = r.string();
    if (flags & 0x02) p.characterId = r.u16();
    if (flags & 0x04) p.matrix = r.matrix();
    if (flags & 0x08) p.colorTransform = r.colorTransform(true);
    if (flags & 0x10) p.ratio = r.u16();
    if (flags & 0x20) p.name = r.string();
    if (flags & 0x40) p.clipDepth = r.u16();
    placeExtras(r, flags2, p);
    if (flags & 0x80) p.clipActions = r.rest();
    return p;
}

DefineVideoStream ControlTagReader::videoStream(ByteReader& r) {
    DefineVideoStream v;
    v.id = r.u16();
    v.frameCount = r.u16();
    v.width = r.u16();
    v.height = r.u16();
    uint8_t flags = r.u8();
    v.deblocking = (flags >> 1) & 7;
    v.smoothing = flags & 1;
    v.codec = r.u8();
    return v;
}

void ControlTagReader::placeExtras(ByteReader& r, uint8_t flags2, PlaceObject& p) {
    if (flags2 & 0x01) p.filters = filters(r);
    if (flags2 & 0x02) p.blendMode = r.u8();
    if (flags2 & 0x04) p.cacheAsBitmap = r.u8();
    if (flags2 & 0x20) p.visible = r.u8();
    if (flags2 & 0x40) p.backgroundColor = r.rgba();
}

std::vector<Filter> ControlTagReader::filters(ByteReader& r) {
    std::vector<Filter> out;
    for (int i = 0, n = r.u8(); i < n; ++i) {
        Filter f;
        f.type = r.u8();
        f.data = r.bytes(filterSize(f.type, r));
        out.push_back(std::move(f));
    }
    return out;
}

// Filters are skipped by their size, which for some depends on counts that
// lead their data.
size_t ControlTagReader::filterSize(uint8_t type, ByteReader& r) {
    size_t at = r.position();
    switch (type) {
        case 0:
            return 23;  // drop shadow
        case 1:
            return 9;  // blur
        case 2:
            return 15;  // glow
        case 3:
            return 27;  // bevel
        case 4:
        case 7: {  // gradient glow and bevel
            size_t n = r.u8();
            r.seek(at);
            return 1 + 5 * n + 19;
        }
        case 5: {  // convolution
            size_t x = r.u8(), y = r.u8();
            r.seek(at);
            return 2 + 8 + 4 * x * y + 5;
        }
        case 6:
            return 80;  // colour matrix
    }
    throw SwfError("unknown filter type " + std::to_string(type));
}

FrameLabel ControlTagReader::frameLabel(ByteReader& r) {
    FrameLabel l;
    l.name = r.string();
    if (!r.atEnd()) l.anchor = r.u8() == 1;
    return l;
}

std::vector<Action> ControlTagReader::actions(ByteReader& r) {
    std::vector<Action> out;
    while (!r.atEnd()) {
        uint8_t code = r.u8();
        if (code == 0) break;
        if (code < 0x80) {
            out.emplace_back().code = code;
            continue;
        }
        ByteReader payload = r.slice(r.u16());
        out.push_back(action(code, payload));
    }
    return out;
}

Action ControlTagReader::action(uint8_t code, ByteReader& p) {
    Action a;
    a.code = code;
    switch (static_cast<ActionCode>(code)) {
        case ActionCode::GotoFrame:
            a.frame = p.u16();
            break;
        case ActionCode::GotoLabel:
            a.label = p.string();
            break;
        case ActionCode::GotoFrame2: {
            uint8_t flags = p.u8();
            a.play = flags & 0x01;
            if (flags & 0x02) a.frame = p.u16();
            break;
        }
        case ActionCode::Push:
            while (!p.atEnd()) a.values.push_back(pushValue(p));
            break;
        default:
            a.data = p.rest();
    }
    return a;
}

PushValue ControlTagReader::pushValue(ByteReader& r) {
    PushValue v;
    v.type = r.u8();
    switch (v.type) {
        case 0:
            v.text = r.string();
            break;
        case 1: {
            uint32_t bits = r.u32();
            float f;
            std::memcpy(&f, &bits, 4);
            v.number = f;
            break;
        }
        case 6: {
            uint64_t hi = r.u32();
            uint64_t bits = hi << 32 | r.u32();
            std::memcpy(&v.number, &bits, 8);
            break;
        }
        case 7:
            v.number = static_cast<int32_t>(r.u32());
            break;
        case 2:
        case 3:
            break;
        case 4:
        case 5:
        case 8:
            v.raw = r.bytes(1);
            break;
        case 9:
            v.raw = r.bytes(2);
            break;
        default:
            throw SwfError("unknown push value type " + std::to_string(v.type));
    }
    return v;
}

ExportAssets ControlTagReader::exportAssets(ByteReader& r) {
    ExportAssets e;
    for (int i = 0, n = r.u16(); i < n; ++i) {
        uint16_t id = r.u16();
        e.assets.emplace_back(id, r.string());
    }
    return e;
}

SceneAndFrameLabelData ControlTagReader::sceneData(ByteReader& r) {
    SceneAndFrameLabelData d;
    for (uint32_t i = 0, n = r.encodedU32(); i < n; ++i) {
        uint32_t frame = r.encodedU32();
        d.scenes.emplace_back(frame, r.string());
    }
    for (uint32_t i = 0, n = r.encodedU32(); i < n; ++i) {
        uint32_t frame = r.encodedU32();
        d.labels.emplace_back(frame, r.string());
    }
    return d;
}

}  // namespace swf
