#include "platform/swf/PointerInput.h"

#include "platform/swf/ColorMath.h"
#include "platform/swf/EventActions.h"
#include "platform/swf/Limits.h"
#include "platform/swf/ScriptHost.h"
#include "platform/swf/TextLayout.h"
#include "platform/swf/TextLinks.h"

namespace swf {

namespace {
constexpr int kMouseKey = 1;
constexpr int kTabKey = 9;
constexpr int kShiftKey = 16;
constexpr int kSpaceKey = 32;
constexpr int kEnterKey = 13;

struct ChangeInfo {
    uint32_t clipEvent;
    const char* method;
    uint8_t state;  // the button's state after it
    int sound;      // its slot in DefineButtonSound, or -1
};
// By Change; the button condition of each is the bit of the same index.
constexpr ChangeInfo kChanges[] = {
    {ClipEvent::RollOver, "onRollOver", 0x02, 1},
    {ClipEvent::RollOut, "onRollOut", 0x01, 0},
    {ClipEvent::Press, "onPress", 0x04, 2},
    {ClipEvent::Release, "onRelease", 0x02, 3},
    {ClipEvent::DragOut, "onDragOut", 0x02, -1},
    {ClipEvent::DragOver, "onDragOver", 0x04, -1},
    {ClipEvent::ReleaseOutside, "onReleaseOutside", 0x01, -1},
};

constexpr uint32_t kClipMouseEvents = ClipEvent::Press | ClipEvent::Release |
                                      ClipEvent::ReleaseOutside | ClipEvent::RollOver |
                                      ClipEvent::RollOut | ClipEvent::DragOver | ClipEvent::DragOut;

// The code a button's key-press condition names: the character typed, or
// 1..19 for the keys that type none.
int keyPressCode(int code, int ascii) {
    constexpr std::pair<int, int> kSpecial[] = {{37, 1},  {39, 2},  {36, 3},  {35, 4},  {45, 5},
                                                {46, 6},  {8, 8},   {13, 13}, {38, 14}, {40, 15},
                                                {33, 16}, {34, 17}, {9, 18},  {27, 19}};
    for (const auto& [key, press] : kSpecial)
        if (key == code) return press;
    return ascii >= 32 && ascii < 128 ? ascii : 0;
}

bool hasClipMouseEvents(const DisplayObject& o) {
    if (!o.events) return false;
    for (const EventHandler& h : *o.events)
        if (h.events & kClipMouseEvents) return true;
    return false;
}
}  // namespace

void PointerInput::move(QPointF at) {
    // A move to where the pointer is already moves nothing.
    if (moved_ && at == at_) return;
    moved_ = true;
    at_ = at;
    script_.geometry().setMouse(at);
    if (down_) dragSelect();
    queueMouseEvent(ClipEvent::MouseMove, "onMouseMove");
    std::optional<Target> now = targetAt(at);
    if (pressed_ && now && now != pressed_ && tracksAsMenu(*now)) {
        // A menu item takes the press over from the one first pressed.
        if (hover_ == pressed_) change(pressed_, DragOut);
        pressed_ = now;
        change(now, DragOver);
    } else if (pressed_) {
        bool wasOver = hover_ == pressed_, isOver = now == pressed_;
        if (wasOver && !isOver) change(pressed_, DragOut);
        if (!wasOver && isOver) change(pressed_, DragOver);
    } else if (now != hover_ && down_) {
        // Pressed elsewhere and dragged onto it.
        change(hover_, DragOut);
        change(now, DragOver);
    } else if (now != hover_) {
        change(hover_, RollOut);
        change(now, RollOver);
    }
    hover_ = now;
    script_.broadcast(script_.input().mouse, "onMouseMove");
}

// The left button counts as key 1 for Key.isDown and Key.isToggled.
void PointerInput::press() {
    avm1::InputState& input = script_.input();
    if (!input.toggled.insert(kMouseKey).second) input.toggled.erase(kMouseKey);
    input.keysDown.insert(kMouseKey);
    down_ = true;
    queueMouseEvent(ClipEvent::MouseDown, "onMouseDown");
    hover_ = targetAt(at_);
    pressed_ = hover_;
    if (root_) TextLinks::press(script_, *root_, at_);
    script_.broadcast(script_.input().mouse, "onMouseDown");
    // Clips hear the button go down before the focus moves, and what was
    // pressed hears it after.
    if (runQueued_) runQueued_();
    // Then a click gives the focus to the selectable field under it, and
    // takes it from whatever had it otherwise.
    QPointF local;
    avm1::Object* field = root_ ? fieldAt(*root_, QTransform(), at_, 0, &local) : nullptr;
    if (field || script_.focus().current()) script_.focus().set(field, KeyboardFocus::By::Click);
    // The caret goes where the click fell, in the field still there.
    selecting_.reset();
    if (TextFieldState* f = TextFieldHost::field(field); f && script_.focus().current() == field) {
        f->selectionBegin = f->selectionEnd = TextEntry::indexAt(*f, local);
        if (DisplayObject* d = script_.texts().displayOf(*f)) selecting_ = d->textField;
    }
    change(pressed_, Press);
}

// Dragging from a click in a field selects from where the click fell to
// where the pointer is, inside the field or out.
void PointerInput::dragSelect() {
    std::shared_ptr<TextFieldState> f = selecting_.lock();
    if (!f || !f->owner || f->owner->detached() || !f->script ||
        script_.focus().current() != f->script)
        return;
    DisplayObject* d = script_.texts().displayOf(*f);
    if (!d) return;
    QTransform m = ColorMath::toQt(d->matrix) * DisplayGeometry::toStage(*f->owner);
    bool invertible = false;
    QPointF local = m.inverted(&invertible).map(at_);
    if (invertible) f->selectionEnd = TextEntry::indexAt(*f, local);
}

void PointerInput::release() {
    script_.input().keysDown.erase(kMouseKey);
    down_ = false;
    selecting_.reset();
    queueMouseEvent(ClipEvent::MouseUp, "onMouseUp");
    std::optional<Target> now = targetAt(at_);
    if (pressed_) {
        bool over = now == pressed_;
        change(pressed_, over ? Release : ReleaseOutside);
        if (!over) change(now, RollOver);
    }
    pressed_.reset();
    hover_ = now;
    script_.broadcast(script_.input().mouse, "onMouseUp");
}

void PointerInput::wheel(int lines) {
    avm1::Object* o = root_ ? fieldAt(*root_, QTransform(), at_, 0) : nullptr;
    TextFieldState* f = TextFieldHost::field(o);
    if (!f || !f->mouseWheelEnabled) return;
    double to =
        std::clamp(f->scroll - std::clamp(lines, -1000, 1000), 1.0, TextLayout(*f).maxScroll(*f));
    f->scrolled = f->scrolled || to != f->scroll;
    f->scroll = to;
}

void PointerInput::keyDown(int code, int ascii) {
    avm1::InputState& input = script_.input();
    if (!input.keysDown.count(code) && !input.toggled.insert(code).second)
        input.toggled.erase(code);
    input.keysDown.insert(code);
    input.lastCode = code;
    input.lastAscii = ascii;
    if (root_) root_->queueEvent(ClipEvent::KeyDown, nullptr, queue_);
    callFocused("onKeyDown");
    bool taken = false;
    if (int press = keyPressCode(code, ascii); press && root_)
        queueKeyPress(*root_, press, 0, taken);
    script_.broadcast(input.key, "onKeyDown");
    keyTaken_ = taken;
    if (code == kTabKey) script_.focus().tab(input.keysDown.count(kShiftKey) > 0);
    // Space and Enter press the focused button or clip.
    if ((code == kSpaceKey || code == kEnterKey) && !taken) pressFocused();
}

void PointerInput::keyUp(int code, int ascii) {
    avm1::InputState& input = script_.input();
    input.keysDown.erase(code);
    input.lastCode = code;
    input.lastAscii = ascii;
    if (root_) root_->queueEvent(ClipEvent::KeyUp, nullptr, queue_);
    callFocused("onKeyUp");
    script_.broadcast(input.key, "onKeyUp");
}

bool PointerInput::activeAt(QPointF at) {
    return targetAt(at, false).has_value();
}

bool PointerInput::handAt(QPointF at) {
    std::optional<Target> t = targetAt(at, false);
    if (!t) return false;
    if (t->clip) return script_.flag(*t->clip, "useHandCursor");
    DisplayObject* o = resolve(*t);
    avm1::Object* button = o ? script_.buttons().existing(*t->owner, *o) : nullptr;
    return !button || script_.vm().toBool(script_.vm().get(button, "useHandCursor"));
}

std::optional<PointerInput::Target> PointerInput::targetOf(avm1::Object* o) {
    Timeline* owner = nullptr;
    if (DisplayObject* b = script_.buttons().button(o, &owner))
        return Target{owner, b->depth, b->characterId, nullptr};
    if (o && o->kind == avm1::ObjectKind::Clip && o->clip) {
        auto* t = static_cast<Timeline*>(o->clip);
        const DisplayObject* d = DisplayGeometry::placementOf(*t);
        if (d && t->parent()) return Target{t->parent(), d->depth, d->characterId, t};
    }
    return std::nullopt;
}

void PointerInput::highlight(avm1::Object* o) {
    std::optional<Target> lit = targetOf(o);
    change(hover_, RollOut);
    change(lit, RollOver);
    hover_ = lit;
}

void PointerInput::textInput(QString text) {
    if (!keyTaken_) entry_.type(text);
}

void PointerInput::textControl(QString command) {
    entry_.control(command);
}

void PointerInput::setClipboard(QString text) {
    entry_.setClipboard(text);
}

void PointerInput::compose(QString text) {
    entry_.compose(text);
}

void PointerInput::fieldLeft(TextFieldState& f) {
    entry_.left(f);
}

void PointerInput::focusLost() {
    script_.focus().set(nullptr, KeyboardFocus::By::Key);
}

void PointerInput::forget(const Timeline* t) {
    for (auto* target : {&hover_, &pressed_})
        if (*target && ((*target)->owner == t || (*target)->clip == t)) target->reset();
}

// The levels lie over the root, the highest on top. Script may have moved
// a level's root itself.
std::optional<PointerInput::Target> PointerInput::targetAt(QPointF at, bool readAreas) {
    std::vector<Timeline*> levels = script_.loader().levelsFromTop();
    if (root_) levels.push_back(root_);
    if (readAreas) {
        std::vector<avm1::Object*> clips;
        for (Timeline* level : levels) clipsWithHandlers(*level, clips, 0);
        areas_.read(clips);
        // A getter may have put the levels away.
        levels = script_.loader().levelsFromTop();
        if (root_) levels.push_back(root_);
    }
    std::optional<Target> found;
    for (Timeline* level : levels)
        if ((found = search(*level, DisplayGeometry::toStage(*level), at, 0))) break;
    areas_.clear();
    return found;
}

bool PointerInput::takesPointer(const DisplayObject& o) {
    return o.sprite && (hasClipMouseEvents(o) || script_.hasMouseHandler(*o.sprite));
}

void PointerInput::clipsWithHandlers(Timeline& t, std::vector<avm1::Object*>& out, int nesting) {
    if (nesting > Limits::kMaxInstanceNesting) return;
    auto& list = t.displayList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        DisplayObject& o = it->second;
        if (!o.visible || ButtonHost::isButton(t, o) || !o.sprite) continue;
        if (takesPointer(o)) {
            if (avm1::Object* object = script_.existingObject(*o.sprite)) out.push_back(object);
        } else {
            clipsWithHandlers(*o.sprite, out, nesting + 1);
        }
    }
}

