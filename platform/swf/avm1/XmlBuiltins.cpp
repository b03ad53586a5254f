/*
 * Gives scripts the XMLNode and XML classes. installXml builds two prototypes, the document's
 * inheriting from the node's, and fills them with accessors and methods that look up the native
 * XmlNode behind `this` on each call. Tree changes and serializing are left to XmlNode, reading
 * text to XmlParser. Text given to the XML constructor or to parseXML goes through parseInto,
 * which empties the document before parsing and then records the results by ordinary property
 * writes. onData reaches parseXML and onLoad by name, so a movie's own versions of them are the
 * ones that run.
 */
#include <optional>

#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ScriptMethods.h"
#include "platform/swf/avm1/Vm.h"
#include "platform/swf/avm1/XmlNode.h"
#include "platform/swf/avm1/XmlParser.h"

namespace swf::avm1 {

namespace {
// A missing object reads as script null, not undefined: firstChild of an empty node, for example.
Value nullable(Object* o) {
    return o ? Value(o) : Value(Null{});
}

// The node prototype the parser gives new nodes: XMLNode's, as the script
// sees it now.
Object* nodeProto(Vm& vm) {
    Object* ctor = vm.get(vm.global(), "XMLNode").asObject();
    Object* proto = ctor ? vm.get(ctor, "prototype").asObject() : nullptr;
    // Script can replace or delete XMLNode or its prototype. Nodes are then still made, on
    // Object's prototype, without the members installed here.
    return proto ? proto : vm.objectProto;
}

// A void name gives the empty string, so it is never converted to text of its own.
QString nameOf(Vm& vm, const XmlNode& n) {
    return n.name.isVoid() ? QString() : vm.toString(n.name);
}

// Any attribute starting "xmlns" declares a namespace, the first one for
// each prefix counting: "xmlns:p" for p, every other spelling ("xmlns",
// "xmlns:", "xmlnsfoo") for the default one, as the reference reads them.
std::optional<QString> declaredPrefix(const QString& attribute) {
    if (!attribute.startsWith(QLatin1String("xmlns"))) return std::nullopt;
    // The size test keeps index 5 in range for plain "xmlns". "xmlns:p" gives "p", while "xmlns:"
    // and "xmlnsfoo" both give the empty prefix, which is a declaration and so differs from
    // nullopt.
    return attribute.size() > 5 && attribute[5] == ':' ? attribute.mid(6) : QString();
}

// Walks from the node up through its parents, so the nearest declaration of the prefix wins. An
// empty prefix asks for the default namespace; ordinary attributes cannot match it, since nullopt
// equals no string. Null means no declaration was found.
Value namespaceFor(Vm& vm, Object* node, const QString& prefix) {
    for (XmlNode* n = XmlNode::of(node); n; n = XmlNode::of(n->parent))
        for (const Property& p : n->attributes->properties())
            if (declaredPrefix(p.name) == prefix) return vm.toString(p.value);
    return Null{};
}

// The reverse search, also nearest first. The empty string means the URI was declared as the
// default namespace, null that it was not declared at all.
Value prefixFor(Vm& vm, Object* node, const QString& uri) {
    for (XmlNode* n = XmlNode::of(node); n; n = XmlNode::of(n->parent))
        for (const Property& p : n->attributes->properties()) {
            std::optional<QString> prefix = declaredPrefix(p.name);
            // The value alone is not enough: an ordinary attribute may hold the same text as the
            // URI without declaring anything.
            if (prefix && vm.toString(p.value) == uri) return *prefix;
        }
    return Null{};
}

using Getter = Value (*)(Vm&, Object*, XmlNode&);
using Setter = void (*)(Vm&, XmlNode&, const Value&);

// Puts a getter, and a setter if given, on the prototype that all instances share, so the node is
// found from `self` at each call. Getter and Setter are plain function pointers: the lambdas
// passed in cannot capture, and need everything through their parameters.
void accessor(Vm& vm, Object* proto, const char* name, Getter get, Setter set = nullptr) {
    Property& p = proto->add(vm.key(name), name);
    p.flags = kDontEnum;
    p.getter = vm.newFunction([get](Vm& vm, const Value& self, std::vector<Value>&) {
        XmlNode* n = XmlNode::of(self);
        // An object that inherits the member but holds no node reads undefined. Writes to such an
        // object are dropped in the same way below.
        return n ? get(vm, self.asObject(), *n) : Value();
    });
    if (!set) return;
    p.setter = vm.newFunction([set](Vm& vm, const Value& self, std::vector<Value>& args) {
        if (XmlNode* n = XmlNode::of(self)) set(vm, *n, arg(args, 0));
        return Value();
    });
}

void installNodeAccessors(Vm& vm, Object* proto) {
    accessor(vm, proto, "nodeType", [](Vm&, Object*, XmlNode& n) { return Value(n.type); });
    accessor(
        vm, proto, "nodeName", [](Vm&, Object*, XmlNode& n) { return n.name; },
        [](Vm& vm, XmlNode& n, const Value& v) {
            // Undefined leaves the name as it is; null takes it away.
            if (!v.isUndefined()) n.name = v.isNull() ? Value(Null{}) : Value(vm.toString(v));
        });
    accessor(
        vm, proto, "nodeValue", [](Vm&, Object*, XmlNode& n) { return n.value; },
        [](Vm& vm, XmlNode& n, const Value& v) {
            // Here undefined clears as null does, unlike nodeName. Other values are kept as
            // strings, so a written 5 reads back as "5".
            n.value = v.isVoid() ? Value(Null{}) : Value(vm.toString(v));
        });
    accessor(
        vm, proto, "attributes", [](Vm&, Object*, XmlNode& n) { return Value(n.attributes); },
        [](Vm&, XmlNode& n, const Value& v) {
            // Writing a non-object is ignored. The namespace lookups and parseInto use
            // n.attributes without a null check, so it must always hold an object.
            if (Object* o = v.asObject()) n.attributes = o;
        });
    // Script gets the node's own array object. firstChild, lastChild and hasChildNodes read
    // n.children instead, so the two must be kept in step.
    accessor(vm, proto, "childNodes", [](Vm&, Object*, XmlNode& n) { return Value(n.childArray); });
    accessor(vm, proto, "parentNode", [](Vm&, Object*, XmlNode& n) { return nullable(n.parent); });
    accessor(vm, proto, "firstChild", [](Vm&, Object*, XmlNode& n) {
        return nullable(n.children.empty() ? nullptr : n.children.front());
    });
    accessor(vm, proto, "lastChild", [](Vm&, Object*, XmlNode& n) {
        return nullable(n.children.empty() ? nullptr : n.children.back());
    });
    accessor(vm, proto, "nextSibling",
             [](Vm&, Object* o, XmlNode&) { return nullable(XmlNode::sibling(o, 1)); });
    accessor(vm, proto, "previousSibling",
             [](Vm&, Object* o, XmlNode&) { return nullable(XmlNode::sibling(o, -1)); });
    accessor(vm, proto, "prefix", [](Vm& vm, Object*, XmlNode& n) {
        if (n.name.isVoid()) return Value(Null{});
        QString name = nameOf(vm, n);
        // Only the first part counts: "a:b:c" has the prefix "a", and localName below takes the
        // last part, "c". A name without a colon has an empty prefix and is its own local name.
        return Value(name.contains(':') ? name.section(':', 0, 0) : QString());
    });
    accessor(vm, proto, "localName", [](Vm& vm, Object*, XmlNode& n) {
        if (n.name.isVoid()) return Value(Null{});
        return Value(nameOf(vm, n).section(':', -1));
    });
    // For a node "p:item" whose parent has xmlns:p="u1", the prefix is "p"; the search misses on
    // the node, finds the parent's attribute and gives "u1". A name without a colon looks up the
    // default namespace.
    accessor(vm, proto, "namespaceURI", [](Vm& vm, Object* o, XmlNode& n) {
        if (n.name.isVoid()) return Value(Null{});
        QString name = nameOf(vm, n);
        // A named node in no namespace reads the empty one, where a lookup
        // by prefix finds null.
        Value uri = namespaceFor(vm, o, name.contains(':') ? name.section(':', 0, 0) : QString());
        return uri.isNull() ? Value(QString()) : uri;
    });
}

void installNodeMethods(Vm& vm, Object* proto) {
    vm.defineMethod(proto, "appendChild", [](Vm&, const Value& self, std::vector<Value>& a) {
        XmlNode::insert(self.asObject(), arg(a, 0).asObject(), nullptr);
        return Value();
    });
    vm.defineMethod(proto, "insertBefore", [](Vm&, const Value& self, std::vector<Value>& a) {
        XmlNode* n = XmlNode::of(self);
        Object* before = arg(a, 1).asObject();
        // The reference node must be a child of this very node. Otherwise nothing happens; a
        // missing second argument does not turn the call into appendChild.
        bool isChild =
            n && before && XmlNode::of(before) && XmlNode::of(before)->parent == self.asObject();
        // Inserting a node before itself would leave it where it is, so the call is skipped.
        if (isChild && before != arg(a, 0).asObject())
            XmlNode::insert(self.asObject(), arg(a, 0).asObject(), before);
        return Value();
    });
    vm.defineMethod(proto, "removeNode", [](Vm&, const Value& self, std::vector<Value>&) {
        XmlNode::detach(self.asObject());
        return Value();
    });
    vm.defineMethod(proto, "cloneNode", [](Vm& vm, const Value& self, std::vector<Value>& a) {
        return Value(XmlNode::clone(vm, self.asObject(), vm.toBool(arg(a, 0))));
    });
    vm.defineMethod(proto, "hasChildNodes", [](Vm&, const Value& self, std::vector<Value>&) {
        XmlNode* n = XmlNode::of(self);
        // Undefined, not false, when `self` holds no node.
        return n ? Value(!n->children.empty()) : Value();
    });
    vm.defineMethod(proto, "toString", [](Vm& vm, const Value& self, std::vector<Value>&) {
        // On a plain object that holds no node the reference names its type.
        Object* o = self.asObject();
        if (o && !XmlNode::of(self) && o->kind == ObjectKind::Plain) return Value("[type Object]");
        return Value(XmlNode::serialize(vm, o));
    });
    vm.defineMethod(proto, "getNamespaceForPrefix",
                    [](Vm& vm, const Value& self, std::vector<Value>& a) {
                        // Undefined says that `self` is no node; null, from namespaceFor, that the
                        // prefix is not declared.
                        if (!XmlNode::of(self)) return Value();
                        return namespaceFor(vm, self.asObject(), vm.toString(arg(a, 0)));
                    });
    vm.defineMethod(proto, "getPrefixForNamespace",
                    [](Vm& vm, const Value& self, std::vector<Value>& a) {
                        if (!XmlNode::of(self)) return Value();
                        return prefixFor(vm, self.asObject(), vm.toString(arg(a, 0)));
                    });
}

// Parses `text` into the document, replacing its children, and records the
// status and declarations on it as the reference does.
void parseInto(Vm& vm, Object* doc, const QString& text) {
    XmlNode::removeChildren(doc);
    // ignoreWhite is read through the prototype chain, so a value set on the document wins over
    // one on XML.prototype. The node prototype is looked up once and serves the whole parse.
    XmlParser parser(vm, nodeProto(vm), vm.toBool(vm.get(doc, "ignoreWhite")));
    int status = parser.parse(text, doc);
    vm.set(doc, "status", status);
    // Written only when the text had them, so a later parse without a declaration leaves the
    // earlier value standing.
    if (!parser.xmlDecl.isUndefined()) vm.set(doc, "xmlDecl", parser.xmlDecl);
    if (!parser.docTypeDecl.isUndefined()) vm.set(doc, "docTypeDecl", parser.docTypeDecl);
    // The map is added to, not emptied: ids from an earlier parse stay, and of two elements with
    // the same id the later in withId wins.
    Object* idMap = vm.get(doc, "idMap").asObject();
    if (!idMap) return;
    for (Object* node : parser.withId)
        vm.set(idMap, vm.toString(vm.get(XmlNode::of(node)->attributes, "id")), node);
}

void installDocumentMethods(Vm& vm, Object* proto) {
    vm.defineMethod(proto, "createElement", [](Vm& vm, const Value&, std::vector<Value>& a) {
        return Value(XmlNode::make(vm, nodeProto(vm), XmlNode::kElement, arg(a, 0)));
    });
    vm.defineMethod(proto, "createTextNode", [](Vm& vm, const Value&, std::vector<Value>& a) {
        return Value(XmlNode::make(vm, nodeProto(vm), XmlNode::kText, arg(a, 0)));
    });
    vm.defineMethod(proto, "parseXML", [](Vm& vm, const Value& self, std::vector<Value>& a) {
        if (XmlNode::of(self)) parseInto(vm, self.asObject(), vm.toString(arg(a, 0)));
        return Value();
    });
    vm.defineMethod(proto, "onData", [](Vm& vm, const Value& self, std::vector<Value>& a) {
        Value src = arg(a, 0);
        // Undefined stands for a load that failed: onLoad gets false, and neither parseXML nor
        // `loaded` is touched. An empty string is still parsed and counts as loaded.
        if (src.isUndefined()) {
            vm.callMethod(self, "onLoad", {false});
            return Value();
        }
        vm.callMethod(self, "parseXML", {src});
        // Set before onLoad is called, so that a handler reading `loaded` finds it true.
        vm.set(self, "loaded", true);
        vm.callMethod(self, "onLoad", {true});
        return Value();
    });
    // Does nothing by itself; it is there for onData to call until a movie puts its own handler in
    // its place.
    vm.defineMethod(proto, "onLoad",
                    [](Vm&, const Value&, std::vector<Value>&) { return Value(); });
    vm.defineMethod(proto, "addRequestHeader",
                    [](Vm&, const Value&, std::vector<Value>&) { return Value(); });
    vm.define(proto, "contentType", "application/x-www-form-urlencoded");
    // The declarations read undefined until a parse finds them.
    vm.define(proto, "docTypeDecl", Value());
    vm.define(proto, "xmlDecl", Value());
    // A plain member, so that XML.prototype.ignoreWhite = true, as movies
    // write it, holds for every document.
    vm.define(proto, "ignoreWhite", false);
    // The document keeps its status itself, a number as it is written.
    accessor(
        vm, proto, "status", [](Vm&, Object*, XmlNode& n) { return Value(n.status); },
        [](Vm& vm, XmlNode& n, const Value& v) { n.status = vm.toNumber(v); });
    accessor(
        vm, proto, "loaded", [](Vm&, Object*, XmlNode& n) { return n.loaded; },
        [](Vm& vm, XmlNode& n, const Value& v) { n.loaded = vm.toBool(v); });
    // The map of elements by id is the document's too, out of for..in's
    // sight even when ASSetPropFlags uncovers the object's own members.
    accessor(
        vm, proto, "idMap",
        [](Vm&, Object*, XmlNode& n) { return n.idMap ? Value(n.idMap) : Value(); },
        [](Vm&, XmlNode& n, const Value& v) {
            // Only an object can replace the map; other values leave the old one, so parseInto can
            // go on filling it.
            if (Object* o = v.asObject()) n.idMap = o;
        });
}

Value newNode(Vm& vm, const Value& self, std::vector<Value>& args) {
    Object* o = self.asObject();
    // Given nothing, the reference makes no node: a plain object whose
    // node members read undefined.
    if (!o || args.empty()) return Value();
    int type = vm.toInt32(arg(args, 0));
    XmlNode::init(vm, o, type == XmlNode::kElement ? XmlNode::kElement : type, arg(args, 1));
    return Value();
}

Value newDocument(Vm& vm, const Value& self, std::vector<Value>& args) {
    Object* o = self.asObject();
    if (!o) return Value();
    XmlNode::init(vm, o, XmlNode::kElement, Value());
    // The map has to exist before the parse below, since parseInto records no ids without one.
    if (XmlNode* n = XmlNode::of(o)) n->idMap = vm.newObject();
    // Only an undefined or missing argument leaves the document empty. Null is converted to a
    // string and parsed like other text.
    if (!arg(args, 0).isUndefined()) parseInto(vm, o, vm.toString(args[0]));
    return Value();
}
}  // namespace

void installXml(Vm& vm) {
    // Hides the function nodeProto within this body. That function finds the prototype through the
    // global XMLNode, which is not there until makeClass has run.
    Object* nodeProto = vm.newObject(vm.objectProto);
    makeClass(vm, "XMLNode", nodeProto, newNode, newNode);
    installNodeAccessors(vm, nodeProto);
    installNodeMethods(vm, nodeProto);
    // Documents inherit the node members through this link, so a document can be walked, changed
    // and serialized as a node.
    Object* docProto = vm.newObject(nodeProto);
    makeClass(vm, "XML", docProto, newDocument, newDocument)->nativeInstances = true;
    installDocumentMethods(vm, docProto);
    // The node's members are listed, methods first, as the reference has them.
    listMembers(vm, nodeProto,
                {"cloneNode",
                 "removeNode",
                 "insertBefore",
                 "appendChild",
                 "hasChildNodes",
                 "toString",
                 "getNamespaceForPrefix",
                 "getPrefixForNamespace",
                 "attributes",
                 "childNodes",
                 "firstChild",
                 "lastChild",
                 "nextSibling",
                 "nodeName",
                 "nodeType",
                 "nodeValue",
                 "parentNode",
                 "previousSibling",
                 "prefix",
                 "localName",
                 "namespaceURI"});
}

}  // namespace swf::avm1
