#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/swf/avm1/BitmapFilter.h"
#include "platform/swf/avm1/BitmapFilters.h"
#include "platform/swf/avm1/BitmapSurface.h"
#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ClipHost.h"
#include "platform/swf/avm1/FilterRect.h"
#include "platform/swf/avm1/GeomClasses.h"
#include "platform/swf/avm1/PerlinNoise.h"
#include "platform/swf/avm1/TargetPath.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {

struct IntRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Numbers as the reference reads pixel coordinates and sizes: truncated
// to 32-bit integers, NaN as 0.
int toInt(Vm& vm, const Value& v) {
    return vm.toInt32(v);
}

uint32_t toColor(Vm& vm, const Value& v) {
    return uint32_t(vm.toInt32(v));
}

double number(Vm& vm, const Value& from, const char* name) {
    return vm.toNumber(vm.get(from, name));
}

// A rectangle argument read by its property names, as any object with
// x, y, width and height serves.
IntRect readRect(Vm& vm, const Value& v) {
    IntRect r;
    if (!v.asObject()) return r;
    r.x = toInt(vm, vm.get(v, "x"));
    r.y = toInt(vm, vm.get(v, "y"));
    r.w = toInt(vm, vm.get(v, "width"));
    r.h = toInt(vm, vm.get(v, "height"));
    return r;
}

std::pair<int, int> readPoint(Vm& vm, const Value& v) {
    if (!v.asObject()) return {0, 0};
    return {toInt(vm, vm.get(v, "x")), toInt(vm, vm.get(v, "y"))};
}

// Whether `v` is an object holding all of `names` itself: the methods that
// check their points and rectangles look no further than the object.
bool holdsOwn(Vm& vm, const Value& v, std::initializer_list<const char*> names) {
    Object* o = v.asObject();
    if (!o) return false;
    for (const char* name : names)
        if (!vm.hasOwn(o, name)) return false;
    return true;
}

bool isPoint(Vm& vm, const Value& v) {
    return holdsOwn(vm, v, {"x", "y"});
}

bool isRect(Vm& vm, const Value& v) {
    return holdsOwn(vm, v, {"x", "y", "width", "height"});
}

// The source bitmap and rectangle the copying methods start with: 0 when
// both serve, else the answer naming the one at fault (-2 a source that is
// no bitmap, -3 a disposed one, -4 a rectangle that is none). The point
// after them is never at fault: what it lacks reads as 0.
int sourceFault(Vm& vm, const Value& source, const Value& rect) {
    if (!liveSurface(source)) return sharedSurface(source) ? -3 : -2;
    if (!isRect(vm, rect)) return -4;
    return 0;
}

// A flash.geom class found by name when it is asked for, so that scripts
// see the class the movie runs with.
Object* geomClass(Vm& vm, const char* name) {
    Object* flash = vm.get(vm.global(), "flash").asObject();
    Object* geom = flash ? vm.get(flash, "geom").asObject() : nullptr;
    Object* ctor = geom ? vm.get(geom, name).asObject() : nullptr;
    return ctor && ctor->isFunction() ? ctor : nullptr;
}

// A Rectangle of the movie's flash.geom; -1, the answer of a failed call,
// when script took the class away.
Value makeRectangle(Vm& vm, double x, double y, double w, double h) {
    if (Object* ctor = geomClass(vm, "Rectangle")) return vm.construct(ctor, {x, y, w, h});
    return -1;
}

// Pixel work costs script actions, a thousand pixels each, so that a loop
// of whole-bitmap calls ends with the frame's budget like any other loop.
void spendPixels(Vm& vm, int64_t pixels) {
    vm.spend(int(std::min<int64_t>(pixels / 1024 + 1, 1 << 30)));
}

