// The filters' box blur against the sum it stands for, written out the
// long way: every value the mean of its neighbours across a box of a
// possibly fractional size, the box's outermost two weighed by the
// fraction, outside the plane 0; across first, then down, once a pass.
#include <QtTest>
#include <random>

#include "platform/swf/BoxBlur.h"

using swf::BoxBlur;

namespace {

// One pass along one axis. With size 4.25 the radius is 1.625, so whole is 1 and edge 0.625, and
// the weights 0.625, 1, 1, 1, 0.625 add up to 4.25, the number the sum is divided by.
std::vector<float> boxOnce(const std::vector<float>& in, int width, int height, double size,
                           bool across) {
    double radius = (size - 1) / 2;
    int whole = int(radius);
    double edge = radius - whole;
    // A neighbour outside gives 0 while the divisor stays size, so values near the border come out
    // smaller.
    auto at = [&](int x, int y) {
        return x >= 0 && x < width && y >= 0 && y < height ? double(in[size_t(y * width + x)])
                                                           : 0.0;
    };
    std::vector<float> out(in.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double sum = 0;
            // For an odd whole size such as 3, edge is 0 and the outermost two add nothing.
            for (int k = -whole - 1; k <= whole + 1; ++k) {
                double weight = std::abs(k) == whole + 1 ? edge : 1.0;
                sum += weight * (across ? at(x + k, y) : at(x, y + k));
            }
            out[size_t(y * width + x)] = float(sum / size);
        }
    }
    return out;
}

}  // namespace

class TestBoxBlur : public QObject {
    Q_OBJECT
  private slots:
    void blursAsTheLongSumDoes_data() {
        QTest::addColumn<double>("sizeX");
        QTest::addColumn<double>("sizeY");
        QTest::addColumn<int>("passes");
        QTest::newRow("whole sizes, one pass") << 3.0 << 5.0 << 1;
        QTest::newRow("fractional sizes, two passes") << 4.25 << 2.5 << 2;
        QTest::newRow("down only") << 1.0 << 6.0 << 1;
        // 40 reaches 20 values each way across a width of 23, so near the middle the box overhangs
        // both borders at once.
        QTest::newRow("a box larger than the plane") << 40.0 << 31.5 << 3;
    }
    void blursAsTheLongSumDoes() {
        QFETCH(double, sizeX);
        QFETCH(double, sizeY);
        QFETCH(int, passes);
        const int width = 23, height = 17;
        // The fixed seed makes a failure repeatable.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> value(0, 255);
        std::vector<float> plane(size_t(width * height));
        for (float& v : plane) v = value(random);
        // Copied first, because blur works on plane in place.
        std::vector<float> expected = plane;
        for (int i = 0; i < passes; ++i) {
            // A size of 1 or less leaves its axis alone.
            if (sizeX > 1) expected = boxOnce(expected, width, height, sizeX, true);
            if (sizeY > 1) expected = boxOnce(expected, width, height, sizeY, false);
        }
        BoxBlur::blur(plane, width, height, sizeX, sizeY, passes);
        // Both results are floats rounded along the way, hence a tolerance instead of equality.
        for (size_t i = 0; i < plane.size(); ++i)
            QVERIFY2(
                std::abs(plane[i] - expected[i]) < 1e-3,
                qPrintable(QString("at %1: %2, not %3").arg(i).arg(plane[i]).arg(expected[i])));
    }
};

QTEST_GUILESS_MAIN(TestBoxBlur)
#include "TestBoxBlur.moc"
