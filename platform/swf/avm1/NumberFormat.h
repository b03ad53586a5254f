#pragma once

#include <QString>

namespace swf::avm1 {

// Numbers as the reference player prints them: 15 significant digits,
// trailing zeros dropped, exponent forms below 1e-5 and from 1e15, and
// "NaN", "Infinity", "-Infinity".
QString numberToString(double n);
// In a radix from 2 to 36, as Number.toString(radix) gives integers.
QString numberToRadix(double n, int radix);

}  // namespace swf::avm1
