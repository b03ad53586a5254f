#pragma once

namespace swf::avm1 {

class Object;
class Vm;

// System.Product(name): an installable product the player could run or
// fetch. Each method asks its native by number (ASnative 2201) with the
// product's name; offline, none runs or is installed.
void installProductClass(Vm& vm, Object* system);

}  // namespace swf::avm1
