#include "platform/swf/Timeline.h"

#include <algorithm>

#include "platform/swf/ClipBitmaps.h"
#include "platform/swf/ClipDrawing.h"
#include "platform/swf/FilterParser.h"
#include "platform/swf/Limits.h"
#include "platform/swf/TextFieldState.h"

namespace swf {

namespace {
DisplayObject* samePart(std::vector<DisplayObject>& parts, const ButtonRecord& r) {
    for (DisplayObject& p : parts)
        if (p.depth == r.depth && p.characterId == r.characterId) return &p;
    return nullptr;
}
}  // namespace

Timeline::Timeline(const Movie& movie, const TimelineDef& def, InstanceBudget& budget, int nesting,
                   std::vector<PendingActions>& queue)
    : movie_(movie), def_(def), budget_(budget), queue_(queue), nesting_(nesting) {
    ++budget_.alive;
    orderAt_ = budget_.order.size();
    budget_.order.push_back(this);
    enter(0, queue, true);
}

// Actions queued for a timeline that goes away must not run on it.
Timeline::~Timeline() {
    setScriptMask(nullptr);
    if (masking_) masking_->scriptMask_ = nullptr;
    --budget_.alive;
    if (budget_.destroyed) budget_.destroyed(this);
    if (orderAt_ < budget_.order.size() && budget_.order[orderAt_] == this)
        budget_.order[orderAt_] = nullptr;
    for (auto* q : {&queue_, &budget_.initActions, &budget_.initialize, &budget_.construct})
        for (PendingActions& p : *q)
            if (p.target == this) p.target = nullptr;
}

void Timeline::setScriptMask(Timeline* mask) {
    if (mask == this) mask = nullptr;
    if (scriptMask_) scriptMask_->masking_ = nullptr;
    scriptMask_ = mask;
    if (!mask) return;
    if (mask->masking_) mask->masking_->scriptMask_ = nullptr;
    mask->masking_ = this;
}

DisplayObject& Timeline::placeRoot() {
    if (!rootPlacement_) rootPlacement_ = std::make_unique<DisplayObject>();
    return *rootPlacement_;
}

ClipDrawing& Timeline::draw() {
    if (!drawing_) drawing_ = std::make_unique<ClipDrawing>();
    return *drawing_;
}

ClipBitmaps& Timeline::attachedBitmaps() {
    if (!bitmaps_) bitmaps_ = std::make_unique<ClipBitmaps>();
    return *bitmaps_;
}

bool Timeline::detached() const {
    // Only the clip taken off carries the flag; walking up the parents finds it for everything
    // nested inside.
    for (const Timeline* t = this; t; t = t->parent_)
        if (t->detached_) return true;
    return false;
}

std::vector<const DoAction*> Timeline::frameActions(uint32_t frame) const {
    std::vector<const DoAction*> out;
    if (frame >= def_.frames.size()) return out;
    // The pointers lead into the definition, not into copies.
    for (const FrameItem& item : def_.frames[frame])
        if (auto* a = std::get_if<DoAction>(&item)) out.push_back(a);
    return out;
}

// Labels match whatever the case of their ASCII letters; the first frame
// with the label wins.
int64_t Timeline::labelFrame(const std::string& label) const {
    auto it = def_.labels.find(label);
    if (it != def_.labels.end()) return int64_t(it->second);
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : int(c); };
    int64_t best = -1;
    for (const auto& [name, frame] : def_.labels) {
        bool same =
            name.size() == label.size() &&
            std::equal(name.begin(), name.end(), label.begin(), [&](char a, char b) {
                return lower(static_cast<unsigned char>(a)) == lower(static_cast<unsigned char>(b));
            });
        if (same && (best < 0 || frame < best)) best = int64_t(frame);
    }
    return best;
}

void Timeline::step(std::vector<PendingActions>& queue, bool loop) {
    advanced_ = true;
    if (!playing_ || frameCount() <= 1) return;
    if (frame_ + 1 < frameCount()) return enter(frame_ + 1, queue, true);
    if (!def_.loops) return;
    if (!loop) {
        playing_ = false;
        return;
    }
    rebuildTo(0, queue);
}

