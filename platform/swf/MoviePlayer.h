#pragma once

#include <QSize>
#include <QSizeF>
#include <memory>
#include <vector>

#include "platform/swf/Movie.h"
#include "platform/swf/PointerInput.h"
#include "platform/swf/ScriptHost.h"
#include "platform/swf/Timeline.h"

namespace swf {

// The window a movie starts in: its size in pixels (empty: the movie's own
// frame), its device pixels to a pixel, the scale mode it is shown in
// (empty: showAll), and the screen's size in device pixels (empty: a
// screen of 1024 x 768), which the first frame's script already reads in
// the window's pixels.
struct MovieWindow {
    QSizeF size;
    double pixelRatio = 1;
    QString scaleMode;
    QSize screen;
};

// Plays a movie: the root timeline, its sprite instances and their frame
// actions, which the script machine runs. Created on the first frame, its
// actions run: the movie plays on load.
class MoviePlayer {
  public:
    // `trace` receives the trace() lines, from the first frame's on;
    // `sockets` opens the connections the movie asks for (none: refused).
    explicit MoviePlayer(std::shared_ptr<const Movie> movie,
                         std::function<void(const QString&)> trace = {},
                         const MovieWindow& window = {}, avm1::SocketOpener sockets = {});

    // One frame at the movie's rate.
    void tick();
    void play() { root_->setPlaying(true); }
    void stop() { root_->setPlaying(false); }
    bool playing() const { return root_->playing(); }
    void setLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }
    // The menu's rewind, forward and back: go to the first, next or previous
    // frame and stop there.
    void rewind() { stoppedAt(0); }
    void forward() { stoppedAt(root_->currentFrame() + 1); }
    void back() { stoppedAt(root_->currentFrame() == 0 ? 0 : root_->currentFrame() - 1); }

    // The sounds met since the last call, in order: event sounds to start
    // and stream blocks. Whoever plays the movie's sound takes them after
    // each step; nobody taking them keeps them from piling up.
    std::vector<SoundEvent> takeSounds();

    // The pointer and the keys, each handled at once: what they start runs
    // before the call returns. Points are in stage pixels; keys come as a
    // key code and the character typed (0: none).
    void mouseMove(double x, double y);
    // The window's size in pixels now, and its device pixels to a pixel.
    void setWindow(const QSizeF& size, double pixelRatio);
    // How the stage is fitted to the window now, as script set it.
    const StageFit& stageFit() const { return script_->stageFit(); }
    // Stage twips to the pixels of `window`, where the movie is drawn.
    QTransform stageToWindow(const QRectF& window) const {
        return stageFit().transform(movie_->header().stage, window);
    }
    void mouseDown();
    void mouseUp();
    // The wheel turned by `lines`, up from the user when positive.
    void mouseWheel(int lines);
    void keyDown(int code, int ascii);
    void keyUp(int code, int ascii);
    // The window lost the keyboard: the movie's focus goes.
    void focusLost();
    // Text typed, and editing commands (Backspace, Delete, Enter,
    // SelectAll, Copy, Cut, Paste, MoveLeft, MoveRight, MoveLeftLine,
    // MoveRightLine), for the focused input field.
    void textInput(const QString& text);
    void textControl(const QString& command);
    // What the clipboard holds, for Paste.
    void setClipboard(const QString& text);
    // Text an input method is composing, shown in the focused field.
    void compose(const QString& text);
    // Whether a button or a clip with mouse handlers is at the point: the
    // movie takes a click there.
    bool interactiveAt(double x, double y);
    // Whether the pointer is a hand there.
    bool handCursorAt(double x, double y);
    // Whether the movie hid the pointer (Mouse.hide).
    bool pointerHidden() const;
    // Where the movie's local shared objects are kept between runs.
    void setStorageFolder(const QString& folder) { script_->setStorageFolder(folder); }

    // The movie asked to quit ("FSCommand:quit"); an offline run ends here.
    bool quitRequested() const { return script_->quitRequested(); }
    // 0..1: the volume the movie's script gave all its sound.
    double soundVolume() const;
    // What Sound objects aimed at clips make of those clips' sounds, and
    // one of the whole movie of every sound's channels (under null).
    ChannelMixes soundMixes() const;

    // Frames a second: the rate of the movie playing in level 0, which a
    // movie loaded there brings.
    double playRate() const { return root_->movie().playRate(); }
    uint32_t currentFrame() const { return root_->currentFrame(); }
    uint32_t frameCount() const { return root_->frameCount(); }
    const Timeline& root() const { return *root_; }
    // The timelines of the movies loaded into levels above 0, lowest first.
    std::vector<const Timeline*> levels() const { return script_->loader().levels(); }
    const Movie& movie() const { return *movie_; }

  private:
    void stoppedAt(uint32_t frame);
    Timeline* replaceRoot(const Movie& movie, const TimelineDef& def);
    void runQueue();
    void runEarly();
    void runTimers();
    template <typename... Args>
    void input(void (PointerInput::*f)(Args...), Args... args);

    std::shared_ptr<const Movie> movie_;
    InstanceBudget budget_;
    std::vector<PendingActions> queue_;
    std::unique_ptr<ScriptHost> script_;  // outlives the timelines it knows
    std::unique_ptr<PointerInput> input_;
    std::unique_ptr<Timeline> root_;
    // Roots a load into level 0 replaced, kept until their unload handlers
    // and whatever else was queued for them have had their turn.
    std::vector<std::unique_ptr<Timeline>> replaced_;
    double clock_ = 0;
    bool loop_ = true;
};

}  // namespace swf
