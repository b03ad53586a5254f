#pragma once

#include <vector>

#include "platform/swf/avm1/Value.h"

namespace swf::avm1 {

class Vm;
class Object;

// What ImplementsOp records and instanceof reads back. A class's prototype
// keeps the prototypes of the interfaces it implements, as they were when
// it said so; an interface's own interfaces count too, its prototype chain
// does not.
class Interfaces {
  public:
    // The `prototype` a class or interface holds itself, read past any
    // getter script put over it.
    static Value ownPrototype(Vm& vm, Object* o);
    // `ctor` implements `interfaces`: the first list given stands, even one
    // of nothing usable; an empty one is no list.
    static void implement(Vm& vm, const Value& ctor, const std::vector<Value>& interfaces);
    // Whether `holder` (a prototype on an object's chain) implements the
    // interface whose prototype is `prototype`.
    static bool implemented(const Object* holder, const Object* prototype);
};

}  // namespace swf::avm1
