#include "platform/swf/ScriptHost.h"

#include <cmath>
#include <numbers>

#include "platform/swf/DrawingMethods.h"
#include "platform/swf/Limits.h"
#include "platform/swf/MovieFolder.h"
#include "platform/swf/TextFieldClass.h"
#include "platform/swf/TextSnapshotClass.h"
#include "platform/swf/avm1/Builtins.h"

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
      geometry_(
          vm_, *movie_, [this](const Value& v) { return timeline(v.asObject()); },
          [this](const Timeline& t) { return slashPath(t); }),
      input_(avm1::installKeyAndMouse(vm_)) {
    TextFieldClass::install(vm_, texts_);
    TextSnapshotClass::install(vm_, *movie_, [](Object* clip) { return timeline(clip); });
    vm_.limits().actionsPerRun = Limits::kMaxActionsPerTick;
    // A movie may ask for shallower calls, not for deeper ones than ours.
    vm_.limits().maxCallDepth =
        std::clamp(int(movie_->maxRecursionDepth()), 1, vm_.limits().maxCallDepth);
    vm_.resetBudget();  // the first frame's scripts run before any tick
    emptyClip_.frames.emplace_back();
    budget_.destroyed = [this](const Timeline* t) {
        geometry_.forget(t);
        auto it = objects_.find(t);
        if (it == objects_.end()) return;
        (*it)->clip = nullptr;
        objects_.erase(it);
    };
}

ScriptHost::~ScriptHost() {
    budget_.destroyed = nullptr;
}

Timeline* ScriptHost::timeline(Object* clip) {
    if (!clip || clip->kind != avm1::ObjectKind::Clip) return nullptr;
    auto* t = static_cast<Timeline*>(clip->clip);
    return t && !t->detached() ? t : nullptr;
}

Object* ScriptHost::objectFor(Timeline& t) {
    auto it = objects_.constFind(&t);
    if (it != objects_.constEnd()) return *it;
    Object* o = vm_.newClip(&t);
    objects_.insert(&t, o);
    // The path it is made at, to find its successor once it is gone.
    o->hidden = {targetPath(o)};
    return o;
}

