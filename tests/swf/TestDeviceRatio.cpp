// Run with QT_SCALE_FACTOR=2, as on a high-density screen: a window's
// picture then has two device pixels a side for each logical one, and the
// movie drawn into it must be as sharp, and lie where, it would at twice the
// size on an ordinary screen.
#include <QGuiApplication>
#include <QPainter>
#include <QtTest>

#include "platform/swf/MoviePlayer.h"
#include "platform/swf/MovieRenderer.h"
#include "tests/swf/Fixtures.h"

using namespace swf;

Q_DECLARE_METATYPE(swf::Bytes)

namespace {

// Pixels whose channels differ by more than this count as different.
constexpr int kChannelTolerance = 8;

QImage drawn(MovieRenderer& r, const MoviePlayer& player, QSize logical, qreal ratio) {
    QImage image(logical * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    QPainter p(&image);
    r.render(p, player, QRectF(QPointF(0, 0), logical));
    return image;
}

// The share of pixels that differ.
double differing(const QImage& a, const QImage& b) {
    qint64 off = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            off += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))}) > kChannelTolerance;
        }
    }
    return double(off) / (qint64(a.width()) * a.height());
}

}  // namespace

class TestDeviceRatio : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QCOMPARE(qApp->devicePixelRatio(), 2.0); }

    void sameAsTwiceTheSize_data() {
        QTest::addColumn<Bytes>("file");
        QTest::addColumn<QSize>("size");
        QTest::newRow("stroke order") << fixtures::strokeOrder() << QSize(503, 327);
        QTest::newRow("lines") << fixtures::lines() << QSize(100, 75);
        QTest::newRow("strokes") << fixtures::strokes() << QSize(200, 150);
        QTest::newRow("non-scaling stroke") << fixtures::nonScalingStroke() << QSize(100, 50);
        QTest::newRow("hinted strokes") << fixtures::hintedStrokes() << QSize(100, 50);
        QTest::newRow("scaling grid") << fixtures::scalingGrid() << QSize(210, 130);
        QTest::newRow("bitmaps") << fixtures::bitmaps() << QSize(100, 50);
        QTest::newRow("filters") << fixtures::filters(3) << QSize(200, 150);
        QTest::newRow("blend modes") << fixtures::blendModes() << QSize(245, 105);
    }
    // Drawn three times: still shapes are copied from their pictures from
    // the second time on.
    void sameAsTwiceTheSize() {
        QFETCH(Bytes, file);
        QFETCH(QSize, size);
        auto movie = Movie::fromParsed(MovieReader::read(file));
        MoviePlayer player(movie);
        MovieRenderer plain(movie), dense(movie);
        QImage reference = drawn(plain, player, size * 2, 1);
        for (int i = 0; i < 3; ++i) {
            QImage image = drawn(dense, player, size, qApp->devicePixelRatio());
            QCOMPARE(image.size(), reference.size());
            double off = differing(image, reference);
            if (QString out = qEnvironmentVariable("SHIZI_RATIO_OUT"); !out.isEmpty()) {
                image.save(out + "/" + QTest::currentDataTag() + "-dense.png");
                reference.save(out + "/" + QTest::currentDataTag() + "-plain.png");
            }
            QVERIFY2(off <= 0.001,
                     qPrintable(QString("drawing %1: %2 of pixels differ").arg(i + 1).arg(off)));
        }
    }
};

QTEST_MAIN(TestDeviceRatio)
#include "TestDeviceRatio.moc"
