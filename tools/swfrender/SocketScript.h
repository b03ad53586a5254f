#pragma once

#include <QString>
#include <memory>

#include "platform/swf/avm1/SocketPeer.h"

namespace swf {

// The far end of a recorded test's XMLSocket, read from its socket.json: a
// list of steps, {"type": "Receive", "expected": [bytes]}, {"type": "Send",
// "payload": [bytes]}, {"type": "Disconnect"} or {"type": "WaitForDisconnect"}.
class SocketScript {
  public:
    // Null for an absent or unreadable file; unknown steps are skipped.
    static std::shared_ptr<const avm1::SocketPeer> load(const QString& path);
};

}  // namespace swf
