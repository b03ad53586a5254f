/*
 * Turns a run of tags into typed records. readTags loops over readOne, which decodes a header,
 * cuts the body into its own slice and hands it to body for dispatch by code. A sprite's body goes
 * back into readTags, with one budget shared by all levels for tag count, nesting and warnings.
 * Errors gain the tag's name and offset in the innermost readOne and pass outward unchanged, while
 * a sound that fails to parse becomes a warning and raw bytes.
 */
#include "platform/swf/TagReader.h"

#include <cstdio>

#include "platform/swf/ControlTagReader.h"
#include "platform/swf/Limits.h"
#include "platform/swf/ShapeReader.h"
#include "platform/swf/SoundTagReader.h"
#include "platform/swf/TagCode.h"
#include "platform/swf/TagError.h"
#include "platform/swf/TagName.h"
#include "platform/swf/TextTagReader.h"

namespace swf {

namespace {
// Makes the prefix of errors and warnings, such as "DefineShape3 (32) at 0x1A4".
std::string context(uint16_t code, size_t offset) {
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%zX", offset);
    return tagName(code) + " (" + std::to_string(code) + ") at " + hex;
}
}  // namespace

bool TagReader::readTags(ByteReader& r, size_t base, ReadBudget& budget, std::vector<Tag>& into) {
    bool end = false;
    // Data that stops without an End tag is no error here: the loop leaves through atEnd and the
    // result is false.
    while (!end && !r.atEnd()) {
        Tag tag = readOne(r, base, budget, end);
        if (!end) into.push_back(std::move(tag));
    }
    return end;
}

Tag TagReader::readOne(ByteReader& r, size_t base, ReadBudget& budget, bool& end) {
    // Taken before the header is read, so messages and the record point at the header and not the
    // body.
    size_t offset = base + r.position();
    // Nested sprites count against the same total, and End tags count too.
    if (++budget.tags > Limits::kMaxTags) throw TagError("more tags than the limit");
    uint16_t head = 0;
    uint32_t length = 0;
    try {
        head = r.u16();
        // The low six bits are the length and the upper ten the code: 0x0243 is code 9 with 3
        // bytes. A length of 0x3F means that the real one follows in four bytes.
        length = head & 0x3F;
        if (length == 0x3F) length = r.u32();
    } catch (const SwfError& e) {
        char hex[32];
        std::snprintf(hex, sizeof hex, "0x%zX", offset);
        // The code may not be known yet, so this message can give only the offset.
        throw TagError(std::string("tag header at ") + hex + ": " + e.what());
    }
    uint16_t code = head >> 6;
    try {
        if (length > r.remaining()) {
            throw SwfError("length " + std::to_string(length) + " runs past the end (" +
                           std::to_string(r.remaining()) + " bytes left)");
        }
        // The body starts 2 or 6 bytes after the header, depending on the length form. Sprites
        // need this base to give their inner tags offsets in the whole file.
        size_t bodyBase = base + r.position();
        // With its own slice, a body reader cannot take bytes of the next tag.
        ByteReader slice = r.slice(length);
        Tag tag{body(code, slice, bodyBase, offset, budget), code, static_cast<uint32_t>(offset)};
        // Leftover bytes are only a warning, since the next tag's place follows from the declared
        // length and not from how much was read.
        if (!slice.atEnd())
            budget.warn(context(code, offset) + ": " + std::to_string(slice.remaining()) +
                        " bytes left unread");
        end = code == static_cast<uint16_t>(TagCode::End);
        return tag;
    } catch (const TagError&) {
        // This handler must come before the one for SwfError, the base class. Otherwise each
        // enclosing sprite would add its own name and offset to an error that already has them.
        throw;
    } catch (const SwfError& e) {
        throw TagError(context(code, offset) + ": " + e.what());
    }
}

TagValue TagReader::body(uint16_t code, ByteReader& r, size_t base, size_t tagOffset,
                         ReadBudget& budget) {
    using C = TagCode;
    using CT = ControlTagReader;
    using TT = TextTagReader;
    switch (static_cast<TagCode>(code)) {
        case C::End:
            return End{};
        case C::ShowFrame:
            return ShowFrame{};
        case C::SetBackgroundColor:
            return SetBackgroundColor{r.rgb()};
        case C::DefineShape:
            return ShapeReader::defineShape(r, 1, budget);
        case C::DefineShape2:
            return ShapeReader::defineShape(r, 2, budget);
        case C::DefineShape3:
            return ShapeReader::defineShape(r, 3, budget);
        case C::DefineShape4:
            return ShapeReader::defineShape(r, 4, budget);
        case C::DefineMorphShape:
            return ShapeReader::defineMorphShape(r, 1, budget);
        case C::DefineMorphShape2:
            return ShapeReader::defineMorphShape(r, 2, budget);
        case C::PlaceObject:
            return CT::placeObject1(r);
        case C::PlaceObject2:
            return CT::placeObject(r, 2);
        case C::PlaceObject3:
            return CT::placeObject(r, 3);
        case C::RemoveObject:
            // Braces evaluate their members from left to right, so the character is read before
            // the depth. Ordinary call arguments would not promise that.
            return RemoveObject{1, r.u16(), r.u16()};
        case C::RemoveObject2:
            return RemoveObject{2, 0, r.u16()};
        case C::DefineSprite:
            return sprite(r, base, budget);
        case C::FrameLabel:
            return CT::frameLabel(r);
        case C::DoAction: {
            // Taking the whole body first means a failed reading of the records cannot lose bytes
            // or leave any unread in r.
            Bytes code = r.rest();
            // The records are a reading of the bytes for tools; a record they
            // cannot name leaves them empty while the bytes still play.
            ByteReader records(code);
            std::vector<Action> list;
            try {
                list = CT::actions(records);
            } catch (const std::exception&) {
                list.clear();
            }
            return DoAction{std::move(list), code};
        }
        case C::JpegTables:
            return JpegTables{r.rest()};
        case C::DefineBits:
            return bitsJpeg(r, 1);
        case C::DefineBitsJpeg2:
            return bitsJpeg(r, 2);
        case C::DefineBitsJpeg3:
            return bitsJpeg(r, 3);
        case C::DefineBitsJpeg4:
            return bitsJpeg(r, 4);
        case C::DefineBitsLossless:
            return lossless(r, 1);
        case C::DefineBitsLossless2:
            return lossless(r, 2);
        case C::DefineFont:
            return TT::font1(r, budget);
        case C::DefineFont2:
            return TT::font(r, 2, budget);
        case C::DefineFont3:
            return TT::font(r, 3, budget);
        case C::DefineFontInfo:
            return TT::fontInfo(r, 1);
        case C::DefineFontInfo2:
            return TT::fontInfo(r, 2);
        case C::DefineText:
            return TT::text(r, 1);
        case C::DefineText2:
            return TT::text(r, 2);
        case C::DefineEditText:
            return TT::editText(r);
        case C::DefineButton:
            return TT::button(r, 1);
        case C::DefineButton2:
            return TT::button(r, 2);
        case C::DoInitAction: {
            uint16_t id = r.u16();
            return DoInitAction{id, r.rest()};
        }
        case C::ExportAssets:
            return CT::exportAssets(r);
        case C::FileAttributes:
            // A body shorter than four bytes gives its flags from the first byte alone.
            return FileAttributes{r.remaining() >= 4 ? r.u32() : r.u8()};
        case C::ScriptLimits: {
            ScriptLimits l;
            // Each field is read only if its two bytes are there; otherwise its default, 256 or
            // 15, stays. A two-byte body sets just the depth.
            if (r.remaining() >= 2) l.maxRecursionDepth = r.u16();
            if (r.remaining() >= 2) l.timeoutSeconds = r.u16();
            return l;
        }
        case C::Metadata:
            return Metadata{r.fixedString(r.remaining())};
        case C::DefineSceneAndFrameLabelData:
            return CT::sceneData(r);
        case C::DefineSound:
        case C::StartSound:
        case C::DefineButtonSound:
        case C::SoundStreamHead:
        case C::SoundStreamHead2:
        case C::SoundStreamBlock:
        case C::StartSound2:
            return sound(code, r, tagOffset, budget);
        case C::DefineVideoStream:
            return CT::videoStream(r);
        case C::DefineScalingGrid: {
            uint16_t id = r.u16();
            return DefineScalingGrid{id, r.rect()};
        }
        case C::VideoFrame: {
            uint16_t stream = r.u16();
            uint16_t frame = r.u16();
            return VideoFrame{stream, frame, r.rest()};
        }
        default:
            break;
    }
    // A code without a case above is kept with its bytes, not refused.
    return UnknownTag{code, r.rest()};
}

// A sound tag that cannot be read costs only its sound: it is kept raw and
// noted, and the picture goes on.
TagValue TagReader::sound(uint16_t code, ByteReader& r, size_t tagOffset, ReadBudget& budget) {
    using C = TagCode;
    using ST = SoundTagReader;
    try {
        switch (static_cast<TagCode>(code)) {
            case C::DefineSound:
                return ST::defineSound(r);
            case C::StartSound:
                return ST::startSound(r, 1);
            case C::StartSound2:
                return ST::startSound(r, 2);
            case C::SoundStreamHead:
                return ST::streamHead(r, 1);
            case C::SoundStreamHead2:
                return ST::streamHead(r, 2);
            case C::DefineButtonSound:
                return ST::buttonSound(r);
            // Of the codes that body sends here, only SoundStreamBlock gets this far. Another
            // sound code added there needs a case here too, or it would be taken for a stream
            // block.
            default:
                return SoundStreamBlock{r.rest()};
        }
    } catch (const SwfError& e) {
        budget.warn(context(code, tagOffset) + ": sound skipped: " + e.what());
        // Going back to the start of the slice keeps the bytes already read as well, so the raw
        // tag is complete and readOne finds nothing unread.
        r.seek(0);
        return SoundTag{code, r.rest()};
    }
}

DefineSprite TagReader::sprite(ByteReader& r, size_t base, ReadBudget& budget) {
    // Checked before going deeper, as each level of sprites is a level of recursion. The plain
    // SwfError lets readOne add the sprite's name and offset.
    if (budget.spriteNesting >= Limits::kMaxSpriteNesting)
        throw SwfError("sprites nested deeper than the limit");
    DefineSprite s;
    s.id = r.u16();
    s.frameCount = r.u16();
    ++budget.spriteNesting;
    size_t start = r.position();
    ByteReader rest = r.slice(r.remaining());
    // Positions in the new slice count from 0, so adding start to base keeps inner offsets true to
    // the file.
    s.ended = readTags(rest, base + start, budget, s.tags);
    --budget.spriteNesting;
    // The slice took all that was left of r. Moving r back to where the tags stopped lets readOne
    // warn of bytes after the End tag.
    r.seek(start + rest.position());
    return s;
}

DefineBitsJpeg TagReader::bitsJpeg(ByteReader& r, int version) {
    DefineBitsJpeg j;
    j.version = static_cast<uint8_t>(version);
    j.id = r.u16();
    if (version <= 2) {
        j.data = r.rest();
        return j;
    }
    // The offset counts from the first image byte, so it is also the image's length: with 1000,
    // the first 1000 bytes are data and the rest is alpha. Version 4 has its deblocking value in
    // between, which must be read first.
    uint32_t alphaOffset = r.u32();
    if (version == 4) j.deblocking = r.u16();
    j.data = r.bytes(alphaOffset);
    j.alphaData = r.rest();
    return j;
}

DefineBitsLossless TagReader::lossless(ByteReader& r, int version) {
    DefineBitsLossless b;
    b.version = static_cast<uint8_t>(version);
    b.id = r.u16();
    uint8_t format = r.u8();
    // After this check the cast below can only give a named LosslessFormat. Format 4 is accepted
    // in version 1 only.
    if (format < 3 || format > 5 || (format == 4 && version == 2))
        throw SwfError("unknown bitmap format " + std::to_string(format));
    b.format = static_cast<LosslessFormat>(format);
    b.width = r.u16();
    b.height = r.u16();
    // The byte holds the count minus one, so 255 means 256 entries, more than a byte could hold.
    if (b.format == LosslessFormat::ColorMapped8) b.colorTableSize = r.u8() + 1;
    b.zlibData = r.rest();
    return b;
}

}  // namespace swf
