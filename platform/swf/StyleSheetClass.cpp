/*
 * Gives script a style sheet object whose state lives in two script tables on the object itself.
 * Parsed rules and setStyle both go through store, which keeps the style in "_css" and the result
 * of the object's transform method in "_styles". Reads by script are answered from "_css", while
 * format serves text fields from "_styles", so the two tables have to change together. Loading
 * ends in the same parsing path, run from a timer.
 */
#include "platform/swf/StyleSheetClass.h"

#include "platform/swf/CssParser.h"
#include "platform/swf/TextFormatObject.h"
#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ClipHost.h"

namespace swf {

using avm1::arg;
using avm1::Null;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

namespace {

constexpr int kMethodFlags = avm1::kDontEnum | avm1::kDontDelete | avm1::kReadOnly;

// A style is kept and handed out as a shallow copy; what typeof does not
// call an object (a clip, a function) becomes null.
Value copied(Vm& vm, const Value& style) {
    Object* from = style.asObject();
    if (!from || vm.typeOf(style) != QLatin1String("object")) return Null{};
    Object* to = vm.newObject();
    // Members are created from the last listed name to the first, so the copy's creation order is
    // the reverse of the list. Nested objects are shared, not copied.
    std::vector<QString> names = vm.enumerableNames(from);
    for (auto it = names.rbegin(); it != names.rend(); ++it) vm.set(to, *it, vm.get(from, *it));
    return to;
}

// The sheet's two tables, made on first use as the reference does.
Object* table(Vm& vm, const Value& self, const char* name) {
    Object* o = vm.get(self, name).asObject();
    if (!o && self.asObject()) {
        o = vm.newObject();
        vm.set(self, name, o);
    }
    return o;
}

void store(Vm& vm, const Value& self, const QString& name, const Value& style) {
    Object* css = table(vm, self, "_css");
    Object* styles = table(vm, self, "_styles");
    // table returns null when self is not an object, so there is nowhere to keep the style.
    if (!css || !styles) return;
    vm.set(css, name, style);
    // The method is looked up on the object by name, so a script that overrides transform decides
    // what fields get. A null style is stored too: the built-in transform answers null for it, and
    // the name then exists in both tables.
    vm.set(styles, name, vm.callMethod(self, "transform", {style}));
}

// Leaves units behind: "12px" gives 12 and "1.5em" gives 1. Text with no leading digits gives NaN,
// which the caller drops.
double leadingNumber(Vm& vm, const QString& s) {
    return vm.toNumber(vm.callMethod(vm.global(), "parseInt", {s}));
}

// The CSS properties the player knows, as TextFormat members.
Value transform(Vm& vm, const Value&, std::vector<Value>& args) {
    Object* style = arg(args, 0).asObject();
    if (!style) return Null{};
    TextFormatData f;
    auto text = [&vm, style](const char* name) -> std::optional<QString> {
        Value v = vm.get(style, name);
        // A void member counts as absent, so the format's member stays as it was.
        if (v.isVoid()) return std::nullopt;
        return vm.toString(v);
    };
    if (auto c = text("color"); c && c->startsWith('#')) {
        bool ok = false;
        uint32_t rgb = c->mid(1).toUInt(&ok, 16);
        // "#FF8000" gives 0xFF8000. The mask drops anything above 24 bits, so "#80FF8000" gives
        // the same colour; text that is not hex, or does not fit 32 bits, sets nothing.
        if (ok) f.color = rgb & 0xFFFFFF;
    }
    if (auto family = text("fontFamily")) {
        // Only the first family of a list counts: "Verdana, sans-serif" gives "Verdana". The
        // generic names are mapped after trimming, and in lower case only.
        QString first = family->split(',').first().trimmed();
        if (first == "sans-serif") first = "_sans";
        if (first == "serif") first = "_serif";
        if (first == "mono") first = "_typewriter";
        f.font = first;
    }
    auto number = [&](const char* name, std::optional<double>& to) {
        if (auto s = text(name)) {
            double n = leadingNumber(vm, *s);
            if (std::isfinite(n)) to = n;
        }
    };
    number("fontSize", f.size);
    number("leading", f.leading);
    number("letterSpacing", f.letterSpacing);
    number("marginLeft", f.leftMargin);
    number("marginRight", f.rightMargin);
    number("textIndent", f.indent);
    if (auto s = text("fontStyle")) {
        // A word other than these two leaves the member alone, so it is not mistaken for an
        // explicit false.
        if (*s == "italic") f.italic = true;
        if (*s == "normal") f.italic = false;
    }
    if (auto s = text("fontWeight")) {
        if (*s == "bold") f.bold = true;
        if (*s == "normal") f.bold = false;
    }
    if (auto s = text("textDecoration")) {
        if (*s == "underline") f.underline = true;
        if (*s == "none") f.underline = false;
    }
    // Unlike the style words above, a present value other than exactly "true" turns kerning off.
    if (auto s = text("kerning")) f.kerning = *s == "true";
    if (auto s = text("textAlign")) {
        QString a = s->toLower();
        if (a == "left" || a == "right" || a == "center" || a == "justify") f.align = a;
    }
    return TextFormatObject::make(vm, f);
}

bool parseInto(Vm& vm, const Value& self, const QString& css) {
    std::optional<std::vector<CssParser::Rule>> rules = CssParser::parse(css);
    // Failure is known before anything is stored, so text that does not parse leaves the sheet as
    // it was.
    if (!rules) return false;
    for (const CssParser::Rule& rule : *rules) {
        Object* style = vm.newObject();
        for (const auto& [name, value] : rule.properties)
            vm.set(style, name, vm.checkedString(value));
        // A rule whose selector is already in the sheet replaces that style whole; properties are
        // not merged.
        store(vm, self, rule.selector, style);
    }
    return true;
}

// load(url): the file's text is parsed on a later frame, then onLoad hears
// whether that went well.
Value load(Vm& vm, const Value& self, std::vector<Value>& args) {
    if (!self.asObject() || arg(args, 0).isVoid()) return false;
    std::optional<QByteArray> bytes;
    // The file is read at once; only the parsing and the onLoad call wait for the timer. A failed
    // read still returns true from load, and script learns of it through onLoad.
    if (vm.host()) bytes = vm.host()->readFile(vm.toString(args[0]));
    Vm::Timer t{};
    t.function = vm.newFunction([](Vm& vm, const Value& self, std::vector<Value>& args) {
        bool ok = !arg(args, 0).isUndefined() && parseInto(vm, self, vm.toString(args[0]));
        vm.callMethod(self, "onLoad", {ok});
        return Value();
    });
    t.self = self;
    // Without bytes the argument list stays empty, so the timer function sees undefined and
    // reports false. An empty file still passes a string and goes to the parser.
    if (bytes) t.args = {vm.checkedString(QString::fromUtf8(*bytes))};
    t.due = vm.clock();
    vm.addTimer(std::move(t));
    return true;
}

}  // namespace

void StyleSheetClass::install(Vm& vm, Object* textField) {
    Object* proto = vm.newObject(vm.objectProto);
    // Construction makes no tables; store adds them when the first style arrives, so readers must
    // cope with their absence.
    auto construct = [](Vm&, const Value& self, std::vector<Value>&) { return self; };
    Object* ctor = vm.newFunction(construct, construct);
    vm.define(ctor, "prototype", proto, avm1::kDontEnum | avm1::kDontDelete);
    vm.define(proto, "constructor", ctor);
    constexpr int kFromVersion7 = 0x400;  // ASSetPropFlags' bit
    vm.define(textField, "StyleSheet", ctor, avm1::kDontEnum | kFromVersion7);
    vm.defineMethod(
        proto, "clear",
        [](Vm& vm, const Value& self, std::vector<Value>&) {
            if (!self.asObject()) return Value();
            // Both tables are replaced together; otherwise fields would still find formats for
            // styles that script can no longer see.
            vm.set(self, "_css", vm.newObject());
            vm.set(self, "_styles", vm.newObject());
            return Value();
        },
        kMethodFlags);
    vm.defineMethod(
        proto, "getStyle",
        [](Vm& vm, const Value& self, std::vector<Value>& args) {
            Object* css = vm.get(self, "_css").asObject();
            // Script gets a copy, so editing it changes nothing in the sheet until it is passed to
            // setStyle, which also renews the format.
            return css ? copied(vm, vm.get(css, vm.toString(arg(args, 0)))) : Value(Null{});
        },
        kMethodFlags);
    vm.defineMethod(
        proto, "getStyleNames",
        [](Vm& vm, const Value& self, std::vector<Value>&) {
            std::vector<Value> names;
            if (Object* css = vm.get(self, "_css").asObject())
                for (const QString& name : vm.enumerableNames(css)) names.push_back(name);
            return Value(vm.newArray(std::move(names)));
        },
        kMethodFlags);
    vm.defineMethod(proto, "load", load, kMethodFlags);
    // The reference answers to both names alike.
    for (const char* name : {"parse", "parseCSS"})
        vm.defineMethod(
            proto, name,
            [](Vm& vm, const Value& self, std::vector<Value>& args) {
                return Value(parseInto(vm, self, vm.toString(arg(args, 0))));
            },
            kMethodFlags);
    vm.defineMethod(
        proto, "setStyle",
        [](Vm& vm, const Value& self, std::vector<Value>& args) {
            store(vm, self, vm.toString(arg(args, 0)), copied(vm, arg(args, 1)));
            return Value();
        },
        kMethodFlags);
    vm.defineMethod(proto, "transform", transform, kMethodFlags);
}

std::optional<TextFormatData> StyleSheetClass::format(Vm& vm, const Value& sheet,
                                                      const QString& name) {
    Object* styles = vm.get(sheet, "_styles").asObject();
    // The sheet may have no table yet, and an unknown name must give nothing rather than a format
    // read from undefined.
    if (!styles || !vm.has(styles, name)) return std::nullopt;
    return TextFormatObject::read(vm, vm.get(styles, name));
}

}  // namespace swf
