#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>

#include "platform/swf/avm1/Value.h"

namespace swf::avm1 {

class Object;

// What the machine asks of the display list it drives. Movie clip objects
// carry a handle the host gave them; the host answers for that handle.
class ClipHost {
  public:
    virtual ~ClipHost() = default;
    // Display properties (_x, _currentframe, ...) and children by instance
    // name. False when `name` is neither.
    virtual bool getProperty(Object* clip, const QString& name, Value& out) = 0;
    // True when `name` is a display property, which is then set.
    virtual bool setProperty(Object* clip, const QString& name, const Value& value) = 0;
    virtual Object* parent(Object* clip) = 0;
    virtual Object* root() = 0;
    // False once the clip has left the display list.
    virtual bool alive(Object* clip) = 0;
    virtual QString targetPath(Object* clip) = 0;
    // The clip now at the path a clip that left the display list was made
    // at, or null: a reference to a removed clip finds its successor.
    virtual Object* successor(Object* clip) {
        (void)clip;
        return nullptr;
    }
    // Frame control: `frame` is a number from 1 or a label.
    virtual void gotoFrame(Object* clip, const Value& frame, bool play) = 0;
    virtual void setPlaying(Object* clip, bool playing) = 0;
    virtual void stepFrame(Object* clip, int delta) = 0;
    // Calls a display-list method of MovieClip by name; false when unknown.
    virtual bool callMethod(Object* clip, const QString& name, std::vector<Value>& args,
                            Value& result) = 0;
    // getURL("FSCommand:quit") and the like.
    virtual void fsCommand(const QString& command, const QString& args) = 0;
    // Sounds the movie exports by name: the length in milliseconds (none
    // for a name nothing exports), and playing or stopping one.
    virtual std::optional<double> soundDuration(const QString& exportName) {
        (void)exportName;
        return std::nullopt;
    }
    virtual void startSound(const QString& exportName, double offsetSeconds, int loops) {
        (void)exportName, (void)offsetSeconds, (void)loops;
    }
    virtual void stopSound(const QString& exportName) { (void)exportName; }
    // The folder local shared objects are kept in; empty keeps them for
    // the run only.
    virtual QString storageFolder() { return {}; }
    // The stage's size in pixels: the movie's frame.
    virtual std::pair<double, double> stageSize() { return {550, 400}; }
    // The bytes of a file the movie asks for by `url`, beside the movie;
    // nothing when it may not be read. A host without files reads none.
    virtual std::optional<QByteArray> readFile(const QString& url) {
        (void)url;
        return std::nullopt;
    }
};

}  // namespace swf::avm1
