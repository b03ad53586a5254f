/*
 * Carries filters both ways between script's filter states and the definitions the renderer draws.
 * Assigning an array stores two lists on the display object: definitions with their numbers
 * bounded and a digest, and plain copies of the states. Reading prefers the copies and falls back
 * on definitions turned back into states, which is the case for filters that came with a
 * placement. The two conversions mirror each other field by field, so a change to one usually
 * needs its counterpart in the other.
 */
#include "platform/swf/ScriptFilters.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/swf/avm1/Vm.h"

namespace swf {

namespace {

using avm1::FilterClass;
using avm1::FilterState;

// Bits above the low 24 of the colour are dropped: 0xFF112233 gives red 0x11, green 0x22, blue
// 0x33.
Rgba rgba(uint32_t rgb, uint8_t alpha) {
    return Rgba{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), alpha};
}

uint32_t rgbOf(const Rgba& c) {
    return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

// The renderer takes no NaN, and no more than a placement's 16.16 numbers
// could say: a script's distance of 1e300 would ask for a picture that size.
double finite(double n) {
    // Infinity becomes 0 here, not the nearest bound; only finite numbers are clamped.
    return std::isfinite(n) ? std::clamp(n, -32768.0, 32767.0) : 0;
}

// Matrix numbers as the renderer's floats: NaN and what a float cannot
// hold would reach its pixel arithmetic.
float matrixNumber(double n) {
    // NaN is tested first because clamp would hand it through. Infinities end at the bounds,
    // unlike in finite().
    return std::isnan(n) ? 0.0f : float(std::clamp(n, -1e30, 1e30));
}

// Distinguishes lists in the picture cache; script lists are told apart
// from the placements' by their own seed.
uint64_t digestOf(const std::vector<FilterDef>& defs) {
    uint64_t h = 0x6A09E667F3BCC909ull;
    auto mix = [&h](uint64_t v) {
        // Takes the value a byte at a time, lowest first, so the order of the mixed values counts:
        // the same filters in another order give another digest.
        for (int i = 0; i < 8; ++i) h = (h ^ ((v >> (8 * i)) & 0xFF)) * 1099511628211ull;
    };
    auto number = [&mix](double d) { mix(std::bit_cast<uint64_t>(d)); };
    for (const FilterDef& f : defs) {
        mix(uint64_t(f.kind));
        // Ratio, colour and alpha sit in separate bits: ratio 255, colour 0x112233 and alpha 0x80
        // mix as 0xFF11223380.
        for (const GradientStop& s : f.colors)
            mix(uint64_t(s.ratio) << 32 | rgbOf(s.color) << 8 | s.color.a);
        for (double d : {f.blurX, f.blurY, f.angle, f.distance, f.strength}) number(d);
        // One bit for each flag. A new flag that changes the drawing needs a bit of its own, or
        // two different lists would share a digest.
        mix(uint64_t(f.inner) | uint64_t(f.knockout) << 1 | uint64_t(f.compositeSource) << 2 |
            uint64_t(f.onTop) << 3 | uint64_t(f.clamp) << 4 | uint64_t(f.preserveAlpha) << 5);
        mix(uint64_t(f.passes) << 32 | uint64_t(f.columns) << 16 | uint64_t(f.rows));
        number(f.divisor);
        number(f.bias);
        for (float v : f.matrix) number(v);
        mix(rgbOf(f.defaultColor) << 8 | f.defaultColor.a);
        for (float v : f.colorMatrix) number(v);
    }
    return h;
}

// Leaves colors, inner and compositeSource to the caller, since the kinds fill those in
// differently.
void shadowFamily(const FilterState& s, FilterDef& f) {
    f.blurX = finite(s.blurX);
    f.blurY = finite(s.blurY);
    f.angle = finite(s.angle);
    f.distance = finite(s.distance);
    f.strength = finite(s.strength);
    f.knockout = s.knockout;
    f.passes = s.quality;
}

// A bevel's type as the placement's flags: full is on top, outer neither.
void bevelType(const FilterState& s, FilterDef& f) {
    // Any other text sets neither flag and so counts as outer.
    f.onTop = s.type == "full";
    f.inner = s.type == "inner";
}

QString typeOf(const FilterDef& f) {
    // onTop is asked first, so a placement with both flags set reads as full.
    if (f.onTop) return QStringLiteral("full");
    return f.inner ? QStringLiteral("inner") : QStringLiteral("outer");
}

}  // namespace

std::optional<FilterDef> ScriptFilters::toDef(const FilterState& s) {
    FilterDef f;
    switch (s.kind) {
        case FilterClass::Base:
        case FilterClass::DisplacementMap:
            return std::nullopt;
        case FilterClass::DropShadow:
        case FilterClass::Glow:
            f.kind = s.kind == FilterClass::Glow ? FilterKind::Glow : FilterKind::DropShadow;
            f.colors = {{0, rgba(s.color, s.alpha)}};
            shadowFamily(s, f);
            // Must follow shadowFamily, which has just copied the state's angle and distance; a
            // glow is drawn without an offset.
            if (f.kind == FilterKind::Glow) f.angle = f.distance = 0;
            f.inner = s.inner;
            // The two flags are opposites; fromDef turns this one back.
            f.compositeSource = !s.hideObject;
            break;
        case FilterClass::Blur:
            f.kind = FilterKind::Blur;
            f.blurX = finite(s.blurX);
            f.blurY = finite(s.blurY);
            f.passes = s.quality;
            break;
        case FilterClass::Bevel:
            f.kind = FilterKind::Bevel;
            // The order matters: fromDef reads the first as color and the second as shadowColor.
            // The ratios stay 0, and fromDef does not read them for a bevel.
            f.colors = {{0, rgba(s.color, s.alpha)}, {0, rgba(s.shadowColor, s.shadowAlpha)}};
            shadowFamily(s, f);
            bevelType(s, f);
            break;
        case FilterClass::GradientGlow:
        case FilterClass::GradientBevel:
            f.kind = s.kind == FilterClass::GradientGlow ? FilterKind::GradientGlow
                                                         : FilterKind::GradientBevel;
            for (size_t i = 0; i < size_t(s.stops); ++i)
                f.colors.push_back({s.ratios[i], rgba(s.colors[i], s.alphas[i])});
            shadowFamily(s, f);
            bevelType(s, f);
            break;
        case FilterClass::Convolution: {
            f.kind = FilterKind::Convolution;
            f.columns = s.matrixX;
            f.rows = s.matrixY;
            f.divisor = matrixNumber(s.divisor);
            f.bias = matrixNumber(s.bias);
            // The size comes from the columns and rows, not from the numbers given: a 3 by 3
            // matrix with 7 numbers gets two zeros at its end, and one with 12 loses the last
            // three.
            size_t cells = size_t(s.matrixX) * size_t(s.matrixY);
            for (size_t i = 0; i < cells; ++i)
                f.matrix.push_back(i < s.matrix.size() ? matrixNumber(s.matrix[i]) : 0.0f);
            f.defaultColor = rgba(s.color, s.alpha);
            f.clamp = s.clamp;
            f.preserveAlpha = s.preserveAlpha;
            break;
        }
        case FilterClass::ColorMatrix:
            f.kind = FilterKind::ColorMatrix;
            for (size_t i = 0; i < f.colorMatrix.size(); ++i)
                f.colorMatrix[i] = matrixNumber(s.colorMatrix[i]);
            break;
    }
    return f;
}

FilterState ScriptFilters::fromDef(const FilterDef& f) {
    FilterState s;
    // The shared fields are filled in for all kinds alike; the switch then adds or overwrites what
    // is particular to one.
    s.blurX = f.blurX;
    s.blurY = f.blurY;
    s.angle = f.angle;
    s.distance = f.distance;
    s.strength = f.strength;
    s.inner = f.inner;
    s.knockout = f.knockout;
    s.hideObject = !f.compositeSource;
    s.quality = f.passes;
    // A filter without colours reads as a default Rgba, so colors[0] is not touched when the list
    // is empty.
    Rgba first = f.colors.empty() ? Rgba{} : f.colors[0].color;
    s.color = rgbOf(first);
    s.alpha = first.a;
    switch (f.kind) {
        case FilterKind::DropShadow:
            s.kind = FilterClass::DropShadow;
            break;
        case FilterKind::Glow:
            s.kind = FilterClass::Glow;
            break;
        case FilterKind::Blur:
            s.kind = FilterClass::Blur;
            break;
        case FilterKind::Bevel: {
            s.kind = FilterClass::Bevel;
            Rgba shadow = f.colors.size() > 1 ? f.colors[1].color : Rgba{};
            s.shadowColor = rgbOf(shadow);
            s.shadowAlpha = shadow.a;
            s.type = typeOf(f);
            break;
        }
        case FilterKind::GradientGlow:
        case FilterKind::GradientBevel:
            s.kind = f.kind == FilterKind::GradientGlow ? FilterClass::GradientGlow
                                                        : FilterClass::GradientBevel;
            // The state has room for kMaxStops; later stops of a longer list are left out.
            s.stops = int(std::min(f.colors.size(), size_t(FilterState::kMaxStops)));
            for (size_t i = 0; i < size_t(s.stops); ++i) {
                s.colors[i] = rgbOf(f.colors[i].color);
                s.alphas[i] = f.colors[i].color.a;
                s.ratios[i] = f.colors[i].ratio;
            }
            s.type = typeOf(f);
            break;
        case FilterKind::Convolution:
            s.kind = FilterClass::Convolution;
            s.matrixX = f.columns;
            s.matrixY = f.rows;
            s.matrix.assign(f.matrix.begin(), f.matrix.end());
            s.divisor = f.divisor;
            s.bias = f.bias;
            // Replaces the colour taken from the first stop above, as toDef puts a convolution's
            // color in defaultColor.
            s.color = rgbOf(f.defaultColor);
            s.alpha = f.defaultColor.a;
            s.clamp = f.clamp;
            s.preserveAlpha = f.preserveAlpha;
            break;
        case FilterKind::ColorMatrix:
            s.kind = FilterClass::ColorMatrix;
            std::copy(f.colorMatrix.begin(), f.colorMatrix.end(), s.colorMatrix.begin());
            break;
    }
    return s;
}

namespace {

// No more filters than a placement could carry.
int filterCount(avm1::Vm& vm, const avm1::Value& array) {
    double length = vm.toNumber(vm.get(array, "length"));
    // NaN is caught before the cast to int, which is undefined for it. A length of -1 gives 0, 2.7
    // gives 2 and 300 gives 255.
    return std::isnan(length) ? 0 : int(std::clamp(length, 0.0, 255.0));
}

}  // namespace

std::shared_ptr<const FilterList> ScriptFilters::listOf(avm1::Vm& vm, const avm1::Value& array) {
    FilterList list;
    int n = filterCount(vm, array);
    for (int i = 0; i < n; ++i) {
        avm1::FilterState* s = avm1::filterState(vm.get(array, QString::number(i)));
        // Entries that are no filter leave no gap: the later ones move up and keep their order.
        if (!s) continue;
        if (std::optional<FilterDef> def = toDef(*s)) list.filters.push_back(std::move(*def));
    }
    // Also the result for an array of displacement maps alone, though assign still keeps their
    // copies.
    if (list.filters.empty()) return nullptr;
    list.digest = digestOf(list.filters);
    return std::make_shared<const FilterList>(std::move(list));
}

void ScriptFilters::assign(avm1::Vm& vm, DisplayObject& o, const avm1::Value& array) {
    std::vector<FilterState> copies;
    int n = filterCount(vm, array);
    for (int i = 0; i < n; ++i)
        if (avm1::FilterState* s = avm1::filterState(vm.get(array, QString::number(i))))
            if (s->kind != FilterClass::Base) copies.push_back(*s);
    o.filters = listOf(vm, array);
    // Null for an empty array, as o.filters then is too, so arrayOf finds neither and gives an
    // empty array: the placement's filters do not come back.
    o.scriptFilters = copies.empty()
                          ? nullptr
                          : std::make_shared<const std::vector<FilterState>>(std::move(copies));
}

avm1::Value ScriptFilters::arrayOf(avm1::Vm& vm, const DisplayObject* o) {
    std::vector<avm1::Value> out;
    auto add = [&](const FilterState& s) {
        avm1::Value made = avm1::makeFilter(vm, s);
        if (!made.isUndefined()) out.push_back(made);
    };
    // The copies come first because they hold what the drawn list lost: displacement maps, and
    // numbers before toDef bounded them.
    if (o && o->scriptFilters) {
        for (const FilterState& s : *o->scriptFilters) add(s);
    } else if (o && o->filters) {
        for (const FilterDef& f : o->filters->filters) add(fromDef(f));
    }
    return vm.newArray(std::move(out));
}

// Looks at the copies alone: toDef lets no displacement map into the drawn list.
void ScriptFilters::references(const DisplayObject& o, std::vector<avm1::Object*>& out) {
    if (o.scriptFilters)
        for (const FilterState& s : *o.scriptFilters) s.references(out);
}

}  // namespace swf
