#include "platform/swf/ScriptHost.h"

#include <cmath>
#include <numbers>

#include "platform/swf/BitmapHost.h"
#include "platform/swf/ButtonClass.h"
#include "platform/swf/ClipDrawing.h"
#include "platform/swf/ClipMasks.h"
#include "platform/swf/ClipTransforms.h"
#include "platform/swf/DisplayGeometry.h"
#include "platform/swf/DrawingMethods.h"
#include "platform/swf/FrameTarget.h"
#include "platform/swf/Limits.h"
#include "platform/swf/MovieFolder.h"
#include "platform/swf/Mp3Scan.h"
#include "platform/swf/PropertyValues.h"
#include "platform/swf/ScriptFilters.h"
#include "platform/swf/SelectionClass.h"
#include "platform/swf/TextFieldClass.h"
#include "platform/swf/TextSnapshotClass.h"
#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/LevelName.h"
#include "platform/swf/avm1/ListenerList.h"

namespace swf {

using avm1::Object;
using avm1::Value;

namespace {
constexpr double kTwips = 20;
constexpr int kDepthOffset = 16384;  // timeline depths as script sees them
}  // namespace

ScriptHost::ScriptHost(std::shared_ptr<const Movie> movie, InstanceBudget& budget,
                       std::vector<PendingActions>& queue)
    : movie_(std::move(movie)),
      budget_(budget),
      queue_(queue),
      vm_(movie_->header().version, this),
      texts_(vm_, *this),
      classes_([this](Object* clip) -> const Movie& {
          const Timeline* t = timeline(clip);
          return t ? t->movie() : *movie_;
      }),
      geometry_(
          vm_, *movie_,
          [this](const Value& v, Timeline& from) -> Timeline* {
              if (!v.isString()) return targetClip(v.asObject());
              return v.asString().isEmpty() ? nullptr : clipAt(from, v.asString());
          },
          [this](const Timeline& t) { return slashPath(t); }),
      effects_(vm_),
      buttons_(vm_, *this),
      focus_(vm_, *this, queue),
      input_(avm1::installKeyAndMouse(vm_)) {
    installClasses();
    // A movie of the other kind of version sees classes of its own.
    vm_.setWorldMade([this] {
        avm1::installKeyAndMouse(vm_, input_);
        installClasses();
    });
    vm_.limits().actionsPerRun = Limits::kMaxActionsPerTick;
    // A movie may ask for shallower calls, not for deeper ones than ours.
    vm_.limits().maxCallDepth =
        std::clamp(int(movie_->maxRecursionDepth()), 1, vm_.limits().maxCallDepth);
    vm_.resetBudget();  // the first frame's scripts run before any tick
    emptyClip_.frames.emplace_back();
    loader_ = std::make_unique<MovieLoader>(*this, budget_, queue_);
    budget_.destroyed = [this](const Timeline* t) {
        geometry_.forget(t);
        loader_->forget(t);
        buttons_.forget(t);
        tabIndex_.remove(t);
        focusRect_.remove(t);
        auto it = objects_.find(t);
        if (it == objects_.end()) return;
        (*it)->clip = nullptr;
        objects_.erase(it);
    };
}

void ScriptHost::installClasses() {
    TextFieldClass::install(vm_, texts_);
    ButtonClass::install(vm_, buttons_);
    SelectionClass::install(vm_, focus_);
    classes_.install(vm_);
    TextSnapshotClass::install(vm_, *movie_, [](Object* clip) { return timeline(clip); });
}

ScriptHost::~ScriptHost() {
    // The callback captures this host, while the budget is only referred to and may be used after
    // the host is gone.
    budget_.destroyed = nullptr;
}

// Null for a null object, for an object of another kind, and for a clip whose timeline is
// destroyed or detached. Callers therefore check the result before doing anything else.
Timeline* ScriptHost::timeline(Object* clip) {
    if (!clip || clip->kind != avm1::ObjectKind::Clip) return nullptr;
    auto* t = static_cast<Timeline*>(clip->clip);
    return t && !t->detached() ? t : nullptr;
}

Object* ScriptHost::objectFor(Timeline& t) {
    auto it = objects_.constFind(&t);
    if (it != objects_.constEnd()) return *it;
    Object* o = vm_.newClip(&t, vm_.clipProtoFor(t.movie().header().version));
    objects_.insert(&t, o);
    // The path it is made at, to find its successor once it is gone.
    o->hidden = {targetPath(o)};
    return o;
}

Object* ScriptHost::successor(Object* clip) {
    if (!clip || clip->kind != avm1::ObjectKind::Clip || timeline(clip) || clip->hidden.empty() ||
        !clip->hidden[0].isString())
        return nullptr;
    return clipAtPath(clip->hidden[0].asString());
}

Object* ScriptHost::clipAtPath(const QString& path) {
    QStringList names = path.split('.');
    std::optional<int> level =
        names.isEmpty() ? std::nullopt : avm1::levelNumber(names.takeFirst());
    if (!level) return nullptr;
    // A level's clips are found in the movie playing there now.
    Timeline* at = *level == 0 ? root_ : loader_->level(*level);
    if (!at) return nullptr;
    for (const QString& name : names) {
        Timeline* next = childClip(*at, name);
        if (!next) return nullptr;
        at = next;
    }
    return objectFor(*at);
}

// A clip given as the target of a method is found again by its path, as
// the reference finds it: another clip of its name may stand before it.
Timeline* ScriptHost::targetClip(Object* clip) {
    Timeline* t = timeline(clip);
    if (!t) return timeline(successor(clip));
    Object* found = t->parent() ? clipAtPath(targetPath(clip)) : nullptr;
    return found ? timeline(found) : t;
}

void ScriptHost::run(Timeline& t, const DoAction& actions) {
    if (actions.init) {
        if (initDone_.contains(&actions)) return;
        initDone_.insert(&actions);
    }
    // The bytes live as long as the movie: functions defined in them keep it.
    std::shared_ptr<const Bytes> code(loader_->owner(t, movie_), &actions.code);
    try {
        vm_.runBlock(code, objectFor(t), t.movie().header().version);
    } catch (const avm1::ScriptAbort&) {
        quit_ = true;
    }
}

void ScriptHost::collectGarbage() {
    if (!vm_.wantsCollection()) return;
    std::vector<Object*> roots(objects_.begin(), objects_.end());
    for (Object* o : texts_.roots()) roots.push_back(o);
    loader_->roots(roots);
    // Displacement maps that only a clip's or a field's filters hold.
    for (const Timeline* t : objects_.keys()) {
        if (const DisplayObject* d = displayOf(*t)) ScriptFilters::references(*d, roots);
        for (const auto& [depth, o] : t->displayList())
            if (o.textField) ScriptFilters::references(o, roots);
    }
    for (Object* o : buttons_.roots()) roots.push_back(o);
    for (const Value& index : std::as_const(tabIndex_))
        if (Object* o = index.asObject()) roots.push_back(o);
    if (Object* o = focus_.root()) roots.push_back(o);
    for (Object* o : classes_.roots()) roots.push_back(o);
    vm_.collect(roots);
}

void ScriptHost::run(const PendingActions& p) {
    if (!p.target) return;
    if (p.method == MovieLoader::kLoadInit) return loader_->loadInit(*p.target);
    if (p.method == kFinishRemoval) {
        if (Timeline* parent = p.target->parent()) parent->finishRemoval(*p.target);
        return;
    }
    if (p.method == kConstructClass) {
        try {
            constructClass(*p.target);
        } catch (const avm1::ScriptAbort& a) {
            if (a.reason == avm1::ScriptAbort::Reason::Quit) quit_ = true;
        }
        return;
    }
    if (p.method && p.buttonDepth >= 0) {
        try {
            buttons_.callHandler(*p.target, Depth(p.buttonDepth), p.method);
        } catch (const avm1::ScriptThrow&) {
        } catch (const avm1::ScriptAbort& a) {
            if (a.reason == avm1::ScriptAbort::Reason::Quit) quit_ = true;
        }
        return;
    }
    if (p.method) return callHandler(*p.target, p.method);
    if (!p.actions) return;
    // A clip taken off the list before its frame's turn came (a goto that
    // leaves its span, a removal) no longer plays that frame.
    if (!p.owner && p.target->detached()) return;
    if (!p.owner) return run(*p.target, *p.actions);
    try {
        // A placement's handlers are code of the movie that placed the clip.
        const Timeline* placer = p.target->parent() ? p.target->parent() : p.target;
        vm_.runBlock(std::shared_ptr<const Bytes>(p.owner, &p.actions->code), objectFor(*p.target),
                     placer->movie().header().version);
    } catch (const avm1::ScriptAbort&) {
        quit_ = true;
    }
}

// Only clips script has touched can have been given a handler.
void ScriptHost::callHandler(Timeline& t, const char* method) {
    // The lookup does not create an object, so asking about an untouched clip leaves objects_ as
    // it was.
    auto it = objects_.constFind(&t);
    if (it == objects_.constEnd()) return;
    Value handler = vm_.get(*it, method);
    if (!handler.asObject() || !handler.asObject()->isFunction()) return;
    try {
        // A value thrown by the script ends this handler only. Of the aborts, only one with the
        // reason Quit raises quit_.
        vm_.call(handler, *it, {});
    } catch (const avm1::ScriptThrow&) {
    } catch (const avm1::ScriptAbort& a) {
        if (a.reason == avm1::ScriptAbort::Reason::Quit) quit_ = true;
    }
}

bool ScriptHost::hasMouseHandler(Timeline& t) {
    auto it = objects_.constFind(&t);
    if (it == objects_.constEnd()) return false;
    for (const char* name : {"onPress", "onRelease", "onReleaseOutside", "onRollOver", "onRollOut",
                             "onDragOver", "onDragOut"}) {
        Value v = vm_.get(*it, name);
        if (v.asObject() && v.asObject()->isFunction()) return true;
    }
    return false;
}

bool ScriptHost::flag(Timeline& t, const char* name) {
    auto it = objects_.constFind(&t);
    return it != objects_.constEnd() && vm_.toBool(vm_.get(*it, name));
}

void ScriptHost::broadcast(Object* broadcaster, const char* method) {
    guarded([&] {
        for (Object* each : vm_.inEveryWorld(broadcaster)) avm1::broadcast(vm_, each, method);
    });
}

// Script the window's events run ends alone when it runs away; a quit it
// asks for is kept.
void ScriptHost::guarded(const std::function<void()>& run) {
    try {
        run();
    } catch (const avm1::ScriptAbort& a) {
        if (a.reason == avm1::ScriptAbort::Reason::Quit) quit_ = true;
    }
}

DisplayObject* ScriptHost::displayOf(const Timeline& t) {
    return DisplayGeometry::placementOf(const_cast<Timeline&>(t));
}

QString ScriptHost::nameOf(const Timeline& t) {
    DisplayObject* d = displayOf(t);
    return d ? QString::fromStdString(d->name) : QString();
}

std::vector<QString> ScriptHost::childNames(Object* clip) {
    std::vector<QString> names;
    Timeline* t = timeline(clip);
    if (!t) return names;
    const auto& list = t->displayList();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (!it->second.name.empty()) names.push_back(QString::fromStdString(it->second.name));
    return names;
}

QString ScriptHost::targetPath(Object* clip) {
    if (clip && clip->kind == avm1::ObjectKind::TextField) return texts_.targetPath(clip);
    if (ButtonHost::placed(clip)) return buttons_.targetPath(clip);
    Timeline* t = timeline(clip);
    if (!t) return {};
    QString path;
    for (; t && t->parent(); t = t->parent()) {
        path.prepend("." + nameOf(*t));
        // A clip in a button's part is named from the button.
        if (DisplayObject* b = buttons_.holding(*t))
            return buttons_.targetPath(buttons_.objectFor(*t->parent(), *b)) + path;
    }
    return levelName(*t) + path;
}

// Level 0's clips are named from "/"; another level's from "_levelN/".
QString ScriptHost::slashPath(const Timeline& t) {
    QString path;
    for (const Timeline* at = &t; at && at->parent(); at = at->parent()) {
        path.prepend("/" + nameOf(*at));
        if (DisplayObject* b = buttons_.holding(*at))
            path.prepend("/" + QString::fromStdString(b->name));
    }
    int level = loader_->levelOf(top(t));
    if (level > 0) return levelName(t) + (path.isEmpty() ? QStringLiteral("/") : path);
    return path.isEmpty() ? QStringLiteral("/") : path;
}

const Timeline& ScriptHost::top(const Timeline& t) {
    const Timeline* at = &t;
    while (at->parent()) at = at->parent();
    return *at;
}

QString ScriptHost::levelName(const Timeline& t) {
    return "_level" + QString::number(loader_->levelOf(top(t)));
}

Object* ScriptHost::level(int number) {
    if (number == 0) return root();
    Timeline* t = loader_->level(number);
    return t ? objectFor(*t) : nullptr;
}

// A clip whose _lockroot is set is _root to the code below it; else the
// root of the level it plays in is. Only the clip's own value counts: asking
// runs no getter and no __resolve.
Object* ScriptHost::rootOf(Object* clip) {
    Timeline* t = timeline(clip);
    if (!t) return root();
    const QString key = vm_.key(QStringLiteral("_lockroot"));
    for (Timeline* at = t;; at = at->parent()) {
        if (!at->parent()) return objectFor(*at);
        auto it = objects_.constFind(at);
        const avm1::Property* lock = it != objects_.constEnd() ? (*it)->find(key) : nullptr;
        if (lock && !lock->getter && vm_.toBool(lock->value)) return *it;
    }
}

// A clip reads the url and version of the file it belongs to: the one a
// load put in it or in a clip above it, else the player's movie.
QString ScriptHost::urlOf(const Timeline& t) {
    for (const Timeline* at = &t; at; at = at->parent())
        if (std::optional<QString> url = loader_->url(*at)) return *url;
    return movie_->url();
}

int ScriptHost::versionOf(const Timeline& t) {
    for (const Timeline* at = &t; at; at = at->parent())
        if (std::optional<int> v = loader_->version(*at)) return *v;
    return movie_->header().version;
}

bool ScriptHost::loadMovie(const QString& url, Object* clip, int level, Object* listener) {
    return loader_->request(url, clip, level, listener);
}

// What a load put in a clip counts its file, and so do the sprites the
// file places; a clip script made empty has no bytes of its own.
std::optional<std::pair<double, double>> ScriptHost::loadProgress(Object* clip) {
    Timeline* t = timeline(clip);
    if (!t) return std::nullopt;
    DisplayObject* d = displayOf(*t);
    // An empty clip made by script has loaded nothing; a level's root has
    // a placement of its own but is its file.
    if (d && t->parent() && !d->characterId && !loader_->fileSize(*t)) return std::pair{0.0, 0.0};
    if (loader_->emptied(*t)) return std::pair{0.0, 0.0};
    for (const Timeline* at = t; at; at = at->parent())
        if (std::optional<qint64> size = loader_->fileSize(*at))
            return std::pair{double(*size), double(*size)};
    double size = double(movie_->fileSize());
    return std::pair{size, size};
}

Object* ScriptHost::parent(Object* clip) {
    if (clip && clip->kind == avm1::ObjectKind::TextField) return texts_.parent(clip);
    if (ButtonHost::placed(clip)) return buttons_.parent(clip);
    Timeline* t = timeline(clip);
    if (!t || !t->parent()) return nullptr;
    if (DisplayObject* b = buttons_.holding(*t)) return buttons_.objectFor(*t->parent(), *b);
    return objectFor(*t->parent());
}

Object* ScriptHost::root() {
    return root_ ? objectFor(*root_) : nullptr;
}

bool ScriptHost::displayProperty(Object* clip, Timeline* t, DisplayObject* d, const QString& k,
                                 Value& out) {
    const Matrix m = d ? d->matrix : Matrix{};
    // Version 4 has no _root, _levelN nor _parent: there they are variables.
    const bool named = vm_.version() >= 5;
    if (named && k == "_root") return out = rootOf(clip), true;
    if (std::optional<int> n = avm1::levelNumber(k); named && n) return out = level(*n), true;
    if (named && k == "_parent") return out = parent(clip), true;
    // A clip script made empty is on no frame until the player moves it on;
    // a movie loaded into it is on its first.
    bool madeEmpty =
        t->parent() && d && !d->characterId && !t->advanced() && !t->playsLoadedMovie();
    const bool emptied = loader_->emptied(*t);
    if (k == "_currentframe")
        return out = madeEmpty || emptied ? 0.0 : double(t->currentFrame() + 1), true;
    if (k == "_totalframes" || k == "_framesloaded")
        return out = emptied ? 0.0 : double(t->frameCount()), true;
    if (k == "_name") return out = nameOf(*t), true;
    if (k == "_target") return out = slashPath(*t), true;
    if (k == "_x") return out = m.tx / kTwips, true;
    if (k == "_y") return out = m.ty / kTwips, true;
    if (k == "_xscale" || k == "_yscale" || k == "_rotation")
        return out = d ? DisplayGeometry::scaleOrRotation(*d, k) : (k == "_rotation" ? 0 : 100),
               true;
    if (k == "_alpha") return out = (d ? d->colorTransform.aMul : 256) * 100.0 / 256, true;
    if (k == "_visible") return out = d ? d->visible : true, true;
    if (geometry_.get(*t, k, out)) return true;
    if (k == "_url") return out = urlOf(*t), true;
    // Unset, a clip's own root is not locked; a set one is the clip's own.
    if (k == "_lockroot") return out = false, true;
    if (globals_.get(k, out)) return true;
    if (k == "_focusrect") {
        if (t == root_ || focus_.rectShared()) return out = focus_.rootRect(), true;
        auto it = focusRect_.constFind(t);
        return out = it == focusRect_.constEnd() ? Value(avm1::Null{}) : Value(*it), true;
    }
    return false;
}

bool ScriptHost::getProperty(Object* clip, const QString& name, Value& out) {
    if (clip && clip->kind == avm1::ObjectKind::TextField)
        return texts_.getProperty(clip, name, out);
    if (ButtonHost::placed(clip)) return buttons_.getProperty(clip, name, out);
    Timeline* t = timeline(clip);
    if (!t) return false;
    QString k = name.toLower();
    DisplayObject* d = displayOf(*t);
    // Display properties all begin with an underscore; scripts mostly read
    // their own variables, which then skip the whole list.
    if (k.startsWith('_') && displayProperty(clip, t, d, k, out)) return true;
    if (effects_.get(d, t->parent() ? t->parent()->movie() : t->movie(), name, out)) return true;
    if (k == "tabindex") {
        auto it = tabIndex_.constFind(t);
        return out = it == tabIndex_.constEnd() ? Value() : *it, true;
    }
    const std::string utf8 = name.toStdString();
    for (auto& [depth, o] : t->displayList()) {
        if (o.name.empty() || !vm_.sameName(o.name, name, utf8)) continue;
        if (Object* found = scriptObject(*t, o)) return out = found, true;
    }
    return false;
}

bool ScriptHost::setProperty(Object* clip, const QString& name, const Value& v) {
    if (clip && clip->kind == avm1::ObjectKind::TextField) return texts_.setProperty(clip, name, v);
    if (ButtonHost::placed(clip)) return buttons_.setProperty(clip, name, v);
    Timeline* t = timeline(clip);
    if (!t) return false;
    QString k = name.toLower();
    // Script's own variables on a clip: none of the names below.
    if (!k.startsWith('_') && k != QLatin1String("tabindex") && !effects_.has(name)) return false;
    static const QStringList kReadOnly = {
        "_currentframe", "_totalframes", "_framesloaded", "_target", "_url",   "_droptarget",
        "_xmouse",       "_ymouse",      "_root",         "_parent", "_level0"};
    static const QStringList kWritable = {
        "_x",    "_y",     "_xscale", "_yscale",  "_rotation",    "_alpha",     "_visible",
        "_name", "_width", "_height", "_quality", "_highquality", "_focusrect", "_soundbuftime"};
    if (kReadOnly.contains(k))
        return vm_.version() >= 5 || (k != "_root" && k != "_parent" && k != "_level0");
    if (effects_.has(name)) return effects_.set(displayOf(*t), name, v);
    if (k == "_focusrect") {
        if (t == root_ || focus_.rectShared()) {
            focus_.setShowsRect(v);
        } else if (auto rect = KeyboardFocus::ownRect(vm_, v)) {
            focusRect_.insert(t, *rect);
        } else {
            focusRect_.remove(t);
        }
        return true;
    }
    if (k == "tabindex") {
        auto it = tabIndex_.constFind(t);
        std::optional<Value> now;
        if (it != tabIndex_.constEnd()) now = *it;
        if (auto index = KeyboardFocus::clipTabIndex(vm_, now, v))
            tabIndex_.insert(t, *index);
        else
            tabIndex_.remove(t);
        return true;
    }
    DisplayObject* d = displayOf(*t);
    if (!kWritable.contains(k)) return false;
    if (globals_.set(vm_, k, v)) return true;
    if (!d) return true;
    if (k == "_name") return d->name = PropertyValues::name(vm_, v).toStdString(), true;
    double n = vm_.toNumber(v);
    if (auto scales = geometry_.scalesFor(*t, k, n)) {
        for (const auto& [scale, value] : *scales) setProperty(clip, scale, value);
        return true;
    }
    Matrix& m = d->matrix;
    static const QStringList kTransforms = {"_x",      "_y",        "_xscale",
                                            "_yscale", "_rotation", "_alpha"};
    if (kTransforms.contains(k)) d->scriptTransformed = true;
    // A value that is no number leaves the clip as it was.
    if (k == "_visible" && !std::isnan(n)) d->visible = n != 0;
    if (k == "_visible" && !d->visible) focus_.lose(clip);
    if (std::isnan(n)) return true;
    if (k == "_x") m.tx = PropertyValues::twips(n);
    if (k == "_y") m.ty = PropertyValues::twips(n);
    if (k == "_alpha") d->colorTransform.aMul = PropertyValues::alphaMultiplier(n);
    if (k == "_xscale" || k == "_yscale" || k == "_rotation")
        DisplayGeometry::setScaleOrRotation(*d, k, n);
    return true;
}

// A goto to no frame changes nothing, not even whether the clip plays.
void ScriptHost::gotoFrameAfter(Object* clip, const Value& frame, bool play, int bias) {
    Timeline* t = timeline(clip);
    if (!t) return;
    QString text = vm_.toString(frame);
    if (!frame.isNumber()) {
        qsizetype colon = text.lastIndexOf(':');
        if (colon >= 0) {
            t = clipAt(*t, text.left(colon));
            if (!t) return;
            text = text.mid(colon + 1);
        }
    }
    std::optional<int64_t> at = FrameTarget::resolve(*t, text, !frame.isNumber(), bias);
    if (!at) return;
    // Past the end the clip plays up to its last frame, whose actions do not
    // run: that is not the frame asked for.
    int64_t last = int64_t(t->frameCount()) - 1;
    t->gotoFrame(uint32_t(std::min(*at, last)), queue_, *at <= last);
    t->setPlaying(play);
}

Timeline* ScriptHost::clipAt(Timeline& from, const QString& path) {
    Timeline* t = &from;
    QString rest = path;
    if (rest.startsWith('/')) {
        t = root_;
        rest = rest.mid(1);
    }
    for (const QString& segment : rest.split('/', Qt::SkipEmptyParts)) {
        const QStringList names =
            segment == ".." ? QStringList{"_parent"} : segment.split('.', Qt::SkipEmptyParts);
        for (const QString& name : names) {
            if (!t) return nullptr;
            QString k = name.toLower();
            if (k == "_root" || k == "_level0") {
                t = root_;
            } else if (k == "_parent") {
                t = t->parent();
            } else if (k != "this") {
                t = childClip(*t, name);
            }
        }
    }
    return t && !t->detached() ? t : nullptr;
}

// The first clip of the instance name in the parent's list, the lowest
// depth first.
Timeline* ScriptHost::childClip(Timeline& parent, const QString& name) const {
    const std::string utf8 = name.toStdString();
    for (auto& [depth, o] : parent.displayList())
        if (o.sprite && vm_.sameName(o.name, name, utf8)) return o.sprite.get();
    return nullptr;
}

void ScriptHost::setPlaying(Object* clip, bool playing) {
    if (Timeline* t = timeline(clip)) t->setPlaying(playing);
}

void ScriptHost::stepFrame(Object* clip, int delta) {
    Timeline* t = timeline(clip);
    if (!t) return;
    // Only the sign of delta counts: a step is one frame, whatever its size. The clip stops
    // afterwards, even if it was already on its first frame and could not go back.
    if (delta > 0) t->gotoFrame(t->currentFrame() + 1, queue_);
    if (delta < 0 && t->currentFrame() > 0) t->gotoFrame(t->currentFrame() - 1, queue_);
    t->setPlaying(false);
}

std::optional<Depth> ScriptHost::listDepth(const Value& depth) {
    double d = vm_.toNumber(depth);
    if (!std::isfinite(d)) return std::nullopt;
    // Depths are 32-bit integers to the player: larger ones wrap.
    double at = double(vm_.toInt32(d)) + kDepthOffset;
    if (at < 0 || at > kMaxDepth) return std::nullopt;
    return Depth(at);
}

Value ScriptHost::attachChild(Timeline& parent, uint16_t characterId, const Value& name,
                              const Value& depth, const Value& init,
                              std::shared_ptr<const EventHandlers> events) {
    // The name is read before the depth, as the reference reads them.
    std::string childName = vm_.toString(name).toStdString();
    std::optional<Depth> at = listDepth(depth);
    const TimelineDef* def = &emptyClip_;
    if (characterId) {
        auto* sprite = std::get_if<SpriteDef>(parent.movie().character(characterId));
        if (!sprite) return Value();
        def = &sprite->timeline;
    }
    if (!at) return Value();
    Timeline* child = parent.attach(*at, characterId, *def, childName);
    if (!child) return Value();
    Object* o = objectFor(*child);
    if (DisplayObject* placed = displayOf(*child)) placed->events = events;
    if (Object* props = init.asObject())
        for (const QString& key : vm_.enumerableNames(props)) vm_.set(o, key, vm_.get(props, key));
    // A clip script makes is constructed at once; what its onConstruct
    // throws is reported and goes no further.
    Value onConstruct = vm_.get(o, QStringLiteral("onConstruct"));
    if (onConstruct.asObject() && onConstruct.asObject()->isFunction()) {
        try {
            vm_.call(onConstruct, o, {});
        } catch (const avm1::ScriptThrow& t) {
            vm_.reportUncaught(t.value);
        }
    }
    constructClass(*child);
    // The handlers given, even if script took the clip off meanwhile.
    Timeline::queueHandlers(events, child, ClipEvent::Load, "onLoad", queue_);
    return o;
}

void ScriptHost::constructClass(Timeline& t) {
    if (classes_.empty() || t.detached()) return;
    DisplayObject* d = displayOf(t);
    Object* ctor = d ? classes_.classFor(t.movie(), d->characterId) : nullptr;
    if (ctor) ClassRegistry::construct(vm_, objectFor(t), ctor);
}

Value ScriptHost::duplicate(Timeline& t, std::vector<Value>& args) {
    DisplayObject* d = displayOf(t);
    if (!d || !t.parent()) return Value();
    DisplayObject placement;
    placement.copyPlacement(*d);
    // Taken before the copy is made: one made at the clip's own depth
    // replaces it.
    std::optional<ClipDrawing> drawn;
    if (t.drawing()) drawn = *t.drawing();
    // The copy has the source's clip events, and hears its load.
    Value made = attachChild(*t.parent(), d->characterId, avm1::arg(args, 0), avm1::arg(args, 1),
                             avm1::arg(args, 2), d->events);
    if (Timeline* copy = timeline(made.asObject())) {
        DisplayObject* cd = displayOf(*copy);
        cd->copyPlacement(placement);
        // What script drew comes along with the placement.
        if (drawn) copy->draw() = std::move(*drawn);
    }
    return made;
}

// What script names in a display list: a clip, a text field or a button,
// and the timeline listing it.
DisplayObject* ScriptHost::entryOf(Object* o, Timeline*& owner) {
    if (Timeline* t = timeline(o)) {
        owner = t->parent();
        return owner ? displayOf(*t) : nullptr;
    }
    if (TextFieldState* f = TextFieldHost::field(o)) {
        owner = f->owner;
        return owner ? texts_.displayOf(*f) : nullptr;
    }
    return buttons_.button(o, &owner);
}

// removeMovieClip applied to a text field or a button takes it away as
// it would a clip.
bool ScriptHost::removeOther(Object* o) {
    Timeline* owner = nullptr;
    DisplayObject* d = entryOf(o, owner);
    if (!d) return false;
    if (d->depth < kDepthOffset || d->depth >= kRemovableBelow) return true;
    focus_.lose(o);
    // What the object heard may have taken it already.
    if ((d = entryOf(o, owner))) owner->removeAt(d->depth);
    return true;
}

// Only clips at depths script can reach go; those the timeline placed stay.
void ScriptHost::remove(Timeline& t) {
    DisplayObject* d = displayOf(t);
    if (!d || !t.parent() || d->depth < kDepthOffset || d->depth >= kRemovableBelow) return;
    focus_.loseWithin(t);
    // What the focus's move ran may have taken the clip already.
    if (!(d = displayOf(t)) || !t.parent()) return;
    if (!hearsUnload(t, *d)) return t.parent()->removeAt(d->depth);
    // Script reads the depth it waits at as -32769 less the one it had.
    const Depth scriptDepth = d->depth - kDepthOffset;
    t.parent()->removeAfterUnload(d->depth, Depth(kDepthOffset - 32769 - scriptDepth));
}

bool ScriptHost::hearsUnload(const Timeline& t, const DisplayObject& d) {
    if (d.events)
        for (const EventHandler& h : *d.events)
            if (h.events & ClipEvent::Unload) return true;
    Object* o = objects_.value(&t, nullptr);
    Value handler = o ? vm_.get(o, QStringLiteral("onUnload")) : Value();
    return handler.asObject() && handler.asObject()->isFunction();
}

void ScriptHost::swapDepths(Timeline& t, const Value& other) {
    DisplayObject* d = displayOf(t);
    Timeline* parent = t.parent();
    if (!d || !parent) return;
    std::optional<Depth> to;
    if (Object* o = other.asObject(); o && o->isDisplayObject()) {
        if (Timeline* target = targetClip(o)) o = objectFor(*target);
        Timeline* owner = nullptr;
        DisplayObject* od = entryOf(o, owner);
        if (od && owner == parent) to = od->depth;
    } else {
        to = listDepth(other);
    }
    if (!to || *to == d->depth) return;
    auto& list = parent->displayList();
    Depth from = d->depth;
    DisplayObject moving = std::move(list.at(from));
    list.erase(from);
    auto there = list.find(*to);
    if (there != list.end()) {
        DisplayObject displaced = std::move(there->second);
        list.erase(there);
        displaced.depth = from;
        list.emplace(from, std::move(displaced));
    }
    moving.depth = *to;
    list.emplace(*to, std::move(moving));
}

Value ScriptHost::instanceAt(Timeline& t, const Value& depth) {
    std::optional<Depth> at = listDepth(depth);
    if (!at) return Value();
    auto it = t.displayList().find(*at);
    if (it == t.displayList().end()) return Value();
    return scriptObject(t, it->second);
}

Object* ScriptHost::scriptObject(Timeline& parent, DisplayObject& o) {
    if (o.sprite) return objectFor(*o.sprite);
    if (o.textField) return texts_.objectFor(*o.textField);
    const Character* c = parent.movie().character(o.characterId);
    if (c && (std::holds_alternative<DefineButton>(*c) || std::holds_alternative<VideoDef>(*c)))
        return buttons_.objectFor(parent, o);
    // Shapes, static text and bitmaps have no object of their own: script
    // that finds one gets the clip it is in.
    if (c &&
        (std::holds_alternative<DefineShape>(*c) || std::holds_alternative<DefineMorphShape>(*c) ||
         std::holds_alternative<BitmapDef>(*c) || std::holds_alternative<DefineText>(*c)))
        return objectFor(parent);
    return nullptr;
}

double ScriptHost::nextHighestDepth(Timeline& t) {
    const auto& list = t.displayList();
    if (list.empty()) return 0;
    // The list is ordered by depth, so its last entry is the highest. With 16389 on top the answer
    // is 6; with only timeline depths such as 3 it would be negative and becomes 0.
    return std::max(0, int(list.rbegin()->first) - kDepthOffset + 1);
}

bool ScriptHost::callMethod(Object* clip, const QString& name, std::vector<Value>& args,
                            Value& result) {
    Timeline* t = timeline(clip);
    if (!t && name == "duplicateMovieClip") {
        TextFieldState* f = TextFieldHost::field(clip);
        QString copyName = vm_.toString(avm1::arg(args, 0));
        std::optional<Depth> at = listDepth(avm1::arg(args, 1));
        if (f && at) result = texts_.duplicate(*f, copyName, *at);
        if (f) return true;
        // Buttons and videos are copied as clips are.
        Timeline* owner = nullptr;
        DisplayObject* b = buttons_.button(clip, &owner);
        if (!b || !owner) return false;
        DisplayObject* made = at ? owner->attachCopy(*at, *b, copyName.toStdString()) : nullptr;
        if (made) result = buttons_.objectFor(*owner, *made);
        return true;
    }
    if (!t && name == "removeMovieClip") return removeOther(clip);
    if (!t) return false;
    using avm1::arg;
    if (name == "createEmptyMovieClip") {
        result = attachChild(*t, 0, arg(args, 0), arg(args, 1), Value());
    } else if (name == "attachMovie") {
        uint16_t id = t->movie().exportedId(vm_.toString(arg(args, 0)).toStdString());
        // A depth given as undefined (a method that was not there) is 0;
        // none given makes nothing.
        Value depth = args.size() > 2 && args[2].isUndefined() ? Value(0.0) : arg(args, 2);
        result = id ? attachChild(*t, id, arg(args, 1), depth, arg(args, 3)) : Value();
    } else if (name == "createTextField") {
        result = texts_.create(*t, args);
    } else if (name == "duplicateMovieClip") {
        result = duplicate(*t, args);
    } else if (name == "removeMovieClip") {
        remove(*t);
    } else if (name == "swapDepths") {
        swapDepths(*t, arg(args, 0));
    } else if (name == "getInstanceAtDepth") {
        result = instanceAt(*t, arg(args, 0));
    } else if (name == "getNextHighestDepth") {
        result = nextHighestDepth(*t);
    } else if (name == "getDepth") {
        DisplayObject* d = displayOf(*t);
        result = d ? double(int(d->depth) - kDepthOffset) : -kDepthOffset;
    } else if (name == "__callFrame") {
        callFrame(*t, arg(args, 0));
    } else if (name == "getSWFVersion") {
        result = double(versionOf(*t));
    } else if (name == "getBytesLoaded" || name == "getBytesTotal") {
        std::optional<std::pair<double, double>> p = loadProgress(clip);
        result = p ? (name == "getBytesLoaded" ? p->first : p->second) : Value();
    } else if (name == "loadMovie" || name == "unloadMovie") {
        QString url = name == "loadMovie" ? vm_.toString(arg(args, 0)) : QString();
        loadMovie(url, clip, -1, nullptr);
    } else if (name == "getURL") {
        // Into a level or this clip; other windows are a browser's.
        QString url = vm_.toString(arg(args, 0)), window = vm_.toString(arg(args, 1));
        if (std::optional<int> n = avm1::levelNumber(window)) loadMovie(url, nullptr, *n, nullptr);
    } else if (name == "setMask") {
        result = ClipMasks::setMask(vm_, *t, clip, args, [](Object* o) { return timeline(o); });
    } else if (DrawingMethods::handles(name)) {
        DrawingMethods::call(vm_, t->draw(), name, args);
    } else if (name == "attachBitmap") {
        BitmapHost::attach(vm_, *t, args);
    } else {
        return geometry_.call(*t, name, args, result);
    }
    return true;
}

// ActionCall: a frame's actions run at once, on the clip, without going
// there. The frame reads as a goto's does; past the end it is no frame.
void ScriptHost::callFrame(Timeline& t, const Value& frame) {
    Timeline* on = &t;
    QString text = vm_.toString(frame);
    if (!frame.isNumber()) {
        qsizetype colon = text.lastIndexOf(':');
        if (colon >= 0) {
            on = clipAt(t, text.left(colon));
            if (!on) return;
            text = text.mid(colon + 1);
        }
    }
    std::optional<int64_t> at = FrameTarget::resolve(*on, text, !frame.isNumber(), 0);
    if (!at || *at >= int64_t(on->frameCount())) return;
    for (const DoAction* a : on->frameActions(uint32_t(*at))) run(*on, *a);
}

void ScriptHost::fsCommand(const QString& command, const QString&) {
    if (command.compare("quit", Qt::CaseInsensitive) == 0) quit_ = true;
}

std::pair<double, double> ScriptHost::stageSize() {
    QSizeF size = fit_.stageSize(movie_->header().stage, window_);
    return {size.width(), size.height()};
}

void ScriptHost::setScreen(const QSize& size) {
    Object* capabilities = vm_.get(vm_.get(vm_.global(), "System"), "capabilities").asObject();
    if (!capabilities) return;
    const int flags = avm1::kDontDelete | avm1::kReadOnly;
    vm_.define(capabilities, "screenResolutionX", double(size.width()), flags);
    vm_.define(capabilities, "screenResolutionY", double(size.height()), flags);
}

void ScriptHost::measureView() {
    const Rect& frame = movie_->header().stage;
    QSizeF shownIn = window_.isEmpty() ? StageFit::frameSize(frame) : window_;
    QTransform shown = fit_.transform(frame, QRectF(QPointF(), shownIn));
    double scale = std::sqrt(std::abs(shown.determinant())) * 20 * pixelRatio_;
    if (std::isfinite(scale) && scale > 0) geometry_.setViewScale(scale);
}

void ScriptHost::setStageFit(const QString& scaleMode, const QString& align) {
    fit_.setMode(StageFit::modeNamed(scaleMode));
    fit_.setAlign(align);
    measureView();
}

void ScriptHost::setWindow(const QSizeF& size, double pixelRatio) {
    // The control tells the window with every pointer event.
    if (size == window_ && pixelRatio == pixelRatio_) return;
    auto before = stageSize();
    window_ = size;
    if (std::isfinite(pixelRatio) && pixelRatio > 0) pixelRatio_ = pixelRatio;
    measureView();
    if (stageSize() == before) return;
    if (Object* stage = vm_.get(vm_.global(), "Stage").asObject())
        guarded([&] { avm1::ListenerList::broadcast(vm_, stage, "onResize", {}); });
}

// A sound's linkage name is one of the movie the Sound object is aimed
// into, or else of the movie whose script uses it: a loaded movie's own.
const Movie& ScriptHost::soundMovie(Object* clip) const {
    const Timeline* t = timeline(clip ? clip : vm_.scriptClip());
    return t ? t->movie() : *movie_;
}

std::optional<double> ScriptHost::soundDuration(const QString& exportName) {
    auto loaded = loadedSounds_.find(exportName);
    const DefineSound* sound = loaded != loadedSounds_.end()
                                   ? loaded->second.get()
                                   : soundMovie(nullptr).exportedSound(exportName.toStdString());
    if (!sound) return std::nullopt;
    static constexpr double kRates[] = {5512.5, 11025, 22050, 44100};
    return sound->sampleCount * 1000.0 / kRates[sound->format.rate & 3];
}

void ScriptHost::startSound(const QString& exportName, double offsetSeconds, int loops,
                            Object* clip) {
    StartSound s;
    s.version = 2;
    s.className = exportName.toStdString();
    if (auto loaded = loadedSounds_.find(exportName); loaded != loadedSounds_.end())
        s.loaded = loaded->second;
    if (offsetSeconds > 0) s.info.inPoint = uint32_t(std::min(offsetSeconds * 44100.0, 4.0e9));
    if (loops > 1) s.info.loops = uint16_t(loops);
    Timeline* t = timeline(clip);
    playScriptSound(std::move(s), soundMovie(clip), t ? t->soundOwners() : SoundOwners{});
}

void ScriptHost::stopSound(const QString& exportName) {
    StartSound s;
    s.version = 2;
    s.className = exportName.toStdString();
    if (auto loaded = loadedSounds_.find(exportName); loaded != loadedSounds_.end())
        s.loaded = loaded->second;
    s.info.syncStop = true;
    playScriptSound(std::move(s), soundMovie(nullptr));
}

void ScriptHost::playScriptSound(StartSound s, const Movie& from, SoundOwners owners) {
    constexpr size_t kKept = 8192;
    if (scriptSounds_.size() >= kKept) scriptSounds_.pop_front();
    scriptSounds_.push_back(std::move(s));
    budget_.sounds.push_back(
        {nullptr, &scriptSounds_.back(), nullptr, nullptr, std::move(owners), &from});
}

ChannelMixes ScriptHost::soundMixes() {
    ChannelMixes mixes;
    for (auto it = objects_.constBegin(); it != objects_.constEnd(); ++it) {
        std::optional<avm1::SoundLevels> l = avm1::soundLevels(it.value());
        if (!l || it.key()->detached()) continue;
        ChannelMix mix = ChannelMix::fromPercents(l->volume, l->ll, l->lr, l->rr, l->rl);
        if (!mix.identity()) mixes[it.key()] = mix;
    }
    // The whole movie's channels; its volume is the movie volume already.
    Object* everything = vm_.get(vm_.global(), "Sound").asObject();
    if (std::optional<avm1::SoundLevels> l = avm1::soundLevels(everything)) {
        ChannelMix mix = ChannelMix::fromPercents(100, l->ll, l->lr, l->rr, l->rl);
        if (!mix.identity()) mixes[nullptr] = mix;
    }
    return mixes;
}

bool ScriptHost::exportedBitmap(const QString& linkage, int& width, int& height,
                                std::vector<uint32_t>& pixels) {
    if (!bitmaps_) bitmaps_ = std::make_unique<BitmapHost>(movie_);
    return bitmaps_->exported(linkage, width, height, pixels);
}

void ScriptHost::drawClip(Object* clip, avm1::BitmapSurface& target,
                          const avm1::BitmapDrawing& how) {
    Timeline* t = timeline(clip);
    TextFieldState* field = TextFieldHost::field(clip);
    if (!t && !field) return;
    if (!bitmaps_) bitmaps_ = std::make_unique<BitmapHost>(movie_);
    if (t)
        bitmaps_->draw(*t, target, how);
    else
        bitmaps_->draw(*field, target, how);
}

std::optional<QByteArray> ScriptHost::readFile(const QString& url) {
    return MovieFolder(movie_->folder()).read(url);
}

// A loaded file becomes an MP3 event sound of its own, with an id from the
// top of the range, where a movie's characters hardly reach, so that the
// mixer can stop it by id.
std::optional<avm1::ClipHost::LoadedSound> ScriptHost::loadSound(const QString& url) {
    constexpr size_t kMaxLoadedSounds = 64;
    if (loadedSounds_.size() >= kMaxLoadedSounds) return std::nullopt;
    std::optional<QByteArray> bytes = readFile(url);
    if (!bytes) return std::nullopt;
    auto data = reinterpret_cast<const uint8_t*>(bytes->constData());
    std::optional<Mp3Shape> shape = Mp3Scan::scan(data, size_t(bytes->size()));
    if (!shape || shape->samples > Limits::kMaxSoundSamples) return std::nullopt;
    auto sound = std::make_shared<DefineSound>();
    sound->id = uint16_t(0xFFFF - loadedSounds_.size());
    sound->format.coding = static_cast<uint8_t>(SoundCoding::Mp3);
    sound->format.rate = shape->sampleRate >= 32000 ? 3 : shape->sampleRate >= 16000 ? 2 : 1;
    sound->format.stereo = shape->stereo;
    sound->sampleCount = uint32_t(shape->samples);
    // Two bytes of seek count first, as in a movie's MP3 sound: none here.
    sound->data.assign(2 + (shape->end - shape->firstFrame), 0);
    std::copy(data + shape->firstFrame, data + shape->end, sound->data.begin() + 2);
    LoadedSound loaded;
    loaded.name = QStringLiteral("\x01loaded/%1").arg(loadedSounds_.size());
    loaded.hasId3 = shape->hasId3;
    loaded.bytes = double(bytes->size());
    loadedSounds_[loaded.name] = std::move(sound);
    return loaded;
}

std::optional<avm1::ClipMatrix> ScriptHost::clipMatrix(Object* clip, bool concatenated) {
    Timeline* t = timeline(clip);
    return t ? ClipTransforms::matrix(*t, concatenated) : std::nullopt;
}

void ScriptHost::setClipMatrix(Object* clip, const avm1::ClipMatrix& m) {
    if (Timeline* t = timeline(clip)) ClipTransforms::setMatrix(*t, m);
}

std::optional<avm1::ClipColor> ScriptHost::clipColor(Object* clip, bool concatenated) {
    Timeline* t = timeline(clip);
    return t ? ClipTransforms::color(*t, concatenated) : std::nullopt;
}

void ScriptHost::setClipColor(Object* clip, const avm1::ClipColor& c) {
    if (Timeline* t = timeline(clip)) ClipTransforms::setColor(*t, c);
}

std::optional<std::array<double, 4>> ScriptHost::pixelBounds(Object* clip) {
    Timeline* t = timeline(clip);
    if (!t) return std::nullopt;
    return ClipTransforms::pixelBounds(geometry_.geometry(), *t);
}

}  // namespace swf