// A copy from `source` at `rect` to `dest` at `point`, both clipped to
// their bitmaps: where the pixels come from and go to.
struct Span {
    int sx = 0, sy = 0, dx = 0, dy = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

Span clipSpan(const BitmapSurface& source, IntRect rect, const BitmapSurface& dest, int px,
              int py) {
    Span s;
    int64_t sx = rect.x, sy = rect.y, dx = px, dy = py, w = rect.w, h = rect.h;
    if (sx < 0) w += sx, dx -= sx, sx = 0;
    if (sy < 0) h += sy, dy -= sy, sy = 0;
    if (dx < 0) w += dx, sx -= dx, dx = 0;
    if (dy < 0) h += dy, sy -= dy, dy = 0;
    w = std::min({w, int64_t(source.width()) - sx, int64_t(dest.width()) - dx});
    h = std::min({h, int64_t(source.height()) - sy, int64_t(dest.height()) - dy});
    if (w <= 0 || h <= 0) return s;
    s = Span{int(sx), int(sy), int(dx), int(dy), int(w), int(h)};
    return s;
}

// The source pixels of a span, copied first so that a bitmap read and
// written by one call reads what it held before.
std::vector<uint32_t> sourcePixels(const BitmapSurface& source, const Span& s) {
    std::vector<uint32_t> out(size_t(s.w) * size_t(s.h));
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            out[size_t(y) * size_t(s.w) + size_t(x)] = source.stored(s.sx + x, s.sy + y);
    return out;
}

uint32_t channel(uint32_t argb, int shift) {
    return (argb >> shift) & 0xFF;
}

uint32_t pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Source over destination, both premultiplied.
uint32_t over(uint32_t src, uint32_t dst) {
    uint32_t sa = src >> 24;
    if (sa == 0xFF) return src;
    if (sa == 0) return dst;
    uint32_t keep = 255 - sa;
    auto mix = [&](int shift) {
        return std::min<uint32_t>(255,
                                  channel(src, shift) + (channel(dst, shift) * keep + 127) / 255);
    };
    return pack(mix(24), mix(16), mix(8), mix(0));
}

// Alpha as the reference's compositing takes it, 0 to 256, so that full
// alpha keeps a channel whole and any other loses the fraction.
uint32_t alphaWeight(uint32_t a) {
    return a + (a >> 7);
}

// A premultiplied pixel scaled by an alpha, every channel truncated.
uint32_t scaled(uint32_t p, uint32_t alpha) {
    uint32_t w = alphaWeight(alpha);
    auto scale = [w](uint32_t c) { return (c * w) >> 8; };
    return pack(scale(p >> 24), scale(channel(p, 16)), scale(channel(p, 8)), scale(channel(p, 0)));
}

// Source over destination, both premultiplied, as the reference copies
// with merged alpha: what shows through is truncated.
uint32_t laidOver(uint32_t src, uint32_t dst) {
    uint32_t keep = 256 - alphaWeight(src >> 24);
    auto mix = [&](int shift) {
        return std::min<uint32_t>(255, channel(src, shift) + ((channel(dst, shift) * keep) >> 8));
    };
    return pack(mix(24), mix(16), mix(8), mix(0));
}

// The pseudo-random sequence noise and pixelDissolve draw from, seeded by
// the script so that the same seed gives the same picture.
struct Lcg {
    uint32_t state = 1;
    // A seed of 0 or below starts from 1 - seed, so that no two seeds near
    // 0 give the same picture.
    explicit Lcg(int32_t seed) {
        int64_t s = seed > 0 ? int64_t(seed) : 1 - int64_t(seed);
        state = uint32_t(s % 2147483647);
        if (state == 0) state = 1;
    }
    uint32_t next() {
        state = uint32_t((uint64_t(state) * 16807u) % 2147483647u);
        return state;
    }
};

using Method = Value (*)(Vm&, BitmapSurface&, Object* self, std::vector<Value>&);

// A prototype method run on the bitmap's pixels; a disposed bitmap, or a
// `this` that is none, gets `whenDisposed` as the reference answers. A call
// with fewer than `required` arguments does nothing and answers -1. The
// methods cannot be deleted.
void method(Vm& vm, Object* proto, const char* name, Method m, Value whenDisposed = Value(),
            size_t required = 0) {
    vm.defineMethod(
        proto, name,
        [m, whenDisposed, required](Vm& vm, const Value& self, std::vector<Value>& args) {
            BitmapSurface* s = liveSurface(self);
            if (!s) return whenDisposed;
            if (args.size() < required) return Value(-1);
            return m(vm, *s, self.asObject(), args);
        },
        kDontDelete);
}

using Getter = Value (*)(Vm&, BitmapSurface&);

// Read-only properties of the prototype; a disposed bitmap answers -1.
// The prototype's members are listed by for..in but cannot be deleted.
void getter(Vm& vm, Object* proto, const char* name, Getter get) {
    Property& p = proto->add(vm.key(name), name);
    p.flags = kDontDelete;
    p.getter = vm.newFunction([get](Vm& vm, const Value& self, std::vector<Value>&) {
        if (BitmapSurface* s = liveSurface(self)) return get(vm, *s);
        return sharedSurface(self) ? Value(-1) : Value();
    });
    p.setter = vm.newFunction([](Vm&, const Value&, std::vector<Value>&) { return Value(); });
}

// A new BitmapData object of the same class as `self`, holding `surface`.
Value adopt(Vm& vm, Object* self, std::shared_ptr<BitmapSurface> surface) {
    if (!surface) return Value();
    Object* made = vm.newObject(self ? self->proto : vm.objectProto);
    auto handle = std::make_unique<BitmapHandle>();
    handle->surface = std::move(surface);
    made->hostData = std::move(handle);
    return made;
}

Value getPixel(Vm& vm, BitmapSurface& s, Object*, std::vector<Value>& args) {
    int x = toInt(vm, arg(args, 0)), y = toInt(vm, arg(args, 1));
    return s.contains(x, y) ? double(s.argb(x, y) & 0xFFFFFF) : 0.0;
}

Value getPixel32(Vm& vm, BitmapSurface& s, Object*, std::vector<Value>& args) {
    int x = toInt(vm, arg(args, 0)), y = toInt(vm, arg(args, 1));
    return s.contains(x, y) ? double(int32_t(s.argb(x, y))) : 0.0;
}

// setPixel keeps the pixel's alpha; only its colour changes.
Value setPixel(Vm& vm, BitmapSurface& s, Object*, std::vector<Value>& args) {
    int x = toInt(vm, arg(args, 0)), y = toInt(vm, arg(args, 1));
    uint32_t rgb = toColor(vm, arg(args, 2)) & 0xFFFFFF;
    if (!s.contains(x, y)) return 0;
    s.setArgb(x, y, (s.argb(x, y) & 0xFF000000u) | rgb);
    s.changed();
    return 0;
}

Value setPixel32(Vm& vm, BitmapSurface& s, Object*, std::vector<Value>& args) {
    int x = toInt(vm, arg(args, 0)), y = toInt(vm, arg(args, 1));
    uint32_t argb = toColor(vm, arg(args, 2));
    if (!s.contains(x, y)) return 0;
    s.setArgb(x, y, argb);
    s.changed();
    return 0;
}

IntRect clipped(const BitmapSurface& s, IntRect r) {
    int64_t x0 = std::max<int64_t>(r.x, 0), y0 = std::max<int64_t>(r.y, 0);
    int64_t x1 = std::min<int64_t>(int64_t(r.x) + r.w, s.width());
    int64_t y1 = std::min<int64_t>(int64_t(r.y) + r.h, s.height());
    if (x1 <= x0 || y1 <= y0) return {};
    return IntRect{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

// fillRect(rect, color): -1 for a rectangle that is none.
Value fillRect(Vm& vm, BitmapSurface& s, Object*, std::vector<Value>& args) {
    if (!isRect(vm, arg(args, 0))) return -1;
    IntRect r = clipped(s, readRect(vm, arg(args, 0)));
    uint32_t argb = toColor(vm, arg(args, 1));
    spendPixels(vm, int64_t(r.w) * r.h);
    uint32_t stored = s.transparent() ? BitmapSurface::premultiply(argb) : (argb | 0xFF000000u);
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) s.store(x, y, stored);
    s.changed();
    return 0;
}

// Fills the four-way connected area of the colour at (x, y): 1 when a
// pixel changed, 0 when none could.
Value floodFill(Vm& vm, BitmapSurface& s, Object*, std::vector<Value>& args) {
    int x = toInt(vm, arg(args, 0)), y = toInt(vm, arg(args, 1));
    uint32_t argb = toColor(vm, arg(args, 2));
    if (!s.contains(x, y)) return 0;
    uint32_t from = s.stored(x, y);
    uint32_t to = s.transparent() ? BitmapSurface::premultiply(argb) : (argb | 0xFF000000u);
    if (from == to) return 0;
    spendPixels(vm, int64_t(s.width()) * s.height());
    std::vector<std::pair<int, int>> work{{x, y}};
    s.store(x, y, to);
    while (!work.empty()) {
        auto [cx, cy] = work.back();
        work.pop_back();
        const std::pair<int, int> next[] = {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}};
        for (auto [nx, ny] : next) {
            if (!s.contains(nx, ny) || s.stored(nx, ny) != from) continue;
            s.store(nx, ny, to);
            work.emplace_back(nx, ny);
        }
    }
    s.changed();
    return 1;
}

Value cloneBitmap(Vm& vm, BitmapSurface& s, Object* self, std::vector<Value>&) {
    auto copy = BitmapSurface::make(s.budget(), s.width(), s.height(), s.transparent(), 0);
    if (!copy) return Value();
    spendPixels(vm, int64_t(s.width()) * s.height());
    copy->pixels() = s.pixels();
    return adopt(vm, self, std::move(copy));
}

Value dispose(Vm&, BitmapSurface& s, Object*, std::vector<Value>&) {
    s.dispose();
    return Value();
}

// copyPixels(source, sourceRect, destPoint, alphaBitmap, alphaPoint,
// mergeAlpha): alpha from the alpha bitmap, taken only when its point is
// given too, scales the source; merging lays the source over what is there,
// else it replaces it. An opaque bitmap has nothing to replace with, so it
// always merges. 0 when done.
Value copyPixels(Vm& vm, BitmapSurface& s, Object*, std::vector<Value>& args) {
    if (int fault = sourceFault(vm, args[0], args[1])) return fault;
    BitmapSurface* source = liveSurface(args[0]);
    auto [px, py] = readPoint(vm, args[2]);
    IntRect rect = readRect(vm, args[1]);
    Span span = clipSpan(*source, rect, s, px, py);
    if (span.empty()) return 0;
    spendPixels(vm, int64_t(span.w) * span.h);
    BitmapSurface* alpha = args.size() > 4 ? liveSurface(args[3]) : nullptr;
    auto [ax, ay] = readPoint(vm, arg(args, 4));
    // The alpha point answers to the source rectangle's corner.
    int64_t alphaX = int64_t(ax) + span.sx - rect.x, alphaY = int64_t(ay) + span.sy - rect.y;
    bool merge = !s.transparent() || (args.size() > 5 && vm.toBool(args[5]));
    std::vector<uint32_t> from = sourcePixels(*source, span);
    for (int y = 0; y < span.h; ++y) {
        for (int x = 0; x < span.w; ++x) {
            uint32_t p = from[size_t(y) * size_t(span.w) + size_t(x)];
            if (alpha) {
                int64_t qx = alphaX + x, qy = alphaY + y;
                bool inside = qx >= 0 && qy >= 0 && qx < alpha->width() && qy < alpha->height();
                p = scaled(p, inside ? alpha->stored(int(qx), int(qy)) >> 24 : 0);
            }
            int dx = span.dx + x, dy = span.dy + y;
            s.store(dx, dy, merge ? laidOver(p, s.stored(dx, dy)) : p);
        }
    }
    s.changed();
    return 0;
}

// copyChannel(source, sourceRect, destPoint, sourceChannel, destChannel):
// a source channel that is no single channel copies zeros, a destination
// that is none leaves the bitmap alone. Answers -1 even when done.
Value copyChannel(Vm& vm, BitmapSurface& s, Object*, std::vector<Value>& args) {
    if (int fault = sourceFault(vm, args[0], args[1])) return fault;
    BitmapSurface* source = liveSurface(args[0]);
    auto [px, py] = readPoint(vm, args[2]);
    int from = BitmapSurface::channelShift(toInt(vm, args[3]));
    int to = BitmapSurface::channelShift(toInt(vm, args[4]));
    Span span = clipSpan(*source, readRect(vm, args[1]), s, px, py);
    if (to < 0 || span.empty()) return -1;
    if (to == 24 && !s.transparent()) return -1;
    spendPixels(vm, int64_t(span.w) * span.h);
    std::vector<uint32_t> pixels = sourcePixels(*source, span);
    for (int y = 0; y < span.h; ++y) {
        for (int x = 0; x < span.w; ++x) {
            uint32_t p = pixels[size_t(y) * size_t(span.w) + size_t(x)];
            uint32_t v = from < 0 ? 0 : channel(BitmapSurface::unmultiply(p), from);
            int dx = span.dx + x, dy = span.dy + y;
            uint32_t d = s.argb(dx, dy);
            s.setArgb(dx, dy, (d & ~(0xFFu << to)) | (v << to));
        }
    }
    s.changed();
    return -1;
}

// A colour transform argument read by its property names.
struct Transform {
    double mul[4] = {1, 1, 1, 1};  // r, g, b, a
    double add[4] = {0, 0, 0, 0};
};

Transform readTransform(Vm& vm, const Value& v) {
    Transform t;
    if (!v.asObject()) return t;
    const char* muls[] = {"redMultiplier", "greenMultiplier", "blueMultiplier", "alphaMultiplier"};
    const char* adds[] = {"redOffset", "greenOffset", "blueOffset", "alphaOffset"};
    for (int i = 0; i < 4; ++i) {
        t.mul[i] = number(vm, v, muls[i]);
        t.add[i] = number(vm, v, adds[i]);
    }
    return t;
}

// The reference's colour transform: multipliers in 8.8 fixed point,
// offsets whole, the sum saturated only at the end.
int fixedMultiplier(double m) {
    if (!std::isfinite(m)) return 0;
    return int(std::clamp(m * 256.0, -32768.0, 32767.0));
}

int wholeOffset(double a) {
    if (!std::isfinite(a)) return 0;
    return int(std::clamp(a, -32768.0, 32767.0));
}

uint32_t transformed(uint32_t argb, const int mul[4], const int add[4]) {
    uint32_t out[4] = {0, 0, 0, 0};
    const int shifts[4] = {16, 8, 0, 24};
    for (int i = 0; i < 4; ++i) {
        int v = int(channel(argb, shifts[i]));
        out[i] = uint32_t(std::clamp(((v * mul[i]) >> 8) + add[i], 0, 255));
    }
    return pack(out[3], out[0], out[1], out[2]);
}

// colorTransform(rect, colorTransform): -2 for a rectangle that is none, -3
// for a transform that is no flash.geom.ColorTransform (an object with the
// same members will not do); -1 when done.
Value colorTransform(Vm& vm, BitmapSurface& s, Object*, std::vector<Value>& args) {
    if (!isRect(vm, args[0])) return -2;
    const ClipColor* t = geom::colorOf(args[1]);
    if (!t) return -3;
    IntRect r = clipped(s, readRect(vm, args[0]));
    int mul[4], add[4];
    for (size_t i = 0; i < 4; ++i)
        mul[i] = fixedMultiplier(t->mul[i]), add[i] = wholeOffset(t->add[i]);
    // The reference leaves pixels alone when the only change is an alpha
    // multiplier above one.
    bool onlyAlphaUp = mul[0] == 256 && mul[1] == 256 && mul[2] == 256 && add[0] == 0 &&
                       add[1] == 0 && add[2] == 0 && add[3] == 0 && mul[3] >= 256;
    if (onlyAlphaUp) return -1;
    spendPixels(vm, int64_t(r.w) * r.h);
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            uint32_t p = s.argb(x, y);
            // A pixel with no alpha gains none from an offset.
            if ((p >> 24) == 0) continue;
            s.setArgb(x, y, transformed(p, mul, add));
        }
    }
    s.changed();
    return -1;
}

