#pragma once

#include <QString>

namespace swf::avm1 {

class Vm;
class Object;

// The names Object.registerClass gives classes, which the AMF0 writer puts
// on the objects they made. A name taken again (by the machine's rule of
// case) names its new class; a class registered twice goes by its last.
class ClassAliases {
  public:
    // A null or non-function class takes the name away.
    static void record(Vm& vm, const QString& name, Object* ctor);
    // The name `ctor` was last registered with, empty for none.
    static QString nameOf(Vm& vm, const Object* ctor);
};

}  // namespace swf::avm1
