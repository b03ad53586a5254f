#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace swf::avm1 {

// The other end of a connection a movie opens with XMLSocket. Where a movie
// may connect is the embedding's to say (`SocketOpener`); the player itself
// opens no network connections.
class SocketPeer {
  public:
    virtual ~SocketPeer() = default;
    // The bytes the movie sends, as it sends them.
    virtual void receive(const QByteArray& bytes) = 0;
    // What the peer sent the movie since the last call.
    virtual QByteArray take() = 0;
    // Whether the peer has hung up, once what take() gave is read.
    virtual bool hungUp() const = 0;
    // The movie closes its end.
    virtual void close() = 0;
};

// Opens a connection to `host` on `port`; null when refused.
using SocketOpener = std::function<std::unique_ptr<SocketPeer>(const QString& host, int port)>;

}  // namespace swf::avm1
