#pragma once

#include "platform/ui/Exception.h"

// Raised by the record-set engine. The message is the engine's own text and
// never contains the password or the connection string.
class EDatabaseError : public Exception {
  public:
    using Exception::Exception;
};
