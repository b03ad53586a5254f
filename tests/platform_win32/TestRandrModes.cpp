// Choosing and reading RandR mode lines, without a server: the lines are
// those the dummy Xorg offers, in its order.

#include <QtTest>
#include <vector>

#include "platform/win32/RandrModes.h"

namespace {

// The rate of a line is its dot clock over its total pixels, blanking included: 56.25 MHz over
// 1048 x 631 gives 85.06 Hz. All other fields stay zero, so two lines here differ only in the
// values passed in.
XRRModeInfo Line(unsigned width, unsigned height, double megahertz, unsigned hTotal,
                 unsigned vTotal, XRRModeFlags flags = 0) {
    XRRModeInfo mode{};
    mode.width = width;
    mode.height = height;
    mode.dotClock = static_cast<unsigned long>(megahertz * 1e6);
    mode.hTotal = hTotal;
    mode.vTotal = vTotal;
    mode.modeFlags = flags;
    return mode;
}

// The primary output's list under the dummy driver, preferred mode first.
const std::vector<XRRModeInfo>& DummyOutput() {
    // The position in this list is what the rows of choose_data() expect, so inserting or
    // reordering lines changes those expected numbers.
    static const std::vector<XRRModeInfo> modes{
        Line(800, 600, 56.25, 1048, 631),     // 0: 85.06 Hz, preferred
        Line(1280, 1024, 108.0, 1688, 1066),  // 1: 60.02 Hz
        Line(1280, 960, 108.0, 1800, 1000),   // 2: 60.00 Hz
        Line(1024, 768, 78.75, 1312, 800),    // 3: 75.03 Hz
        Line(1024, 768, 65.0, 1344, 806),     // 4: 60.00 Hz
        Line(800, 600, 56.3, 1048, 631),      // 5: 85.14 Hz
    };
    return modes;
}

}  // namespace

// Needed for the XRRModeInfo column: QtTest keeps test data by meta type, and the declaration has
// to stand at global scope before its first use.
Q_DECLARE_METATYPE(XRRModeInfo)

class TestRandrModes : public QObject {
    Q_OBJECT

  private slots:
    void refreshRate_data();
    void refreshRate();
    void choose_data();
    void choose();
};

void TestRandrModes::refreshRate_data() {
    QTest::addColumn<XRRModeInfo>("mode");
    QTest::addColumn<int>("centiHertz");
    QTest::addColumn<uint>("reported");
    QTest::newRow("800x600 VESA 85") << Line(800, 600, 56.25, 1048, 631) << 8506 << 85u;
    QTest::newRow("1024x768 VESA 75") << Line(1024, 768, 78.75, 1312, 800) << 7503 << 75u;
    QTest::newRow("1024x768 VESA 60") << Line(1024, 768, 65.0, 1344, 806) << 6000 << 60u;
    // 57.284 MHz over 1152 x 667 is 74.55 Hz, so cutting off the fraction would report 74.
    QTest::newRow("832x624 rounds up") << Line(832, 624, 57.284, 1152, 667) << 7455 << 75u;
    // 74.25 MHz over 2200 x 1125 is 30 frames a second, and two fields a frame make it 60.
    QTest::newRow("1080i counts fields")
        << Line(1920, 1080, 74.25, 2200, 1125, RR_Interlace) << 6000 << 60u;
    // 25.175 MHz over 800 x 525 is 59.94 Hz; with each line scanned twice, 29.97 remain.
    QTest::newRow("double scan halves the rate")
        << Line(320, 240, 25.175, 800, 525, RR_DoubleScan) << 2997 << 30u;
    // Zero totals must give rate 0, not a division by zero.
    QTest::newRow("no timings, as on Xvfb") << Line(800, 600, 0, 0, 0) << 0 << 0u;
}

void TestRandrModes::refreshRate() {
    QFETCH(XRRModeInfo, mode);
    QFETCH(int, centiHertz);
    QFETCH(uint, reported);
    // Compared as whole hundredths, so floating-point noise cannot fail a row.
    QCOMPARE(qRound(RandrModes::RefreshRate(mode) * 100), centiHertz);
    QCOMPARE(RandrModes::ReportedRate(mode), uint32_t(reported));
}

void TestRandrModes::choose_data() {
    QTest::addColumn<uint>("width");
    QTest::addColumn<uint>("height");
    QTest::addColumn<uint>("frequency");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("chosen");
    const int normal = RR_Rotate_0;
    QTest::newRow("1024x768 at 75") << 1024u << 768u << 75u << normal << 3;
    QTest::newRow("1024x768 at 60") << 1024u << 768u << 60u << normal << 4;
    QTest::newRow("74 takes the nearest, 75") << 1024u << 768u << 74u << normal << 3;
    QTest::newRow("85 takes 85.06 over 85.14") << 800u << 600u << 85u << normal << 0;
    // 85.14 is 0.86 away and 85.06 is 0.94 away. Comparing whole hertz would see 85 twice and
    // could not tell the lines apart.
    QTest::newRow("86 takes 85.14 over 85.06") << 800u << 600u << 86u << normal << 5;
    QTest::newRow("0 takes the first of the size") << 1024u << 768u << 0u << normal << 3;
    // Win32 takes both 0 and 1 as the default rate. A nearest match to 1 would give the 60 Hz
    // line, 4, instead.
    QTest::newRow("1 takes the first of the size") << 1024u << 768u << 1u << normal << 3;
    QTest::newRow("size must match exactly") << 1280u << 1000u << 60u << normal << -1;
    QTest::newRow("no such size") << 1600u << 1200u << 60u << normal << -1;
    QTest::newRow("zero size") << 0u << 0u << 0u << normal << -1;
    // At 90 or 270 degrees the width and height asked for are swapped against the mode line's.
    QTest::newRow("turned output: 768x1024 is the 1024x768 line")
        << 768u << 1024u << 60u << int(RR_Rotate_90) << 4;
    QTest::newRow("turned output: 1024x768 no longer fits")
        << 1024u << 768u << 60u << int(RR_Rotate_270) << -1;
}

void TestRandrModes::choose() {
    QFETCH(uint, width);
    QFETCH(uint, height);
    QFETCH(uint, frequency);
    QFETCH(int, rotation);
    QFETCH(int, chosen);
    const auto index = RandrModes::Choose(DummyOutput(), {width, height, frequency},
                                          static_cast<Rotation>(rotation));
    // The test is for a result being present, so the valid choice 0 is not taken for none, which
    // is written as -1.
    QCOMPARE(index ? int(*index) : -1, chosen);
}

QTEST_GUILESS_MAIN(TestRandrModes)
#include "TestRandrModes.moc"
