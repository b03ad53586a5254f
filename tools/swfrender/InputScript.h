#pragma once

#include <QJsonObject>
#include <QSizeF>
#include <QString>
#include <vector>

namespace swf {

class MoviePlayer;

// The mouse and keys a recorded test drives, read from its input.json: a
// list of events (MouseMove, MouseDown, MouseUp with "pos" in stage
// pixels; KeyDown, KeyUp with a named key or {"Char": c}) cut into steps by
// "Wait". Each step is given to the player after a frame.
class InputScript {
  public:
    // An absent or unreadable file gives no steps.
    static InputScript load(const QString& path);
    // Gives step `step` (from 0) to the player; nothing past the last.
    void feed(MoviePlayer& player, size_t step) const;
    size_t steps() const { return steps_.size(); }
    // The window the file's pointer positions are on, in pixels, and its
    // device pixels to a pixel.
    void setWindow(const QSizeF& size, double pixelRatio) {
        window_ = size;
        pixelRatio_ = pixelRatio;
    }

    // A named key's key code and the character it types, or {0, 0}.
    static std::pair<int, int> keyOf(const QJsonValue& key);

  private:
    void give(MoviePlayer& player, const QJsonObject& event) const;
    std::vector<std::vector<QJsonObject>> steps_;
    QSizeF window_;
    double pixelRatio_ = 1;
};

}  // namespace swf