// 0 for equal bitmaps, negative codes for what cannot be compared, else a
// bitmap of the differences.
Value compare(Vm& vm, BitmapSurface& s, Object* self, std::vector<Value>& args) {
    BitmapSurface* other = liveSurface(arg(args, 0));
    if (!other) return -2;
    if (other->width() != s.width()) return -3;
    if (other->height() != s.height()) return -4;
    spendPixels(vm, int64_t(s.width()) * s.height());
    bool same = true;
    std::vector<uint32_t> diff(s.pixels().size(), 0);
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            uint32_t a = s.argb(x, y), b = other->argb(x, y);
            uint32_t d = 0;
            if ((a & 0xFFFFFF) != (b & 0xFFFFFF)) {
                d = pack(0xFF, (channel(a, 16) - channel(b, 16)) & 0xFF,
                         (channel(a, 8) - channel(b, 8)) & 0xFF,
                         (channel(a, 0) - channel(b, 0)) & 0xFF);
            } else if ((a >> 24) != (b >> 24)) {
                d = pack(((a >> 24) - (b >> 24)) & 0xFF, 0xFF, 0xFF, 0xFF);
            }
            if (a != b) same = false;
            diff[size_t(y) * size_t(s.width()) + size_t(x)] = d;
        }
    }
    if (same) return 0;
    auto made = BitmapSurface::make(s.budget(), s.width(), s.height(), true, 0);
    if (!made) return Value();
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            made->setArgb(x, y, diff[size_t(y) * size_t(s.width()) + size_t(x)]);
    return adopt(vm, self, std::move(made));
}

