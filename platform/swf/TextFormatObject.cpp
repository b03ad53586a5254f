#include "platform/swf/TextFormatObject.h"

namespace swf {

using avm1::Value;

namespace {
template <typename T, typename Convert>
void readMember(avm1::Vm& vm, const Value& o, const char* name, std::optional<T>& to,
                Convert convert) {
    Value v = vm.get(o, name);
    if (!v.isVoid()) to = convert(v);
}

template <typename T>
void writeMember(avm1::Vm& vm, const Value& o, const char* name, const std::optional<T>& from) {
    if (from) vm.set(o, name, Value(*from));
}
}  // namespace

TextFormatData TextFormatObject::read(avm1::Vm& vm, const Value& o) {
    TextFormatData f;
    if (!o.asObject()) return f;
    auto text = [&vm](const Value& v) { return vm.toString(v); };
    auto number = [&vm](const Value& v) { return vm.toNumber(v); };
    auto flag = [&vm](const Value& v) { return vm.toBool(v); };
    readMember(vm, o, "font", f.font, text);
    readMember(vm, o, "size", f.size, number);
    readMember(vm, o, "color", f.color, [&vm](const Value& v) { return uint32_t(vm.toInt32(v)); });
    readMember(vm, o, "bold", f.bold, flag);
    readMember(vm, o, "italic", f.italic, flag);
    readMember(vm, o, "underline", f.underline, flag);
    readMember(vm, o, "bullet", f.bullet, flag);
    readMember(vm, o, "kerning", f.kerning, flag);
    readMember(vm, o, "url", f.url, text);
    readMember(vm, o, "target", f.target, text);
    readMember(vm, o, "align", f.align, text);
    readMember(vm, o, "leftMargin", f.leftMargin, number);
    readMember(vm, o, "rightMargin", f.rightMargin, number);
    readMember(vm, o, "indent", f.indent, number);
    readMember(vm, o, "leading", f.leading, number);
    readMember(vm, o, "blockIndent", f.blockIndent, number);
    readMember(vm, o, "letterSpacing", f.letterSpacing, number);
    return f;
}

Value TextFormatObject::make(avm1::Vm& vm, const TextFormatData& f) {
    Value o = vm.construct(vm.get(vm.global(), "TextFormat"), {});
    writeMember(vm, o, "font", f.font);
    writeMember(vm, o, "size", f.size);
    if (f.color) vm.set(o, "color", double(*f.color));
    writeMember(vm, o, "bold", f.bold);
    writeMember(vm, o, "italic", f.italic);
    writeMember(vm, o, "underline", f.underline);
    writeMember(vm, o, "bullet", f.bullet);
    writeMember(vm, o, "kerning", f.kerning);
    writeMember(vm, o, "url", f.url);
    writeMember(vm, o, "target", f.target);
    writeMember(vm, o, "align", f.align);
    writeMember(vm, o, "leftMargin", f.leftMargin);
    writeMember(vm, o, "rightMargin", f.rightMargin);
    writeMember(vm, o, "indent", f.indent);
    writeMember(vm, o, "leading", f.leading);
    writeMember(vm, o, "blockIndent", f.blockIndent);
    writeMember(vm, o, "letterSpacing", f.letterSpacing);
    if (f.tabStops) {
        std::vector<Value> stops(f.tabStops->begin(), f.tabStops->end());
        vm.set(o, "tabStops", vm.newArray(std::move(stops)));
    }
    return o;
}

}  // namespace swf
