#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/swf/Movie.h"
#include "platform/swf/Timeline.h"
#include "platform/swf/avm1/Value.h"

namespace swf {

class ScriptHost;

// Plays the movies script loads into clips and levels (loadMovie,
// loadMovieNum, getURL into a target, MovieClipLoader). A load asked for
// in a frame arrives as that frame ends, all of that frame's loads
// together (one asked for by a timer, as the next frame ends): each loader
// hears onLoadStart, onLoadProgress and onLoadComplete as its movie takes
// the clip's place, the movies' first frames run, newest first, and then
// onLoadInit comes, the last load's first. Files come
// only through the host's MovieFolder; what is loaded stays until the
// player goes, within the caps below.
class MovieLoader {
  public:
    // At most this many movies are loaded over a player's life, and this
    // many bytes of files read for loads: a movie that loads movies for ever
    // stops there.
    static constexpr size_t kMaxMovies = 256;
    static constexpr qint64 kMaxBytes = 256 << 20;
    // The method name of the queue entry that tells a clip's loader that
    // its first frame ran (compared by address).
    static const char* const kLoadInit;

    MovieLoader(ScriptHost& host, InstanceBudget& budget, std::vector<PendingActions>& queue);
    ~MovieLoader();
    MovieLoader(const MovieLoader&) = delete;
    MovieLoader& operator=(const MovieLoader&) = delete;

    // Asks for `url` to play in `clip`, or in level `level` when `clip` is
    // null; an empty url unloads. `listener` is a MovieClipLoader or null.
    bool request(const QString& url, avm1::Object* clip, int level, avm1::Object* listener);
    // The timeline playing in a level above 0, or null.
    Timeline* level(int number) const;
    // The timelines playing in levels above 0, lowest first.
    std::vector<const Timeline*> levels() const;
    // The same, highest first: the order the pointer meets them in.
    std::vector<Timeline*> levelsFromTop() const;
    // The level a timeline without a parent plays in: 0 for the player's
    // root and anything unknown.
    int levelOf(const Timeline& top) const;
    // The bytes of the file playing in `t`, when a load put it there.
    std::optional<qint64> fileSize(const Timeline& t) const;
    // Whether a clip plays nothing since it was unloaded, or given a file
    // that is no movie: it has no frames, loaded or to load.
    bool emptied(const Timeline& t) const { return &t.definition() == &empty_; }
    // The movie a timeline's code belongs to, kept alive by what holds it.
    std::shared_ptr<const Movie> owner(const Timeline& t, std::shared_ptr<const Movie> main) const;
    // The url `t` was loaded from and the version of what plays there,
    // when a load put it there.
    std::optional<QString> url(const Timeline& t) const;
    std::optional<int> version(const Timeline& t) const;
    // Told of each timeline as it goes.
    void forget(const Timeline* t);
    // A queued kLoadInit entry: tells the loader of `t` its movie is in.
    void loadInit(Timeline& t);
    // The levels' part of a tick: their clips hear enterFrame. They move
    // on with the root's, since they share its instance budget.
    void queueEnterFrame(std::vector<PendingActions>& queue);
    // While held, what is asked for (between frames, by timers) waits for
    // runHeld, as the next frame ends, instead of the end of this frame.
    void hold(bool held) { held_ = held; }
    // Plays the loads held before; whether there were any.
    bool runHeld();
    // What script objects the pending loads hold, for the collector.
    void roots(std::vector<avm1::Object*>& out) const;

  private:
    struct Request {
        QString url;
        avm1::Object* clip = nullptr;
        int level = -1;
        avm1::Object* listener = nullptr;
    };
    struct Waiting {
        Timeline* timeline = nullptr;
        avm1::Object* listener = nullptr;
        avm1::Object* clip = nullptr;
    };
    struct Loaded {
        std::shared_ptr<const Movie> movie;
        qint64 size = 0;
        QString url;       // as script reads it: a file: url beside the player's movie
        int version = -1;  // an image's, or a file that is no movie: -1
    };

    void runPending();
    // What _url reads for a file loaded from `url`.
    QString fileUrl(const QString& url) const;
    void load(const Request& r, std::vector<Waiting>& inits);
    // What a file holds: a movie, a picture shown as one, or neither.
    struct File {
        std::shared_ptr<const Movie> movie;
        qint64 size = 0;
        bool found = false;
        bool image = false;
    };
    File read(const QString& url);
    Timeline* place(const Request& r, const Movie& movie, const TimelineDef& def);
    Timeline* placeInLevel(int level, const Movie& movie, const TimelineDef& def);
    void unload(const Request& r);
    void unloadLevel(int level);
    void leaveEveryLevel();
    void leaveLevel(int level);
    // Calls listener.broadcastMessage(event, target, numbers..., text,
    // status).
    void tell(avm1::Object* listener, const char* event, const avm1::Value& target,
              const std::vector<double>& numbers = {}, const QString& text = {},
              std::optional<double> status = std::nullopt);

    ScriptHost& host_;
    InstanceBudget& budget_;
    std::vector<PendingActions>& queue_;
    std::vector<Request> pending_;
    std::vector<Waiting> waiting_;
    // Movies outlive the timelines that play them.
    std::vector<std::shared_ptr<const Movie>> movies_;
    qint64 bytes_ = 0;
    std::map<const Timeline*, Loaded> loaded_;
    std::map<int, std::unique_ptr<Timeline>> levels_;
    bool held_ = false;
    std::vector<Request> heldRequests_;
    TimelineDef empty_;  // what an unloaded clip, or a file no movie, plays
};

}  // namespace swf
