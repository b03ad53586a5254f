#pragma once

#include <QString>
#include <cstdint>

#include "platform/swf/avm1/Value.h"

namespace swf {

namespace avm1 {
class Vm;
}

// The display properties every clip reads alike, which belong to the
// player: _quality (LOW, MEDIUM, HIGH or BEST), _highquality (the same as
// 0, 1 or 2) and _soundbuftime (seconds of sound to buffer).
class GlobalProperties {
  public:
    // Reads one by its lower-case name; false when it is none of them.
    bool get(const QString& key, avm1::Value& out) const;
    // Writes one: what names no quality, and a NaN, changes nothing.
    bool set(avm1::Vm& vm, const QString& key, const avm1::Value& v);

  private:
    enum class Quality { Low, Medium, High, Best };
    Quality quality_ = Quality::High;
    int32_t soundBufferTime_ = 5;
};

}  // namespace swf
