#include "tools/swfrender/InputScript.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

#include "platform/swf/MoviePlayer.h"

namespace swf {

namespace {
struct NamedKey {
    const char* name;
    int code;
    int ascii;
};
constexpr NamedKey kKeys[] = {
    {"Backspace", 8, 8},  {"Tab", 9, 9},        {"Enter", 13, 13},   {"Shift", 16, 0},
    {"Control", 17, 0},   {"Alt", 18, 0},       {"CapsLock", 20, 0}, {"Escape", 27, 27},
    {"Space", 32, 32},    {"PageUp", 33, 0},    {"PageDown", 34, 0}, {"End", 35, 0},
    {"Home", 36, 0},      {"ArrowLeft", 37, 0}, {"ArrowUp", 38, 0},  {"ArrowRight", 39, 0},
    {"ArrowDown", 40, 0}, {"Insert", 45, 0},    {"Delete", 46, 127}};
}  // namespace

InputScript InputScript::load(const QString& path) {
    InputScript script;
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) return script;
    script.steps_.emplace_back();
    for (const QJsonValue& v : QJsonDocument::fromJson(f.readAll()).array()) {
        QJsonObject event = v.toObject();
        if (event.value("type").toString() == QLatin1String("Wait"))
            script.steps_.emplace_back();
        else
            script.steps_.back().push_back(event);
    }
    return script;
}

void InputScript::feed(MoviePlayer& player, size_t step) const {
    if (step >= steps_.size()) return;
    for (const QJsonObject& event : steps_[step]) give(player, event);
}

std::pair<int, int> InputScript::keyOf(const QJsonValue& key) {
    if (key.isObject()) {
        QString c = key.toObject().value("Char").toString();
        if (c.isEmpty()) return {0, 0};
        int ascii = c.at(0).unicode();
        return {c.at(0).toUpper().unicode(), ascii};
    }
    for (const NamedKey& k : kKeys)
        if (key.toString() == QLatin1String(k.name)) return {k.code, k.ascii};
    return {0, 0};
}

void InputScript::give(MoviePlayer& player, const QJsonObject& event) const {
    QString type = event.value("type").toString();
    QJsonArray pos = event.value("pos").toArray();
    bool mouse = type.startsWith(QLatin1String("Mouse"));
    // Positions are on the window's device pixels, which the stage is
    // fitted to as the movie's script asks; a window of no given size is
    // the movie's frame.
    if (mouse && pos.size() == 2) {
        QSizeF frame = StageFit::frameSize(player.movie().header().stage);
        QRectF window(QPointF(), window_.isEmpty() ? frame : window_);
        QPointF at = QPointF(pos[0].toDouble(), pos[1].toDouble()) / pixelRatio_;
        at = player.stageToWindow(window).inverted().map(at) / 20.0;
        player.mouseMove(at.x(), at.y());
    }
    if (type == QLatin1String("MouseDown")) player.mouseDown();
    if (type == QLatin1String("MouseUp")) player.mouseUp();
    if (type == QLatin1String("MouseWheel")) player.mouseWheel(event.value("lines").toInt());
    if (type == QLatin1String("FocusLost")) player.focusLost();
    if (type == QLatin1String("TextInput")) player.textInput(event.value("codepoint").toString());
    if (type == QLatin1String("TextControl")) player.textControl(event.value("code").toString());
    if (type == QLatin1String("ImePreedit")) player.compose(event.value("text").toString());
    if (type == QLatin1String("SetClipboardText"))
        player.setClipboard(event.value("text").toString());
    auto [code, ascii] = keyOf(event.value("key"));
    // Older recordings name a key by its code alone.
    if (!code && event.contains("key_code")) {
        code = std::clamp(event.value("key_code").toInt(), 0, 255);
        for (const NamedKey& k : kKeys)
            if (k.code == code) ascii = k.ascii;
    }
    if (code && type == QLatin1String("KeyDown")) player.keyDown(code, ascii);
    if (code && type == QLatin1String("KeyUp")) player.keyUp(code, ascii);
}

}  // namespace swf