// Topmost first. A clip with handlers takes the pointer for everything in
// it; one without lets it through to what it holds.
std::optional<PointerInput::Target> PointerInput::search(Timeline& t, const QTransform& m,
                                                         QPointF at, int nesting) {
    if (nesting > Limits::kMaxInstanceNesting) return std::nullopt;
    DisplayGeometry& geometry = script_.geometry().geometry();
    auto& list = t.displayList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        DisplayObject& o = it->second;
        if (!o.visible) continue;
        QTransform om = ColorMath::toQt(o.matrix) * m;
        Target target{&t, o.depth, o.characterId, o.sprite.get()};
        if (ButtonHost::isButton(t, o)) {
            if (geometry.hitsButton(t, o, om, at) && enabled(t, o)) return target;
        } else if (takesPointer(o)) {
            std::optional<bool> viaArea = areas_.hits(*o.sprite, geometry, at);
            bool hit = viaArea ? *viaArea : geometry.hits(o, om, at, true);
            if (hit && enabled(t, o)) return target;
        } else if (o.sprite) {
            if (auto inner = search(*o.sprite, om, at, nesting + 1)) return inner;
        }
    }
    return std::nullopt;
}

// Topmost first; a field that cannot be selected keeps the click from
// those beneath it.
avm1::Object* PointerInput::fieldAt(Timeline& t, const QTransform& m, QPointF at, int nesting,
                                    QPointF* local) {
    if (nesting > Limits::kMaxInstanceNesting) return nullptr;
    auto& list = t.displayList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        DisplayObject& o = it->second;
        if (!o.visible) continue;
        QTransform om = ColorMath::toQt(o.matrix) * m;
        bool invertible = false;
        QPointF p = om.inverted(&invertible).map(at);
        const Rect* box = o.textField ? &o.textField->bounds : nullptr;
        if (box && invertible && p.x() >= box->xMin && p.x() <= box->xMax && p.y() >= box->yMin &&
            p.y() <= box->yMax) {
            if (local) *local = p;
            return o.textField->selectable ? script_.texts().objectFor(*o.textField) : nullptr;
        }
        if (o.sprite)
            if (avm1::Object* inner = fieldAt(*o.sprite, om, at, nesting + 1, local)) return inner;
    }
    return nullptr;
}