// Clips made during the tick wait for the next: their first frame has run.
// A clip a frame takes off the list moves on no more.
void Timeline::advanceAll(std::vector<PendingActions>& queue, bool loop) {
    auto& order = budget_.order;
    std::erase(order, nullptr);
    for (size_t i = 0; i < order.size(); ++i) order[i]->orderAt_ = i;
    for (size_t i = order.size(); i-- > 0;) {
        Timeline* t = order[i];
        if (t && !t->detached()) t->step(queue, t->parent_ ? true : loop);
    }
}

Timeline* Timeline::attach(Depth depth, uint16_t characterId, const TimelineDef& def,
                           const std::string& name) {
    if (nesting_ + 1 > Limits::kMaxInstanceNesting || budget_.alive >= Limits::kMaxInstances)
        return nullptr;
    DisplayObject o;
    o.characterId = characterId;
    o.depth = depth;
    o.name = name;
    size_t met = budget_.sounds.size();
    o.sprite = std::make_unique<Timeline>(movie_, def, budget_, nesting_ + 1, queue_);
    adopt(*o.sprite, met);
    Timeline* made = o.sprite.get();
    list_.insert_or_assign(depth, std::move(o));
    return made;
}

DisplayObject* Timeline::attachCopy(Depth depth, const DisplayObject& source,
                                    const std::string& name) {
    if (budget_.alive >= Limits::kMaxInstances) return nullptr;
    DisplayObject o;
    o.characterId = source.characterId;
    o.depth = depth;
    o.name = name;
    o.copyPlacement(source);
    o.ratio = source.ratio;
    o.blendMode = source.blendMode;
    o.filters = source.filters;
    o.events = source.events;
    instantiate(o, queue_, nesting_);
    return &list_.insert_or_assign(depth, std::move(o)).first->second;
}

Timeline* Timeline::load(Depth depth, const Movie& movie, const TimelineDef& def) {
    auto it = list_.find(depth);
    if (it == list_.end() || !it->second.sprite || budget_.alive >= Limits::kMaxInstances)
        return nullptr;
    DisplayObject& o = it->second;
    DisplayObject gone;
    gone.sprite = std::move(o.sprite);
    gone.sprite->leave();
    int nesting = gone.sprite->nesting_;
    budget_.removed.push_back(std::move(gone));
    // What the clip showed of its own character goes: it plays the new movie,
    // unsmoothed until script asks again.
    o.characterId = 0;
    o.children.clear();
    o.forceSmoothing = false;
    size_t met = budget_.sounds.size();
    o.sprite = std::make_unique<Timeline>(movie, def, budget_, nesting, queue_);
    o.sprite->loadedMovie_ = true;
    adopt(*o.sprite, met);
    return o.sprite.get();
}

void Timeline::leave() {
    detached_ = true;
    queueEvent(ClipEvent::Unload, "onUnload", queue_);
}

void Timeline::gotoFrame(uint32_t frame, std::vector<PendingActions>& queue, bool runActions) {
    frame = std::min(frame, frameCount() - 1);
    if (frame == frame_) return;
    if (frame < frame_) return rebuildTo(frame, queue, runActions);
    skipTransients(frame_ + 1, frame);
    while (frame_ < frame) enter(frame_ + 1, queue, runActions && frame_ + 1 == frame);
    skipped_.clear();
}

// A jump passes over frames at once: a clip placed on the way and taken off
// again before it lands is never made, and its first frame never runs.
void Timeline::skipTransients(uint32_t from, uint32_t to) {
    skipped_.clear();
    // Per depth, the place tags since a clip was placed there on the way.
    std::map<Depth, std::vector<std::pair<uint32_t, size_t>>> placed;
    for (uint32_t f = from; f <= to && f < frameCount(); ++f) {
        const auto& items = def_.frames[f];
        for (size_t i = 0; i < items.size(); ++i) {
            auto* p = std::get_if<PlaceObject>(&items[i]);
            auto* r = std::get_if<RemoveObject>(&items[i]);
            if (!p && !r) continue;
            auto it = placed.find(p ? p->depth : r->depth);
            bool fresh = p && p->characterId && !p->move;
            // A new clip at the depth, or none, ends the one placed before.
            if (it != placed.end() && (fresh || r)) {
                skipped_.insert(it->second.begin(), it->second.end());
                placed.erase(it);
                it = placed.end();
            }
            if (fresh)
                placed[p->depth].push_back({f, i});
            else if (p && it != placed.end())
                it->second.push_back({f, i});
        }
    }
}

