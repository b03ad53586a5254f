/*
 * Runs the swfrender command line: parse() checks the arguments and fills Options, and run() then
 * produces the tag listing, the trace, or the sound and picture. Failures travel as exceptions up
 * to run(), which prints them to err and returns 1. Sound, picture and trace load the movie
 * through loadPlayable(), which refuses one with nothing to play, while the tag listing reads the
 * file directly and reports damage as part of its output. A trace also picks up the input, window
 * and socket files recorded beside the movie.
 */
#include "tools/swfrender/RenderCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <map>
#include <ostream>

#include "platform/sound/Mixer.h"
#include "platform/sound/OfflineMix.h"
#include "platform/swf/MoviePlayer.h"
#include "platform/swf/MovieRenderer.h"
#include "platform/swf/SwfError.h"
#include "platform/swf/TagName.h"
#include "tools/swfrender/InputScript.h"
#include "tools/swfrender/RecordedWindow.h"
#include "tools/swfrender/ScriptedSocket.h"
#include "tools/swfrender/WavFile.h"

namespace swf {

namespace {
constexpr int kMaxSide = 8192;  // output pixels per side
constexpr const char* kUsage =
    "usage: swfrender FILE.swf [--frame N] [--size WxH] -o OUT.png | FILE.swf --audio OUT.wav "
    "--seconds S | --info FILE.swf | --trace FILE.swf --frames N [--input INPUT.json] "
    "[--viewport WxH[@RATIO]]";

// A movie damaged before its first tag has nothing to play.
std::shared_ptr<const Movie> loadPlayable(const QString& path) {
    auto movie = Movie::load(path.toStdString());
    // Problems alone do not refuse a movie: one with a second frame, or with anything in its
    // first, is returned and its problems are not reported here.
    if (!movie->problems().empty() && movie->root().frames.size() < 2 &&
        movie->root().frames[0].empty())
        throw SwfError(movie->problems().front());
    return movie;
}

// Goes down into sprites, so a tag inside a sprite adds to the same total as one on the main
// timeline.
void countTags(const std::vector<Tag>& tags, std::map<std::string, int>& counts) {
    for (const Tag& t : tags) {
        ++counts[tagName(t.code)];
        if (const auto* s = std::get_if<DefineSprite>(&t.value)) countTags(s->tags, counts);
    }
}

// Script strings may hold half of a surrogate pair; the player's log shows
// such a unit as the replacement character, where UTF-8 conversion would
// write '?'.
QString withoutLoneSurrogates(QString s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        bool paired = s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate();
        // The low half is skipped together with its high half; looked at on the next turn, it
        // would be taken for a lone one and replaced.
        if (paired)
            ++i;
        else if (s[i].isSurrogate())
            s[i] = QChar::ReplacementCharacter;
    }
    return s;
}
}  // namespace

RenderCommand::Options RenderCommand::parse(const QStringList& args) {
    Options o;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // An option that comes last and lacks its value matches no branch of its own and falls
        // through to the usage error.
        bool hasValue = i + 1 < args.size();
        if (a == "--info") {
            o.info = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--frames" && hasValue) {
            bool ok = false;
            o.frames = args[++i].toInt(&ok);
            if (!ok || o.frames < 1) throw SwfError("--frames wants a number from 1");
        } else if (a == "--frame" && hasValue) {
            bool ok = false;
            o.frame = args[++i].toInt(&ok);
            if (!ok || o.frame < 1) throw SwfError("--frame wants a number from 1");
        } else if (a == "--size" && hasValue) {
            QStringList wh = args[++i].split('x');
            // A missing or malformed side becomes 0 and fails the check below: both 640 and
            // 640x480x2 give a height of 0.
            int w = wh.value(0).toInt(), h = wh.size() == 2 ? wh[1].toInt() : 0;
            if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
                throw SwfError("--size wants WxH, each 1 to 8192");
            o.size = QSize(w, h);
        } else if (a == "--audio" && hasValue) {
            o.audio = args[++i];
        } else if (a == "--seconds" && hasValue) {
            bool ok = false;
            o.seconds = args[++i].toDouble(&ok);
            if (!ok || !(o.seconds > 0) || o.seconds > OfflineMix::kMaxSeconds)
                throw SwfError("--seconds wants a number above 0, at most 600");
        } else if (a == "--input" && hasValue) {
            o.inputScript = args[++i];
        } else if (a == "--viewport" && hasValue) {
            // WxH or WxH@RATIO
            QStringList parts = args[++i].split('@');
            QStringList wh = parts[0].split('x');
            int w = wh.value(0).toInt(), h = wh.size() == 2 ? wh[1].toInt() : 0;
            bool ok = true;
            // The sides are device pixels: 1600x1200@2 becomes a window of 800 by 600 once
            // runTrace() has divided by the ratio.
            double ratio = parts.size() == 2 ? parts[1].toDouble(&ok) : 1.0;
            if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide || !ok || !(ratio >= 0.1) ||
                ratio > 16)
                throw SwfError(
                    "--viewport wants WxH or WxH@RATIO, sides 1 to 8192, ratio 0.1 to 16");
            o.viewport = QSize(w, h);
            o.pixelRatio = ratio;
        } else if (a == "-o" && hasValue) {
            o.output = args[++i];
        } else if (a.startsWith('-') || !o.input.isEmpty()) {
            throw SwfError(kUsage);
        } else {
            o.input = a;
        }
    }
    // --audio and --seconds need each other, and either one alone is refused. -o may be left out
    // only when info, trace or sound gives the run something to do.
    bool wantsAudio = !o.audio.isEmpty() || o.seconds > 0;
    if (o.input.isEmpty() || (wantsAudio && (o.audio.isEmpty() || o.seconds <= 0)) ||
        (!o.info && !o.trace && !wantsAudio && o.output.isEmpty()))
        throw SwfError(kUsage);
    return o;
}

