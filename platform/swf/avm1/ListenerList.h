#pragma once

#include <QString>
#include <vector>

#include "platform/swf/avm1/Value.h"

namespace swf::avm1 {

class Vm;
class Object;

// The listener methods AsBroadcaster gives an object (Stage,
// MovieClipLoader): the listeners sit in a hidden "_listeners" array.
class ListenerList {
  public:
    // Defines addListener, removeListener and broadcastMessage on `o`, and
    // gives it an empty listener array.
    static void attach(Vm& vm, Object* o);
    // Defines only the three methods on `o` (a prototype whose instances
    // hold their listeners).
    static void share(Vm& vm, Object* o);
    // Gives `o` a listener list of its own that script cannot see or
    // enumerate, as the reference's MovieClipLoader keeps one; the methods
    // use it before any "_listeners" array.
    static void keep(Vm& vm, Object* o, std::vector<Value> listeners);
    // Installs the global AsBroadcaster, whose initialize() attaches.
    static void install(Vm& vm);
    // Calls `event` on every listener of `o`, in the order they were added,
    // with `args`.
    // Whether there was a listener to tell: a clip that left the stage,
    // with none at its path, is none.
    static bool broadcast(Vm& vm, Object* o, const QString& event, const std::vector<Value>& args);
    // The same on a later frame, as the reference reports what a load or a
    // dialog came to.
    static void broadcastLater(Vm& vm, Object* o, const QString& event, std::vector<Value> args);
};

}  // namespace swf::avm1
