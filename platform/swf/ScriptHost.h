#pragma once

#include <QHash>
#include <QSet>
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/swf/ButtonHost.h"
#include "platform/swf/ClassRegistry.h"
#include "platform/swf/ClipEffects.h"
#include "platform/swf/ClipGeometry.h"
#include "platform/swf/GlobalProperties.h"
#include "platform/swf/KeyboardFocus.h"
#include "platform/swf/MovieLoader.h"
#include "platform/swf/StageFit.h"
#include "platform/swf/TextFieldHost.h"
#include "platform/swf/Timeline.h"
#include "platform/swf/avm1/ClipHost.h"
#include "platform/swf/avm1/InputBuiltins.h"
#include "platform/swf/avm1/Vm.h"

namespace swf {

class BitmapHost;

// Joins the script machine to the playing timelines: each timeline a script
// touches gets one movie clip object, and the machine's questions about
// clips are answered from the display list.
class ScriptHost : public avm1::ClipHost {
  public:
    ScriptHost(std::shared_ptr<const Movie> movie, InstanceBudget& budget,
               std::vector<PendingActions>& queue);
    ~ScriptHost() override;

    void setRoot(Timeline* root) {
        root_ = root;
        geometry_.setRoot(root);
        focus_.setRoot(root);
    }
    avm1::Vm& vm() { return vm_; }
    avm1::Object* objectFor(Timeline& t);
    // The clip's object if script has met it, else null.
    avm1::Object* existingObject(const Timeline& t) const { return objects_.value(&t, nullptr); }
    void run(Timeline& t, const DoAction& actions);
    // A queued entry: frame actions, an event handler's or a clip's method.
    void run(const PendingActions& p);
    // Frees script objects nothing refers to any more; between frames.
    void collectGarbage();
    // Whether script gave the clip a handler of the mouse (onPress,
    // onRelease, onRollOver, ...).
    bool hasMouseHandler(Timeline& t);
    // A property of the clip's object as a boolean; false for clips script
    // never touched.
    bool flag(Timeline& t, const char* name);
    // Calls `method` on the listeners of Key or Mouse.
    void broadcast(avm1::Object* broadcaster, const char* method);
    avm1::InputState& input() { return *input_; }
    ClipGeometry& geometry() { return geometry_; }
    ButtonHost& buttons() { return buttons_; }
    TextFieldHost& texts() { return texts_; }
    KeyboardFocus& focus() { return focus_; }
    bool quitRequested() const { return quit_; }
    // Text fields show their variables' values; after each run of scripts.
    void syncTextFields() {
        if (root_) texts_.syncVariables(*root_);
        texts_.announceScrolls();
    }
    QString slashPath(const Timeline& t);

    bool getProperty(avm1::Object* clip, const QString& name, avm1::Value& out) override;
    bool setProperty(avm1::Object* clip, const QString& name, const avm1::Value& v) override;
    avm1::Object* parent(avm1::Object* clip) override;
    avm1::Object* root() override;
    bool alive(avm1::Object* clip) override {
        return timeline(clip) != nullptr || TextFieldHost::field(clip) != nullptr ||
               buttons_.button(clip) != nullptr;
    }
    QString targetPath(avm1::Object* clip) override;
    avm1::Object* successor(avm1::Object* clip) override;
    std::vector<QString> childNames(avm1::Object* clip) override;
    void gotoFrame(avm1::Object* clip, const avm1::Value& frame, bool play) override {
        gotoFrameAfter(clip, frame, play, 0);
    }
    void gotoFrameAfter(avm1::Object* clip, const avm1::Value& frame, bool play, int bias) override;
    void setPlaying(avm1::Object* clip, bool playing) override;
    void stepFrame(avm1::Object* clip, int delta) override;
    bool callMethod(avm1::Object* clip, const QString& name, std::vector<avm1::Value>& args,
                    avm1::Value& result) override;
    void fsCommand(const QString& command, const QString& args) override;
    std::optional<QByteArray> readFile(const QString& url) override;
    avm1::Object* level(int number) override;
    avm1::Object* rootOf(avm1::Object* clip) override;
    bool loadMovie(const QString& url, avm1::Object* clip, int level,
                   avm1::Object* listener) override;
    std::optional<std::pair<double, double>> loadProgress(avm1::Object* clip) override;
    // The movie the player started, which level 0 plays until a load
    // replaces it.
    const Movie& mainMovie() const { return *movie_; }
    // Who plays a loaded movie in level 0 in place of the root: the player,
    // which owns the root. Null where nothing may replace it.
    using RootReplacer = std::function<Timeline*(const Movie&, const TimelineDef&)>;
    void setRootReplacer(RootReplacer replace) { replaceRoot_ = std::move(replace); }
    Timeline* replaceRoot(const Movie& movie, const TimelineDef& def) {
        return replaceRoot_ ? replaceRoot_(movie, def) : nullptr;
    }
    // The levels above 0 play beside the root, after it.
    MovieLoader& loader() { return *loader_; }
    std::pair<double, double> stageSize() override;
    void setStageFit(const QString& scaleMode, const QString& align) override;
    const StageFit& stageFit() const { return fit_; }
    // The window's size in pixels (empty is the movie's frame) and its
    // device pixels to a pixel. A stage that changes size with it tells
    // Stage's listeners.
    void setWindow(const QSizeF& size, double pixelRatio);
    // The screen's size in device pixels, as System.capabilities reports it.
    void setScreen(const QSize& size);
    QString storageFolder() override { return storageFolder_; }
    std::optional<double> soundDuration(const QString& exportName) override;
    void startSound(const QString& exportName, double offsetSeconds, int loops,
                    avm1::Object* clip) override;
    void stopSound(const QString& exportName) override;
    std::optional<LoadedSound> loadSound(const QString& url) override;
    void setMovieVolume(double percent) override { movieVolume_ = std::clamp(percent, 0.0, 100.0); }
    // What script set the whole movie's volume to, 0..100.
    double movieVolume() const { return movieVolume_; }
    // The mixes Sound objects set on clips, by the clips' timelines, and
    // the channels of the whole movie's under null.
    ChannelMixes soundMixes();
    std::optional<avm1::ClipMatrix> clipMatrix(avm1::Object* clip, bool concatenated) override;
    void setClipMatrix(avm1::Object* clip, const avm1::ClipMatrix& m) override;
    std::optional<avm1::ClipColor> clipColor(avm1::Object* clip, bool concatenated) override;
    void setClipColor(avm1::Object* clip, const avm1::ClipColor& c) override;
    std::optional<std::array<double, 4>> pixelBounds(avm1::Object* clip) override;
    void setStorageFolder(const QString& folder) { storageFolder_ = folder; }
    // Where the movie's sockets lead; without an opener, nowhere.
    void setSocketOpener(avm1::SocketOpener opener) { sockets_ = std::move(opener); }
    std::unique_ptr<avm1::SocketPeer> openSocket(const QString& host, int port) override {
        return sockets_ ? sockets_(host, port) : nullptr;
    }
    bool exportedBitmap(const QString& linkage, int& width, int& height,
                        std::vector<uint32_t>& pixels) override;
    void drawClip(avm1::Object* clip, avm1::BitmapSurface& target,
                  const avm1::BitmapDrawing& how) override;