// threshold(source, sourceRect, destPoint, operation, threshold, colour,
// mask, copySource): the number of source pixels that passed. Pixels are
// tested as they are kept, premultiplied, and what is written (the colour,
// premultiplied, or the source's pixel) goes in as it is kept, an opaque
// bitmap's alpha included. An operation the reference does not know tests
// for less.
Value threshold(Vm& vm, BitmapSurface& s, Object*, std::vector<Value>& args) {
    if (int fault = sourceFault(vm, args[0], args[1])) return fault;
    BitmapSurface* source = liveSurface(args[0]);
    QString op = vm.toString(args[3]);
    enum { Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual } kind = Less;
    if (op == "<=")
        kind = LessEqual;
    else if (op == ">")
        kind = Greater;
    else if (op == ">=")
        kind = GreaterEqual;
    else if (op == "==")
        kind = Equal;
    else if (op == "!=")
        kind = NotEqual;
    uint32_t limit = toColor(vm, args[4]);
    uint32_t color = args.size() > 5 ? toColor(vm, args[5]) : 0;
    uint32_t mask = args.size() > 6 ? toColor(vm, args[6]) : 0xFFFFFFFFu;
    bool copySource = args.size() > 7 && vm.toBool(args[7]);
    IntRect rect = readRect(vm, args[1]);
    auto [px, py] = readPoint(vm, args[2]);
    // A bitmap tested against itself is worked on where the pixels lie.
    if (source == &s) px = rect.x, py = rect.y;
    Span span = clipSpan(*source, rect, s, px, py);
    if (span.empty()) return 0;
    spendPixels(vm, int64_t(span.w) * span.h);
    // The reference masks the threshold for every test but "!=".
    uint32_t masked = kind == NotEqual ? limit : (limit & mask);
    std::vector<uint32_t> pixels = sourcePixels(*source, span);
    uint32_t stored = BitmapSurface::premultiply(color);
    int count = 0;
    for (int y = 0; y < span.h; ++y) {
        for (int x = 0; x < span.w; ++x) {
            uint32_t p = pixels[size_t(y) * size_t(span.w) + size_t(x)];
            uint32_t v = p & mask;
            bool pass = false;
            switch (kind) {
                case Less:
                    pass = v < masked;
                    break;
                case LessEqual:
                    pass = v <= masked;
                    break;
                case Greater:
                    pass = v > masked;
                    break;
                case GreaterEqual:
                    pass = v >= masked;
                    break;
                case Equal:
                    pass = v == masked;
                    break;
                case NotEqual:
                    pass = v != masked;
                    break;
            }
            int dx = span.dx + x, dy = span.dy + y;
            if (pass) {
                s.storeAsIs(dx, dy, stored);
                ++count;
            } else if (copySource) {
                s.storeAsIs(dx, dy, p);
            }
        }
    }
    s.changed();
    return count;
}

// noise(seed, low, high, channels, grayScale): channels left out of the
// options are full (alpha) or zero (colours); an opaque bitmap draws no
// alpha. A high below the low gives the low. 0 when done.
Value noise(Vm& vm, BitmapSurface& s, Object*, std::vector<Value>& args) {
    Lcg random(toInt(vm, args[0]));
    int low = args.size() > 1 ? std::clamp(toInt(vm, args[1]), 0, 255) : 0;
    int high = args.size() > 2 ? std::clamp(toInt(vm, args[2]), 0, 255) : 255;
    int options = args.size() > 3 ? toInt(vm, args[3]) : 7;
    bool gray = args.size() > 4 && vm.toBool(args[4]);
    if (!s.transparent()) options &= ~8;
    uint32_t span = uint32_t(std::max(high - low + 1, 1));
    spendPixels(vm, int64_t(s.width()) * s.height());
    auto value = [&]() { return uint32_t(low) + random.next() % span; };
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            uint32_t r = 0, g = 0, b = 0, a = 255;
            if (gray) {
                r = g = b = value();
            } else {
                if (options & 1) r = value();
                if (options & 2) g = value();
                if (options & 4) b = value();
            }
            if (options & 8) a = value();
            s.setArgb(x, y, pack(a, r, g, b));
        }
    }
    s.changed();
    return 0;
}

// perlinNoise(baseX, baseY, octaves, seed, stitch, fractal, channels,
// grayScale, offsets): each channel asked for is noise of its own seed;
// channels left out are full (alpha) or zero (colours), and an opaque
// bitmap draws no alpha. offsets holds a point per octave. 0 when done.
Value perlinNoise(Vm& vm, BitmapSurface& s, Object*, std::vector<Value>& args) {
    constexpr int kMaxOctaves = 32;  // past this an octave's cells are far below a pixel
    PerlinNoise::Settings settings;
    settings.baseX = vm.toNumber(args[0]);
    settings.baseY = vm.toNumber(args[1]);
    if (!std::isfinite(settings.baseX)) settings.baseX = 0;
    if (!std::isfinite(settings.baseY)) settings.baseY = 0;
    int octaves = std::clamp(toInt(vm, args[2]), 0, kMaxOctaves);
    int32_t seed = toInt(vm, args[3]);
    settings.stitch = vm.toBool(args[4]);
    settings.fractal = vm.toBool(args[5]);
    int options = args.size() > 6 ? toInt(vm, args[6]) : 7;
    bool gray = args.size() > 7 && vm.toBool(args[7]);
    Value offsets = arg(args, 8);
    settings.width = s.width();
    settings.height = s.height();
    for (int i = 0; i < octaves; ++i) {
        PerlinNoise::Octave o;
        if (Object* list = offsets.asObject()) {
            Value point = vm.get(list, QString::number(i));
            if (point.isObject()) {
                o.offsetX = number(vm, point, "x");
                o.offsetY = number(vm, point, "y");
                if (!std::isfinite(o.offsetX)) o.offsetX = 0;
                if (!std::isfinite(o.offsetY)) o.offsetY = 0;
            }
        }
        settings.octaves.push_back(o);
    }
    if (!s.transparent()) options &= ~8;
    spendPixels(vm, int64_t(s.width()) * s.height() * std::max(1, octaves) * 4);
    // Each channel's lattice has a seed of its own, drawn from the one given.
    Lcg seeds(seed);
    std::array<PerlinNoise, 4> channels{PerlinNoise(seeds.next()), PerlinNoise(seeds.next()),
                                        PerlinNoise(seeds.next()), PerlinNoise(seeds.next())};
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            uint32_t r = 0, g = 0, b = 0, a = 255;
            if (gray) {
                r = g = b = uint32_t(channels[0].at(settings, x, y));
            } else {
                if (options & 1) r = uint32_t(channels[0].at(settings, x, y));
                if (options & 2) g = uint32_t(channels[1].at(settings, x, y));
                if (options & 4) b = uint32_t(channels[2].at(settings, x, y));
            }
            if (options & 8) a = uint32_t(channels[3].at(settings, x, y));
            s.setArgb(x, y, pack(a, r, g, b));
        }
    }
    s.changed();
    return 0;
}

