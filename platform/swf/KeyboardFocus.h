#pragma once

#include <QPointF>
#include <functional>
#include <optional>
#include <vector>

#include "platform/swf/Timeline.h"
#include "platform/swf/avm1/Vm.h"

namespace swf {

class ScriptHost;
class TextFieldState;

// The one object that has the keyboard: a text field, a button or a clip.
// Moving it tells the object losing it, then the one gaining it, then
// Selection's listeners; buttons and clips also roll out and over as the
// pointer would make them. Tab walks the objects in tab order: by their
// tabIndex when script gave any one, else by where they stand.
class KeyboardFocus {
  public:
    KeyboardFocus(avm1::Vm& vm, ScriptHost& host, std::vector<PendingActions>& queue)
        : vm_(vm), host_(host), queue_(queue) {}
    void setRoot(Timeline* root) { root_ = root; }
    // Selection, to tell its listeners.
    void setSelection(avm1::Object* selection) { selection_ = selection; }
    // What shows the focus as the pointer would: rolls the button or clip
    // lit last out and `o` (a button or clip, or null) over, queueing what
    // that runs. And what runs the queue at once.
    void setHighlight(std::function<void(avm1::Object*)> highlight, std::function<void()> settle) {
        highlight_ = std::move(highlight);
        settle_ = std::move(settle);
    }

    // What has the focus, while it is on the stage.
    avm1::Object* current();
    // Whether the object can take the focus: text fields and buttons, and
    // clips with focusEnabled or a mouse handler; never the root.
    bool focusable(avm1::Object* o);
    // Who moves the focus: script's moves queue the roll-overs to run
    // after the script, the keyboard's run them first, and a click leaves
    // the light with what the pointer is over.
    enum class By { Script, Key, Click };
    // Moves the focus (null: nowhere). False when `next` cannot take it.
    bool set(avm1::Object* next, By by);
    // When `o` has the focus and hides or leaves, the focus goes nowhere,
    // told while `o` still has it.
    void lose(avm1::Object* o);
    // The same when what has the focus is clip `t` or inside it.
    void loseWithin(Timeline& t);
    // The Tab key: the next (or previous) object in tab order.
    void tab(bool backward);
    // The object a path names ("_level0.a.b", "/a/b"), or null.
    avm1::Object* resolve(const QString& path);
    // A tabIndex script writes to a clip or button: undefined clears it;
    // numbers are cut to 32-bit integers, those out of range and NaN to
    // the least one.
    static std::optional<int32_t> tabIndexOf(avm1::Vm& vm, const avm1::Value& v);
    // The same for a clip, holding `current` (none: no tabIndex): what is
    // no number is kept as it came, except that a clip at the least
    // integer stays there.
    static std::optional<avm1::Value> clipTabIndex(avm1::Vm& vm,
                                                   const std::optional<avm1::Value>& current,
                                                   const avm1::Value& v);
    // Told of the field the focus leaves, before anyone hears it moved.
    void setLeaving(std::function<void(TextFieldState&)> leaving) { leaving_ = std::move(leaving); }
    // The root's _focusrect: whether focus shows as a rectangle. Null and
    // undefined leave it; objects turn it off; a number or a string does
    // unless it reads as zero.
    bool showsRect() const { return showsRect_; }
    void setShowsRect(const avm1::Value& v);
    // Before version 6 every object's _focusrect is the root's, read as a
    // number; from 6 each has its own.
    bool rectShared() const { return vm_.version() < 6; }
    avm1::Value rootRect() const {
        return rectShared() ? avm1::Value(showsRect_ ? 1.0 : 0.0) : avm1::Value(showsRect_);
    }
    // _focusrect of another clip, a button or a field as kept: none (the
    // root's holds) for null and undefined, else true or false.
    static std::optional<bool> ownRect(avm1::Vm& vm, const avm1::Value& v);
    static avm1::Value rectValue(const std::optional<bool>& rect) {
        return rect ? avm1::Value(*rect) : avm1::Value(avm1::Null{});
    }
    // The object to keep alive for the collector, if any.
    avm1::Object* root() const { return focus_; }

  private:
    struct Candidate {
        avm1::Object* object = nullptr;
        QPointF at;        // its box's top left on the stage, twips
        double index = 0;  // tabIndex, when it has one
        bool indexed = false;
        bool automatic = false;  // in the order by position
    };
    void collect(Timeline& t, std::vector<Candidate>& out, int nesting);
    bool namesMouseHandler(avm1::Object* o);
    void consider(avm1::Object* o, const DisplayObject& d, const QTransform& m, bool byDefault,
                  std::vector<Candidate>& out);

    avm1::Vm& vm_;
    ScriptHost& host_;
    std::vector<PendingActions>& queue_;
    Timeline* root_ = nullptr;
    avm1::Object* selection_ = nullptr;
    avm1::Object* focus_ = nullptr;
    avm1::Object* losing_ = nullptr;  // told it loses the focus as it leaves
    bool showsRect_ = true;
    std::function<void(avm1::Object*)> highlight_;
    std::function<void()> settle_;
    std::function<void(TextFieldState&)> leaving_;
};

}  // namespace swf
