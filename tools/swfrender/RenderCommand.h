#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <iosfwd>

namespace swf {

// The swfrender command line:
//   swfrender FILE.swf [--frame N] [--size WxH] -o OUT.png
//   swfrender --info FILE.swf
// Frame N counts from 1 and is reached by playing frames 1..N with their
// actions; the size defaults to the stage's. Anything unreadable gives one
// line on stderr and status 1.
class RenderCommand {
  public:
    int run(const QStringList& args, std::ostream& out, std::ostream& err);

    // Frame `frame` (from 1) of the movie in `path`, drawn at `size` as the
    // player draws it. An empty size means the stage's own. Throws SwfError.
    static QImage renderFrame(const QString& path, int frame, QSize size);
    static void printInfo(const QString& path, std::ostream& out);

  private:
    struct Options {
        bool info = false;
        QString input;
        QString output;
        int frame = 1;
        QSize size;
    };
    static Options parse(const QStringList& args);
};

}  // namespace swf