// Going back replays the timeline from its first frame. Objects that stay at
// the same depth with the same character keep their state, sprites included;
// the others at the timeline's depths go, even those script made there.
void Timeline::rebuildTo(uint32_t frame, std::vector<PendingActions>& queue, bool runActions) {
    reusable_ = std::move(list_);
    list_.clear();
    // What script put at its own depths is no part of the timeline's frames.
    for (auto it = reusable_.lower_bound(kFirstScriptDepth); it != reusable_.end();)
        list_.insert(reusable_.extract(it++));
    skipTransients(0, frame);
    for (uint32_t f = 0; f <= frame; ++f) enter(f, queue, runActions && f == frame);
    skipped_.clear();
    std::map<Depth, DisplayObject> gone = std::move(reusable_);
    reusable_.clear();
    for (auto& [depth, o] : gone) retire(std::move(o));
}

// A frame's actions queue in file order with the first frames of the clips
// it places: a clip placed between two action tags runs its first frame
// between them (each clip's load handlers, then its first frame's actions,
// then its children's). Unload handlers of the clips the frame removes run
// before all of them.
void Timeline::enter(uint32_t frame, std::vector<PendingActions>& queue, bool runActions) {
    frame_ = frame;
    size_t mark = queue.size();
    const auto& items = def_.frames[frame];
    for (size_t i = 0; i < items.size(); ++i) {
        const FrameItem& item = items[i];
        if (!skipped_.empty() && skipped_.count({frame, i})) continue;
        if (auto* p = std::get_if<PlaceObject>(&item)) place(*p, queue);
        if (auto* r = std::get_if<RemoveObject>(&item)) {
            // Unload handlers run before the frame's actions.
            size_t before = queue.size();
            removeAt(r->depth);
            std::rotate(queue.begin() + std::ptrdiff_t(mark),
                        queue.begin() + std::ptrdiff_t(before), queue.end());
            mark += queue.size() - before;
        }
        if (auto* a = std::get_if<DoAction>(&item); a && runActions)
            (a->init ? budget_.initActions : queue).push_back(PendingActions{this, a});
        if (!runActions) continue;
        if (auto* s = std::get_if<StartSound>(&item))
            budget_.sounds.push_back({this, s, nullptr, nullptr, soundOwners(), &movie_});
        if (auto* b = std::get_if<SoundStreamBlock>(&item))
            budget_.sounds.push_back({this, nullptr, b, &*def_.streamHead, soundOwners()});
    }
}

// A clip meets its first frame's sounds before it has a parent: those met
// while it was made (from `met` on) are heard through its holders too.
void Timeline::adopt(Timeline& child, size_t met) {
    child.parent_ = this;
    SoundOwners above = soundOwners();
    for (size_t i = met; i < budget_.sounds.size(); ++i) {
        SoundOwners& owners = budget_.sounds[i].owners;
        if (!owners.empty() && owners.back() == &child)
            owners.insert(owners.end(), above.begin(), above.end());
    }
}

SoundOwners Timeline::soundOwners() const {
    SoundOwners owners;
    for (const Timeline* t = this; t; t = t->parent_) owners.push_back(t);
    return owners;
}

void Timeline::removeAt(Depth depth) {
    auto it = list_.find(depth);
    if (it == list_.end()) return;
    DisplayObject o = std::move(it->second);
    list_.erase(it);
    retire(std::move(o));
}

void Timeline::removeAfterUnload(Depth depth, Depth parked) {
    auto it = list_.find(depth);
    if (it == list_.end() || !it->second.sprite || list_.count(parked)) return removeAt(depth);
    DisplayObject o = std::move(it->second);
    list_.erase(it);
    o.depth = parked;
    queueUnload(o);
    queue_.push_back({o.sprite.get(), nullptr, {}, kFinishRemoval});
    list_.insert_or_assign(parked, std::move(o));
}

void Timeline::finishRemoval(Timeline& clip) {
    for (auto it = list_.begin(); it != list_.end(); ++it) {
        if (it->second.sprite.get() != &clip) continue;
        DisplayObject o = std::move(it->second);
        list_.erase(it);
        keepUntilUnloaded(std::move(o));
        return;
    }
}

// A clip leaves at once, but lives on until its unload handlers have run.
void Timeline::retire(DisplayObject&& o) {
    if (!o.sprite) return;
    queueUnload(o);
    keepUntilUnloaded(std::move(o));
}

