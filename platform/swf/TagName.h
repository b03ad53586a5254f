#pragma once

#include <cstdint>
#include <string>

namespace swf {

// The format's name for a tag code ("DefineShape3"), or "Tag 123" when the
// code is not one we know.
std::string tagName(uint16_t code);

}  // namespace swf
