/*
 * Serialises typed tag records into the bytes of a movie file. encode() is the way through: body()
 * picks the writer for the record's type and fills a buffer, codeOf() finds the tag code, and the
 * header with the measured length goes in front. Sprites call encode() again for their nested
 * tags. Shapes, sounds, text, fonts and buttons are handed to their own encoders, while
 * placements, actions, bitmaps, video streams and scene data are written here. The bytes depend on
 * the record alone, as no state is kept between calls.
 */
#include "tools/swfwriter/TagEncoder.h"

#include <cstring>
#include <stdexcept>

#include "tools/swfwriter/ShapeEncoder.h"
#include "tools/swfwriter/SoundEncoder.h"
#include "tools/swfwriter/TextEncoder.h"

namespace swf {

namespace {
// Joins one lambda per record type into a single visitor for std::visit, which then picks the
// handler by overload resolution.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Lets the compiler work out the lambda types from the braces, since they have no names to write
// down.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Picks the tag code for a record version counted from 1: version 3 of the four shape codes takes
// the element at index 2, DefineShape3. The list must be in version order without gaps, and a
// version outside it throws instead of reading past the end.
uint16_t versioned(int version, std::initializer_list<TagCode> codes) {
    if (version < 1 || version > static_cast<int>(codes.size()))
        throw std::invalid_argument("record version out of range");
    return static_cast<uint16_t>(*(codes.begin() + version - 1));
}
}  // namespace

// Maps a record to its tag code. A type with several versions goes through versioned(), while
// SoundTag and UnknownTag carry their own code. A type added to TagValue needs a handler both here
// and in body().
uint16_t TagEncoder::codeOf(const TagValue& value) {
    using C = TagCode;
    // std::visit needs the same return type from each handler, so the enum values are cast to the
    // uint16_t that versioned() returns.
    auto c = [](C code) { return static_cast<uint16_t>(code); };
    return std::visit(
        Overloaded{
            [&](const End&) { return c(C::End); },
            [&](const ShowFrame&) { return c(C::ShowFrame); },
            [&](const SetBackgroundColor&) { return c(C::SetBackgroundColor); },
            [&](const DefineShape& s) {
                return versioned(
                    s.version, {C::DefineShape, C::DefineShape2, C::DefineShape3, C::DefineShape4});
            },
            [&](const DefineMorphShape& s) {
                return versioned(s.version, {C::DefineMorphShape, C::DefineMorphShape2});
            },
            [&](const PlaceObject& p) {
                return versioned(p.version, {C::PlaceObject, C::PlaceObject2, C::PlaceObject3});
            },
            [&](const RemoveObject& r) {
                return versioned(r.version, {C::RemoveObject, C::RemoveObject2});
            },
            [&](const DefineSprite&) { return c(C::DefineSprite); },
            [&](const FrameLabel&) { return c(C::FrameLabel); },
            [&](const DoAction&) { return c(C::DoAction); },
            [&](const JpegTables&) { return c(C::JpegTables); },
            [&](const DefineBitsJpeg& j) {
                return versioned(j.version, {C::DefineBits, C::DefineBitsJpeg2, C::DefineBitsJpeg3,
                                             C::DefineBitsJpeg4});
            },
            [&](const DefineBitsLossless& b) {
                return versioned(b.version, {C::DefineBitsLossless, C::DefineBitsLossless2});
            },
            [&](const DefineFont& f) {
                return versioned(f.version, {C::DefineFont, C::DefineFont2, C::DefineFont3});
            },
            [&](const DefineFontInfo& f) {
                return versioned(f.version, {C::DefineFontInfo, C::DefineFontInfo2});
            },
            [&](const DefineText& t) {
                return versioned(t.version, {C::DefineText, C::DefineText2});
            },
            [&](const DefineEditText&) { return c(C::DefineEditText); },
            [&](const DefineButton& b) {
                return versioned(b.version, {C::DefineButton, C::DefineButton2});
            },
            [&](const ExportAssets&) { return c(C::ExportAssets); },
            [&](const FileAttributes&) { return c(C::FileAttributes); },
            [&](const ScriptLimits&) { return c(C::ScriptLimits); },
            [&](const Metadata&) { return c(C::Metadata); },
            [&](const SceneAndFrameLabelData&) { return c(C::DefineSceneAndFrameLabelData); },
            [&](const DefineSound&) { return c(C::DefineSound); },
            [&](const StartSound& s) {
                return versioned(s.version, {C::StartSound, C::StartSound2});
            },
            [&](const SoundStreamHead& h) {
                return versioned(h.version, {C::SoundStreamHead, C::SoundStreamHead2});
            },
            [&](const SoundStreamBlock&) { return c(C::SoundStreamBlock); },
            [&](const DefineButtonSound&) { return c(C::DefineButtonSound); },
            [&](const SoundTag& s) { return s.code; },
            [&](const DoInitAction&) { return c(C::DoInitAction); },
            [&](const DefineVideoStream&) { return c(C::DefineVideoStream); },
            [&](const VideoFrame&) { return c(C::VideoFrame); },
            [&](const DefineScalingGrid&) { return c(C::DefineScalingGrid); },
            [&](const UnknownTag& u) { return u.code; },
        },
        value);
}

// Writes a complete tag, header and body. The body is built first in a buffer of its own because
// its length stands before it in the file. If a record's version is out of range, codeOf() throws
// and no partial tag reaches the caller.
Bytes TagEncoder::encode(const TagValue& value) {
    BitWriter b;
    body(b, value);
    const Bytes& payload = b.data();
    BitWriter w;
    uint32_t code = codeOf(value);
    // The 16-bit header holds the code in the upper 10 bits and the length in the lower 6. Code 1
    // with an empty body gives 0x0040. A length field of 0x3F announces a 32-bit length, so a body
    // of 62 bytes still has the short form and one of 63 needs the long one.
    if (payload.size() < 0x3F) {
        w.u16(code << 6 | static_cast<uint32_t>(payload.size()));
    } else {
        w.u16(code << 6 | 0x3F);
        w.u32(static_cast<uint32_t>(payload.size()));
    }
    w.bytes(payload);
    return w.data();
}

// Writes a tag's contents without its header. Types with no fields, End and ShowFrame, write
// nothing, which leaves them with a length of 0.
void TagEncoder::body(BitWriter& w, const TagValue& value) {
    std::visit(Overloaded{
                   [&](const End&) {},
                   [&](const ShowFrame&) {},
                   [&](const SetBackgroundColor& t) { w.rgb(t.color); },
                   [&](const DefineShape& s) { ShapeEncoder::defineShape(w, s); },
                   [&](const DefineMorphShape& s) { ShapeEncoder::defineMorphShape(w, s); },
                   [&](const PlaceObject& p) { placeObject(w, p); },
                   [&](const RemoveObject& r) {
                       // Version 1 names the character as well as the depth; version 2 removes
                       // whatever is at the depth.
                       if (r.version == 1) w.u16(r.characterId);
                       w.u16(r.depth);
                   },
                   [&](const DefineSprite& s) { sprite(w, s); },
                   [&](const FrameLabel& l) {
                       w.string(l.name);
                       // The anchor byte is there only for an anchor, so a plain label ends with
                       // its string's NUL.
                       if (l.anchor) w.u8(1);
                   },
                   // Bytes given as they are (script the writer has no
                   // records for) are written as they are.
                   [&](const DoAction& a) {
                       // actions() adds the closing 0 byte itself; bytes given in code must
                       // already contain theirs.
                       if (a.code.empty()) return actions(w, a.actions);
                       w.bytes(a.code);
                   },
                   [&](const JpegTables& j) { w.bytes(j.data); },
                   [&](const DefineBitsJpeg& j) { bitsJpeg(w, j); },
                   [&](const DefineBitsLossless& b) { lossless(w, b); },
                   [&](const DefineFont& f) { TextEncoder::font(w, f); },
                   [&](const DefineFontInfo& f) { TextEncoder::fontInfo(w, f); },
                   [&](const DefineText& t) { TextEncoder::text(w, t); },
                   [&](const DefineEditText& t) { TextEncoder::editText(w, t); },
                   [&](const DefineButton& b) { TextEncoder::button(w, b); },
                   [&](const ExportAssets& e) {
                       w.u16(static_cast<uint32_t>(e.assets.size()));
                       for (const auto& [id, name] : e.assets) {
                           w.u16(id);
                           w.string(name);
                       }
                   },
                   [&](const FileAttributes& f) { w.u32(f.flags); },
                   [&](const ScriptLimits& l) {
                       w.u16(l.maxRecursionDepth);
                       w.u16(l.timeoutSeconds);
                   },
                   [&](const Metadata& m) { w.string(m.xml); },
                   [&](const SceneAndFrameLabelData& d) { sceneData(w, d); },
                   [&](const DefineSound& s) { SoundEncoder::defineSound(w, s); },
                   [&](const StartSound& s) { SoundEncoder::startSound(w, s); },
                   [&](const SoundStreamHead& h) { SoundEncoder::streamHead(w, h); },
                   [&](const SoundStreamBlock& b) { w.bytes(b.data); },
                   [&](const DefineButtonSound& b) { SoundEncoder::buttonSound(w, b); },
                   [&](const SoundTag& s) { w.bytes(s.data); },
                   [&](const DoInitAction& a) {
                       // The script is written only from its bytes here, with no list of actions
                       // to fall back on.
                       w.u16(a.spriteId);
                       w.bytes(a.code);
                   },
                   [&](const DefineVideoStream& v) { videoStream(w, v); },
                   [&](const VideoFrame& f) {
                       w.u16(f.streamId);
                       w.u16(f.frameNum);
                       w.bytes(f.data);
                   },
                   [&](const DefineScalingGrid& g) {
                       w.u16(g.characterId);
                       w.rect(g.splitter);
                   },
                   [&](const UnknownTag& u) { w.bytes(u.data); },
               },
               value);
}

void TagEncoder::videoStream(BitWriter& w, const DefineVideoStream& v) {
    w.u16(v.id);
    w.u16(v.frameCount);
    w.u16(v.width);
    w.u16(v.height);
    // Smoothing is bit 0 and deblocking bits 1 to 3: deblocking 2 with smoothing gives 2 << 1 | 1
    // = 5. The mask keeps a larger deblocking value out of the bits above.
    w.u8(uint32_t(v.deblocking & 7) << 1 | (v.smoothing ? 1 : 0));
    w.u8(v.codec);
}

// Writes a placement of version 2 or 3, where flag bytes tell the reader which optional fields
// follow. Each flag must agree with what placeFields() and placeExtras() write, or the reader
// takes one field for another. A new character with a matrix and nothing else has flags 0x02 |
// 0x04 = 0x06.
void TagEncoder::placeObject(BitWriter& w, const PlaceObject& p) {
    if (p.version == 1) return placeObject1(w, p);
    // The flags test whether an optional is set, not its value, so a ratio or clip depth of 0 is
    // still written.
    w.u8((p.clipActions ? 0x80 : 0) | (p.clipDepth ? 0x40 : 0) | (p.name ? 0x20 : 0) |
         (p.ratio ? 0x10 : 0) | (p.colorTransform ? 0x08 : 0) | (p.matrix ? 0x04 : 0) |
         (p.characterId ? 0x02 : 0) | (p.move ? 0x01 : 0));
    if (p.version >= 3) {
        w.u8((p.backgroundColor ? 0x40 : 0) | (p.visible ? 0x20 : 0) | (p.className ? 0x08 : 0) |
             (p.cacheAsBitmap ? 0x04 : 0) | (p.blendMode ? 0x02 : 0) | (p.filters ? 0x01 : 0));
    }
    w.u16(p.depth);
    // The class name comes right after the depth, ahead of the fields whose flags are in the first
    // byte.
    if (p.version >= 3 && p.className) w.string(*p.className);
    placeFields(w, p);
    if (p.version >= 3) placeExtras(w, p);
    if (p.clipActions) w.bytes(*p.clipActions);
}

// Version 1 has no flags, so the character and the matrix are written even when unset, as 0 and a
// default Matrix. The colour transform can be left out because it comes last, where the tag's
// length shows whether it is there; it has no alpha in this version.
void TagEncoder::placeObject1(BitWriter& w, const PlaceObject& p) {
    w.u16(p.characterId.value_or(0));
    w.u16(p.depth);
    w.matrix(p.matrix.value_or(Matrix{}));
    if (p.colorTransform) w.colorTransform(*p.colorTransform, false);
}

// Writes the fields of the first flag byte in the order of their bits, from 0x02 up to 0x40. The
// order is the format's and must not change.
void TagEncoder::placeFields(BitWriter& w, const PlaceObject& p) {
    if (p.characterId) w.u16(*p.characterId);
    if (p.matrix) w.matrix(*p.matrix);
    if (p.colorTransform) w.colorTransform(*p.colorTransform, true);
    if (p.ratio) w.u16(*p.ratio);
    if (p.name) w.string(*p.name);
    if (p.clipDepth) w.u16(*p.clipDepth);
}

// Writes the fields of the second flag byte, again from the lowest bit up, for version 3 only. The
// class name is not among them, as placeObject() has already written it.
void TagEncoder::placeExtras(BitWriter& w, const PlaceObject& p) {
    if (p.filters) filters(w, *p.filters);
    if (p.blendMode) w.u8(*p.blendMode);
    if (p.cacheAsBitmap) w.u8(*p.cacheAsBitmap);
    if (p.visible) w.u8(*p.visible);
    if (p.backgroundColor) w.rgba(*p.backgroundColor);
}

// The count is a single byte, so a list can have at most 255 filters. Each filter's data follows
// its type with no length, so it must be exactly as long as the type calls for.
void TagEncoder::filters(BitWriter& w, const std::vector<Filter>& fs) {
    w.u8(static_cast<uint32_t>(fs.size()));
    for (const auto& f : fs) {
        w.u8(f.type);
        w.bytes(f.data);
    }
}

// Nested tags are written whole, each with its own header. The frame count is taken as given and
// not counted from the ShowFrame tags.
void TagEncoder::sprite(BitWriter& w, const DefineSprite& s) {
    w.u16(s.id);
    w.u16(s.frameCount);
    for (const auto& t : s.tags) w.bytes(encode(t));
    // The closing End is added only when the list does not end with one. The empty() test must
    // come first, as back() on an empty vector is undefined.
    if (s.tags.empty() || !std::holds_alternative<End>(s.tags.back().value))
        w.bytes(encode(TagValue{End{}}));
}

// A 0 byte ends the list, so an empty list is written as that one byte.
void TagEncoder::actions(BitWriter& w, const std::vector<Action>& as) {
    for (const auto& a : as) action(w, a);
    w.u8(0);
}

void TagEncoder::action(BitWriter& w, const Action& a) {
    w.u8(a.code);
    // Codes below 0x80 stand alone: they have neither a length nor a payload.
    if (a.code < 0x80) return;
    // The payload is gathered apart because its 16-bit length goes in front of it, which limits it
    // to 65535 bytes.
    BitWriter p;
    switch (static_cast<ActionCode>(a.code)) {
        case ActionCode::GotoFrame:
            p.u16(a.frame);
            break;
        case ActionCode::GotoLabel:
            p.string(a.label);
            break;
        case ActionCode::GotoFrame2:
            // Bit 0x02 says that a 16-bit number follows. With frame 0 both the bit and the number
            // are left out, so play alone gives the single byte 0x01.
            p.u8((a.frame ? 0x02 : 0) | (a.play ? 0x01 : 0));
            if (a.frame) p.u16(a.frame);
            break;
        case ActionCode::Push:
            for (const auto& v : a.values) pushValue(p, v);
            break;
        default:
            // Other actions with a payload give it as ready bytes.
            p.bytes(a.data);
    }
    w.u16(static_cast<uint32_t>(p.size()));
    w.bytes(p.data());
}

// Writes the type byte and then the value in that type's form. Types without a case of their own
// take their bytes from raw.
void TagEncoder::pushValue(BitWriter& w, const PushValue& v) {
    w.u8(v.type);
    if (v.type == 0) return w.string(v.text);
    // Goes through int32_t because converting a negative double straight to an unsigned type is
    // undefined; -1 becomes 0xFFFFFFFF.
    if (v.type == 7) return w.u32(static_cast<uint32_t>(static_cast<int32_t>(v.number)));
    if (v.type == 1) {
        float f = static_cast<float>(v.number);
        uint32_t bits;
        // Copies the bit pattern, where a cast would convert the value: 1.0 is stored as
        // 0x3F800000.
        std::memcpy(&bits, &f, 4);
        return w.u32(bits);
    }
    if (v.type == 6) {
        // Doubles are stored as two little-endian words, high word first.
        uint64_t bits;
        // For 1.0 the bits are 0x3FF0000000000000, so the file gets 00 00 F0 3F and then four zero
        // bytes.
        std::memcpy(&bits, &v.number, 8);
        w.u32(static_cast<uint32_t>(bits >> 32));
        return w.u32(static_cast<uint32_t>(bits));
    }
    w.bytes(v.raw);
}

void TagEncoder::bitsJpeg(BitWriter& w, const DefineBitsJpeg& j) {
    w.u16(j.id);
    // From version 3 on alpha data follows the image, and this length tells the reader where the
    // image ends. The alpha data has no length of its own and runs to the end of the tag.
    if (j.version >= 3) w.u32(static_cast<uint32_t>(j.data.size()));
    if (j.version == 4) w.u16(j.deblocking);
    w.bytes(j.data);
    if (j.version >= 3) w.bytes(j.alphaData);
}

void TagEncoder::lossless(BitWriter& w, const DefineBitsLossless& b) {
    w.u16(b.id);
    w.u8(static_cast<uint8_t>(b.format));
    w.u16(b.width);
    w.u16(b.height);
    // Stored as one less than the number of colours so that 256 fits in a byte, as 255. The table
    // must have at least one colour. Other formats have no such byte.
    if (b.format == LosslessFormat::ColorMapped8) w.u8(b.colorTableSize - 1);
    // Expects data that is already compressed.
    w.bytes(b.zlibData);
}

// Writes two lists, scenes and then frame labels, each as a count followed by pairs of frame
// number and name. An empty list still writes its count of 0, which the reader needs to find the
// next one.
void TagEncoder::sceneData(BitWriter& w, const SceneAndFrameLabelData& d) {
    w.encodedU32(static_cast<uint32_t>(d.scenes.size()));
    for (const auto& [frame, name] : d.scenes) {
        w.encodedU32(frame);
        w.string(name);
    }
    w.encodedU32(static_cast<uint32_t>(d.labels.size()));
    for (const auto& [frame, name] : d.labels) {
        w.encodedU32(frame);
        w.string(name);
    }
}

}  // namespace swf
