#include "platform/swf/MovieLoader.h"

#include <QDir>
#include <QUrl>
#include <algorithm>

#include "platform/swf/ImageMovie.h"
#include "platform/swf/Limits.h"
#include "platform/swf/MovieFolder.h"
#include "platform/swf/MovieReader.h"
#include "platform/swf/ScriptHost.h"
#include "platform/swf/SwfError.h"
#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/LevelName.h"
#include "platform/swf/avm1/Vm.h"

namespace swf {

using avm1::Object;
using avm1::Value;

const char* const MovieLoader::kLoadInit = "onLoadInit";

namespace {
bool isMovie(const QByteArray& bytes) {
    return bytes.size() >= 8 &&
           (bytes.startsWith("FWS") || bytes.startsWith("CWS") || bytes.startsWith("ZWS"));
}

// JPEG, PNG and GIF, told by their first bytes whatever the file's name.
bool isImage(const QByteArray& bytes) {
    return bytes.startsWith("\xff\xd8") || bytes.startsWith("\x89PNG") || bytes.startsWith("GIF8");
}
}  // namespace

MovieLoader::MovieLoader(ScriptHost& host, InstanceBudget& budget,
                         std::vector<PendingActions>& queue)
    : host_(host), budget_(budget), queue_(queue) {
    empty_.frames.emplace_back();
}

// The levels go before the movies they play.
MovieLoader::~MovieLoader() {
    levels_.clear();
}

bool MovieLoader::request(const QString& url, Object* clip, int level, Object* listener) {
    if (!clip && (level < 0 || level > avm1::kMaxLevel)) return false;
    if (clip && !ScriptHost::timeline(clip)) return false;
    // A level's root is asked for by its number: a load after an unload of
    // the same frame goes to the level, not to the root the unload took.
    if (Timeline* t = clip ? ScriptHost::timeline(clip) : nullptr; t && !t->parent()) {
        level = levelOf(*t);
        clip = nullptr;
    }
    std::vector<Request>& waiting = held_ ? heldRequests_ : pending_;
    // An unload takes back the loads asked for there before it, unheard.
    if (url.isEmpty())
        std::erase_if(waiting, [&](const Request& r) {
            return !r.url.isEmpty() && r.clip == clip && (clip || r.level == level);
        });
    if (held_) {
        if (heldRequests_.size() < kMaxMovies)
            heldRequests_.push_back({url, clip, level, listener});
        return true;
    }
    // The first load of a frame asks to be woken as the frame ends; the
    // others of that frame wait with it.
    if (pending_.empty()) {
        avm1::Vm& vm = host_.vm();
        avm1::Vm::Timer t{};
        t.function = vm.newFunction([this](avm1::Vm&, const Value&, std::vector<Value>&) {
            runPending();
            return Value();
        });
        t.due = vm.clock();
        vm.addTimer(std::move(t));
    }
    // A frame asking for more loads than the player holds movies asks in vain.
    if (pending_.size() >= kMaxMovies) return true;
    pending_.push_back({url, clip, level, listener});
    return true;
}

QString MovieLoader::fileUrl(const QString& url) const {
    const QString& folder = host_.mainMovie().folder();
    std::optional<QString> relative = MovieFolder::relativePath(url);
    if (folder.isEmpty() || !relative) return url;
    QString query = url.contains('?') ? "?" + url.section('?', 1) : QString();
    return QString::fromUtf8(QUrl::fromLocalFile(QDir(folder).filePath(*relative)).toEncoded()) +
           query;
}

bool MovieLoader::runHeld() {
    if (heldRequests_.empty()) return false;
    pending_.insert(pending_.begin(), heldRequests_.begin(), heldRequests_.end());
    heldRequests_.clear();
    runPending();
    return true;
}

void MovieLoader::runPending() {
    std::vector<Request> batch;
    batch.swap(pending_);
    std::vector<Waiting> inits;
    // What each load queued (its movie's first frame) runs newest first, as
    // the player runs its clips.
    const size_t first = queue_.size();
    std::vector<size_t> starts;
    for (const Request& r : batch) {
        starts.push_back(queue_.size());
        load(r, inits);
    }
    if (starts.size() > 1 && queue_.size() > first) {
        std::vector<PendingActions> reordered(queue_.begin(), queue_.begin() + first);
        size_t end = queue_.size();
        for (auto it = starts.rbegin(); it != starts.rend(); end = *it++)
            reordered.insert(reordered.end(), queue_.begin() + *it, queue_.begin() + end);
        queue_.swap(reordered);
    }
    // The movies' first frames are queued; the loaders hear they are in
    // after those, the last load first.
    for (auto it = inits.rbegin(); it != inits.rend(); ++it) {
        waiting_.push_back(*it);
        queue_.push_back({it->timeline, nullptr, {}, kLoadInit});
    }
}

void MovieLoader::load(const Request& r, std::vector<Waiting>& inits) {
    if (r.url.isEmpty()) return unload(r);
    File file = read(r.url);
    const std::shared_ptr<const Movie>& movie = file.movie;
    const qint64 size = file.size;
    // A failed load into a level names the level, by its name while no
    // movie plays there.
    auto failed = [&] {
        if (!r.listener) return;
        Value target = r.clip;
        if (!r.clip && r.level == 0 && host_.root_)
            target = host_.objectFor(*host_.root_);
        else if (!r.clip)
            target = level(r.level) ? Value(host_.objectFor(*level(r.level)))
                                    : Value("_level" + QString::number(r.level));
        tell(r.listener, "onLoadError", target, {}, QStringLiteral("URLNotFound"), 0.0);
    };
    if (!file.found) return failed();
    // A file that is no movie empties the clip, as a movie of no frames would.
    Timeline* fresh = movie ? place(r, *movie, movie->root()) : place(r, host_.mainMovie(), empty_);
    if (!fresh) return failed();
    int version = movie && !file.image ? movie->header().version : -1;
    loaded_[fresh] = Loaded{movie, size, fileUrl(r.url), version};
    Object* o = host_.objectFor(*fresh);
    // The url's query reaches the movie as variables of its root.
    if (movie && !file.image && r.url.contains('?'))
        avm1::decodeVariables(host_.vm(), o, r.url.section('?', 1).section('#', 0, 0));
    if (!r.listener) return;
    tell(r.listener, "onLoadStart", o);
    tell(r.listener, "onLoadProgress", o, {double(size), double(size)});
    tell(r.listener, "onLoadComplete", o, {0.0});
    inits.push_back({fresh, r.listener, o});
}

// Movies are parsed once per load: each load plays a movie of its own,
// its init actions included. A file that is missing or refused is not
// found; one that is neither movie nor picture is found, holding nothing.
MovieLoader::File MovieLoader::read(const QString& url) {
    File out;
    if (movies_.size() >= kMaxMovies || bytes_ >= kMaxBytes) return out;
    std::optional<QByteArray> bytes = host_.readFile(url);
    if (!bytes) return out;
    if (bytes_ + bytes->size() > kMaxBytes) {
        bytes_ = kMaxBytes;  // the budget is spent: no file is read again
        return out;
    }
    // Every file read counts, movie or not: loading a large file over and
    // over stops at the cap too.
    bytes_ += bytes->size();
    out.found = true;
    out.image = isImage(*bytes);
    if (out.image) {
        out.movie = ImageMovie::make(*bytes, uint8_t(host_.mainMovie().header().version));
    } else if (isMovie(*bytes)) {
        try {
            out.movie =
                Movie::fromParsed(MovieReader::read(Bytes(bytes->constBegin(), bytes->constEnd())));
        } catch (const SwfError&) {
            return out;
        }
    }
    // A picture counts its bytes whether it decodes or not; other files
    // count them once they play.
    if (out.image || out.movie) out.size = bytes->size();
    if (!out.movie) return out;
    movies_.push_back(out.movie);
    return out;
}

// The clip keeps its script object, emptied, for the movie's root: names
// that held the clip hold the movie now, and what script set on the clip
// is gone.
Timeline* MovieLoader::place(const Request& r, const Movie& movie, const TimelineDef& def) {
    Timeline* t = r.clip ? ScriptHost::timeline(r.clip) : nullptr;
    if (r.clip && !t) return nullptr;
    if (!t) return placeInLevel(r.level, movie, def);
    if (!t->parent()) return placeInLevel(levelOf(*t), movie, def);
    DisplayObject* d = host_.displayOf(*t);
    if (!d) return nullptr;
    Object* o = host_.objectFor(*t);
    host_.callHandler(*t, "onUnload");
    t = ScriptHost::timeline(o);  // the handler may have removed it
    d = t ? host_.displayOf(*t) : nullptr;
    if (!d) return nullptr;
    host_.objects_.remove(t);
    Timeline* fresh = t->parent()->load(d->depth, movie, def);
    if (!fresh) {
        host_.objects_.insert(t, o);
        return nullptr;
    }
    avm1::Vm& vm = host_.vm();
    *o = Object(avm1::ObjectKind::Clip);
    o->proto = vm.clipProtoFor(movie.header().version);
    o->clip = fresh;
    host_.objects_.insert(fresh, o);
    return fresh;
}

// A movie loaded into level 0 takes the place of everything playing: the
// root and every level.
Timeline* MovieLoader::placeInLevel(int level, const Movie& movie, const TimelineDef& def) {
    if (level < 0 || level > avm1::kMaxLevel) return nullptr;
    if (budget_.alive >= Limits::kMaxInstances) return nullptr;
    if (level == 0) {
        leaveEveryLevel();
        return host_.replaceRoot(movie, def);
    }
    leaveLevel(level);
    auto made = std::make_unique<Timeline>(movie, def, budget_, 0, queue_);
    Timeline* t = made.get();
    levels_[level] = std::move(made);
    return t;
}

void MovieLoader::unload(const Request& r) {
    Timeline* t = r.clip ? ScriptHost::timeline(r.clip) : nullptr;
    if (r.clip && !t) return;
    if (!t) return unloadLevel(r.level);
    if (!t->parent()) return unloadLevel(levelOf(*t));
    if (place(r, host_.mainMovie(), empty_)) loaded_.erase(ScriptHost::timeline(r.clip));
}

// Unloading level 0 empties the stage: every level goes, and the root
// plays nothing, on its movie's background.
void MovieLoader::unloadLevel(int level) {
    if (level != 0) return leaveLevel(level);
    leaveEveryLevel();
    if (host_.root_) host_.replaceRoot(host_.root_->movie(), empty_);
}

void MovieLoader::leaveEveryLevel() {
    std::vector<int> playing;
    for (const auto& [number, t] : levels_) playing.push_back(number);
    for (int number : playing) leaveLevel(number);
}

// What played in the level goes without a word: neither it nor its clips
// hear onUnload.
void MovieLoader::leaveLevel(int level) {
    auto it = levels_.find(level);
    if (it == levels_.end()) return;
    DisplayObject gone;
    gone.sprite = std::move(it->second);
    levels_.erase(it);
    gone.sprite->leaveUnheard();
    budget_.removed.push_back(std::move(gone));
}

void MovieLoader::loadInit(Timeline& t) {
    auto it = std::find_if(waiting_.begin(), waiting_.end(),
                           [&](const Waiting& w) { return w.timeline == &t; });
    if (it == waiting_.end()) return;
    Waiting w = *it;
    waiting_.erase(it);
    tell(w.listener, "onLoadInit", w.clip);
}

void MovieLoader::tell(Object* listener, const char* event, const Value& target,
                       const std::vector<double>& numbers, const QString& text,
                       std::optional<double> status) {
    std::vector<Value> args;
    args.emplace_back(QString::fromLatin1(event));
    args.emplace_back(target);
    for (double n : numbers) args.emplace_back(n);
    if (!text.isEmpty()) args.emplace_back(text);
    // Offline there is no server: its status reads 0.
    if (status) args.emplace_back(*status);
    try {
        host_.vm().callMethod(listener, "broadcastMessage", std::move(args));
    } catch (const avm1::ScriptThrow& t) {
        host_.vm().reportUncaught(t.value);
    } catch (const avm1::ScriptAbort& a) {
        if (a.reason == avm1::ScriptAbort::Reason::Quit) host_.quit_ = true;
    }
}

Timeline* MovieLoader::level(int number) const {
    auto it = levels_.find(number);
    return it == levels_.end() || it->second->detached() ? nullptr : it->second.get();
}

std::vector<const Timeline*> MovieLoader::levels() const {
    std::vector<const Timeline*> out;
    for (const auto& [number, t] : levels_) out.push_back(t.get());
    return out;
}

std::vector<Timeline*> MovieLoader::levelsFromTop() const {
    std::vector<Timeline*> out;
    for (auto it = levels_.rbegin(); it != levels_.rend(); ++it) out.push_back(it->second.get());
    return out;
}

int MovieLoader::levelOf(const Timeline& top) const {
    for (const auto& [number, t] : levels_)
        if (t.get() == &top) return number;
    return 0;
}

std::optional<qint64> MovieLoader::fileSize(const Timeline& t) const {
    auto it = loaded_.find(&t);
    if (it == loaded_.end()) return std::nullopt;
    return it->second.size;
}

std::optional<int> MovieLoader::version(const Timeline& t) const {
    auto it = loaded_.find(&t);
    if (it == loaded_.end()) return std::nullopt;
    return it->second.version;
}

std::optional<QString> MovieLoader::url(const Timeline& t) const {
    auto it = loaded_.find(&t);
    if (it == loaded_.end()) return std::nullopt;
    return it->second.url;
}

std::shared_ptr<const Movie> MovieLoader::owner(const Timeline& t,
                                                std::shared_ptr<const Movie> main) const {
    for (const auto& m : movies_)
        if (m.get() == &t.movie()) return m;
    return main;
}

void MovieLoader::forget(const Timeline* t) {
    loaded_.erase(t);
    std::erase_if(waiting_, [t](const Waiting& w) { return w.timeline == t; });
}

void MovieLoader::queueEnterFrame(std::vector<PendingActions>& queue) {
    for (auto& [number, t] : levels_) {
        t->queueEvent(ClipEvent::EnterFrame, "onEnterFrame", queue);
        queue.push_back({t.get(), nullptr, {}, "onEnterFrame"});
    }
}

void MovieLoader::roots(std::vector<Object*>& out) const {
    for (const auto* requests : {&pending_, &heldRequests_})
        for (const Request& r : *requests)
            for (Object* o : {r.clip, r.listener})
                if (o) out.push_back(o);
    for (const Waiting& w : waiting_)
        for (Object* o : {w.clip, w.listener})
            if (o) out.push_back(o);
}

}  // namespace swf