int RenderCommand::run(const QStringList& args, std::ostream& out, std::ostream& err) {
    Options o;
    // Parsing has its own try because the options are not filled in when it fails; errors from the
    // work itself can name the movie.
    try {
        o = parse(args);
    } catch (const std::exception& e) {
        err << "swfrender: " << e.what() << "\n";
        return 1;
    }
    try {
        if (o.info) {
            printInfo(o.input, out);
            return 0;
        }
        if (o.trace) {
            runTrace(o.input, o.frames, out, o.inputScript, o.viewport, o.pixelRatio);
            return 0;
        }
        // Sound and picture may be asked for in one run; the WAV is written first and stays even
        // if the picture then fails.
        if (!o.audio.isEmpty()) renderAudio(o.input, o.seconds, o.audio);
        if (o.output.isEmpty()) return 0;
        QImage image = renderFrame(o.input, o.frame, o.size);
        if (!image.save(o.output, "PNG")) throw SwfError("cannot write " + o.output.toStdString());
        return 0;
    } catch (const std::exception& e) {
        err << "swfrender: " << o.input.toStdString() << ": " << e.what() << "\n";
        return 1;
    }
}

void RenderCommand::renderAudio(const QString& path, double seconds, const QString& wav) {
    WavFile::write(wav, OfflineMix::render(loadPlayable(path), seconds), Mixer::kRate);
}

QImage RenderCommand::renderFrame(const QString& path, int frame, QSize size) {
    auto movie = loadPlayable(path);
    const Rect& stage = movie->header().stage;
    if (size.isEmpty()) {
        // Twips are rounded up to whole pixels, so that a partial pixel at the edge is kept: 11010
        // gives (11010 + 19) / 20 = 551.
        size = QSize(std::min(kMaxSide, (stage.xMax - stage.xMin + 19) / 20),
                     std::min(kMaxSide, (stage.yMax - stage.yMin + 19) / 20));
    }
    MoviePlayer player(movie, {}, MovieWindow{QSizeF(size), 1, {}, {}});
    // The new player already stands on frame 1, so --frame 3 takes two ticks.
    for (int f = 1; f < frame; ++f) player.tick();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    MovieRenderer(movie).render(p, player, QRectF(QPointF(0, 0), size));
    return image;
}

void RenderCommand::runTrace(const QString& path, int frames, std::ostream& out,
                             const QString& input, QSize viewport, double pixelRatio) {
    auto movie = loadPlayable(path);
    // A recorded test folder keeps its mouse and key steps beside its movie:
    // without --input a trace run plays them, as the recording did.
    QString steps = input;
    if (steps.isEmpty()) {
        QString beside = QFileInfo(path).dir().filePath(QStringLiteral("input.json"));
        if (QFileInfo(beside).isFile()) steps = beside;
    }
    InputScript script = InputScript::load(steps);
    // So does the window it was played in, named in its test.toml.
    if (viewport.isEmpty()) {
        // An explicit --viewport wins over test.toml; size and ratio are replaced as a pair, since
        // the size means nothing without its own ratio.
        if (auto recorded = RecordedWindow::besideMovie(path)) {
            viewport = recorded->size;
            pixelRatio = recorded->pixelRatio;
        }
    }
    QSizeF window;
    if (!viewport.isEmpty()) window = QSizeF(viewport) / pixelRatio;
    script.setWindow(window, pixelRatio);
    // Lines print as they come, so a run cut short still shows its start.
    auto print = [&out](const QString& line) {
        out << withoutLoneSurrogates(line).toStdString() << "\n" << std::flush;
    };
    // And the server its movie talks to, if any.
    auto sockets = ScriptedSocket::opener(
        ScriptedSocket::load(QFileInfo(path).dir().filePath(QStringLiteral("socket.json"))));
    // The recordings' harness reports its window as the screen.
    MoviePlayer player(movie, print, MovieWindow{window, pixelRatio, {}, viewport}, sockets);
    // Step 0 goes in before the first tick and step f after the f-th: --frames 3 feeds steps 0, 1
    // and 2 around two ticks. Steps beyond that are not played, and a movie that asks to quit ends
    // the run before its next tick.
    script.feed(player, 0);
    for (int f = 1; f < frames && !player.quitRequested(); ++f) {
        player.tick();
        script.feed(player, size_t(f));
    }
}

void RenderCommand::printInfo(const QString& path, std::ostream& out) {
    ParsedMovie m = MovieReader::readFile(path.toStdString());
    const MovieHeader& h = m.header;
    const char* kind = h.compression == Compression::Zlib   ? "CWS (zlib)"
                       : h.compression == Compression::Lzma ? "ZWS (LZMA)"
                                                            : "FWS";
    // Stage edges are in twips; dividing by 20.0 keeps the fraction, so 11010 prints as 550.5.
    out << "signature: " << kind << "\nversion: " << int(h.version)
        << "\nfile length: " << h.fileLength << "\nstage: " << (h.stage.xMax - h.stage.xMin) / 20.0
        << " x " << (h.stage.yMax - h.stage.yMin) / 20.0 << " px\nframe rate: " << h.frameRate
        << "\nframe count: " << h.frameCount << "\ntags:\n";
    std::map<std::string, int> counts;
    countTags(m.tags, counts);
    for (const auto& [name, n] : counts) out << "  " << name << ": " << n << "\n";
    for (const auto& w : m.warnings) out << "warning: " << w << "\n";
    // Damage noted in the parsed movie is printed after the tags that were read, and run() still
    // returns 0.
    if (m.error) out << "error: " << *m.error << "\n";
}

}  // namespace swf
