#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/swf/DisplayObject.h"
#include "platform/swf/Movie.h"
#include "platform/swf/SoundEvent.h"

namespace swf {

class ClipBitmaps;
class ClipDrawing;
class Timeline;

// Frame actions waiting to run, and the timeline they act on (null once that
// timeline is gone). Event handlers' actions come with the list that holds
// them, which may outlive the object placed with it; a method entry calls
// the clip's handler of that name (onEnterFrame, onUnload, ...) if it has one.
// The method of a queued entry that runs the class script registered for
// the clip's sprite (Object.registerClass) on it.
inline constexpr char kConstructClass[] = "(class constructor)";
// The method of a queued entry that takes a clip off its parent's list
// once its unload handlers, queued before it, have run.
inline constexpr char kFinishRemoval[] = "(finish removal)";

struct PendingActions {
    Timeline* target;
    const DoAction* actions = nullptr;
    std::shared_ptr<const EventHandlers> owner = {};
    const char* method = nullptr;
    int buttonDepth = -1;  // a method of the button at this depth of target, not of target
};

// What the timelines of one player share: the count of sprite instances
// alive, to keep within the limits, and the sounds met since the player
// last took them.
struct InstanceBudget {
    size_t alive = 0;
    std::vector<SoundEvent> sounds;
    // Told of each timeline as it goes, so script objects let go of it.
    std::function<void(const Timeline*)> destroyed;
    // Objects placed without a name are called "instance1", "instance2", ...
    uint32_t unnamed = 0;
    // What runs before the frame's actions: the frame's init actions, which
    // register the classes the clips it places are made as, then the clip
    // events initialize and construct, each in the order the clips were made.
    std::vector<PendingActions> initActions, initialize, construct;
    // Clips taken off the display list, kept until their unload handlers ran.
    std::vector<DisplayObject> removed;
    int swfVersion = 0;
    // Every timeline made, oldest first, null once gone: a tick moves them
    // on newest first, whatever their nesting, as the reference player's
    // list of clips does.
    std::vector<Timeline*> order;
};

// A playing timeline, the root's or a sprite instance's: its display list by
// depth and its current frame. Entering a frame applies its place and remove
// tags and queues its actions; the caller runs the queue.
class Timeline {
  public:
    // Depths from here up are script's (its depth 0 and above): the frames
    // of a timeline do not place or rebuild there.
    static constexpr uint16_t kFirstScriptDepth = 16384;

    Timeline(const Movie& movie, const TimelineDef& def, InstanceBudget& budget, int nesting,
             std::vector<PendingActions>& queue);
    ~Timeline();
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;

    uint32_t currentFrame() const { return frame_; }
    uint32_t frameCount() const { return static_cast<uint32_t>(def_.frames.size()); }
    const TimelineDef& definition() const { return def_; }
    bool playing() const { return playing_; }
    void setPlaying(bool playing) { playing_ = playing; }
    const std::map<Depth, DisplayObject>& displayList() const { return list_; }
    std::map<Depth, DisplayObject>& displayList() { return list_; }
    // The timeline this one is a sprite instance in; null for the root.
    Timeline* parent() const { return parent_; }
    // Queues the handlers of `event` to run on `target`, then its `method`.
    static void queueHandlers(const std::shared_ptr<const EventHandlers>& events, Timeline* target,
                              uint32_t event, const char* method,
                              std::vector<PendingActions>& queue);
    static void queueHandlers(const DisplayObject& o, Timeline* target, uint32_t event,
                              const char* method, std::vector<PendingActions>& queue) {
        queueHandlers(o.events, target, event, method, queue);
    }
    // This timeline and those holding it, for the mixes its sounds take.
    SoundOwners soundOwners() const;
    // The root's own placement, which script may move, scale and colour
    // (other timelines are placed by their parent's list); null until then.
    DisplayObject* rootPlacement() const { return rootPlacement_.get(); }
    // Where in its parent's list this timeline was last found: a guess that
    // saves the search while nothing moved it.
    Depth placedAtHint() const { return placedAtHint_; }
    void setPlacedAtHint(Depth depth) const { placedAtHint_ = depth; }
    DisplayObject& placeRoot();
    // setMask: the clip whose shapes this one shows through, and the clip
    // this one masks (a mask is not drawn itself). Links drop when either
    // clip goes or another takes its place.
    Timeline* scriptMask() const { return scriptMask_; }
    Timeline* masking() const { return masking_; }
    // Whether the player has moved this timeline on since it was made.
    bool advanced() const { return advanced_; }
    // Whether it plays a movie loaded into a clip, whose first frame ran as
    // it came.
    bool playsLoadedMovie() const { return loadedMovie_; }
    void setScriptMask(Timeline* mask);
    // What script drew into it (null: nothing yet), and the drawing to add to.
    ClipDrawing* drawing() const { return drawing_.get(); }
    ClipDrawing& draw();
    // The bitmaps script attached (null: none yet), and the list to add to.
    ClipBitmaps* bitmaps() const { return bitmaps_.get(); }
    ClipBitmaps& attachedBitmaps();
    // Taken off the display list, itself or a parent, and waiting only for
    // its unload handlers: script no longer finds it.
    bool detached() const;
    // The 0-based frame of a label, or -1.
    int64_t labelFrame(const std::string& label) const;
    // The actions a frame holds (0-based), in file order.
    std::vector<const DoAction*> frameActions(uint32_t frame) const;

