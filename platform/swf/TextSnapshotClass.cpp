#include "platform/swf/TextSnapshotClass.h"

#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "platform/swf/ColorMath.h"
#include "platform/swf/avm1/Builtins.h"

namespace swf {

using avm1::arg;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

namespace {

constexpr double kTwips = 20;

void addText(const Movie& movie, const DefineText& text, const Matrix& placement,
             TextSnapshotClass::Snapshot& s) {
    const DefineFont* font = nullptr;
    std::optional<int16_t> lastY;
    bool newLine = !s.chars.isEmpty();
    const QTransform toClip = ColorMath::toQt(text.matrix) * ColorMath::toQt(placement);
    double x = 0, y = 0, size = 0;
    uint32_t color = 0;
    for (const TextRecord& r : text.records) {
        if (r.fontId) {
            const Character* c = movie.character(*r.fontId);
            font = c ? std::get_if<DefineFont>(c) : nullptr;
        }
        if (r.height) size = *r.height;
        if (r.color) color = uint32_t(r.color->r) << 16 | uint32_t(r.color->g) << 8 | r.color->b;
        if (r.xOffset) x = *r.xOffset;
        if (r.yOffset && lastY && *r.yOffset != *lastY) newLine = true;
        if (r.yOffset) lastY = r.yOffset, y = *r.yOffset;
        // A font without layout is taken to stand as high as its size.
        double em = font ? font->emSize() : 1024.0;
        double ascent = font && font->layout ? font->layout->ascent * size / em : size;
        double descent = font && font->layout ? font->layout->descent * size / em : 0;
        for (const GlyphEntry& g : r.glyphs) {
            if (font && g.index < font->codes.size()) {
                if (newLine) s.lineStarts.push_back(int(s.chars.size()));
                newLine = false;
                s.chars += QChar(font->codes[g.index]);
                TextSnapshotClass::Glyph glyph;
                glyph.matrix = QTransform::fromTranslate(x, y) * toClip *
                               QTransform::fromScale(1.0 / kTwips, 1.0 / kTwips);
                glyph.advance = g.advance;
                glyph.ascent = ascent;
                glyph.descent = descent;
                glyph.height = size / kTwips;
                glyph.color = color;
                glyph.font = QString::fromStdString(font->name);
                s.glyphs.push_back(glyph);
            }
            x += g.advance;
        }
    }
}

// The four corners of a character's box, in the clip's pixels: the
// baseline's start and end raised by the ascent, then lowered by the
// descent.
std::array<QPointF, 4> corners(const TextSnapshotClass::Glyph& g) {
    return {g.matrix.map(QPointF(0, -g.ascent)), g.matrix.map(QPointF(g.advance, -g.ascent)),
            g.matrix.map(QPointF(g.advance, g.descent)), g.matrix.map(QPointF(0, g.descent))};
}

}  // namespace

TextSnapshotClass::Snapshot TextSnapshotClass::collect(const Movie& movie, const Timeline& t) {
    Snapshot s;
    for (const auto& [depth, o] : t.displayList()) {
        const Character* c = movie.character(o.characterId);
        if (const auto* text = c ? std::get_if<DefineText>(c) : nullptr)
            addText(movie, *text, o.matrix, s);
    }
    return s;
}

QString TextSnapshotClass::text(const Snapshot& s, int begin, int end, bool lineEndings) {
    int count = int(s.chars.size());
    if (count == 0) return {};
    begin = std::clamp(begin, 0, count - 1);
    end = std::clamp(end, begin + 1, count);
    QString out;
    for (int i = begin; i < end; ++i) {
        bool starts = std::find(s.lineStarts.begin(), s.lineStarts.end(), i) != s.lineStarts.end();
        if (lineEndings && starts && i > begin) out += '\n';
        out += s.chars[i];
    }
    return out;
}

int TextSnapshotClass::nearest(const Snapshot& s, QPointF at, double closeDist) {
    int best = -1;
    double bestDistance = std::max(0.0, closeDist);
    for (size_t i = 0; i < s.glyphs.size(); ++i) {
        std::array<QPointF, 4> c = corners(s.glyphs[i]);
        QPolygonF box(QVector<QPointF>(c.begin(), c.end()));
        if (box.containsPoint(at, Qt::OddEvenFill)) return int(i);
        QRectF r = box.boundingRect();
        double dx = std::max({r.left() - at.x(), 0.0, at.x() - r.right()});
        double dy = std::max({r.top() - at.y(), 0.0, at.y() - r.bottom()});
        double distance = std::hypot(dx, dy);
        if (distance <= bestDistance && (best < 0 || distance < bestDistance)) {
            best = int(i);
            bestDistance = distance;
        }
    }
    return best;
}

namespace {
// A snapshot holds the clip's static text as it was when it was made (the
// reference's snapshots keep their text after the clip is copied), which
// characters script selected, and the colour it asked selections in.
struct Held : avm1::HostData {
    TextSnapshotClass::Snapshot snapshot;
    std::vector<bool> selected;
    uint32_t selectColor = 0xFFFF00;
    void references(std::vector<Object*>&) const override {}
};

Held* heldOf(const Value& self) {
    Object* o = self.asObject();
    return o ? dynamic_cast<Held*>(o->hostData.get()) : nullptr;
}

// The range a call names, as getText reads it: from `begin`, at least one
// character, up to `end`; empty on a snapshot without text.
std::pair<int, int> range(const Held& h, Vm& vm, const Value& begin, const Value& end) {
    int count = int(h.snapshot.chars.size());
    if (count == 0) return {0, 0};
    int from = std::clamp(vm.toInt32(begin), 0, count - 1);
    return {from, std::clamp(vm.toInt32(end), from + 1, count)};
}

Value runInfo(Vm& vm, const Held& h, int i) {
    const TextSnapshotClass::Glyph& g = h.snapshot.glyphs[size_t(i)];
    Object* info = vm.newObject();
    vm.set(info, "indexInRun", double(i));
    vm.set(info, "selected", bool(h.selected[size_t(i)]));
    vm.set(info, "font", g.font);
    vm.set(info, "color", double(g.color));
    vm.set(info, "height", g.height);
    const QTransform& m = g.matrix;
    const std::pair<const char*, double> matrix[] = {
        {"matrix_a", m.m11() * kTwips}, {"matrix_b", m.m12() * kTwips},
        {"matrix_c", m.m21() * kTwips}, {"matrix_d", m.m22() * kTwips},
        {"matrix_tx", m.dx()},          {"matrix_ty", m.dy()}};
    for (auto [name, v] : matrix) vm.set(info, name, v);
    std::array<QPointF, 4> c = corners(g);
    for (int k = 0; k < 4; ++k) {
        vm.set(info, QString("corner%1x").arg(k), c[size_t(k)].x());
        vm.set(info, QString("corner%1y").arg(k), c[size_t(k)].y());
    }
    return info;
}
}  // namespace

void TextSnapshotClass::install(Vm& vm, const Movie& movie, TimelineOf timelineOf) {
    Object* proto = vm.newObject(vm.objectProto);
    auto construct = [&movie, timelineOf](Vm&, const Value& self, std::vector<Value>& args) {
        Object* o = self.asObject();
        const Timeline* t = timelineOf(arg(args, 0).asObject());
        if (o && t) {
            auto held = std::make_unique<Held>();
            held->snapshot = collect(movie, *t);
            held->selected.assign(held->snapshot.glyphs.size(), false);
            o->hostData = std::move(held);
        }
        return Value();
    };
    avm1::makeClass(vm, "TextSnapshot", proto, construct, {});
    // The reference lists the methods, in this order.
    auto method = [&vm, proto](const char* name, avm1::NativeFunction f) {
        vm.defineMethod(proto, name, std::move(f), 0);
    };
    method("getCount", [](Vm&, const Value& self, std::vector<Value>&) {
        Held* h = heldOf(self);
        return h ? Value(double(h->snapshot.chars.size())) : Value();
    });
    method("setSelected", [](Vm& vm, const Value& self, std::vector<Value>& args) {
        Held* h = heldOf(self);
        if (!h || args.size() < 3) return Value();
        auto [from, to] = range(*h, vm, args[0], args[1]);
        bool on = vm.toBool(args[2]);
        for (int i = from; i < to; ++i) h->selected[size_t(i)] = on;
        return Value();
    });
    method("getSelected", [](Vm& vm, const Value& self, std::vector<Value>& args) {
        Held* h = heldOf(self);
        if (!h || args.size() < 2) return Value();
        auto [from, to] = range(*h, vm, args[0], args[1]);
        for (int i = from; i < to; ++i)
            if (h->selected[size_t(i)]) return Value(true);
        return Value(false);
    });
    method("getText", [](Vm& vm, const Value& self, std::vector<Value>& args) {
        Held* h = heldOf(self);
        if (!h || args.size() < 2 || args.size() > 3) return Value();
        return Value(
            text(h->snapshot, vm.toInt32(args[0]), vm.toInt32(args[1]), vm.toBool(arg(args, 2))));
    });
    // The selected characters in order; with line endings, a new line of
    // text that follows a selected character starts a new line here too.
    method("getSelectedText", [](Vm& vm, const Value& self, std::vector<Value>& args) {
        Held* h = heldOf(self);
        if (!h) return Value();
        bool lineEndings = vm.toBool(arg(args, 0));
        const Snapshot& s = h->snapshot;
        QString out;
        for (int i = 0; i < int(s.chars.size()); ++i) {
            if (!h->selected[size_t(i)]) continue;
            bool starts =
                std::find(s.lineStarts.begin(), s.lineStarts.end(), i) != s.lineStarts.end();
            if (lineEndings && starts && !out.isEmpty()) out += '\n';
            out += s.chars[i];
        }
        return Value(out);
    });
    method("hitTestTextNearPos", [](Vm& vm, const Value& self, std::vector<Value>& args) {
        Held* h = heldOf(self);
        if (!h || args.size() < 2) return Value();
        QPointF at(vm.toNumber(args[0]), vm.toNumber(args[1]));
        double close = args.size() > 2 ? vm.toNumber(args[2]) : 0;
        if (!std::isfinite(at.x()) || !std::isfinite(at.y())) return Value(-1.0);
        return Value(double(nearest(h->snapshot, at, std::isfinite(close) ? close : 0)));
    });
    method("findText", [](Vm& vm, const Value& self, std::vector<Value>& args) {
        Held* h = heldOf(self);
        if (!h || args.size() != 3) return Value();
        auto sense = vm.toBool(args[2]) ? Qt::CaseSensitive : Qt::CaseInsensitive;
        int from = std::max(0, vm.toInt32(args[0]));
        return Value(double(h->snapshot.chars.indexOf(vm.toString(args[1]), from, sense)));
    });
    method("setSelectColor", [](Vm& vm, const Value& self, std::vector<Value>& args) {
        Held* h = heldOf(self);
        if (h && !args.empty()) h->selectColor = uint32_t(vm.toInt32(args[0])) & 0xFFFFFF;
        return Value();
    });
    // One object per character of the range, telling where it stands.
    method("getTextRunInfo", [](Vm& vm, const Value& self, std::vector<Value>& args) {
        Held* h = heldOf(self);
        if (!h || args.size() < 2) return Value();
        auto [from, to] = range(*h, vm, args[0], args[1]);
        std::vector<Value> runs;
        for (int i = from; i < to; ++i) runs.push_back(runInfo(vm, *h, i));
        return Value(vm.newArray(std::move(runs)));
    });
    vm.defineMethod(vm.clipProto, "getTextSnapshot",
                    [](Vm& vm, const Value& self, std::vector<Value>&) {
                        return vm.construct(vm.get(vm.global(), "TextSnapshot"), {self});
                    });
}

}  // namespace swf
