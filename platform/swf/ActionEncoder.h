#pragma once

#include "platform/swf/TagRecords.h"

namespace swf {

// Action records back to bytes, for frame actions made in code rather than
// read from a file: the script machine runs bytes only.
class ActionEncoder {
  public:
    static Bytes encode(const std::vector<Action>& actions);
};

}  // namespace swf