// Script's enabled = false takes a button or clip out of the pointer's way.
bool PointerInput::enabled(Timeline& owner, const DisplayObject& o) {
    avm1::Object* object =
        o.sprite ? script_.existingObject(*o.sprite) : script_.buttons().existing(owner, o);
    if (!object) return true;
    avm1::Value v = script_.vm().get(object, "enabled");
    return v.isUndefined() || script_.vm().toBool(v);
}

bool PointerInput::tracksAsMenu(const Target& target) {
    if (target.clip) return script_.flag(*target.clip, "trackAsMenu");
    DisplayObject* o = resolve(target);
    const Character* c = o ? target.owner->movie().character(o->characterId) : nullptr;
    auto* b = c ? std::get_if<DefineButton>(c) : nullptr;
    return b && b->trackAsMenu;
}

DisplayObject* PointerInput::resolve(const Target& target) {
    if (!target.owner) return nullptr;
    auto& list = target.owner->displayList();
    auto it = list.find(target.depth);
    if (it == list.end() || it->second.characterId != target.characterId) return nullptr;
    return it->second.sprite.get() == target.clip ? &it->second : nullptr;
}

void PointerInput::change(const std::optional<Target>& target, Change c) {
    DisplayObject* o = target ? resolve(*target) : nullptr;
    if (!o) return;
    const ChangeInfo& info = kChanges[c];
    if (!target->clip) {
        target->owner->setButtonState(*o, info.state);
        buttonSound(*target->owner, *o, c);
        if (o->events)
            for (const EventHandler& h : *o->events)
                if (h.events & (1u << c)) queue_.push_back({target->owner, &h.actions, o->events});
        queue_.push_back({target->owner, nullptr, {}, info.method, int(o->depth)});
        return;
    }
    if (o->events)
        for (const EventHandler& h : *o->events)
            if (h.events & info.clipEvent) queue_.push_back({target->clip, &h.actions, o->events});
    queue_.push_back({target->clip, nullptr, {}, info.method});
}