    // One tick of this timeline alone: its next frame when playing. `loop`
    // decides what happens after the last frame.
    void step(std::vector<PendingActions>& queue, bool loop = true);
    // One tick of every timeline of the player that this one belongs to,
    // newest first; the root's `loop` decides what follows its last frame.
    void advanceAll(std::vector<PendingActions>& queue, bool loop = true);
    // A sprite instance made by script at `depth`, replacing what is there;
    // null past the instance limits.
    Timeline* attach(Depth depth, uint16_t characterId, const TimelineDef& def,
                     const std::string& name);
    // A copy of a button or a video this timeline shows, made by script at
    // `depth` with its placement, replacing what is there; null past the
    // instance limits.
    DisplayObject* attachCopy(Depth depth, const DisplayObject& source, const std::string& name);
    // Takes the object at `depth` off the list; its clips' unload handlers
    // are queued, children's first.
    void removeAt(Depth depth);
    // Script removes a clip with unload handlers: the reference keeps it on
    // the list, at `parked` below everything, and script finds it by name
    // until the handlers, queued now, have run; then it goes.
    void removeAfterUnload(Depth depth, Depth parked);
    void finishRemoval(Timeline& clip);
    // Shows a button's state (up 0x01, over 0x02, down 0x04, hit 0x08):
    // parts in both states stay as they are.
    void setButtonState(DisplayObject& button, uint8_t state);
    // Queues the handlers of `event` of every clip below this timeline,
    // children before their parents, with the method named `method`.
    void queueEvent(uint32_t event, const char* method, std::vector<PendingActions>& queue);
    // Jumps to a frame (past the end means the last), applying the frames
    // between and queueing the actions of the frame arrived at, if
    // `runActions`.
    void gotoFrame(uint32_t frame, std::vector<PendingActions>& queue, bool runActions = true);
    // The movie whose characters this timeline places: a movie loaded into
    // a clip or a level has its own.
    const Movie& movie() const { return movie_; }
    // Plays `def` of `movie` in place of the sprite at `depth` (a movie
    // loaded into that clip). The timeline it replaces leaves as a removed
    // clip does, its clips' unload handlers queued. Null, and nothing
    // changed, when no clip is there or past the instance limits.
    Timeline* load(Depth depth, const Movie& movie, const TimelineDef& def);
    // Takes a timeline without a parent (a level) off the stage: script no
    // longer finds it, and its clips' unload handlers are queued.
    void leave();
    // The same without the unload handlers: a level script unloads goes
    // unannounced.
    void leaveUnheard() { detached_ = true; }

  private:
    void enter(uint32_t frame, std::vector<PendingActions>& queue, bool runActions);
    void rebuildTo(uint32_t frame, std::vector<PendingActions>& queue, bool runActions = true);
    void skipTransients(uint32_t from, uint32_t to);
    void place(const PlaceObject& p, std::vector<PendingActions>& queue);
    void adopt(Timeline& child, size_t met);
    void instantiate(DisplayObject& o, std::vector<PendingActions>& queue, int nesting);
    void makeParts(DisplayObject& o, const DefineButton& b, std::vector<PendingActions>& queue,
                   int nesting, std::vector<DisplayObject>* reuse = nullptr);
    void startEvents(DisplayObject& o, std::vector<PendingActions>& queue);
    void retire(DisplayObject&& o);
    void queueUnload(const DisplayObject& o);
    void keepUntilUnloaded(DisplayObject&& o);
    static void modify(DisplayObject& o, const PlaceObject& p);

    const Movie& movie_;
    const TimelineDef& def_;
    InstanceBudget& budget_;
    std::vector<PendingActions>& queue_;
    int nesting_;
    size_t orderAt_ = 0;  // where it is in budget_.order
    Timeline* parent_ = nullptr;
    uint32_t frame_ = 0;
    bool playing_ = true;
    bool detached_ = false;
    std::unique_ptr<ClipDrawing> drawing_;
    std::unique_ptr<ClipBitmaps> bitmaps_;
    std::map<Depth, DisplayObject> list_;
    std::map<Depth, DisplayObject> reusable_;  // old objects during a rewind
    std::unique_ptr<DisplayObject> rootPlacement_;
    mutable Depth placedAtHint_ = 0;
    Timeline* scriptMask_ = nullptr;
    Timeline* masking_ = nullptr;
    bool advanced_ = false;
    bool loadedMovie_ = false;
    std::set<std::pair<uint32_t, size_t>> skipped_;  // place tags a jump passes over
};

}  // namespace swf
