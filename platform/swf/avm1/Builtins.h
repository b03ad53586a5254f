#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/swf/avm1/Object.h"

namespace swf::avm1 {

class Vm;
class Object;

// The global object and the built-in classes of ActionScript 1 and 2.
void installBuiltins(Vm& vm);
// A method that does nothing and gives undefined: what the offline player
// answers for sockets, uploads and security calls.
Value nothing(Vm& vm, const Value& self, std::vector<Value>& args);
void installObjectAndFunction(Vm& vm);
void installArray(Vm& vm);
void installString(Vm& vm);
void installNumberBooleanMath(Vm& vm);
void installMath(Vm& vm);
// Math's method at the player's native index; an index it lacks gives NaN.
NativeFunction mathMethod(int index);
// The name Math gives its method at that index; null past the last.
const char* mathMethodName(int index);
void installDate(Vm& vm);
void installGlobalFunctions(Vm& vm);
void installMovieClip(Vm& vm);
void installTextFormat(Vm& vm);
void installXml(Vm& vm);
void installXmlSocket(Vm& vm);
void installLoaders(Vm& vm);
void installExternalInterface(Vm& vm);
void installStage(Vm& vm);
void installSystem(Vm& vm);
// System.security, on the System object.
void installSecurity(Vm& vm, Object* system);
void installMovieClipLoader(Vm& vm);
void installContextMenu(Vm& vm);
void installLocalConnection(Vm& vm);
void installSharedObject(Vm& vm);
void installSound(Vm& vm);
// The volume and channel percents Sound objects aimed at a clip left on
// it, none when no Sound was ever aimed there.
struct SoundLevels {
    int32_t volume = 100;
    int32_t ll = 100, lr = 0, rr = 100, rl = 0;
};
std::optional<SoundLevels> soundLevels(const Object* clip);
void installFileReference(Vm& vm);
void installMedia(Vm& vm);
void installDesktop(Vm& vm);
void installBitmapData(Vm& vm);
void installAsNative(Vm& vm);
void installAsSetupError(Vm& vm);
void installAutomation(Vm& vm);

// Sets the variables "a=1&b=2" names on `target`.
void decodeVariables(Vm& vm, Object* target, const QString& text);
// Reads the variables of a file beside the movie into `target` on a later
// frame; a file that cannot be read sets nothing.
void loadVariables(Vm& vm, const QString& url, Object* target);

// Calls self[method](args) on a later frame, as the reference delivers the
// results of loads and connections.
void callLater(Vm& vm, const Value& self, const QString& method, std::vector<Value> args);

// The argument at `i`, or undefined.
inline Value arg(const std::vector<Value>& args, size_t i) {
    return i < args.size() ? args[i] : Value();
}

// A package object (flash, flash.net) under `parent`, made once and shared.
Object* packageObject(Vm& vm, Object* parent, const char* name);

// A constructor function with its prototype linked both ways.
Object* makeClass(Vm& vm, const char* name, Object* prototype, const NativeFunction& call,
                  const NativeFunction& construct);

}  // namespace swf::avm1
