#include "platform/swf/TextSnapshotClass.h"

#include <algorithm>
#include <optional>

#include "platform/swf/avm1/Builtins.h"

namespace swf {

using avm1::arg;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

namespace {

void addText(const Movie& movie, const DefineText& text, TextSnapshotClass::Snapshot& s) {
    const DefineFont* font = nullptr;
    std::optional<int16_t> lastY;
    bool newLine = !s.chars.isEmpty();
    for (const TextRecord& r : text.records) {
        if (r.fontId) {
            const Character* c = movie.character(*r.fontId);
            font = c ? std::get_if<DefineFont>(c) : nullptr;
        }
        if (r.yOffset && lastY && *r.yOffset != *lastY) newLine = true;
        if (r.yOffset) lastY = r.yOffset;
        for (const GlyphEntry& g : r.glyphs) {
            if (!font || g.index >= font->codes.size()) continue;
            if (newLine) s.lineStarts.push_back(int(s.chars.size()));
            newLine = false;
            s.chars += QChar(font->codes[g.index]);
        }
    }
}

}  // namespace

TextSnapshotClass::Snapshot TextSnapshotClass::collect(const Movie& movie, const Timeline& t) {
    Snapshot s;
    for (const auto& [depth, o] : t.displayList()) {
        const Character* c = movie.character(o.characterId);
        if (const auto* text = c ? std::get_if<DefineText>(c) : nullptr) addText(movie, *text, s);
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

void TextSnapshotClass::install(Vm& vm, const Movie& movie, TimelineOf timelineOf) {
    Object* proto = vm.newObject(vm.objectProto);
    // The snapshot keeps its clip in its hidden slots, out of script's reach.
    auto snapshotOf = [&movie, timelineOf](const Value& self) -> std::optional<Snapshot> {
        Object* o = self.asObject();
        const Timeline* t = o && !o->hidden.empty() ? timelineOf(o->hidden[0].asObject()) : nullptr;
        if (!t) return std::nullopt;
        return collect(movie, *t);
    };
    auto construct = [](Vm&, const Value& self, std::vector<Value>& args) {
        if (Object* o = self.asObject()) o->hidden = {arg(args, 0)};
        return Value();
    };
    avm1::makeClass(vm, "TextSnapshot", proto, construct, {});
    vm.defineMethod(proto, "getCount", [snapshotOf](Vm&, const Value& self, std::vector<Value>&) {
        auto s = snapshotOf(self);
        return s ? Value(double(s->chars.size())) : Value();
    });
    vm.defineMethod(
        proto, "getText", [snapshotOf](Vm& vm, const Value& self, std::vector<Value>& args) {
            auto s = snapshotOf(self);
            if (!s || args.size() < 2 || args.size() > 3) return Value();
            return Value(
                text(*s, vm.toInt32(args[0]), vm.toInt32(args[1]), vm.toBool(arg(args, 2))));
        });
    vm.defineMethod(proto, "findText",
                    [snapshotOf](Vm& vm, const Value& self, std::vector<Value>& args) {
                        auto s = snapshotOf(self);
                        if (!s || args.size() != 3) return Value();
                        auto sense = vm.toBool(args[2]) ? Qt::CaseSensitive : Qt::CaseInsensitive;
                        int from = std::max(0, vm.toInt32(args[0]));
                        return Value(double(s->chars.indexOf(vm.toString(args[1]), from, sense)));
                    });
    vm.defineMethod(vm.clipProto, "getTextSnapshot",
                    [](Vm& vm, const Value& self, std::vector<Value>&) {
                        return vm.construct(vm.get(vm.global(), "TextSnapshot"), {self});
                    });
}

}  // namespace swf
