/*
 * Turns a JSON array of steps into a shared, read-only list that keeps the file's order.
 */
#include "tools/swfrender/SocketScript.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace swf {

namespace {
// A value that is no array gives no bytes, and an element that is no integer becomes a 0 byte.
QByteArray bytesOf(const QJsonValue& list) {
    QByteArray out;
    for (const QJsonValue& b : list.toArray()) out += char(uint8_t(b.toInt()));
    return out;
}
}  // namespace

std::shared_ptr<const avm1::SocketPeer> SocketScript::load(const QString& path) {
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) return nullptr;
    using Kind = avm1::SocketStep::Kind;
    auto peer = std::make_shared<avm1::SocketPeer>();
    // Text that does not parse as a JSON array gives the loop nothing to do, so the result is an
    // empty list; null is kept for a path that is empty or does not open.
    for (const QJsonValue& v : QJsonDocument::fromJson(f.readAll()).array()) {
        QJsonObject step = v.toObject();
        QString type = step.value("type").toString();
        if (type == QLatin1String("Receive"))
            peer->push_back({Kind::Receive, bytesOf(step.value("expected"))});
        else if (type == QLatin1String("Send"))
            peer->push_back({Kind::Send, bytesOf(step.value("payload"))});
        else if (type == QLatin1String("Disconnect"))
            peer->push_back({Kind::Disconnect, {}});
        else if (type == QLatin1String("WaitForDisconnect"))
            peer->push_back({Kind::WaitForDisconnect, {}});
    }
    return peer;
}

}  // namespace swf
