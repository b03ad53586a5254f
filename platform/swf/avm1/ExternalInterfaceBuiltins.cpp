#include <cmath>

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

// The converters between script values and the XML a page's script would
// be sent, as the reference player's own class script writes them: each
// calls the others through the class, so a script that replaces one is
// heard, and a cycle ends at the call depth limit.
class Converters {
  public:
    Converters(Vm& vm, Object* owner) : vm_(vm), owner_(owner) {}

    QString toXml(const Value& v) {
        QString type = vm_.typeOf(v);
        if (type == "string") return "<string>" + vm_.toString(call("_escapeXML", v)) + "</string>";
        if (type == "undefined") return "<undefined/>";
        if (type == "number") return "<number>" + vm_.toString(v) + "</number>";
        if (v.isNull()) return "<null/>";
        if (type == "boolean") return vm_.toBool(v) ? "<true/>" : "<false/>";
        bool arrayLike = !vm_.looseEquals(vm_.get(v, "length"), Value());
        return text(call(arrayLike ? "_arrayToXML" : "_objectToXML", v));
    }
    QString arrayToXml(const Value& v, bool arguments) {
        QString out = arguments ? "<arguments>" : "<array>";
        for (double i = arguments ? 1 : 0; i < length(v); ++i) {
            QString item = text(call("_toXML", vm_.get(v, vm_.toString(i))));
            out += arguments ? item
                             : "<property id=\"" + vm_.toString(i) + "\">" + item + "</property>";
        }
        return out + (arguments ? "</arguments>" : "</array>");
    }
    QString objectToXml(const Value& v) {
        QString out = "<object>";
        if (Object* o = v.asObject())
            for (const QString& name : vm_.enumerableNames(o))
                out += "<property id=\"" + name + "\">" + text(call("_toXML", vm_.get(v, name))) +
                       "</property>";
        return out + "</object>";
    }

    Value toAs(const Value& node) {
        Value name = vm_.get(node, "nodeName");
        auto is = [&](const char* n) { return vm_.looseEquals(name, QString(n)); };
        if (is("number")) return vm_.toNumber(vm_.toString(vm_.get(node, "firstChild")));
        if (is("string")) {
            QString s = vm_.toString(vm_.get(node, "firstChild"));
            return s.isEmpty() ? s : unescapeNamed(s);
        }
        if (is("false")) return false;
        if (is("true")) return true;
        if (is("null")) return Null{};
        if (is("undefined")) return Value();
        if (is("object")) return call("_objectToAS", node);
        if (is("array")) return call("_arrayToAS", node);
        return Value();
    }
    // An array or an object from a node's children: <property id=".."> ones
    // for the first two, every child as one value for arguments.
    Value childrenToAs(const Value& node, bool object, bool arguments) {
        Object* out = object ? vm_.newObject() : vm_.newArray();
        Value children = vm_.get(node, "childNodes");
        for (double i = 0; i < length(children); ++i) {
            Value child = vm_.get(children, vm_.toString(i));
            if (arguments) {
                vm_.arrayPush(out, call("_toAS", child));
            } else if (vm_.looseEquals(vm_.get(child, "nodeName"), QString("property"))) {
                QString id = vm_.toString(vm_.get(vm_.get(child, "attributes"), "id"));
                vm_.set(out, id, call("_toAS", vm_.get(child, "firstChild")));
            }
        }
        return out;
    }

  private:
    Value call(const char* method, const Value& v) { return vm_.callMethod(owner_, method, {v}); }
    QString text(const Value& v) { return vm_.toString(v); }
    double length(const Value& v) {
        double n = vm_.toNumber(vm_.get(v, "length"));
        return std::isfinite(n) ? std::min(n, double(kMaxItems)) : 0;
    }
    static constexpr int kMaxItems = 1 << 20;

    Vm& vm_;
    Object* owner_;
};

void installConverters(Vm& vm, Object* ctor) {
    auto method = [&vm, ctor](const char* name, auto body) {
        vm.defineMethod(ctor, name, [ctor, body](Vm& vm, const Value&, std::vector<Value>& args) {
            Converters c(vm, ctor);
            return body(c, arg(args, 0));
        });
    };
    method("_toXML", [](Converters& c, const Value& v) { return Value(c.toXml(v)); });
    method("_arrayToXML",
           [](Converters& c, const Value& v) { return Value(c.arrayToXml(v, false)); });
    method("_argumentsToXML",
           [](Converters& c, const Value& v) { return Value(c.arrayToXml(v, true)); });
    method("_objectToXML", [](Converters& c, const Value& v) { return Value(c.objectToXml(v)); });
    method("_toAS", [](Converters& c, const Value& v) { return c.toAs(v); });
    method("_objectToAS",
           [](Converters& c, const Value& v) { return c.childrenToAs(v, true, false); });
    method("_arrayToAS",
           [](Converters& c, const Value& v) { return c.childrenToAs(v, false, false); });
    method("_argumentsToAS",
           [](Converters& c, const Value& v) { return c.childrenToAs(v, false, true); });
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
    installConverters(vm, ctor);
}

}  // namespace swf::avm1