Object* ScriptHost::successor(Object* clip) {
    if (!clip || clip->kind != avm1::ObjectKind::Clip || timeline(clip) || clip->hidden.empty() ||
        !clip->hidden[0].isString() || !root_)
        return nullptr;
    QStringList names = clip->hidden[0].asString().split('.');
    if (names.isEmpty() || names.takeFirst() != "_level0") return nullptr;
    Timeline* at = root_;
    for (const QString& name : names) {
        Timeline* next = nullptr;
        for (auto& [depth, o] : at->displayList())
            if (o.sprite && vm_.key(QString::fromStdString(o.name)) == vm_.key(name)) {
                next = o.sprite.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return objectFor(*at);
}

void ScriptHost::run(Timeline& t, const DoAction& actions) {
    if (actions.init) {
        if (initDone_.contains(&actions)) return;
        initDone_.insert(&actions);
    }
    // The bytes live as long as the movie: functions defined in them keep it.
    std::shared_ptr<const Bytes> code(movie_, &actions.code);
    try {
        vm_.runBlock(code, objectFor(t));
    } catch (const avm1::ScriptAbort&) {
        quit_ = true;
    }
}

void ScriptHost::collectGarbage() {
    if (!vm_.wantsCollection()) return;
    std::vector<Object*> roots(objects_.begin(), objects_.end());
    for (Object* o : texts_.roots()) roots.push_back(o);
    vm_.collect(roots);
}

void ScriptHost::run(const PendingActions& p) {
    if (!p.target) return;
    if (p.method) return callHandler(*p.target, p.method);
    if (!p.actions) return;
    if (!p.owner) return run(*p.target, *p.actions);
    try {
        vm_.runBlock(std::shared_ptr<const Bytes>(p.owner, &p.actions->code), objectFor(*p.target));
    } catch (const avm1::ScriptAbort&) {
        quit_ = true;
    }
}

// Only clips script has touched can have been given a handler.
void ScriptHost::callHandler(Timeline& t, const char* method) {
    auto it = objects_.constFind(&t);
    if (it == objects_.constEnd()) return;
    Value handler = vm_.get(*it, method);
    if (!handler.asObject() || !handler.asObject()->isFunction()) return;
    try {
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
    try {
        avm1::broadcast(vm_, broadcaster, method);
    } catch (const avm1::ScriptAbort& a) {
        if (a.reason == avm1::ScriptAbort::Reason::Quit) quit_ = true;
    }
}

DisplayObject* ScriptHost::displayOf(const Timeline& t) {
    Timeline* parent = t.parent();
    if (!parent) return nullptr;
    for (auto& [depth, o] : parent->displayList())
        if (o.sprite.get() == &t) return &o;
    return nullptr;
}

QString ScriptHost::nameOf(const Timeline& t) {
    DisplayObject* d = displayOf(t);
    return d ? QString::fromStdString(d->name) : QString();
}

QString ScriptHost::targetPath(Object* clip) {
    if (clip && clip->kind == avm1::ObjectKind::TextField) return texts_.targetPath(clip);
    Timeline* t = timeline(clip);
    if (!t) return {};
    QString path;
    for (; t && t->parent(); t = t->parent()) path.prepend("." + nameOf(*t));
    return "_level0" + path;
}

QString ScriptHost::slashPath(const Timeline& t) {
    QString path;
    for (const Timeline* at = &t; at && at->parent(); at = at->parent())
        path.prepend("/" + nameOf(*at));
    return path.isEmpty() ? QStringLiteral("/") : path;
}

Object* ScriptHost::parent(Object* clip) {
    if (clip && clip->kind == avm1::ObjectKind::TextField) return texts_.parent(clip);
    Timeline* t = timeline(clip);
    return t && t->parent() ? objectFor(*t->parent()) : nullptr;
}

Object* ScriptHost::root() {
    return root_ ? objectFor(*root_) : nullptr;
}

bool ScriptHost::getProperty(Object* clip, const QString& name, Value& out) {
    if (clip && clip->kind == avm1::ObjectKind::TextField)
        return texts_.getProperty(clip, name, out);
    Timeline* t = timeline(clip);
    if (!t) return false;
    QString k = name.toLower();
    DisplayObject* d = displayOf(*t);
    const Matrix m = d ? d->matrix : Matrix{};
    if (k == "_root" || k == "_level0") return out = root(), true;
    if (k == "_parent") return out = parent(clip), true;
    if (k == "_currentframe") return out = double(t->currentFrame() + 1), true;
    if (k == "_totalframes" || k == "_framesloaded") return out = double(t->frameCount()), true;
    if (k == "_name") return out = nameOf(*t), true;
    if (k == "_target") return out = slashPath(*t), true;
    if (k == "_x") return out = m.tx / kTwips, true;
    if (k == "_y") return out = m.ty / kTwips, true;
    if (k == "_xscale") return out = std::hypot(m.a, m.b) * 100, true;
    if (k == "_yscale") return out = std::hypot(m.c, m.d) * 100, true;
    if (k == "_rotation") return out = std::atan2(m.b, m.a) * 180 / std::numbers::pi, true;
    if (k == "_alpha") return out = (d ? d->colorTransform.aMul : 256) * 100.0 / 256, true;
    if (k == "_visible") return out = d ? d->visible : true, true;
    if (geometry_.get(*t, k, out)) return true;
    if (k == "_url") return out = QString(), true;
    if (k == "_quality") return out = "HIGH", true;
    if (k == "_highquality") return out = 1.0, true;
    if (k == "_focusrect") return out = true, true;
    if (k == "_soundbuftime") return out = 5.0, true;
    QString key = vm_.key(name);
    for (auto& [depth, o] : t->displayList()) {
        if (o.name.empty() || vm_.key(QString::fromStdString(o.name)) != key) continue;
        if (Object* found = scriptObject(*t, o)) return out = found, true;
    }
    return false;
}

bool ScriptHost::setProperty(Object* clip, const QString& name, const Value& v) {
    if (clip && clip->kind == avm1::ObjectKind::TextField) return texts_.setProperty(clip, name, v);
    Timeline* t = timeline(clip);
    if (!t) return false;
    QString k = name.toLower();
    static const QStringList kReadOnly = {
        "_currentframe", "_totalframes", "_framesloaded", "_target", "_url",   "_droptarget",
        "_xmouse",       "_ymouse",      "_root",         "_parent", "_level0"};
    static const QStringList kWritable = {
        "_x",    "_y",     "_xscale", "_yscale",  "_rotation",    "_alpha",     "_visible",
        "_name", "_width", "_height", "_quality", "_highquality", "_focusrect", "_soundbuftime"};
    if (kReadOnly.contains(k)) return true;
    if (!kWritable.contains(k)) return false;
    DisplayObject* d = displayOf(*t);
    if (!d) return true;
    double n = vm_.toNumber(v);
    if (auto scale = geometry_.scaleFor(*t, k, n))
        return std::isnan(scale->second) || setProperty(clip, scale->first, scale->second);
    Matrix& m = d->matrix;
    if (k == "_visible") d->visible = vm_.toBool(v);
    if (k == "_name") d->name = vm_.toString(v).toStdString();
    if (!std::isfinite(n)) return true;
    if (k == "_x") m.tx = int32_t(std::lround(n * kTwips));
    if (k == "_y") m.ty = int32_t(std::lround(n * kTwips));
    if (k == "_alpha") d->colorTransform.aMul = int16_t(std::clamp(n * 2.56, -32768.0, 32767.0));
    if (k == "_xscale" || k == "_yscale" || k == "_rotation")
        DisplayGeometry::setScaleOrRotation(m, k, n);
    return true;
}

void ScriptHost::gotoFrame(Object* clip, const Value& frame, bool play) {
    Timeline* t = timeline(clip);
    if (!t) return;
    int64_t target = -1;
    if (frame.isString()) {
        target = t->labelFrame(frame.asString().toStdString());
        bool numeric = false;
        double n = frame.asString().toDouble(&numeric);
        if (target < 0 && numeric) target = int64_t(n) - 1;
    } else {
        double n = vm_.toNumber(frame);
        if (std::isfinite(n)) target = int64_t(std::clamp(std::trunc(n), -1.0, 1e9)) - 1;
    }
    // A frame past the end goes nowhere.
    if (target >= 0 && target < int64_t(t->frameCount())) t->gotoFrame(uint32_t(target), queue_);
    t->setPlaying(play);
}

void ScriptHost::setPlaying(Object* clip, bool playing) {
    if (Timeline* t = timeline(clip)) t->setPlaying(playing);
}

void ScriptHost::stepFrame(Object* clip, int delta) {
    Timeline* t = timeline(clip);
    if (!t) return;
    if (delta > 0) t->gotoFrame(t->currentFrame() + 1, queue_);
    if (delta < 0 && t->currentFrame() > 0) t->gotoFrame(t->currentFrame() - 1, queue_);
    t->setPlaying(false);
}

std::optional<uint16_t> ScriptHost::listDepth(const Value& depth) {
    double d = vm_.toNumber(depth);
    if (!std::isfinite(d)) return std::nullopt;
    // Depths are 32-bit integers to the player: larger ones wrap.
    double at = double(vm_.toInt32(d)) + kDepthOffset;
    if (at < 0 || at > 65535) return std::nullopt;
    return uint16_t(at);
}

Value ScriptHost::attachChild(Timeline& parent, uint16_t characterId, const Value& name,
                              const Value& depth, const Value& init) {
    std::optional<uint16_t> at = listDepth(depth);
    const TimelineDef* def = &emptyClip_;
    if (characterId) {
        auto* sprite = std::get_if<SpriteDef>(movie_->character(characterId));
        if (!sprite) return Value();
        def = &sprite->timeline;
    }
    if (!at) return Value();
    Timeline* child = parent.attach(*at, characterId, *def, vm_.toString(name).toStdString());
    if (!child) return Value();
    Object* o = objectFor(*child);
    if (Object* props = init.asObject())
        for (const QString& key : vm_.enumerableNames(props)) vm_.set(o, key, vm_.get(props, key));
    return o;
}

Value ScriptHost::duplicate(Timeline& t, std::vector<Value>& args) {
    DisplayObject* d = displayOf(t);
    if (!d || !t.parent()) return Value();
    Matrix m = d->matrix;
    ColorTransform cx = d->colorTransform;
    Value made = attachChild(*t.parent(), d->characterId, avm1::arg(args, 0), avm1::arg(args, 1),
                             avm1::arg(args, 2));
    if (Timeline* copy = timeline(made.asObject())) {
        DisplayObject* cd = displayOf(*copy);
        cd->matrix = m;
        cd->colorTransform = cx;
    }
    return made;
}

// Only clips at depths script can reach go; those the timeline placed stay.
void ScriptHost::remove(Timeline& t) {
    DisplayObject* d = displayOf(t);
    if (d && t.parent() && d->depth >= kDepthOffset) t.parent()->removeAt(d->depth);
}

void ScriptHost::swapDepths(Timeline& t, const Value& other) {
    DisplayObject* d = displayOf(t);
    Timeline* parent = t.parent();
    if (!d || !parent) return;
    std::optional<uint16_t> to;
    if (Timeline* o = timeline(other.asObject())) {
        DisplayObject* od = o->parent() == parent ? displayOf(*o) : nullptr;
        if (od) to = od->depth;
    } else {
        to = listDepth(other);
    }
    if (!to || *to == d->depth) return;
    auto& list = parent->displayList();
    uint16_t from = d->depth;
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
    std::optional<uint16_t> at = listDepth(depth);
    if (!at) return Value();
    auto it = t.displayList().find(*at);
    if (it == t.displayList().end()) return Value();
    return scriptObject(t, it->second);
}

Object* ScriptHost::scriptObject(Timeline& parent, DisplayObject& o) {
    if (o.sprite) return objectFor(*o.sprite);
    if (o.textField) return texts_.objectFor(*o.textField);
    // Shapes, static text and bitmaps have no object of their own: script
    // that finds one gets the clip it is in.
    const Character* c = movie_->character(o.characterId);
    if (c &&
        (std::holds_alternative<DefineShape>(*c) || std::holds_alternative<DefineMorphShape>(*c) ||
         std::holds_alternative<BitmapDef>(*c) || std::holds_alternative<DefineText>(*c)))
        return objectFor(parent);
    return nullptr;
}

double ScriptHost::nextHighestDepth(Timeline& t) {
    const auto& list = t.displayList();
    if (list.empty()) return 0;
    return std::max(0, int(list.rbegin()->first) - kDepthOffset + 1);
}

bool ScriptHost::callMethod(Object* clip, const QString& name, std::vector<Value>& args,
                            Value& result) {
    Timeline* t = timeline(clip);
    if (!t) return false;
    using avm1::arg;
    if (name == "createEmptyMovieClip") {
        result = attachChild(*t, 0, arg(args, 0), arg(args, 1), Value());
    } else if (name == "attachMovie") {
        uint16_t id = movie_->exportedId(vm_.toString(arg(args, 0)).toStdString());
        result = id ? attachChild(*t, id, arg(args, 1), arg(args, 2), arg(args, 3)) : Value();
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
    } else if (name == "getBytesLoaded" || name == "getBytesTotal") {
        result = double(movie_->header().fileLength);
    } else if (DrawingMethods::handles(name)) {
        DrawingMethods::call(vm_, t->draw(), name, args);
    } else {
        return geometry_.call(*t, name, args, result);
    }
    return true;
}

// ActionCall: a frame's actions run at once, on the clip, without going
// there. "clip:frame" paths are not followed.
void ScriptHost::callFrame(Timeline& t, const Value& frame) {
    int64_t at = -1;
    if (frame.isString() && !frame.asString().contains(':')) {
        at = t.labelFrame(frame.asString().toStdString());
        bool numeric = false;
        double n = frame.asString().toDouble(&numeric);
        if (at < 0 && numeric && n >= 1) at = int64_t(n) - 1;
    } else if (!frame.isString()) {
        double n = vm_.toNumber(frame);
        if (std::isfinite(n) && n >= 1 && n <= 1e9) at = int64_t(n) - 1;
    }
    if (at < 0) return;
    for (const DoAction* a : t.frameActions(uint32_t(at))) run(t, *a);
}

void ScriptHost::fsCommand(const QString& command, const QString&) {
    if (command.compare("quit", Qt::CaseInsensitive) == 0) quit_ = true;
}

std::pair<double, double> ScriptHost::stageSize() {
    const Rect& frame = movie_->header().stage;
    return {(frame.xMax - frame.xMin) / 20.0, (frame.yMax - frame.yMin) / 20.0};
}

std::optional<double> ScriptHost::soundDuration(const QString& exportName) {
    const DefineSound* sound = movie_->exportedSound(exportName.toStdString());
    if (!sound) return std::nullopt;
    static constexpr double kRates[] = {5512.5, 11025, 22050, 44100};
    return sound->sampleCount * 1000.0 / kRates[sound->format.rate & 3];
}

void ScriptHost::startSound(const QString& exportName, double offsetSeconds, int loops) {
    StartSound s;
    s.version = 2;
    s.className = exportName.toStdString();
    if (offsetSeconds > 0) s.info.inPoint = uint32_t(std::min(offsetSeconds * 44100.0, 4.0e9));
    if (loops > 1) s.info.loops = uint16_t(loops);
    playScriptSound(std::move(s));
}

void ScriptHost::stopSound(const QString& exportName) {
    StartSound s;
    s.version = 2;
    s.className = exportName.toStdString();
    s.info.syncStop = true;
    playScriptSound(std::move(s));
}

void ScriptHost::playScriptSound(StartSound s) {
    constexpr size_t kKept = 8192;
    if (scriptSounds_.size() >= kKept) scriptSounds_.pop_front();
    scriptSounds_.push_back(std::move(s));
    budget_.sounds.push_back({nullptr, &scriptSounds_.back()});
}

std::optional<QByteArray> ScriptHost::readFile(const QString& url) {
    return MovieFolder(movie_->folder()).read(url);
}

}  // namespace swf
