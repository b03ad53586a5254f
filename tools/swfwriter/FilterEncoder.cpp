/*
 * Lays out a filter's fields as the bytes of its SWF record, little-endian through BitWriter.
 * encode() switches on the kind: the shadow, glow and bevel kinds write their colours and then
 * share shadowTail(), while blur, convolution and colour matrix have layouts of their own. The
 * result pairs those bytes with the kind's number.
 */
#include "tools/swfwriter/FilterEncoder.h"

#include <bit>
#include <cmath>

#include "tools/swfwriter/BitWriter.h"

namespace swf {

namespace {

// 16.16 fixed point: 1.5 becomes 0x00018000, and negative values keep their two's complement bits.
void fixed16(BitWriter& w, double v) {
    w.u32(static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 65536))));
}
// 8.8 fixed point: 1.0 becomes 0x0100.
void fixed8(BitWriter& w, double v) {
    w.u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 256))));
}
void float32(BitWriter& w, float v) {
    w.u32(std::bit_cast<uint32_t>(v));
}

// Glow passes withAngle as false, since its record has no angle or distance. bevelLike gives bit
// 0x10 to onTop and so leaves four bits for the passes instead of five. Inner with compositeSource
// and 3 passes gives 0xA3.
void shadowTail(BitWriter& w, const FilterDef& f, bool withAngle, bool bevelLike) {
    fixed16(w, f.blurX);
    fixed16(w, f.blurY);
    if (withAngle) {
        fixed16(w, f.angle);
        fixed16(w, f.distance);
    }
    fixed8(w, f.strength);
    uint32_t flags =
        (f.inner ? 0x80 : 0) | (f.knockout ? 0x40 : 0) | (f.compositeSource ? 0x20 : 0);
    if (bevelLike)
        flags |= (f.onTop ? 0x10 : 0) | (f.passes & 0x0F);
    else
        flags |= f.passes & 0x1F;
    w.u8(flags);
}

}  // namespace

Filter FilterEncoder::encode(const FilterDef& f) {
    BitWriter w;
    Rgba none;
    // A missing colour is written as a default Rgba, so the record keeps its length.
    auto color = [&](size_t i) { return i < f.colors.size() ? f.colors[i].color : none; };
    switch (f.kind) {
        case FilterKind::DropShadow:
        case FilterKind::Glow:
            w.rgba(color(0));
            shadowTail(w, f, f.kind == FilterKind::DropShadow, false);
            break;
        case FilterKind::Blur:
            fixed16(w, f.blurX);
            fixed16(w, f.blurY);
            // The passes fill the top five bits: 3 gives 0x18.
            w.u8(static_cast<uint32_t>(f.passes & 0x1F) << 3);
            break;
        case FilterKind::Bevel:
            w.rgba(color(0));
            w.rgba(color(1));
            shadowTail(w, f, true, true);
            break;
        case FilterKind::GradientGlow:
        case FilterKind::GradientBevel:
            w.u8(static_cast<uint32_t>(f.colors.size()));
            // All colours go first and then all ratios, hence two loops over the stops.
            for (const GradientStop& s : f.colors) w.rgba(s.color);
            for (const GradientStop& s : f.colors) w.u8(s.ratio);
            shadowTail(w, f, true, true);
            break;
        case FilterKind::Convolution:
            w.u8(static_cast<uint32_t>(f.columns));
            w.u8(static_cast<uint32_t>(f.rows));
            float32(w, f.divisor);
            float32(w, f.bias);
            // No length is written for the matrix, so it must hold columns x rows values for a
            // reader to stay in step.
            for (float v : f.matrix) float32(w, v);
            w.rgba(f.defaultColor);
            w.u8((f.clamp ? 0x02 : 0) | (f.preserveAlpha ? 0x01 : 0));
            break;
        case FilterKind::ColorMatrix:
            for (float v : f.colorMatrix) float32(w, v);
            break;
    }
    // The enum's numeric value is stored as the filter's id, so renumbering FilterKind would
    // change the output.
    return Filter{static_cast<uint8_t>(f.kind), w.data()};
}

}  // namespace swf
