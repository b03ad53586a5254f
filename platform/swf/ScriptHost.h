#pragma once

#include <QHash>
#include <QSet>
#include <deque>
#include <memory>
#include <optional>

#include "platform/swf/ClipGeometry.h"
#include "platform/swf/TextFieldHost.h"
#include "platform/swf/Timeline.h"
#include "platform/swf/avm1/ClipHost.h"
#include "platform/swf/avm1/InputBuiltins.h"
#include "platform/swf/avm1/Vm.h"

namespace swf {

// Joins the script machine to the playing timelines: each timeline a script
// touches gets one movie clip object, and the machine's questions about
// clips are answered from the display list.
class ScriptHost : public avm1::ClipHost {
  public:
    ScriptHost(std::shared_ptr<const Movie> movie, InstanceBudget& budget,
               std::vector<PendingActions>& queue);
    ~ScriptHost() override;

    void setRoot(Timeline* root) {
        root_ = root;
        geometry_.setRoot(root);
    }
    avm1::Vm& vm() { return vm_; }
    avm1::Object* objectFor(Timeline& t);
    void run(Timeline& t, const DoAction& actions);
    // A queued entry: frame actions, an event handler's or a clip's method.
    void run(const PendingActions& p);
    // Frees script objects nothing refers to any more; between frames.
    void collectGarbage();
    // Whether script gave the clip a handler of the mouse (onPress,
    // onRelease, onRollOver, ...).
    bool hasMouseHandler(Timeline& t);
    // A property of the clip's object as a boolean; false for clips script
    // never touched.
    bool flag(Timeline& t, const char* name);
    // Calls `method` on the listeners of Key or Mouse.
    void broadcast(avm1::Object* broadcaster, const char* method);
    avm1::InputState& input() { return *input_; }
    ClipGeometry& geometry() { return geometry_; }
    bool quitRequested() const { return quit_; }
    // Text fields show their variables' values; after each run of scripts.
    void syncTextFields() {
        if (root_) texts_.syncVariables(*root_);
    }
    QString slashPath(const Timeline& t);

    bool getProperty(avm1::Object* clip, const QString& name, avm1::Value& out) override;
    bool setProperty(avm1::Object* clip, const QString& name, const avm1::Value& v) override;
    avm1::Object* parent(avm1::Object* clip) override;
    avm1::Object* root() override;
    bool alive(avm1::Object* clip) override {
        return timeline(clip) != nullptr || TextFieldHost::field(clip) != nullptr;
    }
    QString targetPath(avm1::Object* clip) override;
    avm1::Object* successor(avm1::Object* clip) override;
    void gotoFrame(avm1::Object* clip, const avm1::Value& frame, bool play) override;
    void setPlaying(avm1::Object* clip, bool playing) override;
    void stepFrame(avm1::Object* clip, int delta) override;
    bool callMethod(avm1::Object* clip, const QString& name, std::vector<avm1::Value>& args,
                    avm1::Value& result) override;
    void fsCommand(const QString& command, const QString& args) override;
    std::optional<QByteArray> readFile(const QString& url) override;
    std::pair<double, double> stageSize() override;
    QString storageFolder() override { return storageFolder_; }
    std::optional<double> soundDuration(const QString& exportName) override;
    void startSound(const QString& exportName, double offsetSeconds, int loops) override;
    void stopSound(const QString& exportName) override;
    void setStorageFolder(const QString& folder) { storageFolder_ = folder; }

  private:
    static Timeline* timeline(avm1::Object* clip);
    void playScriptSound(StartSound s);
    // The display-list methods of MovieClip.
    avm1::Value attachChild(Timeline& parent, uint16_t characterId, const avm1::Value& name,
                            const avm1::Value& depth, const avm1::Value& init);
    avm1::Value duplicate(Timeline& t, std::vector<avm1::Value>& args);
    void remove(Timeline& t);
    void swapDepths(Timeline& t, const avm1::Value& other);
    avm1::Value instanceAt(Timeline& t, const avm1::Value& depth);
    // What script gets for a child: its own object, the clip for a shape,
    // static text or bitmap, or null (buttons and videos have none yet).
    avm1::Object* scriptObject(Timeline& parent, DisplayObject& child);
    double nextHighestDepth(Timeline& t);
    // A script depth as a display-list depth, if it has one.
    std::optional<uint16_t> listDepth(const avm1::Value& depth);
    DisplayObject* displayOf(const Timeline& t);
    QString nameOf(const Timeline& t);
    void callHandler(Timeline& t, const char* method);
    void callFrame(Timeline& t, const avm1::Value& frame);

    std::shared_ptr<const Movie> movie_;
    InstanceBudget& budget_;
    std::vector<PendingActions>& queue_;
    Timeline* root_ = nullptr;
    avm1::Vm vm_;
    TextFieldHost texts_;
    ClipGeometry geometry_;
    std::shared_ptr<avm1::InputState> input_;
    QHash<const Timeline*, avm1::Object*> objects_;
    QSet<const DoAction*> initDone_;
    TimelineDef emptyClip_;  // what createEmptyMovieClip plays
    bool quit_ = false;
    QString storageFolder_;
    // The records of sounds scripts started, which the sound events point
    // to; more are kept than events can wait untaken, so none dangles.
    std::deque<StartSound> scriptSounds_;
};

}  // namespace swf
