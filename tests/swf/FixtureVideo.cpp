#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/swf/FixtureBuilders.h"
#include "tests/swf/Fixtures.h"
#include "tools/swfwriter/SwfWriter.h"

using namespace swf;

namespace fixtures {

using namespace detail;

namespace {

// The top half a flat colour that names the picture, the bottom stripes
// that move, so that predicted frames have motion to code.
QString pictureFilter(QSize size, int rate) {
    return QString(
               "nullsrc=s=%1x%2:r=%3,format=gbrp,geq="
               "r='if(lt(Y,H/2),N*20,mod(X+N*6,64)*4)':"
               "g='if(lt(Y,H/2),255-N*20,mod(X+Y,32)*8)':"
               "b='if(lt(Y,H/2),128,200)'")
        .arg(size.width())
        .arg(size.height())
        .arg(rate);
}

// The video packets of an FLV file: the codec of the first and each one's
// bytes after the byte of frame type and codec, as a VideoFrame holds them.
std::vector<Bytes> flvVideo(const QByteArray& flv, uint8_t& codec) {
    std::vector<Bytes> out;
    auto at = [&](qsizetype i) { return uint8_t(flv[i]); };
    qsizetype pos = 9 + 4;
    while (pos + 11 <= flv.size()) {
        uint8_t type = at(pos);
        qsizetype size = qsizetype(at(pos + 1)) << 16 | at(pos + 2) << 8 | at(pos + 3);
        qsizetype data = pos + 11;
        if (data + size > flv.size()) break;
        if (type == 9 && size > 1) {
            if (out.empty()) codec = at(data) & 0x0F;
            out.emplace_back(flv.begin() + data + 1, flv.begin() + data + size);
        }
        pos = data + size + 4;
    }
    return out;
}

}  // namespace

VideoStream encodedVideo(const std::string& encoder, int frames, QSize size, int rate) {
    QTemporaryDir dir;
    QString file = dir.filePath("video.flv");
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg",
                 {"-v", "error", "-y", "-f", "lavfi", "-i", pictureFilter(size, rate), "-frames:v",
                  QString::number(frames), "-c:v", QString::fromStdString(encoder), "-g", "5",
                  "-q:v", "5", "-f", "flv", file});
    if (!ffmpeg.waitForFinished(60'000) || ffmpeg.exitCode() != 0) return {};
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return {};
    VideoStream v;
    v.frames = flvVideo(in.readAll(), v.codec);
    v.size = size;
    return v;
}

Bytes videoMovie(const VideoStream& v, int rate) {
    if (v.frames.empty()) return {};
    int width = v.size.width(), height = v.size.height();
    SwfWriter w(header(width * 5 / 2, height * 5 / 3, rate));
    w.add(SetBackgroundColor{{255, 255, 255, 255}});
    DefineVideoStream stream;
    stream.id = 1;
    stream.frameCount = uint16_t(v.frames.size());
    stream.width = uint16_t(v.size.width());
    stream.height = uint16_t(v.size.height());
    stream.smoothing = true;
    stream.codec = v.codec;
    w.add(stream);
    // Once at its natural size, once sheared, squeezed and tinted red.
    Matrix sheared = at(width * 15 / 8, 20, 0.5, 1.2);
    sheared.b = 0.2;
    ColorTransform reddish;
    reddish.gMul = reddish.bMul = 128;
    for (size_t n = 0; n < v.frames.size(); ++n) {
        w.add(VideoFrame{1, uint16_t(n), v.frames[n]});
        // As authoring tools do, each frame moves the video on to its picture.
        for (uint16_t depth : {1, 2}) {
            PlaceObject p =
                n == 0 ? place(depth, 1, depth == 1 ? at(20, 20) : sheared) : PlaceObject{};
            p.depth = depth;
            p.move = n > 0;
            p.ratio = uint16_t(n);
            if (n == 0 && depth == 2) p.colorTransform = reddish;
            w.add(p);
        }
        w.add(ShowFrame{});
    }
    return w.finish();
}

Bytes video(const std::string& encoder) {
    return videoMovie(encodedVideo(encoder, 12, QSize(160, 120), 12), 12);
}

}  // namespace fixtures
