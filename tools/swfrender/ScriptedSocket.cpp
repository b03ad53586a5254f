/*
 * Plays the server's side of a recorded socket conversation from a JSON step list. load() turns
 * the file into steps, and opener() wraps them in a function that gives each new connection its
 * own copy and position. Both receive() and take() call run(), which advances through the steps
 * until one has to wait for the movie.
 */
#include "tools/swfrender/ScriptedSocket.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace swf {

namespace {
// A step file larger than this is no recording's.
constexpr qint64 kMaxFileBytes = 16 << 20;

// Each number keeps its low 8 bits: 200 becomes byte 0xC8 and 256 becomes 0. A value that is no
// array gives no bytes.
QByteArray bytesOf(const QJsonValue& list) {
    QByteArray out;
    for (const QJsonValue& b : list.toArray()) out.append(char(uint8_t(b.toInt())));
    return out;
}
}  // namespace

std::vector<ScriptedSocket::Step> ScriptedSocket::load(const QString& path) {
    std::vector<Step> steps;
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly) || f.size() > kMaxFileBytes) return steps;
    for (const QJsonValue& v : QJsonDocument::fromJson(f.readAll()).array()) {
        QJsonObject o = v.toObject();
        QString type = o.value("type").toString();
        Step s;
        if (type == QLatin1String("Send")) {
            s.kind = Step::Kind::Send;
            s.bytes = bytesOf(o.value("payload"));
        } else if (type == QLatin1String("Receive")) {
            s.kind = Step::Kind::Receive;
            s.bytes = bytesOf(o.value("expected"));
        } else if (type == QLatin1String("Disconnect")) {
            s.kind = Step::Kind::Disconnect;
        } else if (type == QLatin1String("WaitForDisconnect")) {
            s.kind = Step::Kind::WaitForDisconnect;
        } else {
            continue;
        }
        steps.push_back(std::move(s));
    }
    return steps;
}

avm1::SocketOpener ScriptedSocket::opener(std::vector<Step> steps) {
    if (steps.empty()) return {};
    return [steps](const QString&, int) -> std::unique_ptr<avm1::SocketPeer> {
        return std::make_unique<ScriptedSocket>(steps);
    };
}

void ScriptedSocket::receive(const QByteArray& bytes) {
    if (closed_ || hungUp_) return;
    received_ += bytes;
    run();
}

QByteArray ScriptedSocket::take() {
    // Runs first so that leading Send steps go out before the movie has sent anything.
    run();
    QByteArray out;
    out.swap(toSend_);
    return out;
}

// A movie that sends other than what is expected is hung up on.
void ScriptedSocket::run() {
    while (!hungUp_ && !closed_ && next_ < steps_.size()) {
        const Step& s = steps_[next_];
        if (s.kind == Step::Kind::Send) {
            toSend_ += s.bytes;
        } else if (s.kind == Step::Kind::Receive) {
            if (received_.startsWith(s.bytes)) {
                received_.remove(0, s.bytes.size());
            } else {
                // Keeps waiting while what came is the beginning of what is expected: against
                // "abc", "ab" waits for more and "ax" hangs up.
                if (!s.bytes.startsWith(received_)) hungUp_ = true;
                return;
            }
        } else if (s.kind == Step::Kind::Disconnect) {
            // Bytes queued by earlier Send steps stay in toSend_ for take().
            hungUp_ = true;
        } else {
            return;  // until the movie closes
        }
        ++next_;
    }
}

}  // namespace swf
