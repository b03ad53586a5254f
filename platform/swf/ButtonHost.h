#pragma once

#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/swf/ClipEffects.h"
#include "platform/swf/Movie.h"
#include "platform/swf/Timeline.h"
#include "platform/swf/avm1/Vm.h"

namespace swf {

class ScriptHost;

// The button half of the script host: gives each button script names one
// object of kind Button, and each video the timeline placed one of kind
// Video; answers their display properties and paths, and finds the button
// a clip inside one of its parts belongs to. An object outlives its button;
// once the button has left, it stands for nothing.
class ButtonHost {
  public:
    ButtonHost(avm1::Vm& vm, ScriptHost& host) : vm_(vm), host_(host), effects_(vm) {}

    // The one object of the button at `button` in `owner`'s list.
    avm1::Object* objectFor(Timeline& owner, const DisplayObject& button);
    // The button an object stands for, and the timeline listing it; null
    // once the button has gone.
    DisplayObject* button(avm1::Object* o, Timeline** owner = nullptr);
    // Whether the character is a button of the movie `owner` plays.
    static bool isButton(const Timeline& owner, const DisplayObject& o);
    // Whether the object is one this host gives out: a button's or a video's.
    static bool placed(const avm1::Object* o) {
        return o && (o->kind == avm1::ObjectKind::Button || o->kind == avm1::ObjectKind::Video);
    }
    // The button whose shown parts hold the clip `t`, null when none does.
    DisplayObject* holding(const Timeline& t);
    bool getProperty(avm1::Object* o, const QString& name, avm1::Value& out);
    bool setProperty(avm1::Object* o, const QString& name, const avm1::Value& v);
    QString targetPath(avm1::Object* o);
    // getDepth: the depth as script counts it; undefined once gone.
    avm1::Value depth(avm1::Object* o);
    avm1::Object* parent(avm1::Object* o);
    // Calls the handler `method` of the button at `depth` of `owner`, when
    // script gave it one.
    void callHandler(Timeline& owner, Depth depth, const char* method);
    // Whether script gave the button `method`.
    bool hasHandler(Timeline& owner, const DisplayObject& button, const char* method);
    // The script object of a button if script has met it, else null.
    avm1::Object* existing(const Timeline& owner, const DisplayObject& button);
    // Told of each timeline as it goes.
    void forget(const Timeline* t);
    // The objects to keep while their buttons live.
    std::vector<avm1::Object*> roots();

  private:
    struct Ref {
        Timeline* owner = nullptr;
        Depth depth = 0;
        uint16_t characterId = 0;
        avm1::Object* object = nullptr;
        std::optional<int32_t> tabIndex;
        std::optional<bool> focusRect;
    };
    using Key = std::tuple<const Timeline*, Depth, uint16_t>;

    // The Flash 8 display properties a button has of a clip's.
    bool isEffect(const QString& name) const;

    avm1::Vm& vm_;
    ScriptHost& host_;
    ClipEffects effects_;
    std::map<Key, Ref> refs_;
};

}  // namespace swf
