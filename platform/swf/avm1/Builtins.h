#pragma once

#include <vector>

#include "platform/swf/avm1/Object.h"

namespace swf::avm1 {

class Vm;
class Object;

// The global object and the built-in classes of ActionScript 1 and 2.
void installBuiltins(Vm& vm);
void installObjectAndFunction(Vm& vm);
void installArray(Vm& vm);
void installString(Vm& vm);
void installNumberBooleanMath(Vm& vm);
void installGlobalFunctions(Vm& vm);
void installMovieClip(Vm& vm);
void installTextFormat(Vm& vm);

// The argument at `i`, or undefined.
inline Value arg(const std::vector<Value>& args, size_t i) {
    return i < args.size() ? args[i] : Value();
}

// A constructor function with its prototype linked both ways.
Object* makeClass(Vm& vm, const char* name, Object* prototype, const NativeFunction& call,
                  const NativeFunction& construct);

}  // namespace swf::avm1
