#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <iosfwd>

namespace swf {

// The swfrender command line:
//   swfrender FILE.swf [--frame N] [--size WxH] -o OUT.png
//   swfrender FILE.swf --audio OUT.wav --seconds S
//   swfrender --info FILE.swf
//   swfrender --trace FILE.swf --frames N [--input INPUT.json]
// Frame N counts from 1 and is reached by playing frames 1..N with their
// actions; the size defaults to the stage's. The sound is the mix of the
// first S seconds of the movie played from its start, 44.1 kHz 16-bit
// stereo, computed as fast as it goes. A trace run plays N frames in movie
// time as fast as it goes and prints each trace() line, stopping early when
// the movie quits; with an input file, each of its steps is given to the
// player after a frame, the first after the first frame (InputScript). Anything unreadable gives
// one line on stderr and status 1.
class RenderCommand {
  public:
    int run(const QStringList& args, std::ostream& out, std::ostream& err);

    // Frame `frame` (from 1) of the movie in `path`, drawn at `size` as the
    // player draws it. An empty size means the stage's own. Throws SwfError.
    static QImage renderFrame(const QString& path, int frame, QSize size);
    static void printInfo(const QString& path, std::ostream& out);
    static void renderAudio(const QString& path, double seconds, const QString& wav);
    // `viewport` and `pixelRatio`: see Options.
    static void runTrace(const QString& path, int frames, std::ostream& out,
                         const QString& input = {}, QSize viewport = {}, double pixelRatio = 1);

  private:
    struct Options {
        bool info = false;
        bool trace = false;
        int frames = 1;
        QString input;
        QString output;
        QString audio;
        QString inputScript;
        double seconds = 0;
        int frame = 1;
        QSize size;
        // The window the input's pointer positions are in: device pixels
        // and device pixels per stage-fitting pixel. Empty: the stage's own.
        QSize viewport;
        double pixelRatio = 1;
    };
    static Options parse(const QStringList& args);
};

}  // namespace swf