// The unload handlers of the clip's clips, then its own.
void Timeline::queueUnload(const DisplayObject& o) {
    o.sprite->queueEvent(ClipEvent::Unload, "onUnload", queue_);
    queueHandlers(o, o.sprite.get(), ClipEvent::Unload, "onUnload", queue_);
}

// Off the list, script no longer finds it; it lives until the queue ran.
void Timeline::keepUntilUnloaded(DisplayObject&& o) {
    o.sprite->detached_ = true;
    budget_.removed.push_back(std::move(o));
}

void Timeline::queueEvent(uint32_t event, const char* method, std::vector<PendingActions>& queue) {
    for (auto it = list_.rbegin(); it != list_.rend(); ++it) {
        // Clips in the shown parts of a button hear it as clips do.
        for (auto part = it->second.children.rbegin(); part != it->second.children.rend(); ++part) {
            if (!part->sprite) continue;
            part->sprite->queueEvent(event, method, queue);
            queueHandlers(*part, part->sprite.get(), event, method, queue);
        }
        if (!it->second.sprite) continue;
        it->second.sprite->queueEvent(event, method, queue);
        queueHandlers(it->second, it->second.sprite.get(), event, method, queue);
    }
}

void Timeline::queueHandlers(const std::shared_ptr<const EventHandlers>& events, Timeline* target,
                             uint32_t event, const char* method,
                             std::vector<PendingActions>& queue) {
    if (events)
        for (const EventHandler& h : *events)
            if (h.events & event) queue.push_back({target, &h.actions, events});
    if (method) queue.push_back({target, nullptr, {}, method});
}

void Timeline::place(const PlaceObject& p, std::vector<PendingActions>& queue) {
    auto existing = list_.find(p.depth);
    bool isNew = p.characterId && (!p.move || existing == list_.end());
    if (!isNew) {
        if (existing == list_.end()) return;  // modifying nothing
        DisplayObject& o = existing->second;
        if (p.characterId && *p.characterId != o.characterId) {
            // Replace: the new character takes the old one's place and transform.
            o.characterId = *p.characterId;
            o.sprite.reset();
            o.children.clear();
            o.textField.reset();
            instantiate(o, queue, nesting_);
        }
        return modify(o, p);
    }
    DisplayObject o;
    o.characterId = *p.characterId;
    o.depth = p.depth;
    modify(o, p);
    // Script can name only clips, buttons and text fields; shapes stay nameless.
    const Character* c = movie_.character(o.characterId);
    bool nameable =
        c && (std::holds_alternative<SpriteDef>(*c) || std::holds_alternative<DefineButton>(*c) ||
              std::holds_alternative<DefineEditText>(*c));
    if (!p.name && nameable) o.name = "instance" + std::to_string(++budget_.unnamed);
    if (p.clipActions) o.events = EventActions::clip(*p.clipActions, movie_.header().version);
    if (auto* b = c ? std::get_if<DefineButton>(c) : nullptr) o.events = EventActions::button(*b);
    if (existing != list_.end()) removeAt(p.depth);
    auto old = reusable_.find(p.depth);
    if (old != reusable_.end() && old->second.characterId == o.characterId) {
        o.sprite = std::move(old->second.sprite);
        o.children = std::move(old->second.children);
        o.textField = std::move(old->second.textField);
        o.buttonState = old->second.buttonState;
        // A clip script moved stays where script put it.
        if (old->second.scriptTransformed) o.copyPlacement(old->second);
        reusable_.erase(old);
    }
    if (!o.sprite && o.children.empty() && !o.textField) startEvents(o, queue);
    list_.insert_or_assign(p.depth, std::move(o));
}

// A new clip's initialize and construct handlers run before the frame's
// actions, its load handlers after them; its children's follow its own.
void Timeline::startEvents(DisplayObject& o, std::vector<PendingActions>& queue) {
    size_t loadAt = queue.size();
    size_t initAt = budget_.initialize.size(), constructAt = budget_.construct.size();
    instantiate(o, queue, nesting_);
    if (!o.sprite) return;
    auto insert = [&](std::vector<PendingActions>& q, size_t at, uint32_t event,
                      const char* method) {
        std::vector<PendingActions> made;
        queueHandlers(o, o.sprite.get(), event, method, made);
        q.insert(q.begin() + std::ptrdiff_t(at), made.begin(), made.end());
        return at + made.size();
    };
    insert(budget_.initialize, initAt, ClipEvent::Initialize, nullptr);
    size_t classAt = insert(budget_.construct, constructAt, ClipEvent::Construct, nullptr);
    // Its class is made before its children's are.
    budget_.construct.insert(budget_.construct.begin() + std::ptrdiff_t(classAt),
                             {o.sprite.get(), nullptr, {}, kConstructClass});
    insert(queue, loadAt, ClipEvent::Load, "onLoad");
}

