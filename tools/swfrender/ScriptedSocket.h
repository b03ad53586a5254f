#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "platform/swf/avm1/SocketPeer.h"

namespace swf {

// The server a recorded test's movie talks to, played from its socket.json:
// a list of steps, each "Send" (a payload to the movie), "Receive" (waits
// for the movie to send the expected bytes), "Disconnect" (hangs up) or
// "WaitForDisconnect" (waits for the movie to close). Every connection,
// whatever its host and port, plays the steps from the start.
class ScriptedSocket : public avm1::SocketPeer {
  public:
    struct Step {
        enum class Kind { Send, Receive, Disconnect, WaitForDisconnect } kind = Kind::Send;
        QByteArray bytes;
    };

    explicit ScriptedSocket(std::vector<Step> steps) : steps_(std::move(steps)) {}
    // The steps of the file, none when it is absent or unreadable.
    static std::vector<Step> load(const QString& path);
    // Opens a connection playing `steps`; with no steps every connection is
    // refused.
    static avm1::SocketOpener opener(std::vector<Step> steps);

    void receive(const QByteArray& bytes) override;
    QByteArray take() override;
    bool hungUp() const override { return hungUp_; }
    void close() override { closed_ = true; }

  private:
    // Plays the steps as far as they go without the movie.
    void run();

    std::vector<Step> steps_;
    size_t next_ = 0;
    QByteArray received_;  // sent by the movie, not yet expected
    QByteArray toSend_;
    bool hungUp_ = false;
    bool closed_ = false;
};

}  // namespace swf
