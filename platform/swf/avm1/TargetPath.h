#pragma once

#include <QString>

namespace swf::avm1 {

class Object;
class Vm;

// A clip named by a path string, as a built-in that takes a clip or its
// path reads it: "a.b", "/a/b", "_level0:a", ":a" and "a/.." all name
// clips from `from`, a leading "/" from its root. A name before a "." or
// between two "/" may not be empty, and "." alone names nothing.
class TargetPath {
  public:
    // The object the path leads to, or null.
    static Object* resolve(Vm& vm, Object* from, const QString& path);
};

}  // namespace swf::avm1
