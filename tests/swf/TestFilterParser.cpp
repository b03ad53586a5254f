/*
 * Encodes typed filters to raw bytes, parses them back and compares the results whole.
 * shadowLike() supplies a common starting filter, which most data rows then vary by kind and flag.
 * The other tests tamper with the encoded bytes themselves, to see which filters the parser drops
 * and whether its digest follows the content.
 */
#include <QtTest>

#include "platform/swf/FilterParser.h"
#include "tools/swfwriter/FilterEncoder.h"

using namespace swf;

Q_DECLARE_METATYPE(swf::FilterDef)

namespace {

// The fractions are sums of powers of two, so fixed-point storage gives them back exactly and the
// round trip can compare with ==. The SWF glow record has no angle or distance, so both stay 0 for
// a glow; any other value would be lost on the way.
FilterDef shadowLike(FilterKind kind) {
    FilterDef f;
    f.kind = kind;
    f.colors = {{0, {10, 20, 30, 40}}};
    f.blurX = 6.5;
    f.blurY = 2.25;
    f.angle = kind == FilterKind::Glow ? 0 : 0.5;
    f.distance = kind == FilterKind::Glow ? 0 : -3;
    f.strength = 1.5;
    f.passes = 3;
    return f;
}

}  // namespace

// Filters written by our writer read back the same: every field and flag
// lands in its own bits.
class TestFilterParser : public QObject {
    Q_OBJECT
  private slots:
    void roundTrip_data() {
        QTest::addColumn<FilterDef>("filter");
        QTest::newRow("drop shadow") << shadowLike(FilterKind::DropShadow);
        FilterDef inner = shadowLike(FilterKind::DropShadow);
        inner.inner = true;
        inner.compositeSource = false;
        // 31 fills a five-bit field; the bevel row below uses 15, the most that four bits hold.
        inner.passes = 31;
        QTest::newRow("inner shadow, object hidden, most passes") << inner;
        FilterDef knockout = shadowLike(FilterKind::Glow);
        knockout.knockout = true;
        QTest::newRow("knocked-out glow") << knockout;
        FilterDef blur;
        blur.kind = FilterKind::Blur;
        blur.blurX = 255;
        blur.blurY = 0.5;
        blur.passes = 15;
        QTest::newRow("blur") << blur;
        FilterDef bevel = shadowLike(FilterKind::Bevel);
        bevel.colors.push_back({0, {200, 210, 220, 230}});
        bevel.onTop = true;
        bevel.passes = 15;
        QTest::newRow("bevel on top") << bevel;
        FilterDef gradient = shadowLike(FilterKind::GradientBevel);
        gradient.colors = {{0, {255, 255, 255, 255}}, {128, {1, 2, 3, 0}}, {255, {0, 0, 0, 255}}};
        gradient.inner = true;
        QTest::newRow("gradient bevel") << gradient;
        gradient.kind = FilterKind::GradientGlow;
        QTest::newRow("gradient glow") << gradient;
        FilterDef convolution;
        convolution.kind = FilterKind::Convolution;
        convolution.columns = 3;
        convolution.rows = 2;
        // The matrix needs columns times rows entries, here 3 x 2 = 6.
        convolution.matrix = {1, -2, 3.5f, 0, 0.25f, -1};
        convolution.divisor = 2;
        convolution.bias = -8;
        convolution.defaultColor = {9, 8, 7, 6};
        convolution.clamp = false;
        convolution.preserveAlpha = true;
        QTest::newRow("convolution") << convolution;
        FilterDef matrix;
        matrix.kind = FilterKind::ColorMatrix;
        // Entry 0 is -7.5 and entry 8 is 0.5: no two entries are equal and none is 0, so a swapped
        // or skipped one shows.
        for (size_t i = 0; i < matrix.colorMatrix.size(); ++i)
            matrix.colorMatrix[i] = float(i) - 7.5f;
        QTest::newRow("colour matrix") << matrix;
    }
    void roundTrip() {
        QFETCH(FilterDef, filter);
        FilterList read = FilterParser::parse({FilterEncoder::encode(filter)});
        QCOMPARE(read.filters.size(), size_t(1));
        QVERIFY(read.filters.front() == filter);
    }

    // A filter cut short or of an unknown kind is left out; the rest stand.
    void damagedFiltersLeftOut() {
        Filter good = FilterEncoder::encode(shadowLike(FilterKind::Glow));
        Filter cut = FilterEncoder::encode(shadowLike(FilterKind::DropShadow));
        cut.data.resize(cut.data.size() - 1);
        Filter unknown{9, {1, 2, 3}};
        // The cut filter stands first, so the parser has to get past it to reach the good one.
        FilterList read = FilterParser::parse({cut, good, unknown});
        QCOMPARE(read.filters.size(), size_t(1));
        QVERIFY(read.filters.front().kind == FilterKind::Glow);
    }

    // The picture cache tells lists apart by their digest.
    void digestTellsListsApart() {
        Filter a = FilterEncoder::encode(shadowLike(FilterKind::Glow));
        Filter b = a;
        // One flipped bit leaves the length as it was, so the digest has to depend on the bytes
        // themselves.
        b.data[0] ^= 1;
        QVERIFY(FilterParser::parse({a}).digest != FilterParser::parse({b}).digest);
        QCOMPARE(FilterParser::parse({a}).digest, FilterParser::parse({a}).digest);
    }
};

QTEST_APPLESS_MAIN(TestFilterParser)
#include "TestFilterParser.moc"
