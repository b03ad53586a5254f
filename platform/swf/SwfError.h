#pragma once

#include <stdexcept>
#include <string>

namespace swf {

// Everything the library refuses is reported by this one error, its text
// naming the tag and offset once, where the tag was read.
class SwfError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace swf
