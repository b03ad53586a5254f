/*
 * Builds the TextField class script sees over the native TextFieldState behind each field object.
 * install makes the constructor and prototype, then fills them from the kAccessors table and with
 * native methods; accessors and field methods find their state through fieldOf and do nothing for
 * an object that is no field. Changes to the text, setTextFormat and autoSize refit the field, and
 * changes to the text then write the bound variable through the host. The native functions hold
 * the host by reference, so it must outlive them.
 */
#include "platform/swf/TextFieldClass.h"

#include <cmath>

#include "platform/swf/DeviceFonts.h"
#include "platform/swf/StyleSheetClass.h"
#include "platform/swf/TextFormatObject.h"
#include "platform/swf/TextLayout.h"
#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ClipHost.h"

namespace swf {

using avm1::arg;
using avm1::Null;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

namespace {

// The ASSetPropFlags bit that hides a property from movies before version 7.
constexpr int kFromVersion7 = 0x400;

using Getter = Value (*)(Vm&, TextFieldState&);
using Setter = void (*)(Vm&, TextFieldState&, const Value&);

// One row for each script property. `set` is null where script may not write, and also for text
// and htmlText, whose setters need the host and are put in by installProperties.
struct Accessor {
    const char* name;
    Getter get;
    Setter set;
};

// What script hands a field and reads back as given lives in the element
// slots of its object, where the collector finds it and script cannot.
enum HeldSlot : size_t { kFilters, kStyleSheet, kTabIndex, kHeldSlots };

Value& held(TextFieldState& f, HeldSlot slot) {
    static Value none;
    // A field without a script object has nowhere to hold the value. The caller gets one shared
    // blank, wiped at each such call, so reads give undefined and writes are lost.
    if (!f.script) return none = Value();
    auto& e = f.script->hidden;
    if (e.size() < kHeldSlots) e.resize(kHeldSlots);
    return e[slot];
}

// A field keeps its own copy of the filter list it is given.
Value copiedList(Vm& vm, const Value& v) {
    // Anything but an array gives an empty list, and items that are not objects are dropped. The
    // filters getter copies as well, so pushing onto the array it returned changes nothing until
    // script assigns that array back.
    Object* list = v.asObject();
    std::vector<Value> items;
    if (list && list->kind == avm1::ObjectKind::Array)
        for (const Value& item : Vm::ownElements(list))
            if (item.asObject()) items.push_back(item);
    return vm.newArray(std::move(items));
}

// Laying a field out costs script time by its length, so a loop of
// measures stays within the frame's budget.
void charge(Vm& vm, const TextFieldState& f) {
    // A field of 640 characters costs 1 + 640 / 64 = 11. Length counts only up to 1 << 24, so the
    // charge stops at 262145 and the cast to int cannot overflow.
    vm.spend(1 + int(std::min<qsizetype>(f.text().size(), 1 << 24) / 64));
}

void fit(Vm& vm, TextFieldState& f) {
    charge(vm, f);
    TextLayout::fit(f);
}

Value nullIfEmpty(const QString& s) {
    return s.isEmpty() ? Value(Null{}) : Value(s);
}

QString autoSizeOf(Vm& vm, const Value& v) {
    // true stands for "left" and false for "none". Anything else is compared as lower-case text,
    // so "CENTER" is accepted and an unknown word turns sizing off.
    if (v.isBool()) return v.asBool() ? "left" : "none";
    QString s = vm.toString(v).toLower();
    return s == "left" || s == "right" || s == "center" ? s : "none";
}

// The reference player's order: the last defined is the first enumerated.
const Accessor kAccessors[] = {
    {"gridFitType", [](Vm&, TextFieldState& f) { return Value(f.gridFitType); },
     [](Vm& vm, TextFieldState& f, const Value& v) {
         // An unknown word leaves the old value standing, as it does for antiAliasType and type;
         // autoSize instead falls back to "none".
         QString s = vm.toString(v).toLower();
         if (s == "none" || s == "pixel" || s == "subpixel") f.gridFitType = s;
     }},
    {"antiAliasType", [](Vm&, TextFieldState& f) { return Value(f.antiAliasType); },
     [](Vm& vm, TextFieldState& f, const Value& v) {
         QString s = vm.toString(v).toLower();
         if (s == "normal" || s == "advanced") f.antiAliasType = s;
     }},
    {"thickness", [](Vm&, TextFieldState& f) { return Value(f.thickness); },
     [](Vm& vm, TextFieldState& f, const Value& v) {
         f.thickness = std::clamp(vm.toNumber(v), -200.0, 200.0);
     }},
    {"sharpness", [](Vm&, TextFieldState& f) { return Value(f.sharpness); },
     [](Vm& vm, TextFieldState& f, const Value& v) { f.sharpness = vm.toNumber(v); }},
    {"filters", [](Vm& vm, TextFieldState& f) { return copiedList(vm, held(f, kFilters)); },
     [](Vm& vm, TextFieldState& f, const Value& v) { held(f, kFilters) = copiedList(vm, v); }},
    {"scroll", [](Vm&, TextFieldState& f) { return Value(f.scroll); },
     [](Vm& vm, TextFieldState& f, const Value& v) {
         // NaN and the infinities are ignored. With a maxscroll of 5, assigning 3.7 gives 3, 0
         // gives 1 and 9 gives 5. The comma expression charges for the layout before it is made,
         // as the measuring getters below do too.
         double n = vm.toNumber(v);
         if (!std::isfinite(n)) return;
         double to = std::clamp(std::trunc(n), 1.0, (charge(vm, f), TextLayout(f).maxScroll(f)));
         // Once set, the flag stays set; assigning the position the field already has does not
         // raise it.
         f.scrolled = f.scrolled || to != f.scroll;
         f.scroll = to;
     }},
    {"maxscroll",
     [](Vm& vm, TextFieldState& f) { return charge(vm, f), Value(TextLayout(f).maxScroll(f)); },
     nullptr},
    {"borderColor", [](Vm&, TextFieldState& f) { return Value(double(f.borderColor)); },
     [](Vm& vm, TextFieldState& f, const Value& v) {
         // Only the low 24 bits are kept: -1 reads back as 16777215, and the top byte of
         // 0xFF112233 is lost.
         f.borderColor = uint32_t(vm.toInt32(v)) & 0xFFFFFF;
     }},
    {"backgroundColor", [](Vm&, TextFieldState& f) { return Value(double(f.backgroundColor)); },
     [](Vm& vm, TextFieldState& f, const Value& v) {
         f.backgroundColor = uint32_t(vm.toInt32(v)) & 0xFFFFFF;
     }},
    {"textColor",
     [](Vm&, TextFieldState& f) { return Value(double(f.format().color.value_or(0))); },
     [](Vm& vm, TextFieldState& f, const Value& v) {
         // The colour goes both to the text already there and to newFormat, so text added later
         // matches. The format carries nothing but the colour.
         TextFormatData color;
         color.color = uint32_t(vm.toInt32(v)) & 0xFFFFFF;
         f.applyFormat(0, int(f.text().size()), color);
         f.newFormat.merge(color);
     }},
    // Kept as a 32-bit integer, read back unsigned.
    {"tabIndex",
     [](Vm&, TextFieldState& f) {
         // An index of -1 therefore reads back as 4294967295, and one never set, or set to
         // undefined, as undefined.
         return f.tabIndex ? Value(double(uint32_t(*f.tabIndex))) : Value();
     },
     [](Vm& vm, TextFieldState& f, const Value& v) {
         if (v.isUndefined())
             f.tabIndex.reset();
         else
             f.tabIndex = vm.toInt32(v);
     }},
    {"autoSize", [](Vm&, TextFieldState& f) { return Value(f.autoSize); },
     [](Vm& vm, TextFieldState& f, const Value& v) {
         f.autoSize = autoSizeOf(vm, v);
         fit(vm, f);
     }},
    {"text", [](Vm&, TextFieldState& f) { return Value(f.text()); }, nullptr},
    {"type", [](Vm&, TextFieldState& f) { return Value(f.input ? "input" : "dynamic"); },
     [](Vm& vm, TextFieldState& f, const Value& v) {
         QString s = vm.toString(v).toLower();
         if (s == "input" || s == "dynamic") f.input = s == "input";
     }},
    // A field defined with HTML keeps writing it when script turns html off.
    {"htmlText",
     [](Vm&, TextFieldState& f) {
         // Text assigned under a style sheet is handed back just as it was given, not rebuilt from
         // the formatted text.
         if (f.styledHtml) return Value(*f.styledHtml);
         bool definedHtml = f.definition && (f.definition->flags & DefineEditText::kHtml) != 0;
         bool styled = held(f, kStyleSheet).asObject() != nullptr;
         return Value(f.html || definedHtml || styled ? f.htmlText() : f.text());
     },
     nullptr},
    {"variable", [](Vm&, TextFieldState& f) { return nullIfEmpty(f.variable); },
     [](Vm& vm, TextFieldState& f, const Value& v) {
         // A void value empties the name, and the getter then reads null.
         f.variable = v.isVoid() ? QString() : vm.toString(v);
     }},
    {"hscroll", [](Vm&, TextFieldState& f) { return Value(f.hscroll); },
     [](Vm& vm, TextFieldState& f, const Value& v) {
         // Columns start at 0 here, where scroll starts at 1; a value that is not finite is
         // ignored in the same way.
         double n = vm.toNumber(v);
         if (std::isfinite(n))
             f.hscroll =
                 std::clamp(std::trunc(n), 0.0, (charge(vm, f), TextLayout(f).maxHScroll(f)));
     }},
    {"maxhscroll",
     [](Vm& vm, TextFieldState& f) { return charge(vm, f), Value(TextLayout(f).maxHScroll(f)); },
     nullptr},
    {"maxChars",
     [](Vm&, TextFieldState& f) { return f.maxChars ? Value(f.maxChars) : Value(Null{}); },
     [](Vm& vm, TextFieldState& f, const Value& v) { f.maxChars = std::max(0, vm.toInt32(v)); }},
    {"embedFonts", [](Vm&, TextFieldState& f) { return Value(f.embedFonts); },
     [](Vm& vm, TextFieldState& f, const Value& v) { f.embedFonts = vm.toBool(v); }},
    {"html", [](Vm&, TextFieldState& f) { return Value(f.html); },
     [](Vm& vm, TextFieldState& f, const Value& v) { f.html = vm.toBool(v); }},
    {"border", [](Vm&, TextFieldState& f) { return Value(f.border); },
     [](Vm& vm, TextFieldState& f, const Value& v) { f.border = vm.toBool(v); }},
    {"background", [](Vm&, TextFieldState& f) { return Value(f.background); },
     [](Vm& vm, TextFieldState& f, const Value& v) { f.background = vm.toBool(v); }},
    {"wordWrap", [](Vm&, TextFieldState& f) { return Value(f.wordWrap); },
     [](Vm& vm, TextFieldState& f, const Value& v) { f.wordWrap = vm.toBool(v); }},
    {"password", [](Vm&, TextFieldState& f) { return Value(f.password); },
     [](Vm& vm, TextFieldState& f, const Value& v) { f.password = vm.toBool(v); }},
    {"multiline", [](Vm&, TextFieldState& f) { return Value(f.multiline); },
     [](Vm& vm, TextFieldState& f, const Value& v) { f.multiline = vm.toBool(v); }},
    {"selectable", [](Vm&, TextFieldState& f) { return Value(f.selectable); },
     [](Vm& vm, TextFieldState& f, const Value& v) { f.selectable = vm.toBool(v); }},
    {"length", [](Vm&, TextFieldState& f) { return Value(double(f.text().size())); }, nullptr},
    {"bottomScroll",
     [](Vm& vm, TextFieldState& f) {
         return charge(vm, f), Value(TextLayout(f).bottomScroll(f, f.scroll));
     },
     nullptr},
    {"textWidth",
     [](Vm& vm, TextFieldState& f) { return charge(vm, f), Value(TextLayout(f).textWidth()); },
     nullptr},
    {"textHeight",
     [](Vm& vm, TextFieldState& f) { return charge(vm, f), Value(TextLayout(f).textHeight()); },
     nullptr},
    {"restrict", [](Vm&, TextFieldState& f) { return f.restrict ? Value(*f.restrict) : Null{}; },
     [](Vm& vm, TextFieldState& f, const Value& v) {
         f.restrict.reset();
         // An empty pattern is none.
         if (!v.isVoid() && !vm.toString(v).isEmpty()) f.restrict = vm.toString(v);
     }},
    {"condenseWhite", [](Vm&, TextFieldState& f) { return Value(f.condenseWhite); },
     [](Vm& vm, TextFieldState& f, const Value& v) { f.condenseWhite = vm.toBool(v); }},
    {"mouseWheelEnabled", [](Vm&, TextFieldState& f) { return Value(f.mouseWheelEnabled); },
     [](Vm& vm, TextFieldState& f, const Value& v) { f.mouseWheelEnabled = vm.toBool(v); }},
    {"styleSheet", [](Vm&, TextFieldState& f) { return held(f, kStyleSheet); },
     [](Vm&, TextFieldState& f, const Value& v) {
         // A display object is refused as a sheet and, like a value that is no object, clears the
         // one held. Clearing also drops the kept source, so htmlText is built from the field
         // again. Taking a new sheet does not restyle the present text: the text setters read the
         // sheet at the next assignment.
         Object* sheet = v.asObject();
         bool takes = sheet && !sheet->isDisplayObject();
         held(f, kStyleSheet) = takes ? v : Value();
         if (!takes) f.styledHtml.reset();
     }},
};

TextFieldState* fieldOf(const Value& self) {
    // Null when `self` is no field, as when script calls a method on the prototype itself, so
    // callers must test the result before using it.
    return TextFieldHost::field(self.asObject());
}

Object* native(Vm& vm, avm1::NativeFunction f) {
    return vm.newFunction(std::move(f));
}

// The property sits on the prototype and is shared by the fields, so its functions learn which
// field is meant from `self` at each call. An empty `set` leaves the property without a setter.
void accessor(Vm& vm, Object* proto, const char* name, avm1::NativeFunction get,
              avm1::NativeFunction set) {
    avm1::Property& p = proto->add(vm.key(name), name);
    p.getter = native(vm, std::move(get));
    if (set) p.setter = native(vm, std::move(set));
}

// The range arguments of getTextFormat and setTextFormat: none, one
// character, or begin and end.
std::pair<int, int> range(Vm& vm, const TextFieldState& f, const std::vector<Value>& args,
                          size_t count) {
    // `count` tells how many leading arguments belong to the range, and args must hold at least
    // that many. In a text of 10 characters, 3 gives {3, 4}, 12 gives {10, 10}, and 6 with 2 gives
    // the empty {6, 6}, since the end is never let below the beginning.
    int length = int(f.text().size());
    if (count == 0) return {0, length};
    int begin = std::clamp(vm.toInt32(args[0]), 0, length);
    if (count == 1) return {begin, std::min(begin + 1, length)};
    return {begin, std::clamp(vm.toInt32(args[1]), begin, length)};
}

Value broadcast(Vm& vm, const Value& self, std::vector<Value>& args) {
    Object* list = vm.get(self, "_listeners").asObject();
    if (!list || args.empty()) return Value();
    QString message = vm.toString(args[0]);
    std::vector<Value> rest(args.begin() + 1, args.end());
    // The list is copied before anyone is called, so a listener that adds or removes listeners
    // while being told does not disturb this round. The result says whether there was anyone to
    // tell, not what they returned.
    std::vector<Value> listeners = Vm::ownElements(list);
    for (const Value& l : listeners) vm.callMethod(l, message, rest);
    return Value(!listeners.empty());
}

// What AsBroadcaster gives an object: listeners in "_listeners", told of
// messages in the order they were added.
void installListeners(Vm& vm, Object* o) {
    vm.defineMethod(o, "addListener", [](Vm& vm, const Value& self, std::vector<Value>& args) {
        Object* list = vm.get(self, "_listeners").asObject();
        if (!list) return Value();
        std::vector<Value> e = Vm::ownElements(list);
        Value l = arg(args, 0);
        // A listener already in the list is not added twice, so it hears each message once; the
        // call still returns true.
        if (std::none_of(e.begin(), e.end(),
                         [&l](const Value& v) { return Vm::strictEquals(v, l); }))
            Vm::appendElement(list, l);
        return Value(true);
    });
    vm.defineMethod(o, "removeListener", [](Vm& vm, const Value& self, std::vector<Value>& args) {
        Object* list = vm.get(self, "_listeners").asObject();
        if (!list) return Value(false);
        std::vector<Value> e = Vm::ownElements(list);
        Value l = arg(args, 0);
        // Strict equality finds the listener, as in addListener. The list is then written back
        // whole, which closes the gap and keeps the others in order.
        auto it = std::find_if(e.begin(), e.end(),
                               [&l](const Value& v) { return Vm::strictEquals(v, l); });
        if (it == e.end()) return Value(false);
        e.erase(it);
        Vm::replaceElements(list, e);
        return Value(true);
    });
    vm.defineMethod(o, "broadcastMessage", broadcast);
}

}  // namespace

void TextFieldClass::install(Vm& vm, TextFieldHost& host) {
    Object* proto = vm.newObject(vm.objectProto);
    auto construct = [](Vm&, const Value& self, std::vector<Value>&) { return self; };
    Object* ctor = avm1::makeClass(vm, "TextField", proto, construct, construct);
    ctor->nativeInstances = true;
    vm.defineMethod(ctor, "getFontList", [](Vm& vm, const Value&, std::vector<Value>&) {
        std::vector<Value> names;
        for (const QString& f : DeviceFonts::families()) names.push_back(f);
        return Value(vm.newArray(std::move(names)));
    });
    // StyleSheet is installed on the TextField constructor, so script reaches it as a member of
    // that class.
    StyleSheetClass::install(vm, ctor);
    installProperties(vm, proto, host);
    installMethods(vm, proto, host);
    installTextExtent(vm);
}

void TextFieldClass::installProperties(Vm& vm, Object* proto, TextFieldHost& host) {
    // Movies before version 8 see the properties version 8 added as plain
    // slots of the prototype, which instances may then shadow.
    static const QStringList kVersion8 = {"gridFitType", "antiAliasType", "thickness", "sharpness",
                                          "filters"};
    for (const Accessor& a : kAccessors) {
        // The version is read once, at install. A plain slot has no accessor behind it, so what an
        // older movie assigns to one of these names stays on the script object and never reaches
        // the TextFieldState.
        if (vm.version() < 8 && kVersion8.contains(a.name)) {
            proto->add(vm.key(a.name), a.name);
            continue;
        }
        Getter get = a.get;
        Setter set = a.set;
        accessor(
            vm, proto, a.name,
            [get](Vm& vm, const Value& self, std::vector<Value>&) {
                TextFieldState* f = fieldOf(self);
                return f ? get(vm, *f) : Value();
            },
            [set](Vm& vm, const Value& self, std::vector<Value>& args) {
                TextFieldState* f = fieldOf(self);
                // Read-only rows get this setter too: with no `set`, the assignment is dropped
                // without an error.
                if (f && set) set(vm, *f, arg(args, 0));
                return Value();
            });
    }
    // The text setters also write the bound variable.
    auto textSetter = [&host](bool html) {
        return [&host, html](Vm& vm, const Value& self, std::vector<Value>& args) {
            TextFieldState* f = fieldOf(self);
            if (!f) return Value();
            QString s = vm.toString(arg(args, 0));
            // With a style sheet, both setters read HTML and keep it as given.
            Value sheet = held(*f, kStyleSheet);
            // Dropped for every assignment, since only the style sheet branch sets it again;
            // otherwise htmlText would go on returning source that no longer matches the text.
            f->styledHtml.reset();
            if (sheet.asObject()) {
                // Each selector met while reading the HTML is resolved through the sheet. The
                // lambda holds its own copy of the sheet's value, taken before the text is
                // changed.
                f->setHtmlText(s, [&vm, sheet](const QString& selector) {
                    return StyleSheetClass::format(vm, sheet, selector);
                });
                f->styledHtml = s;
            } else if (html && f->html) {
                // htmlText takes this branch only while the field's html is on. With html off and
                // no sheet, the string goes to setText below like any assignment to text.
                f->setHtmlText(s);
            } else if (f->reformatsSameText || s != f->text()) {
                // Assigning the text already there is skipped, which leaves its formats alone.
                // After setNewTextFormat the flag forces it through, so that the same text can
                // take the new format.
                f->setText(s);
            }
            // Runs even when the text was left alone, so the size and the bound variable are
            // brought up to date at each assignment.
            fit(vm, *f);
            host.writeVariable(*f);
            return Value();
        };
    };
    // Has to follow the loop above, which creates both properties. These replace the setters made
    // there, which ignore what they are given because their rows have no `set`.
    vm.lookup(proto, "text")->setter = native(vm, textSetter(false));
    vm.lookup(proto, "htmlText")->setter = native(vm, textSetter(true));
}

void TextFieldClass::installMethods(Vm& vm, Object* proto, TextFieldHost& host) {
    vm.defineMethod(proto, "getTextFormat", [](Vm& vm, const Value& self, std::vector<Value>& a) {
        TextFieldState* f = fieldOf(self);
        if (!f) return Value();
        // At most two arguments are read as the range, so extra ones are ignored; with none, the
        // format covers the whole text.
        auto [begin, end] = range(vm, *f, a, std::min<size_t>(a.size(), 2));
        return TextFormatObject::make(vm, f->formatOf(begin, end));
    });
    vm.defineMethod(proto, "getNewTextFormat", [](Vm& vm, const Value& self, std::vector<Value>&) {
        TextFieldState* f = fieldOf(self);
        return f ? TextFormatObject::make(vm, f->newFormat) : Value();
    });
    vm.defineMethod(proto, "setTextFormat", [](Vm& vm, const Value& self, std::vector<Value>& a) {
        TextFieldState* f = fieldOf(self);
        if (!f || a.empty()) return Value();
        // Applying a format walks the runs, so it is charged by their number; fit charges for the
        // layout apart from this.
        vm.spend(1 + int(f->runs().size() / 64));
        // The format comes last, after no range, one character or two ends.
        auto [begin, end] = range(vm, *f, a, std::min<size_t>(a.size() - 1, 2));
        // For (fmt), (2, fmt) and (2, 5, fmt) the format is argument 0, 1 and 2, with as many
        // range arguments before it. Anything after the third argument is ignored.
        f->applyFormat(begin, end,
                       TextFormatObject::read(vm, a[std::min<size_t>(a.size() - 1, 2)]));
        fit(vm, *f);
        return Value();
    });
    vm.defineMethod(proto, "setNewTextFormat",
                    [](Vm& vm, const Value& self, std::vector<Value>& a) {
                        TextFieldState* f = fieldOf(self);
                        if (!f) return Value();
                        // Merged into the present newFormat, not put in its place. Text already in
                        // the field is left as it is; the flag below lets a later assignment of
                        // the same text pick the format up.
                        f->newFormat.merge(TextFormatObject::read(vm, arg(a, 0)));
                        f->reformatsSameText = true;
                        return Value();
                    });
    vm.defineMethod(proto, "replaceSel", [&host](Vm& vm, const Value& self, std::vector<Value>& a) {
        TextFieldState* f = fieldOf(self);
        if (!f || a.empty()) return Value();
        QString with = vm.toString(a[0]);
        // The selection may run backwards, so its ends are ordered first. Replacing 2 to 5 with
        // "ab" leaves the caret at 2 + 2 = 4.
        int begin = std::min(f->selectionBegin, f->selectionEnd);
        f->replace(begin, std::max(f->selectionBegin, f->selectionEnd), with);
        f->selectionBegin = f->selectionEnd = begin + int(with.size());
        // What is typed next takes the format of the text after the caret.
        if (!with.isEmpty()) {
            // An empty range asks for the format at the caret. The image is taken out of it, or
            // the text that follows would carry the picture along. When the selection is merely
            // deleted, newFormat stays as it was.
            f->newFormat = f->formatOf(f->selectionEnd, f->selectionEnd);
            f->newFormat.image.reset();
        }
        fit(vm, *f);
        host.writeVariable(*f);
        return Value();
    });
    vm.defineMethod(proto, "replaceText",
                    [&host](Vm& vm, const Value& self, std::vector<Value>& a) {
                        TextFieldState* f = fieldOf(self);
                        if (!f || a.size() < 3) return Value();
                        // All three arguments are required, and the ends are clamped to the text.
                        // An end before the beginning makes an empty range, so the text goes in at
                        // the beginning and nothing is taken out.
                        auto [begin, end] = range(vm, *f, a, 2);
                        f->replaceInPlace(begin, end, vm.toString(a[2]));
                        fit(vm, *f);
                        host.writeVariable(*f);
                        return Value();
                    });
    vm.defineMethod(proto, "removeTextField", [&host](Vm&, const Value& self, std::vector<Value>&) {
        if (TextFieldState* f = fieldOf(self)) host.remove(*f);
        return Value();
    });
    vm.defineMethod(proto, "getDepth", [&host](Vm&, const Value& self, std::vector<Value>&) {
        TextFieldState* f = fieldOf(self);
        return f ? Value(host.depth(*f)) : Value();
    });
    // The flag can only be set once replaceText has been defined above, as the lookup needs the
    // property to be there.
    vm.lookup(proto, "replaceText")->flags |= kFromVersion7;
    installListeners(vm, proto);
}

// TextFormat.getTextExtent measures as a field in that format would, with
// the device metrics fields use, wrapping at `width` when it is given.
void TextFieldClass::installTextExtent(Vm& vm) {
    Object* proto = vm.get(vm.get(vm.global(), "TextFormat"), "prototype").asObject();
    // TextFormat must already be in the global object when install runs; without its prototype
    // there is nothing to add the method to.
    if (!proto) return;
    vm.defineMethod(proto, "getTextExtent",
                    [](Vm& vm, const Value& self, std::vector<Value>& args) {
                        // A throwaway field does the measuring, so no field on the stage is
                        // touched. Its format is merged before setText, because new text takes the
                        // format newFormat holds at that time.
                        TextFieldState field;
                        field.newFormat.merge(TextFormatObject::read(vm, self));
                        field.multiline = true;
                        double width = vm.toNumber(arg(args, 1));
                        bool wraps = args.size() > 1 && std::isfinite(width) && width > 0;
                        if (wraps) {
                            field.wordWrap = true;
                            // Widths come in pixels and bounds are in twips, 20 to the pixel, so
                            // 100 becomes 2000. The cap of 1e6 pixels gives 20,000,000 twips, well
                            // inside int32_t.
                            field.bounds.xMax = int32_t(std::lround(std::min(width, 1e6) * 20));
                        }
                        field.setText(vm.toString(arg(args, 0)));
                        // Charged only after setText, since the cost is counted from the length of
                        // the text the field holds.
                        charge(vm, field);
                        TextLayout layout(field);
                        double w = layout.textWidth(), h = layout.textHeight();
                        // The ascent is whole pixels, the part of one dropped.
                        double ascent = std::floor(layout.ascent() / 20);
                        Object* o = vm.newObject();
                        vm.set(o, "ascent", ascent);
                        // With an ascent of 250 twips and a height of 15, 12.5 is cut to 12 and
                        // the descent is 3. It is what the height leaves over, held at 0 when the
                        // ascent is the larger.
                        vm.set(o, "descent", std::max(0.0, h - ascent));
                        vm.set(o, "width", w);
                        vm.set(o, "height", h);
                        // A field wrapping at a width is as wide as that.
                        vm.set(o, "textFieldWidth", wraps ? field.bounds.xMax / 20.0 : w + 4);
                        vm.set(o, "textFieldHeight", h + 4);
                        return Value(o);
                    });
}

}  // namespace swf