  private:
    void installClasses();
    // The properties whose names begin with an underscore: false for others.
    bool displayProperty(avm1::Object* clip, Timeline* t, DisplayObject* d, const QString& k,
                         avm1::Value& out);
    Timeline* childClip(Timeline& parent, const QString& name) const;
    // Whether the clip has unload handlers: clip events or an onUnload.
    bool hearsUnload(const Timeline& t, const DisplayObject& d);
    // Tells the clips' geometry how many device pixels a stage pixel has.
    void measureView();
    void guarded(const std::function<void()>& run);
    friend class MovieLoader;
    static Timeline* timeline(avm1::Object* clip);
    avm1::Object* clipAtPath(const QString& dottedPath);
    Timeline* targetClip(avm1::Object* clip);
    // The timeline at the top of `t`'s parents, and the name of its level.
    static const Timeline& top(const Timeline& t);
    QString levelName(const Timeline& t);
    QString urlOf(const Timeline& t);
    int versionOf(const Timeline& t);
    void playScriptSound(StartSound s, const Movie& from, SoundOwners owners = {});
    const Movie& soundMovie(avm1::Object* clip) const;
    // The display-list methods of MovieClip.
    // `events`: the clip event handlers the new clip has from its source.
    avm1::Value attachChild(Timeline& parent, uint16_t characterId, const avm1::Value& name,
                            const avm1::Value& depth, const avm1::Value& init,
                            std::shared_ptr<const EventHandlers> events = {});
    avm1::Value duplicate(Timeline& t, std::vector<avm1::Value>& args);
    void remove(Timeline& t);
    void swapDepths(Timeline& t, const avm1::Value& other);
    avm1::Value instanceAt(Timeline& t, const avm1::Value& depth);
    // What script gets for a child: its own object, the clip for a shape,
    // static text or bitmap, or null (buttons and videos have none yet).
    avm1::Object* scriptObject(Timeline& parent, DisplayObject& child);
    double nextHighestDepth(Timeline& t);
    // A script depth as a display-list depth, if it has one.
    std::optional<Depth> listDepth(const avm1::Value& depth);
    DisplayObject* entryOf(avm1::Object* o, Timeline*& owner);
    bool removeOther(avm1::Object* o);
    DisplayObject* displayOf(const Timeline& t);
    QString nameOf(const Timeline& t);
    void callHandler(Timeline& t, const char* method);
    void callFrame(Timeline& t, const avm1::Value& frame);
    // Runs the class registered for the clip's sprite, if any, on it.
    void constructClass(Timeline& t);
    // The clip a slash or dot path names from `from` ("/", "_root.a", "../b").
    Timeline* clipAt(Timeline& from, const QString& path);

    std::shared_ptr<const Movie> movie_;
    InstanceBudget& budget_;
    std::vector<PendingActions>& queue_;
    Timeline* root_ = nullptr;
    avm1::Vm vm_;
    TextFieldHost texts_;
    ClassRegistry classes_;
    ClipGeometry geometry_;
    ClipEffects effects_;
    ButtonHost buttons_;
    KeyboardFocus focus_;
    GlobalProperties globals_;
    std::shared_ptr<avm1::InputState> input_;
    QHash<const Timeline*, avm1::Object*> objects_;
    QHash<const Timeline*, avm1::Value> tabIndex_;  // clips' tabIndex
    QHash<const Timeline*, bool> focusRect_;        // clips' own _focusrect
    QSet<const DoAction*> initDone_;
    TimelineDef emptyClip_;  // what createEmptyMovieClip plays
    bool quit_ = false;
    QString storageFolder_;
    avm1::SocketOpener sockets_;
    StageFit fit_;
    RootReplacer replaceRoot_;
    QSizeF window_;
    double pixelRatio_ = 1;
    std::unique_ptr<BitmapHost> bitmaps_;
    // The records of sounds scripts started, which the sound events point
    // to; more are kept than events can wait untaken, so none dangles.
    std::deque<StartSound> scriptSounds_;
    // Sounds scripts loaded from files, by the names given out for them.
    std::map<QString, std::shared_ptr<const DefineSound>> loadedSounds_;
    double movieVolume_ = 100;
    std::unique_ptr<MovieLoader> loader_;
};

}  // namespace swf
