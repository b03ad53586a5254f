#pragma once

#include <QString>
#include <cstdint>

#include "platform/swf/avm1/Value.h"

namespace swf {

namespace avm1 {
class Vm;
}

// How the reference turns what script writes to a display property into
// what the property keeps. Numbers reach whole units through the
// processor's conversion, which gives the integer's least value for what
// it cannot hold (infinities included); script's NaN is turned away before.
class PropertyValues {
  public:
    // _x and _y: pixels to whole twips.
    static int32_t twips(double pixels);
    // _alpha: percent to the colour transform's 8.8 multiplier, kept in its
    // 16 bits.
    static int16_t alphaMultiplier(double percent);
    // A whole number as _soundbuftime keeps it.
    static int32_t whole(double n);
    // _name: a value's text; an object's is what its toString gives, when
    // that is text, else its type. A NaN names the clip 0.
    static QString name(avm1::Vm& vm, const avm1::Value& v);
};

}  // namespace swf