// A button of a loaded movie names a sound of that movie.
void PointerInput::buttonSound(const Timeline& owner, const DisplayObject& button, Change c) {
    const Movie& movie = owner.movie();
    const DefineButtonSound* sounds = movie.buttonSound(button.characterId);
    int slot = kChanges[c].sound;
    if (!sounds || slot < 0 || !sounds->sounds[slot].soundId) return;
    StartSound& s = sounds_[{&movie, button.characterId, slot}];
    s.soundId = sounds->sounds[slot].soundId;
    s.info = sounds->sounds[slot].info;
    budget_.sounds.push_back({nullptr, &s, nullptr, nullptr, {}, &movie});
}

// Clips with a key-press event all hear it; of the buttons, only the first
// that has the key takes it.
void PointerInput::queueKeyPress(Timeline& t, int key, int nesting, bool& taken) {
    if (nesting > Limits::kMaxInstanceNesting) return;
    for (auto& [depth, o] : t.displayList()) {
        if (o.sprite) queueKeyPress(*o.sprite, key, nesting + 1, taken);
        if (!o.events) continue;
        bool button = !o.sprite;
        if (button && taken) continue;
        for (const EventHandler& h : *o.events) {
            bool clipPress = !button && (h.events & ClipEvent::KeyPress);
            if (h.key == key && (button || clipPress))
                queue_.push_back({button ? &t : o.sprite.get(), &h.actions, o.events});
            if (h.key == key && button) taken = true;
        }
    }
}

void PointerInput::callFocused(const char* method) {
    avm1::Object* f = script_.focus().current();
    if (!f || f->kind == avm1::ObjectKind::TextField) return;
    try {
        script_.vm().callMethod(f, method, {});
    } catch (const avm1::ScriptThrow&) {
    } catch (const avm1::ScriptAbort&) {
    }
}

// Space on a focused button or clip presses and releases it, unless a
// button took it as its key press; only while focus shows its rectangle
// there (the object's own _focusrect, else the movie's).
void PointerInput::pressFocused() {
    avm1::Object* f = script_.focus().current();
    std::optional<Target> t = targetOf(f);
    if (!t) return;
    avm1::Value own = script_.vm().get(f, "_focusrect");
    if (!(own.isBool() ? own.asBool() : script_.focus().showsRect())) return;
    change(t, Press);
    change(t, Release);
}

// Every clip hears the mouse's buttons and moves, wherever the pointer is.
void PointerInput::queueMouseEvent(uint32_t event, const char* method) {
    if (!root_) return;
    root_->queueEvent(event, method, queue_);
    queue_.push_back({root_, nullptr, {}, method});
}

}  // namespace swf
