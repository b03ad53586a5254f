#pragma once

#include <QString>
#include <vector>

#include "platform/swf/avm1/Object.h"

namespace swf::avm1 {

class Vm;

// The tree an XMLNode object carries. Each node is a script object; its
// children, parent and attributes are script objects the collector follows.
struct XmlNode : HostData {
    enum Type { kElement = 1, kText = 3 };

    int type = kElement;
    Value name;   // the tag, or null (a document, a text node)
    Value value;  // a text node's text, or null
    Object* parent = nullptr;
    Object* attributes = nullptr;  // a plain object, name to value
    Object* childArray = nullptr;  // childNodes: rewritten whenever children change
    std::vector<Object*> children;
    // A document's: what its last parse gave, and whether it drops white.
    double status = 0;
    // Whether a load filled it: undefined until told, then a boolean.
    Value loaded;
    Object* idMap = nullptr;  // a document's elements by their id attributes

    void references(std::vector<Object*>& out) const override;

    // The node `v` carries, or null when it is no XMLNode.
    static XmlNode* of(const Value& v);
    // Turns `self` into a node; a text node takes `text` as its value, an
    // element as its name.
    static void init(Vm& vm, Object* self, int type, const Value& text);
    // A new node with XMLNode's (or `proto`'s) methods.
    static Object* make(Vm& vm, Object* proto, int type, const Value& text);

    // Moves `child` under `parent`, before `before` (or last when null).
    // False when `child` is `parent` or one of its ancestors, since a tree
    // cannot hold itself.
    static bool insert(Object* parent, Object* child, Object* before);
    // Appends a node just made, which cannot hold `parent`: no ancestor
    // walk, so reading deeply nested markup stays linear.
    static void appendNew(Object* parent, Object* child);
    static void detach(Object* child);
    static void removeChildren(Object* parent);
    // The sibling `offset` places away, or null.
    static Object* sibling(Object* node, int offset);
    static Object* clone(Vm& vm, Object* node, bool deep, int depth = 0);
    // The markup for a node and its children, escaped as the reference does.
    // Nodes nested deeper than kMaxDepth are left out, so a hostile tree
    // cannot exhaust the native stack.
    static QString serialize(Vm& vm, Object* node, int depth = 0);
    static constexpr int kMaxDepth = 1024;
    // The entity escapes for text and attribute values.
    static QString escape(const QString& text);
    static QString unescape(const QString& text);

  private:
    void syncChildArray();
};

}  // namespace swf::avm1