// The order pixelDissolve visits an area in, as the reference walks it: a
// maximal-length shift register over the bits of a column and a row side by
// side, which meets every cell but the first once per round and passes the
// numbers that fall outside the area. The register's state is the seed a
// call gives back, so that calls go on where the last stopped.
class DissolveOrder {
  public:
    DissolveOrder(int width, int height)
        : width_(uint32_t(width)), height_(uint32_t(height)), columnBits_(bitsFor(width_ - 1)) {
        int bits = columnBits_ + bitsFor(height_ - 1);
        // Taps of the lowest maximal-length register of each width.
        static constexpr uint32_t kTaps[27] = {
            0,        0,        0x3,      0x5,      0x9,       0x12,     0x21,
            0x41,     0x8E,     0x108,    0x204,    0x402,     0x829,    0x100D,
            0x2015,   0x4001,   0x8016,   0x10004,  0x20013,   0x40013,  0x80004,
            0x100002, 0x200001, 0x400010, 0x80000D, 0x1000004, 0x2000023};
        taps_ = bits >= 2 && bits <= 26 ? kTaps[bits] : 0;
    }
    // An area one pixel wide or high has no order: the reference writes
    // nothing there, not even the first cell.
    bool usable() const { return taps_ != 0 && width_ >= 2 && height_ >= 2; }
    // The seed is the register, all 32 bits of it: what lies above the
    // register's width shifts out on the way to the first state inside the
    // area. A seed of 0, which the register cannot leave, starts from its
    // taps.
    uint32_t start(int32_t seed) const {
        uint32_t state = seed == 0 ? taps_ : uint32_t(seed);
        return inside(state) ? state : next(state);
    }
    // The next state inside the area; after the first few steps, which
    // shift out what lies above the register, at most a few more, as the
    // area fills more than a quarter of the register's numbers.
    uint32_t next(uint32_t state) const {
        do state = (state & 1) ? (state >> 1) ^ taps_ : state >> 1;
        while (!inside(state));
        return state;
    }
    int column(uint32_t state) const { return int(state & ((1u << columnBits_) - 1)); }
    int row(uint32_t state) const { return int(state >> columnBits_); }

  private:
    static int bitsFor(uint32_t n) {
        int bits = 0;
        while (bits < 32 && (n >> bits) != 0) ++bits;
        return bits;
    }
    bool inside(uint32_t state) const {
        return uint32_t(column(state)) < width_ && uint32_t(row(state)) < height_;
    }

    uint32_t width_ = 0, height_ = 0;
    int columnBits_ = 0;
    uint32_t taps_ = 0;
};

// pixelDissolve(source, sourceRect, destPoint, seed, count, fillColour):
// the area's first pixel and then `count` more, in the order the seed
// starts, take the source's pixel as it is kept, or the fill colour when
// the source is the bitmap itself. Gives the seed to go on with; a count
// past the area's pixels goes on round the order. An empty area, or a count
// of 0, gives the seed back.
Value pixelDissolve(Vm& vm, BitmapSurface& s, Object*, std::vector<Value>& args) {
    if (int fault = sourceFault(vm, args[0], args[1])) return fault;
    BitmapSurface* source = liveSurface(args[0]);
    IntRect rect = readRect(vm, args[1]);
    auto [px, py] = readPoint(vm, args[2]);
    int32_t seed = toInt(vm, args[3]);
    Span span = clipSpan(*source, rect, s, px, py);
    if (span.empty()) return seed;
    DissolveOrder order(span.w, span.h);
    if (!order.usable()) return seed;
    uint64_t count = uint32_t(toInt(vm, args[4]));
    uint32_t fill = BitmapSurface::premultiply(toColor(vm, arg(args, 5)));
    uint64_t cells = uint64_t(span.w) * uint64_t(span.h) - 1;
    spendPixels(vm, int64_t(std::min(count, cells)) * 2);
    std::vector<uint32_t> from = sourcePixels(*source, span);
    auto write = [&](int x, int y) {
        s.storeAsIs(span.dx + x, span.dy + y,
                    source == &s ? fill : from[size_t(y) * size_t(span.w) + size_t(x)]);
    };
    write(0, 0);
    if (count == 0) return seed;
    uint32_t state = order.start(seed);
    for (uint64_t i = 0; i < std::min(count, cells); ++i) {
        write(order.column(state), order.row(state));
        state = order.next(state);
    }
    // Round after round, the order meets the cells already written.
    if (count > cells)
        for (uint64_t i = 0; i < (count - cells) % cells; ++i) state = order.next(state);
    s.changed();
    return double(int32_t(state));
}