void Timeline::modify(DisplayObject& o, const PlaceObject& p) {
    if (p.matrix && !o.scriptTransformed) {
        o.matrix = *p.matrix;
        o.scaleKnown = false;
    }
    if (p.colorTransform && !o.scriptTransformed) o.colorTransform = *p.colorTransform;
    if (p.ratio) o.ratio = *p.ratio;
    if (p.name) o.name = *p.name;
    if (p.clipDepth) o.clipDepth = *p.clipDepth;
    if (p.blendMode) o.blendMode = *p.blendMode;
    if (p.cacheAsBitmap) o.cacheAsBitmap = *p.cacheAsBitmap != 0;
    if (p.filters) {
        o.filters = std::make_shared<const FilterList>(FilterParser::parse(*p.filters));
        o.scriptFilters.reset();
    }
}

// Sprites get their own timeline and buttons the parts of their state, as
// far as the nesting and instance limits allow; past them the object draws
// nothing.
void Timeline::instantiate(DisplayObject& o, std::vector<PendingActions>& queue, int nesting) {
    const Character* c = movie_.character(o.characterId);
    if (!c || nesting + 1 > Limits::kMaxInstanceNesting) return;
    if (auto* e = std::get_if<DefineEditText>(c)) {
        const Character* font = e->fontId ? movie_.character(*e->fontId) : nullptr;
        o.textField =
            std::make_shared<TextFieldState>(*e, font ? std::get_if<DefineFont>(font) : nullptr);
        o.textField->owner = this;
        return;
    }
    if (budget_.alive >= Limits::kMaxInstances) return;
    if (auto* s = std::get_if<SpriteDef>(c)) {
        size_t met = budget_.sounds.size();
        o.sprite = std::make_unique<Timeline>(movie_, s->timeline, budget_, nesting + 1, queue);
        adopt(*o.sprite, met);
        return;
    }
    // Buttons expand only at this timeline's own level: a button inside a
    // button draws nothing, which keeps parts from multiplying.
    if (auto* b = nesting == nesting_ ? std::get_if<DefineButton>(c) : nullptr)
        makeParts(o, *b, queue, nesting);
}

void Timeline::makeParts(DisplayObject& o, const DefineButton& b,
                         std::vector<PendingActions>& queue, int nesting,
                         std::vector<DisplayObject>* reuse) {
    for (const ButtonRecord& r : b.records) {
        if (!(r.states & o.buttonState)) continue;
        DisplayObject part;
        part.characterId = r.characterId;
        part.depth = r.depth;
        part.matrix = r.matrix;
        part.colorTransform = r.colorTransform;
        part.blendMode = r.blendMode.value_or(0);
        if (r.filters)
            part.filters = std::make_shared<const FilterList>(FilterParser::parse(*r.filters));
        if (DisplayObject* kept = reuse ? samePart(*reuse, r) : nullptr) {
            part.sprite = std::move(kept->sprite);
            part.children = std::move(kept->children);
            part.name = std::move(kept->name);
            kept->characterId = 0;  // taken
        }
        if (!part.sprite && part.children.empty()) instantiate(part, queue, nesting + 1);
        // A clip in a part is named as one the timeline placed unnamed.
        if (part.sprite && part.name.empty())
            part.name = "instance" + std::to_string(++budget_.unnamed);
        o.children.push_back(std::move(part));
    }
}

void Timeline::setButtonState(DisplayObject& button, uint8_t state) {
    if (button.buttonState == state) return;
    // Set first, because makeParts picks the records by it.
    button.buttonState = state;
    auto* b = std::get_if<DefineButton>(movie_.character(button.characterId));
    if (!b) return;
    // The old parts live until the new ones are made, so they still count against the instance
    // limit meanwhile. Those not taken over are destroyed on return.
    std::vector<DisplayObject> old = std::move(button.children);
    button.children.clear();
    makeParts(button, *b, queue_, nesting_, &old);
}

}  // namespace swf
