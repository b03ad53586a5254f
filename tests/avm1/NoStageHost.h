#pragma once

#include "platform/swf/avm1/ClipHost.h"

namespace swf::avm1 {

// A host with no display list: every clip question finds nothing. Tests
// derive from it and answer only what they look at.
class NoStageHost : public ClipHost {
  public:
    bool getProperty(Object*, const QString&, Value&) override { return false; }
    bool setProperty(Object*, const QString&, const Value&) override { return false; }
    Object* parent(Object*) override { return nullptr; }
    Object* root() override { return nullptr; }
    bool alive(Object*) override { return false; }
    QString targetPath(Object*) override { return {}; }
    void gotoFrame(Object*, const Value&, bool) override {}
    void setPlaying(Object*, bool) override {}
    void stepFrame(Object*, int) override {}
    bool callMethod(Object*, const QString&, std::vector<Value>&, Value&) override { return false; }
    void fsCommand(const QString&, const QString&) override {}
};

}  // namespace swf::avm1