Value getColorBoundsRect(Vm& vm, BitmapSurface& s, Object*, std::vector<Value>& args) {
    uint32_t mask = toColor(vm, arg(args, 0)), color = toColor(vm, arg(args, 1));
    // A translucent bitmap's pixels are compared as stored, premultiplied,
    // with the colour masked too. An opaque bitmap's leave alpha out and
    // take the colour whole, so that colour bits outside the mask match no
    // pixel.
    uint32_t want = color & mask;
    if (!s.transparent()) mask &= 0xFFFFFFu, want = color & 0xFFFFFFu;
    bool find = args.size() < 3 || vm.toBool(args[2]);
    spendPixels(vm, int64_t(s.width()) * s.height());
    int x0 = s.width(), y0 = s.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            bool match = (s.stored(x, y) & mask) == want;
            if (match != find) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y);
            x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return makeRectangle(vm, 0, 0, 0, 0);
    return makeRectangle(vm, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

// A pixel counts in a hit test when its alpha reaches the threshold.
bool opaqueAt(const BitmapSurface& s, int x, int y, uint32_t threshold) {
    return s.contains(x, y) && (s.stored(x, y) >> 24) >= threshold;
}

uint32_t alphaThreshold(Vm& vm, const Value& v) {
    return uint32_t(std::clamp(toInt(vm, v), 0, 255));
}

// hitTest(firstPoint, firstAlphaThreshold, secondObject, secondPoint,
// secondAlphaThreshold) against a point, a rectangle or another bitmap.
// What cannot be tested answers by the argument at fault: -2 the first
// point, -3 the second object, -4 the second bitmap's point.
Value hitTest(Vm& vm, BitmapSurface& s, Object*, std::vector<Value>& args) {
    if (!isPoint(vm, arg(args, 0))) return -2;
    auto [fx, fy] = readPoint(vm, arg(args, 0));
    uint32_t firstThreshold = alphaThreshold(vm, arg(args, 1));
    Value second = arg(args, 2);
    if (BitmapSurface* other = liveSurface(second)) {
        if (args.size() > 3 && !isPoint(vm, args[3])) return -4;
        auto [sx, sy] = readPoint(vm, arg(args, 3));
        uint32_t secondThreshold = args.size() > 4 ? alphaThreshold(vm, args[4]) : 1;
        int64_t x0 = std::max(fx, sx), y0 = std::max(fy, sy);
        int64_t x1 = std::min<int64_t>(int64_t(fx) + s.width(), int64_t(sx) + other->width());
        int64_t y1 = std::min<int64_t>(int64_t(fy) + s.height(), int64_t(sy) + other->height());
        if (x1 <= x0 || y1 <= y0) return false;
        spendPixels(vm, (x1 - x0) * (y1 - y0));
        for (int64_t y = y0; y < y1; ++y)
            for (int64_t x = x0; x < x1; ++x)
                if (opaqueAt(s, int(x - fx), int(y - fy), firstThreshold) &&
                    opaqueAt(*other, int(x - sx), int(y - sy), secondThreshold))
                    return true;
        return false;
    }
    if (isRect(vm, second)) {
        IntRect r = readRect(vm, second);
        int64_t left = int64_t(r.x) - fx, top = int64_t(r.y) - fy;
        int64_t right = left + r.w, bottom = top + r.h;
        left = std::clamp<int64_t>(left, 0, s.width()),
        top = std::clamp<int64_t>(top, 0, s.height());
        right = std::clamp<int64_t>(right, 0, s.width());
        bottom = std::clamp<int64_t>(bottom, 0, s.height());
        IntRect c{int(left), int(top), int(std::max<int64_t>(0, right - left)),
                  int(std::max<int64_t>(0, bottom - top))};
        spendPixels(vm, int64_t(c.w) * c.h);
        for (int y = c.y; y < c.y + c.h; ++y)
            for (int x = c.x; x < c.x + c.w; ++x)
                if (opaqueAt(s, x, y, firstThreshold)) return true;
        return false;
    }
    if (!isPoint(vm, second)) return -3;
    auto [x, y] = readPoint(vm, second);
    int64_t lx = int64_t(x) - fx, ly = int64_t(y) - fy;
    // Unlike a rectangle's, a point's pixel with no alpha at all never hits,
    // whatever the threshold.
    return lx >= 0 && ly >= 0 && lx < s.width() && ly < s.height() &&
           opaqueAt(s, int(lx), int(ly), std::max(firstThreshold, 1u));
}

// Moves the pixels by (dx, dy); what nothing moves onto keeps its pixels.
Value scroll(Vm& vm, BitmapSurface& s, Object*, std::vector<Value>& args) {
    int dx = toInt(vm, arg(args, 0)), dy = toInt(vm, arg(args, 1));
    IntRect all{0, 0, s.width(), s.height()};
    Span span = clipSpan(s, all, s, dx, dy);
    if (span.empty()) return 0;
    spendPixels(vm, int64_t(span.w) * span.h);
    std::vector<uint32_t> from = sourcePixels(s, span);
    for (int y = 0; y < span.h; ++y)
        for (int x = 0; x < span.w; ++x)
            s.store(span.dx + x, span.dy + y, from[size_t(y) * size_t(span.w) + size_t(x)]);
    s.changed();
    return 0;
}

// merge(source, rect, point, redMultiplier, ..., alphaMultiplier): each
// channel mixed as (source * m + dest * (256 - m)) / 256, the multipliers
// held to 0..256; an alpha multiplier left out takes the source's alpha
// whole. Answers -1 even when done.
Value merge(Vm& vm, BitmapSurface& s, Object*, std::vector<Value>& args) {
    if (int fault = sourceFault(vm, args[0], args[1])) return fault;
    BitmapSurface* source = liveSurface(args[0]);
    auto [px, py] = readPoint(vm, args[2]);
    Span span = clipSpan(*source, readRect(vm, args[1]), s, px, py);
    if (span.empty()) return -1;
    int64_t mult[4] = {0, 0, 0, 256};  // r, g, b, a
    for (size_t i = 0; i < 4; ++i)
        if (3 + i < args.size()) mult[i] = std::clamp(toInt(vm, args[3 + i]), 0, 256);
    spendPixels(vm, int64_t(span.w) * span.h);
    std::vector<uint32_t> from = sourcePixels(*source, span);
    const int shifts[4] = {16, 8, 0, 24};
    for (int y = 0; y < span.h; ++y) {
        for (int x = 0; x < span.w; ++x) {
            uint32_t a = BitmapSurface::unmultiply(from[size_t(y) * size_t(span.w) + size_t(x)]);
            int dx = span.dx + x, dy = span.dy + y;
            uint32_t b = s.argb(dx, dy);
            uint32_t out[4];
            for (int i = 0; i < 4; ++i) {
                int64_t v = (int64_t(channel(a, shifts[i])) * mult[i] +
                             int64_t(channel(b, shifts[i])) * (256 - mult[i])) /
                            256;
                out[i] = uint32_t(v) & 0xFF;
            }
            s.setArgb(dx, dy, pack(out[3], out[0], out[1], out[2]));
        }
    }
    s.changed();
    return -1;
}

// paletteMap(source, rect, point, red, green, blue, alpha): each channel
// looks itself up in its table and the four answers are added. Any object
// serves as a table, by the members named 0 to 255 (what it lacks is 0);
// a channel without one stays as it is, and a display object is a table of
// 0s. Answers -1 even when done.
Value paletteMap(Vm& vm, BitmapSurface& s, Object*, std::vector<Value>& args) {
    if (int fault = sourceFault(vm, args[0], args[1])) return fault;
    BitmapSurface* source = liveSurface(args[0]);
    auto [px, py] = readPoint(vm, args[2]);
    Span span = clipSpan(*source, readRect(vm, args[1]), s, px, py);
    if (span.empty()) return -1;
    const int shifts[4] = {16, 8, 0, 24};
    uint32_t table[4][256];
    for (size_t i = 0; i < 4; ++i) {
        Object* a = arg(args, 3 + i).asObject();
        // The player reads no members off a display object: its table is
        // all 0, whatever script put on it.
        bool empty = a && a->isDisplayObject();
        for (uint32_t v = 0; v < 256; ++v) {
            if (empty)
                table[i][v] = 0;
            else
                table[i][v] =
                    a ? uint32_t(vm.toInt32(vm.get(a, QString::number(v)))) : v << shifts[i];
        }
    }
    spendPixels(vm, int64_t(span.w) * span.h);
    std::vector<uint32_t> from = sourcePixels(*source, span);
    for (int y = 0; y < span.h; ++y) {
        for (int x = 0; x < span.w; ++x) {
            uint32_t p = BitmapSurface::unmultiply(from[size_t(y) * size_t(span.w) + size_t(x)]);
            uint32_t out = 0;
            for (int i = 0; i < 4; ++i) out += table[i][channel(p, shifts[i])];
            s.setArgb(span.dx + x, span.dy + y, out);
        }
    }
    s.changed();
    return -1;
}

// The premultiplied pixel at (u, v) between the four nearest, the edges
// repeated.
uint32_t bilinear(const BitmapSurface& s, double u, double v) {
    double fx = std::clamp(u - 0.5, 0.0, double(s.width() - 1));
    double fy = std::clamp(v - 0.5, 0.0, double(s.height() - 1));
    int x0 = int(fx), y0 = int(fy);
    int x1 = std::min(x0 + 1, s.width() - 1), y1 = std::min(y0 + 1, s.height() - 1);
    double wx = fx - x0, wy = fy - y0;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        double top =
            channel(s.stored(x0, y0), shift) * (1 - wx) + channel(s.stored(x1, y0), shift) * wx;
        double bottom =
            channel(s.stored(x0, y1), shift) * (1 - wx) + channel(s.stored(x1, y1), shift) * wx;
        out |= uint32_t(std::lround(top * (1 - wy) + bottom * wy)) << shift;
    }
    return out;
}

