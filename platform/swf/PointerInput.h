#pragma once

#include <QPointF>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/swf/HitAreas.h"
#include "platform/swf/Movie.h"
#include "platform/swf/TextEntry.h"
#include "platform/swf/Timeline.h"
#include "platform/swf/avm1/Object.h"

namespace swf {

class ScriptHost;

// Mouse and keys for a playing movie: finds the button or the clip with
// mouse handlers under the pointer, moves buttons through their states
// (idle, over, down, dragged out) and queues what each change asks for:
// button actions and sounds, clip events, the handlers script gave clips,
// and the Key and Mouse listeners. The caller runs the queue.
class PointerInput {
  public:
    PointerInput(ScriptHost& script, InstanceBudget& budget, std::vector<PendingActions>& queue)
        : script_(script), budget_(budget), queue_(queue), entry_(script), areas_(script) {}
    void setRoot(Timeline* root) { root_ = root; }
    // Runs what is queued so far, for a press to go on after.
    void setRunQueued(std::function<void()> run) { runQueued_ = std::move(run); }

    // The pointer at a point of the stage, in twips.
    void move(QPointF at);
    void press();
    void release();
    // A key by its key code and the character it types (0: none).
    void keyDown(int code, int ascii);
    void keyUp(int code, int ascii);
    // Whether a button or a clip with mouse handlers is under the point.
    bool activeAt(QPointF at);
    // Whether the pointer shows a hand there: over buttons, and over clips
    // with handlers whose useHandCursor is on.
    bool handAt(QPointF at);
    // Told of each timeline as it goes.
    void forget(const Timeline* t);
    // The keyboard's focus lights `o` (a button or clip; null: nothing) as
    // the pointer would, taking the light from what had it.
    void highlight(avm1::Object* o);
    // The window lost the keyboard: the light goes out and the focus with it.
    void focusLost();
    // The wheel scrolls the field under the pointer by its lines.
    void wheel(int lines);
    // Text typed after a key went down; none when a button took that key.
    void textInput(QString text);
    // An editing command for the focused field (see TextEntry).
    void textControl(QString command);
    void setClipboard(QString text);
    void compose(QString text);
    // The focus left a field.
    void fieldLeft(TextFieldState& f);

  private:
    // A button in its timeline's list, or a clip with handlers.
    struct Target {
        Timeline* owner = nullptr;
        Depth depth = 0;
        uint16_t characterId = 0;
        Timeline* clip = nullptr;
        bool operator==(const Target&) const = default;
    };
    enum Change { RollOver, RollOut, Press, Release, DragOut, DragOver, ReleaseOutside };

    // With `readAreas`, the clips' hit areas are read first (script may
    // run); without, clips take the pointer on their own shapes.
    std::optional<Target> targetAt(QPointF at, bool readAreas = true);
    std::optional<Target> search(Timeline& t, const QTransform& m, QPointF at, int nesting);
    // The clips a search may stop at, in its order.
    void clipsWithHandlers(Timeline& t, std::vector<avm1::Object*>& out, int nesting);
    bool takesPointer(const DisplayObject& o);
    DisplayObject* resolve(const Target& target);
    bool tracksAsMenu(const Target& target);
    bool enabled(Timeline& owner, const DisplayObject& o);
    // The field under `at` (its own space's point in `local`).
    avm1::Object* fieldAt(Timeline& t, const QTransform& m, QPointF at, int nesting,
                          QPointF* local = nullptr);
    void change(const std::optional<Target>& target, Change c);
    void buttonSound(const Timeline& owner, const DisplayObject& button, Change c);
    void queueKeyPress(Timeline& t, int key, int nesting, bool& taken);
    // The button or clip a script object stands for.
    std::optional<Target> targetOf(avm1::Object* o);
    // Calls a method of the focused button or clip at once.
    void callFocused(const char* method);
    void pressFocused();
    void queueMouseEvent(uint32_t event, const char* method);
    void dragSelect();

    ScriptHost& script_;
    InstanceBudget& budget_;
    std::vector<PendingActions>& queue_;
    Timeline* root_ = nullptr;
    QPointF at_;
    bool moved_ = false;  // the pointer has been somewhere
    bool down_ = false;
    bool keyTaken_ = false;  // a button took the last key as its key press
    TextEntry entry_;
    HitAreas areas_;
    std::optional<Target> hover_;    // under the pointer
    std::optional<Target> pressed_;  // pressed and not yet released
    std::function<void()> runQueued_;
    std::weak_ptr<TextFieldState> selecting_;  // the field a press began selecting in
    // Button sounds handed out, by movie, button and state change.
    std::map<std::tuple<const Movie*, uint16_t, int>, StartSound> sounds_;
};

}  // namespace swf
