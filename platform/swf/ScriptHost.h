#pragma once

#include <QHash>
#include <QSet>
#include <memory>

#include "platform/swf/Timeline.h"
#include "platform/swf/avm1/ClipHost.h"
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

    void setRoot(Timeline* root) { root_ = root; }
    avm1::Vm& vm() { return vm_; }
    avm1::Object* objectFor(Timeline& t);
    void run(Timeline& t, const DoAction& actions);
    // onEnterFrame of every clip that has one.
    void enterFrame();
    bool quitRequested() const { return quit_; }

    bool getProperty(avm1::Object* clip, const QString& name, avm1::Value& out) override;
    bool setProperty(avm1::Object* clip, const QString& name, const avm1::Value& v) override;
    avm1::Object* parent(avm1::Object* clip) override;
    avm1::Object* root() override;
    bool alive(avm1::Object* clip) override { return timeline(clip) != nullptr; }
    QString targetPath(avm1::Object* clip) override;
    void gotoFrame(avm1::Object* clip, const avm1::Value& frame, bool play) override;
    void setPlaying(avm1::Object* clip, bool playing) override;
    void stepFrame(avm1::Object* clip, int delta) override;
    bool callMethod(avm1::Object* clip, const QString& name, std::vector<avm1::Value>& args,
                    avm1::Value& result) override;
    void fsCommand(const QString& command, const QString& args) override;

  private:
    static Timeline* timeline(avm1::Object* clip);
    DisplayObject* displayOf(const Timeline& t);
    QString nameOf(const Timeline& t);
    QString slashPath(const Timeline& t);

    std::shared_ptr<const Movie> movie_;
    InstanceBudget& budget_;
    std::vector<PendingActions>& queue_;
    Timeline* root_ = nullptr;
    avm1::Vm vm_;
    QHash<const Timeline*, avm1::Object*> objects_;
    QSet<const DoAction*> initDone_;
    bool quit_ = false;
};

}  // namespace swf