// Another bitmap drawn through an affine matrix, laid over what is there:
// the nearest pixel, or between pixels when smoothed.
void drawBitmap(Vm& vm, BitmapSurface& s, const BitmapSurface& source, const BitmapDrawing& how) {
    const double* m = how.matrix;
    double det = m[0] * m[3] - m[1] * m[2];
    if (!std::isfinite(det) || std::abs(det) < 1e-12) return;
    IntRect area = clipped(s, IntRect{how.clip[0], how.clip[1], how.clip[2], how.clip[3]});
    spendPixels(vm, int64_t(area.w) * area.h);
    std::vector<uint32_t> from = source.pixels();
    int mul[4], add[4];
    bool plain = true;
    for (int i = 0; i < 4; ++i) {
        mul[i] = fixedMultiplier(how.mul[i]);
        add[i] = wholeOffset(how.add[i]);
        plain = plain && mul[i] == 256 && add[i] == 0;
    }
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            double cx = x + 0.5 - m[4], cy = y + 0.5 - m[5];
            double u = (m[3] * cx - m[2] * cy) / det, v = (-m[1] * cx + m[0] * cy) / det;
            if (!(u >= 0 && v >= 0 && u < source.width() && v < source.height())) continue;
            uint32_t p = how.smoothing
                             ? bilinear(source, u, v)
                             : from[size_t(int(v)) * size_t(source.width()) + size_t(int(u))];
            if (!plain)
                p = BitmapSurface::premultiply(transformed(BitmapSurface::unmultiply(p), mul, add));
            s.store(x, y, over(p, s.stored(x, y)));
        }
    }
}

// draw(source, matrix, colorTransform, blendMode, clipRect, smoothing): 0
// when drawn, -2 for a source that is neither bitmap nor display object, -3
// for a disposed bitmap. A string names the clip by its path from the
// calling script's clip.
Value draw(Vm& vm, BitmapSurface& s, Object*, std::vector<Value>& args) {
    Value source = arg(args, 0);
    if (source.isString())
        if (Object* named = TargetPath::resolve(vm, vm.scriptClip(), vm.toString(source)))
            source = named;
    Object* o = source.asObject();
    BitmapSurface* bitmap = liveSurface(source);
    if (!bitmap && sharedSurface(source)) return -3;
    if (!o || (!bitmap && !o->isDisplayObject())) return -2;
    BitmapDrawing how;
    if (Object* m = arg(args, 1).asObject()) {
        const char* names[] = {"a", "b", "c", "d", "tx", "ty"};
        for (int i = 0; i < 6; ++i) {
            double v = number(vm, m, names[i]);
            how.matrix[i] = std::isfinite(v) ? v : 0;
        }
    }
    if (arg(args, 2).asObject()) {
        Transform t = readTransform(vm, args[2]);
        for (int i = 0; i < 4; ++i) how.mul[i] = t.mul[i], how.add[i] = t.add[i];
    }
    IntRect clip{0, 0, s.width(), s.height()};
    if (arg(args, 4).asObject()) {
        double x = number(vm, args[4], "x"), y = number(vm, args[4], "y");
        double w = number(vm, args[4], "width"), h = number(vm, args[4], "height");
        if (!(std::isfinite(x) && std::isfinite(y) && std::isfinite(w) && std::isfinite(h)))
            return Value();
        double x0 = std::clamp(std::floor(x), 0.0, double(s.width()));
        double y0 = std::clamp(std::floor(y), 0.0, double(s.height()));
        double x1 = std::clamp(std::ceil(x + w), 0.0, double(s.width()));
        double y1 = std::clamp(std::ceil(y + h), 0.0, double(s.height()));
        clip = IntRect{int(x0), int(y0), int(std::max(0.0, x1 - x0)), int(std::max(0.0, y1 - y0))};
    }
    how.clip[0] = clip.x, how.clip[1] = clip.y, how.clip[2] = clip.w, how.clip[3] = clip.h;
    how.smoothing = args.size() > 5 && vm.toBool(args[5]);
    if (clip.w <= 0 || clip.h <= 0) return 0;
    if (bitmap) {
        drawBitmap(vm, s, *bitmap, how);
    } else if (vm.host()) {
        // The host works on a picture of the whole bitmap.
        spendPixels(vm, int64_t(s.width()) * s.height());
        vm.host()->drawClip(o, s, how);
    }
    s.changed();
    return 0;
}

