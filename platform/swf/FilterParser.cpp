/*
 * Turns a placement's raw filter bytes into FilterDef records plus a digest of those bytes. The
 * digest is taken over the whole list first, so it also covers filters that are then left out.
 * Each filter gets its own ByteReader, which the read helpers advance field by field in stored
 * order, so swapping two reads would shift the fields after them.
 */
#include "platform/swf/FilterParser.h"

#include <bit>
#include <cstring>

#include "platform/swf/ByteReader.h"
#include "platform/swf/SwfError.h"

namespace swf {

namespace {

// Signed 16.16: the cast to int32_t comes before the division, so 0xFFFF8000 gives -0.5 instead of
// a huge positive number.
double fixed16(ByteReader& r) {
    return static_cast<int32_t>(r.u32()) / 65536.0;
}
// Signed 8.8, by the same cast: 0x0180 gives 1.5.
double fixed8(ByteReader& r) {
    return static_cast<int16_t>(r.u16()) / 256.0;
}
float float32(ByteReader& r) {
    return std::bit_cast<float>(r.u32());
}

// The shadow, glow and bevel family: blur, angle, distance, strength, flags.
void readShadowTail(ByteReader& r, FilterDef& f, bool withAngle) {
    f.blurX = fixed16(r);
    f.blurY = fixed16(r);
    // A plain glow stores neither angle nor distance; both keep their default of 0.
    if (withAngle) {
        f.angle = fixed16(r);
        f.distance = fixed16(r);
    }
    f.strength = fixed8(r);
    uint8_t flags = r.u8();
    f.inner = flags & 0x80;
    f.knockout = flags & 0x40;
    f.compositeSource = flags & 0x20;
    // The kind decides how the flags are split, so f.kind must be set before this helper is
    // called.
    bool bevelLike = f.kind == FilterKind::Bevel || f.kind == FilterKind::GradientGlow ||
                     f.kind == FilterKind::GradientBevel;
    // Bit 0x10 means onTop for the bevel-like kinds but belongs to the pass count for the others:
    // flags 0x31 give a bevel onTop and 1 pass, a drop shadow 17 passes.
    f.onTop = bevelLike && (flags & 0x10);
    f.passes = bevelLike ? flags & 0x0F : flags & 0x1F;
}

void readGradient(ByteReader& r, FilterDef& f) {
    int n = r.u8();
    f.colors.resize(n);
    // All colours are stored before all ratios, so this takes two loops: two stops read as colour,
    // colour, ratio, ratio.
    for (auto& stop : f.colors) stop.color = r.rgba();
    for (auto& stop : f.colors) stop.ratio = r.u8();
}

void readConvolution(ByteReader& r, FilterDef& f) {
    f.columns = r.u8();
    f.rows = r.u8();
    f.divisor = float32(r);
    f.bias = float32(r);
    f.matrix.resize(size_t(f.columns) * f.rows);
    for (float& v : f.matrix) v = float32(r);
    f.defaultColor = r.rgba();
    uint8_t flags = r.u8();
    f.clamp = flags & 0x02;
    f.preserveAlpha = flags & 0x01;
}

uint64_t digestOf(const std::vector<Filter>& raw) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    auto mix = [&h](uint8_t b) { h = (h ^ b) * 1099511628211ull; };
    for (const Filter& f : raw) {
        mix(f.type);
        for (uint8_t b : f.data) mix(b);
    }
    return h;
}

}  // namespace

FilterList FilterParser::parse(const std::vector<Filter>& raw) {
    FilterList out;
    out.digest = digestOf(raw);
    for (const Filter& f : raw) {
        try {
            out.filters.push_back(parseOne(f));
        } catch (const SwfError&) {
            // short bytes: this filter is left out
        }
    }
    return out;
}

FilterDef FilterParser::parseOne(const Filter& raw) {
    // Checked before the cast below, so the switch sees only the eight named kinds.
    if (raw.type > 7) throw SwfError("unknown filter");
    ByteReader r(raw.data);
    FilterDef f;
    f.kind = FilterKind(raw.type);
    switch (f.kind) {
        case FilterKind::DropShadow:
        case FilterKind::Glow:
            f.colors = {{0, r.rgba()}};
            readShadowTail(r, f, f.kind == FilterKind::DropShadow);
            break;
        case FilterKind::Blur: {
            f.blurX = fixed16(r);
            f.blurY = fixed16(r);
            // The pass count sits in the upper five bits: 0x18 gives 3.
            f.passes = r.u8() >> 3;
            break;
        }
        case FilterKind::Bevel: {
            // Highlight first: the order players read, whatever the format's
            // documents say.
            GradientStop highlight{0, r.rgba()}, shadow{0, r.rgba()};
            f.colors = {highlight, shadow};
            readShadowTail(r, f, true);
            break;
        }
        case FilterKind::GradientGlow:
        case FilterKind::GradientBevel:
            readGradient(r, f);
            readShadowTail(r, f, true);
            break;
        case FilterKind::Convolution:
            readConvolution(r, f);
            break;
        case FilterKind::ColorMatrix:
            for (float& v : f.colorMatrix) v = float32(r);
            break;
    }
    return f;
}

}  // namespace swf
