#pragma once

#include "platform/swf/SwfError.h"

namespace swf {

// An error that already names its tag and offset; outer tags pass it on as it is.
class TagError : public SwfError {
  public:
    using SwfError::SwfError;
};

}  // namespace swf
