// The drawing API's line settings as Flash 8 takes them: lineStyle's hinting,
// scale mode, caps, joints and miter limit, and lineGradientStyle painting
// the current line until the next lineStyle.
#include <QtTest>

#include "platform/swf/ClipDrawing.h"
#include "platform/swf/DrawingMethods.h"
#include "platform/swf/avm1/Vm.h"

using namespace swf;
using avm1::Value;

namespace {
// The line of the one stroke drawn after `calls`, as (method, arguments).
LineStyle strokeAfter(avm1::Vm& vm,
                      const std::vector<std::pair<QString, std::vector<Value>>>& calls) {
    // Each call starts from an empty drawing, so a line set in one call of this helper can't reach
    // the next, even when they share a Vm.
    ClipDrawing d;
    // The pair is copied, which gives the method an argument vector of its own while `calls` stays
    // const.
    for (auto [method, args] : calls) DrawingMethods::call(vm, d, method, args);
    std::vector<Value> to{Value(40), Value(0)};
    DrawingMethods::call(vm, d, "lineTo", to);
    // The first part with a stroke is taken. If there is none, a default LineStyle comes back, so
    // a caller can't tell a missing stroke from a default one.
    for (const ShapePart& part : d.shape().parts)
        if (part.stroke) return part.line;
    return LineStyle{};
}

// The arrays are created in the Vm passed in, so use the same one for strokeAfter. Both stops are
// opaque, red at ratio 0 and blue at 255, the two ends of the range.
std::vector<Value> gradientArgs(avm1::Vm& vm) {
    std::vector<Value> colors{Value(0xFF0000), Value(0x0000FF)}, alphas{Value(100), Value(100)},
        ratios{Value(0), Value(255)};
    return {Value("linear"), vm.newArray(colors), vm.newArray(alphas), vm.newArray(ratios)};
}
}  // namespace

class TestDrawingMethods : public QObject {
    Q_OBJECT
  private slots:
    void lineStyleTakesFlash8Settings_data();
    void lineStyleTakesFlash8Settings();
    void gradientPaintsTheCurrentLineOnly();
};

void TestDrawingMethods::lineStyleTakesFlash8Settings_data() {
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QString>("caps");
    QTest::addColumn<QString>("joint");
    QTest::addColumn<bool>("noH");
    QTest::addColumn<bool>("noV");
    QTest::addColumn<int>("cap");
    QTest::addColumn<int>("join");
    // Empty strings are still passed as arguments here, so this row covers names that match
    // nothing, not arguments left out.
    QTest::newRow("defaults") << ""
                              << ""
                              << "" << false << false << int(CapStyle::Round)
                              << int(JoinStyle::Round);
    QTest::newRow("none scales") << "none"
                                 << "square"
                                 << "miter" << true << true << int(CapStyle::Square)
                                 << int(JoinStyle::Miter);
    // The scale name gives the direction in which the thickness does scale no longer: "vertical"
    // sets noVScale alone, "horizontal" noHScale alone, and "none" both.
    QTest::newRow("vertical keeps the horizontal")
        << "vertical"
        << "none"
        << "bevel" << false << true << int(CapStyle::None) << int(JoinStyle::Bevel);
    QTest::newRow("horizontal keeps the vertical")
        << "horizontal"
        << "round"
        << "round" << true << false << int(CapStyle::Round) << int(JoinStyle::Round);
    QTest::newRow("unknown names keep the defaults")
        << "sideways"
        << "pointed"
        << "glued" << false << false << int(CapStyle::Round) << int(JoinStyle::Round);
}

void TestDrawingMethods::lineStyleTakesFlash8Settings() {
    QFETCH(QString, scale);
    QFETCH(QString, caps);
    QFETCH(QString, joint);
    avm1::Vm vm(8);
    std::vector<Value> style{Value(4),     Value(0xFF0000), Value(100),   Value(true),
                             Value(scale), Value(caps),     Value(joint), Value(5)};
    LineStyle line = strokeAfter(vm, {{"lineStyle", style}});
    // Widths are stored in twips, 20 to a pixel: 4 * 20 = 80.
    QCOMPARE(line.width, uint16_t(80));
    QCOMPARE(line.pixelHinting, true);
    QTEST(line.noHScale, "noH");
    QTEST(line.noVScale, "noV");
    // The one caps argument must reach both ends of the line.
    QTEST(int(line.startCap), "cap");
    QTEST(int(line.endCap), "cap");
    QTEST(int(line.join), "join");
    // The limit is kept for every joint in the table, not just for miter.
    QCOMPARE(line.miterLimit, 5.0);
}

void TestDrawingMethods::gradientPaintsTheCurrentLineOnly() {
    avm1::Vm vm(8);
    std::vector<Value> thin{Value(2), Value(0x00FF00)};
    LineStyle painted =
        strokeAfter(vm, {{"lineStyle", thin}, {"lineGradientStyle", gradientArgs(vm)}});
    QVERIFY(painted.fill.has_value());
    QCOMPARE(painted.fill->kind, FillKind::LinearGradient);
    QCOMPARE(painted.fill->gradient.stops.size(), size_t(2));
    // The width still comes from lineStyle, 2 * 20 = 40 twips; the gradient replaces only the
    // paint.
    QCOMPARE(painted.width, uint16_t(40));
    // The same calls plus a second lineStyle, which must drop the gradient though its arguments
    // are unchanged.
    LineStyle again = strokeAfter(
        vm, {{"lineStyle", thin}, {"lineGradientStyle", gradientArgs(vm)}, {"lineStyle", thin}});
    QVERIFY(!again.fill.has_value());
    // Without a line there is nothing to paint.
    LineStyle none = strokeAfter(vm, {{"lineGradientStyle", gradientArgs(vm)}});
    QVERIFY(!none.fill.has_value());
}

// No window is needed, so this runs on a QCoreApplication without a display.
QTEST_GUILESS_MAIN(TestDrawingMethods)
#include "TestDrawingMethods.moc"
