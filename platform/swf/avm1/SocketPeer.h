#pragma once

#include <QByteArray>
#include <vector>

namespace swf::avm1 {

// One step of the far end of an XMLSocket connection. The player opens no
// network connections; a trace run of a recorded test plays the peer the
// test describes, step by step, in order.
struct SocketStep {
    enum class Kind {
        Receive,            // waits for the movie to send `bytes`
        Send,               // sends `bytes` to the movie
        Disconnect,         // closes the connection: the movie hears onClose
        WaitForDisconnect,  // waits for the movie to close it
    };
    Kind kind = Kind::Disconnect;
    QByteArray bytes;
};

using SocketPeer = std::vector<SocketStep>;

}  // namespace swf::avm1