// applyFilter(source, sourceRect, destPoint, filter): 0 when applied.
Value applyFilter(Vm& vm, BitmapSurface& s, Object*, std::vector<Value>& args) {
    BitmapSurface* source = liveSurface(arg(args, 0));
    Object* filter = arg(args, 3).asObject();
    if (!source || !filter) return -1;
    auto [px, py] = readPoint(vm, arg(args, 2));
    Span span = clipSpan(*source, readRect(vm, arg(args, 1)), s, px, py);
    if (span.empty()) return 0;
    spendPixels(vm, int64_t(span.w) * span.h * 4);
    std::vector<uint32_t> pixels = sourcePixels(*source, span);
    if (!BitmapFilters::apply(vm, filter, pixels, span.w, span.h)) return -1;
    for (int y = 0; y < span.h; ++y) {
        for (int x = 0; x < span.w; ++x) {
            uint32_t p = pixels[size_t(y) * size_t(span.w) + size_t(x)];
            s.store(span.dx + x, span.dy + y, s.transparent() ? p : BitmapSurface::unmultiply(p));
        }
    }
    s.changed();
    return 0;
}

// generateFilterRect(sourceRect, filter): the rectangle the filter's
// result covers; -1 for a rectangle short of its own members, -2 for what
// is no filter.
Value generateFilterRect(Vm& vm, BitmapSurface& s, Object*, std::vector<Value>& args) {
    FilterRect::Edges part;
    if (!FilterRect::source(vm, args[0], s.width(), s.height(), part)) return -1;
    const FilterState* filter = filterState(args[1]);
    if (!filter || filter->kind == FilterClass::Base) return -2;
    FilterRect::Edges e = FilterRect::grow(*filter, part, s.width(), s.height());
    return makeRectangle(vm, double(e.xMin), double(e.yMin), double(e.xMax - e.xMin),
                         double(e.yMax - e.yMin));
}

bool validSize(int version, int w, int h) {
    if (w <= 0 || h <= 0) return false;
    if (version < 10) return w <= 2880 && h <= 2880;
    return w <= 8191 && h <= 8191 && int64_t(w) * h < 16777216;
}

}  // namespace

void installBitmapData(Vm& vm) {
    auto budget = std::make_shared<BitmapSurface::Budget>();
    Object* display = packageObject(vm, packageObject(vm, vm.global(), "flash"), "display");
    Object* proto = vm.newObject(vm.objectProto);
    auto construct = [budget](Vm& vm, const Value& self, std::vector<Value>& args) {
        Object* o = self.asObject();
        int w = toInt(vm, arg(args, 0)), h = toInt(vm, arg(args, 1));
        bool transparent = args.size() < 3 || vm.toBool(args[2]);
        uint32_t fill = args.size() > 3 ? toColor(vm, args[3]) : 0xFFFFFFFFu;
        std::shared_ptr<BitmapSurface> s;
        if (validSize(vm.version(), w, h)) s = BitmapSurface::make(budget, w, h, transparent, fill);
        if (!s || !o) {
            vm.constructionRefused = true;
            return Value();
        }
        // Called as a plain function on a clip or another built-in's
        // object, it leaves that object alone.
        if (o->kind != ObjectKind::Plain ||
            (o->hostData && !dynamic_cast<BitmapHandle*>(o->hostData.get())))
            return Value();
        spendPixels(vm, int64_t(w) * h);
        auto handle = std::make_unique<BitmapHandle>();
        handle->surface = std::move(s);
        o->hostData = std::move(handle);
        return Value();
    };
    Object* ctor = vm.newFunction(construct, construct);
    ctor->nativeInstances = true;
    vm.define(ctor, "prototype", proto, kDontEnum | kDontDelete);
    vm.define(proto, "constructor", ctor);
    vm.define(display, "BitmapData", ctor);
    vm.define(ctor, "RED_CHANNEL", 1, 0);
    vm.define(ctor, "GREEN_CHANNEL", 2, 0);
    vm.define(ctor, "BLUE_CHANNEL", 4, 0);
    vm.define(ctor, "ALPHA_CHANNEL", 8, 0);

    vm.defineMethod(
        ctor, "loadBitmap",
        [budget, proto](Vm& vm, const Value&, std::vector<Value>& args) -> Value {
            int w = 0, h = 0;
            std::vector<uint32_t> pixels;
            if (!vm.host() || !vm.host()->exportedBitmap(vm.toString(arg(args, 0)), w, h, pixels))
                return Value();
            if (int64_t(w) * h != int64_t(pixels.size())) return Value();
            auto s = BitmapSurface::make(budget, w, h, true, 0);
            if (!s) return Value();
            s->pixels() = std::move(pixels);
            Object* made = vm.newObject(proto);
            vm.define(made, "__constructor__", vm.get(proto, "constructor"));
            auto handle = std::make_unique<BitmapHandle>();
            handle->surface = std::move(s);
            made->hostData = std::move(handle);
            return made;
        });

    // The members go on in the reference's order, which for..in shows.
    getter(vm, proto, "width", [](Vm&, BitmapSurface& s) { return Value(s.width()); });
    getter(vm, proto, "height", [](Vm&, BitmapSurface& s) { return Value(s.height()); });
    getter(vm, proto, "rectangle",
           [](Vm& vm, BitmapSurface& s) { return makeRectangle(vm, 0, 0, s.width(), s.height()); });
    getter(vm, proto, "transparent", [](Vm&, BitmapSurface& s) { return Value(s.transparent()); });

    method(vm, proto, "getPixel", getPixel, -1, 2);
    method(vm, proto, "setPixel", setPixel, -1, 3);
    method(vm, proto, "fillRect", fillRect, -1, 2);
    method(vm, proto, "copyPixels", copyPixels, -1, 3);
    method(vm, proto, "applyFilter", applyFilter, -1);
    method(vm, proto, "scroll", scroll, -1, 2);
    method(vm, proto, "threshold", threshold, -1, 5);
    method(vm, proto, "draw", draw, -1, 1);
    method(vm, proto, "pixelDissolve", pixelDissolve, -1, 5);
    method(vm, proto, "getPixel32", getPixel32, -1, 2);
    method(vm, proto, "setPixel32", setPixel32, -1, 3);
    method(vm, proto, "floodFill", floodFill, -1, 3);
    method(vm, proto, "getColorBoundsRect", getColorBoundsRect, -1, 2);
    method(vm, proto, "perlinNoise", perlinNoise, -1, 6);
    method(vm, proto, "colorTransform", colorTransform, -1, 2);
    method(vm, proto, "hitTest", hitTest, -1, 3);
    method(vm, proto, "paletteMap", paletteMap, -1, 4);
    method(vm, proto, "merge", merge, -1, 6);
    method(vm, proto, "noise", noise, -1, 1);
    method(vm, proto, "copyChannel", copyChannel, -1, 5);
    method(vm, proto, "clone", cloneBitmap);
    method(vm, proto, "dispose", dispose);
    method(vm, proto, "generateFilterRect", generateFilterRect, -1, 2);
    method(vm, proto, "compare", compare, -1, 1);
}

}  // namespace swf::avm1
