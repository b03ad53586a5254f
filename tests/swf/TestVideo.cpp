#include <QPainter>
#include <QtTest>

#include "platform/swf/MoviePlayer.h"
#include "platform/swf/MovieRenderer.h"
#include "platform/swf/VideoDecoder.h"
#include "tests/swf/Fixtures.h"

using namespace swf;

Q_DECLARE_METATYPE(swf::Bytes)

namespace {

// Flat colours survive coding and the trip through YUV within this much.
constexpr int kTolerance = 12;
const QSize kStage(400, 200);
const QPoint kNatural(100, 40);  // the top half of the video at its size
const QPoint kSheared(320, 52);  // the same picture point, sheared and tinted

QColor pictureColor(int n) {
    return QColor(20 * n, 255 - 20 * n, 128);
}

bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= kTolerance &&
           std::abs(a.green() - b.green()) <= kTolerance &&
           std::abs(a.blue() - b.blue()) <= kTolerance;
}

QString describe(QColor c) {
    return QString("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

QImage draw(MovieRenderer& r, const MoviePlayer& player) {
    QImage image(kStage, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    r.render(p, player, QRectF(QPointF(0, 0), kStage));
    return image;
}

// Frame N of the movie must show picture N - 1.
void expectPicture(MovieRenderer& r, const MoviePlayer& player, int picture) {
    QImage image = draw(r, player);
    QColor natural = image.pixelColor(kNatural), sheared = image.pixelColor(kSheared);
    QColor want = pictureColor(picture);
    QColor tinted(want.red(), want.green() / 2, want.blue() / 2);
    QVERIFY2(near(natural, want), qPrintable(QString("frame %1: %2, want %3")
                                                 .arg(player.currentFrame() + 1)
                                                 .arg(describe(natural), describe(want))));
    QVERIFY2(near(sheared, tinted), qPrintable(QString("frame %1 sheared: %2, want %3")
                                                   .arg(player.currentFrame() + 1)
                                                   .arg(describe(sheared), describe(tinted))));
}

Bytes movieOrSkip(const fixtures::VideoStream& v) {
    return v.frames.empty() ? Bytes{} : fixtures::videoMovie(v, 12);
}

}  // namespace

class TestVideo : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        for (const char* encoder : {"flv1", "flashsv", "flashsv2"})
            streams[encoder] = fixtures::encodedVideo(encoder, 12, QSize(160, 120), 12);
        if (streams["flv1"].frames.empty()) QSKIP("the ffmpeg command line made no video");
    }

    void framesFollowTheTimeline_data() {
        QTest::addColumn<QString>("encoder");
        for (const char* encoder : {"flv1", "flashsv", "flashsv2"})
            QTest::newRow(encoder) << encoder;
    }
    // In order, then back to frame 3 (from the first key frame) and on to
    // frame 9 (from the key frame at picture 5).
    void framesFollowTheTimeline() {
        QFETCH(QString, encoder);
        Bytes file = movieOrSkip(streams[encoder.toStdString()]);
        QVERIFY(!file.empty());
        auto movie = Movie::fromParsed(MovieReader::read(file));
        MoviePlayer player(movie);
        MovieRenderer renderer(movie);
        for (int n = 0; n < 12; ++n) {
            expectPicture(renderer, player, n);
            player.tick();
        }
        player.rewind();
        player.forward();
        player.forward();
        expectPicture(renderer, player, 2);
        for (int i = 0; i < 6; ++i) player.forward();
        expectPicture(renderer, player, 8);
        QVERIFY(renderer.problems().empty());
    }

    // Picture 5 replaced by bytes no decoder reads: its frame keeps the
    // picture before, noted once, and the video goes on.
    void damagedFrameIsSkipped() {
        fixtures::VideoStream v = streams["flv1"];
        v.frames[5] = {0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0, 0x11, 0x22};
        auto movie = Movie::fromParsed(MovieReader::read(fixtures::videoMovie(v, 12)));
        MoviePlayer player(movie);
        MovieRenderer renderer(movie);
        for (int f = 0; f < 5; ++f) {
            draw(renderer, player);
            player.tick();
        }
        expectPicture(renderer, player, 4);
        QCOMPARE(renderer.problems(),
                 std::vector<std::string>{"video 1 frame 5 is damaged: skipped"});
        player.tick();
        player.tick();
        player.tick();
        player.tick();
        player.tick();
        expectPicture(renderer, player, 10);  // the key frame at 10 mends it
    }

    // A stream declared past the size limit draws nothing; a coded frame
    // past it is refused however small the stream says it is.
    void sizesAreCapped() {
        fixtures::VideoStream wide = streams["flv1"];
        wide.size = QSize(3000, 100);
        auto movie = Movie::fromParsed(MovieReader::read(fixtures::videoMovie(wide, 12)));
        QCOMPARE(movie->problems(),
                 std::vector<std::string>{"video 1 (3000x100, codec 2) is not drawn"});

        fixtures::VideoStream big = fixtures::encodedVideo("flv1", 1, QSize(2000, 1100), 12);
        QVERIFY(!big.frames.empty());
        big.size = QSize(160, 120);
        auto bigMovie = Movie::fromParsed(MovieReader::read(fixtures::videoMovie(big, 12)));
        MoviePlayer bigPlayer(bigMovie);
        MovieRenderer bigRenderer(bigMovie);
        QCOMPARE(draw(bigRenderer, bigPlayer).pixelColor(kNatural), QColor(Qt::white));
        QCOMPARE(bigRenderer.problems(),
                 std::vector<std::string>{"video 1 frame 0 is damaged: skipped"});
    }

    // Key frames as each codec's header tells them: from the streams the
    // encoders made (a key frame every 5), and VP6 headers, which no FFmpeg
    // encoder makes, by their first bytes.
    void keyFrames_data() {
        QTest::addColumn<int>("codec");
        QTest::addColumn<Bytes>("frame");
        QTest::addColumn<bool>("key");
        for (const char* encoder : {"flv1", "flashsv2"}) {
            const fixtures::VideoStream& v = streams[encoder];
            for (int n : {0, 1, 4, 5, 6})
                QTest::addRow("%s %d", encoder, n) << int(v.codec) << v.frames[n] << (n % 5 == 0);
        }
        QTest::newRow("flashsv every block coded")
            << int(streams["flashsv"].codec) << streams["flashsv"].frames[3] << true;
        const int vp6 = int(VideoCodec::Vp6), vp6a = int(VideoCodec::Vp6Alpha);
        QTest::newRow("vp6 intra") << vp6 << Bytes{0x00, 0x46, 0x00} << true;
        QTest::newRow("vp6 inter") << vp6 << Bytes{0x00, 0xC6, 0x00} << false;
        QTest::newRow("vp6 alpha intra") << vp6a << Bytes{0x00, 0, 0, 9, 0x46, 0x00} << true;
        QTest::newRow("vp6 alpha inter") << vp6a << Bytes{0x00, 0, 0, 9, 0xC6, 0x00} << false;
        QTest::newRow("vp6 cut short") << vp6 << Bytes{0x00} << false;
        QTest::newRow("h263 cut short") << int(VideoCodec::SorensonH263) << Bytes{0, 0} << false;
        QTest::newRow("screen cut inside its blocks")
            << int(VideoCodec::ScreenVideo) << Bytes{0x30, 0x40, 0x30, 0x40, 0x00, 0x05, 1}
            << false;
    }
    void keyFrames() {
        QFETCH(int, codec);
        QFETCH(Bytes, frame);
        QFETCH(bool, key);
        QCOMPARE(VideoDecoder::isKeyFrame(uint8_t(codec), frame), key);
    }

  private:
    std::map<std::string, fixtures::VideoStream> streams;
};

QTEST_GUILESS_MAIN(TestVideo)
#include "TestVideo.moc"
