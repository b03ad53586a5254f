#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/swf/avm1/SocketPeer.h"
#include "platform/swf/avm1/Value.h"

namespace swf::avm1 {

class Object;
class BitmapSurface;

// How BitmapData.draw puts a clip or a bitmap onto a bitmap: the source's
// space to the bitmap's pixels (a, b, c, d, tx, ty), a colour transform,
// the pixels it may touch and whether a bitmap source is smoothed.
struct BitmapDrawing {
    double matrix[6] = {1, 0, 0, 1, 0, 0};
    double mul[4] = {1, 1, 1, 1};  // r, g, b, a
    double add[4] = {0, 0, 0, 0};  // -255..255
    int clip[4] = {0, 0, 0, 0};    // x, y, width, height in pixels
    bool smoothing = false;
};

// A clip's placement as script sees it: x' = a*x + c*y + tx, in pixels.
struct ClipMatrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;
};

// A clip's colour transform as script sees it: factors (1 = unchanged) and
// offsets in colour units, red, green, blue and alpha.
struct ClipColor {
    std::array<double, 4> mul = {1, 1, 1, 1};
    std::array<double, 4> add = {0, 0, 0, 0};
};

// What the machine asks of the display list it drives. Movie clip objects
// carry a handle the host gave them; the host answers for that handle.
class ClipHost {
  public:
    virtual ~ClipHost() = default;
    // Display properties (_x, _currentframe, ...) and children by instance
    // name. False when `name` is neither.
    virtual bool getProperty(Object* clip, const QString& name, Value& out) = 0;
    // True when `name` is a display property, which is then set.
    virtual bool setProperty(Object* clip, const QString& name, const Value& value) = 0;
    virtual Object* parent(Object* clip) = 0;
    virtual Object* root() = 0;
    // False once the clip has left the display list.
    virtual bool alive(Object* clip) = 0;
    virtual QString targetPath(Object* clip) = 0;
    // The clip now at the path a clip that left the display list was made
    // at, or null: a reference to a removed clip finds its successor.
    virtual Object* successor(Object* clip) {
        (void)clip;
        return nullptr;
    }
    // The names of what the clip shows, the top depth first: for..in over a
    // clip lists them after its own properties.
    virtual std::vector<QString> childNames(Object* clip) {
        (void)clip;
        return {};
    }
    // Frame control: `frame` is a number from 1, a label or "path:frame".
    virtual void gotoFrame(Object* clip, const Value& frame, bool play) = 0;
    // The same, `bias` frames on (where a scene starts).
    virtual void gotoFrameAfter(Object* clip, const Value& frame, bool play, int bias) {
        (void)bias;
        gotoFrame(clip, frame, play);
    }
    virtual void setPlaying(Object* clip, bool playing) = 0;
    virtual void stepFrame(Object* clip, int delta) = 0;
    // Calls a display-list method of MovieClip by name; false when unknown.
    virtual bool callMethod(Object* clip, const QString& name, std::vector<Value>& args,
                            Value& result) = 0;
    // getURL("FSCommand:quit") and the like.
    virtual void fsCommand(const QString& command, const QString& args) = 0;
    // Sounds the movie exports by name: the length in milliseconds (none
    // for a name nothing exports), and playing or stopping one.
    virtual std::optional<double> soundDuration(const QString& exportName) {
        (void)exportName;
        return std::nullopt;
    }
    // `clip` is the clip the Sound object is aimed at, null for the whole
    // movie: its mix is what the sound is heard through.
    virtual void startSound(const QString& exportName, double offsetSeconds, int loops,
                            Object* clip) {
        (void)exportName, (void)offsetSeconds, (void)loops, (void)clip;
    }
    virtual void stopSound(const QString& exportName) { (void)exportName; }
    // The volume, in percent, of a Sound object of the whole movie: what
    // every sound of the movie is heard at.
    virtual void setMovieVolume(double percent) { (void)percent; }
    // The folder local shared objects are kept in; empty keeps them for
    // the run only.
    virtual QString storageFolder() { return {}; }
    // The stage's size in pixels: the movie's frame, or the window's when
    // the movie is not scaled to it.
    virtual std::pair<double, double> stageSize() { return {550, 400}; }
    // Script set how the stage is fitted to the window: a scale mode
    // (showAll, exactFit, noBorder, noScale) and the edges it keeps to
    // (letters of LTRB).
    virtual void setStageFit(const QString& scaleMode, const QString& align) {
        (void)scaleMode, (void)align;
    }
    // The bytes of a file the movie asks for by `url`, beside the movie;
    // nothing when it may not be read. A host without files reads none.
    virtual std::optional<QByteArray> readFile(const QString& url) {
        (void)url;
        return std::nullopt;
    }
    // Reads a sound file beside the movie (Sound.loadSound) into a sound
    // that soundDuration, startSound and stopSound then know by the name
    // given back; nothing when it cannot be read or played.
    struct LoadedSound {
        QString name;
        bool hasId3 = false;
        double bytes = 0;
    };
    virtual std::optional<LoadedSound> loadSound(const QString& url) {
        (void)url;
        return std::nullopt;
    }
    // A clip's own placement and colour, or with `concatenated` those it
    // is drawn with on the stage; nothing for a clip that is gone.
    virtual std::optional<ClipMatrix> clipMatrix(Object* clip, bool concatenated) {
        (void)clip, (void)concatenated;
        return std::nullopt;
    }
    virtual void setClipMatrix(Object* clip, const ClipMatrix& m) { (void)clip, (void)m; }
    virtual std::optional<ClipColor> clipColor(Object* clip, bool concatenated) {
        (void)clip, (void)concatenated;
        return std::nullopt;
    }
    virtual void setClipColor(Object* clip, const ClipColor& c) { (void)clip, (void)c; }
    // The stage pixels a clip covers: x, y, width, height.
    virtual std::optional<std::array<double, 4>> pixelBounds(Object* clip) {
        (void)clip;
        return std::nullopt;
    }
    // The pixels of the bitmap the movie exports as `linkage`, premultiplied
    // ARGB row by row; false when nothing is exported so.
    virtual bool exportedBitmap(const QString& linkage, int& width, int& height,
                                std::vector<uint32_t>& pixels) {
        (void)linkage, (void)width, (void)height, (void)pixels;
        return false;
    }
    // Draws `clip` and all it shows onto `target` (BitmapData.draw).
    virtual void drawClip(Object* clip, BitmapSurface& target, const BitmapDrawing& how) {
        (void)clip, (void)target, (void)how;
    }

    // Levels: the movie the player started is level 0; others are loaded
    // into levels by script. Null for a level nothing plays in.
    virtual Object* level(int number) { return number == 0 ? root() : nullptr; }
    // What _root names for code of `clip`: the root of its level, or of the
    // loaded movie that locked its root.
    virtual Object* rootOf(Object* clip) {
        (void)clip;
        return root();
    }
    // Starts playing the movie or showing the image at `url` in `clip`, or
    // in level `level` when `clip` is null; it arrives on a later frame. An
    // empty url unloads what is there. A MovieClipLoader `listener` hears
    // how the load goes. False when nothing can be loaded there.
    virtual bool loadMovie(const QString& url, Object* clip, int level, Object* listener) {
        (void)url, (void)clip, (void)level, (void)listener;
        return false;
    }
    // The bytes loaded and in all of what plays in `clip`, if it is a clip.
    virtual std::optional<std::pair<double, double>> loadProgress(Object* clip) {
        (void)clip;
        return std::nullopt;
    }
    // A connection to `host` on `port` for XMLSocket; null when refused.
    virtual std::unique_ptr<SocketPeer> openSocket(const QString& host, int port) {
        (void)host, (void)port;
        return nullptr;
    }
};

}  // namespace swf::avm1
