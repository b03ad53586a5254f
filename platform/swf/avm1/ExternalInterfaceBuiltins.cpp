#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/Vm.h"
#include "platform/swf/avm1/XmlNode.h"

namespace swf::avm1 {

namespace {
// The five named entities only; numeric ones and other spellings stay.
QString unescapeNamed(const QString& text) {
    static const std::pair<QLatin1String, QChar> kNamed[] = {
        {QLatin1String("&amp;"), '&'},   {QLatin1String("&quot;"), '"'},
        {QLatin1String("&apos;"), '\''}, {QLatin1String("&lt;"), '<'},
        {QLatin1String("&gt;"), '>'},
    };
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        bool matched = false;
        for (const auto& [entity, ch] : kNamed)
            if (text.mid(i, entity.size()) == entity) {
                out += ch;
                i += entity.size();
                matched = true;
                break;
            }
        if (!matched) out += text[i++];
    }
    return out;
}

Value escapeXml(Vm& vm, const Value&, std::vector<Value>& args) {
    QString s = vm.toString(arg(args, 0));
    if (args.empty() || s.isEmpty()) return Null{};
    return XmlNode::escape(s);
}

Value unescapeXml(Vm& vm, const Value&, std::vector<Value>& args) {
    QString s = vm.toString(arg(args, 0));
    if (args.empty() || s.isEmpty()) return Null{};
    return unescapeNamed(s);
}

// Quotes for a script string: only the double quote is escaped, as the
// reference does; backslashes pass as they are.
Value jsQuote(Vm& vm, const Value&, std::vector<Value>& args) {
    QString s = vm.toString(arg(args, 0));
    if (args.empty() || s.isEmpty()) return Null{};
    return s.replace('"', QStringLiteral("\\\""));
}

}  // namespace

// No page holds the player, so nothing can be called out or in.
void installExternalInterface(Vm& vm) {
    Object* external = packageObject(vm, packageObject(vm, vm.global(), "flash"), "external");
    Object* proto = vm.newObject(vm.objectProto);
    auto none = [](Vm&, const Value&, std::vector<Value>&) { return Value(); };
    Object* ctor = vm.newFunction(none, none);
    vm.define(ctor, "prototype", proto, kDontEnum | kDontDelete);
    vm.define(proto, "constructor", ctor);
    vm.define(external, "ExternalInterface", ctor);
    vm.define(ctor, "available", false, kDontEnum | kDontDelete | kReadOnly);
    vm.defineMethod(ctor, "addCallback",
                    [](Vm&, const Value&, std::vector<Value>&) { return Value(false); });
    vm.defineMethod(ctor, "call",
                    [](Vm&, const Value&, std::vector<Value>&) { return Value(Null{}); });
    vm.defineMethod(ctor, "_escapeXML", escapeXml);
    vm.defineMethod(ctor, "_unescapeXML", unescapeXml);
    vm.defineMethod(ctor, "_jsQuoteString", jsQuote);
}

}  // namespace swf::avm1
