// The display services against a real X server that can switch modes: Xorg
// with the dummy video driver, started by the test itself.

#include <QtTest>

#include "RandrProbe.h"
#include "XorgDummyServer.h"
#include "platform/win32/MemoryDisplay.h"
#include "platform/win32/RandrDisplay.h"
#include "platform/win32/Win32.h"

namespace {

constexpr DWORD kAllFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;

// Sends the request through the Win32 entry point. Only members flagged in dmFields count as asked
// for, so a caller can pass a frequency and still leave the rate open by dropping its flag.
LONG RequestMode(DWORD width, DWORD height, DWORD frequency, DWORD fields = kAllFields) {
    DEVMODEA mode{};
    mode.dmSize = sizeof(DEVMODEA);
    mode.dmFields = fields;
    mode.dmPelsWidth = width;
    mode.dmPelsHeight = height;
    mode.dmDisplayFrequency = frequency;
    return ChangeDisplaySettingsA(&mode, CDS_UPDATEREGISTRY);
}

}  // namespace

class TestXorgDisplay : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void offersTheConfiguredModes();
    void switchesTo1024x768At75AndBack();
    void picksModeBySizeAndRate_data();
    void picksModeBySizeAndRate();
    // QtTest runs the slots in the order declared here, so this one has to stay at the end.
    void survivesTheServerStopping();

  private:
    void VerifyPrimary(uint32_t width, uint32_t height, int centiHertz);
    void VerifyServices(uint32_t width, uint32_t height, uint32_t frequency);
    int FirstListedRate(uint32_t width, uint32_t height) const;

    XorgDummyServer server_;
    QString display_;
};

// The server picks its own display number, so DISPLAY can be set only after Start() has succeeded.
// The display services find the server through that variable, while RandrProbe is given the name
// directly.
void TestXorgDisplay::initTestCase() {
    const QString unavailable = XorgDummyServer::Unavailable();
    // A skip in initTestCase() skips the test functions as well, so a machine without the server
    // reports no failures.
    if (!unavailable.isEmpty()) QSKIP(qPrintable("no Xorg test server: " + unavailable));
    QVERIFY2(server_.Start(QStringLiteral(XORG_DUMMY_CONFIG)), qPrintable(server_.Error()));
    display_ = server_.DisplayName();
    qputenv("DISPLAY", display_.toLatin1());
}

void TestXorgDisplay::cleanupTestCase() {
    // Does nothing if the last test has already stopped the server.
    server_.Stop();
    qunsetenv("DISPLAY");
}

// Every test starts from the mode the server starts in.
void TestXorgDisplay::cleanup() {
    // After the last test no primary output can be read, and the reset is left out. Asking for 85
    // restores the 85.06 Hz line, as the 85.14 Hz line of the same size is further away.
    if (RandrProbe::Primary(display_)) QCOMPARE(RequestMode(800, 600, 85), DISP_CHANGE_SUCCESSFUL);
}

// Checks the state as the X server itself reports it, with the rate in hundredths of a hertz. A
// failed comparison leaves only this helper; the calling test goes on, though it is marked as
// failed.
void TestXorgDisplay::VerifyPrimary(uint32_t width, uint32_t height, int centiHertz) {
    const auto primary = RandrProbe::Primary(display_);
    QVERIFY(primary);
    QCOMPARE(primary->current.width, width);
    QCOMPARE(primary->current.height, height);
    QCOMPARE(primary->current.centiHertz, centiHertz);
    // The screen is resized around the output, as xrandr leaves it.
    QCOMPARE(primary->screenWidth, width);
    QCOMPARE(primary->screenHeight, height);
}

// Checks the same state as a Win32 program sees it. The frequency here is in whole hertz: the mode
// that VerifyPrimary() knows as 8506 is 85.
void TestXorgDisplay::VerifyServices(uint32_t width, uint32_t height, uint32_t frequency) {
    QCOMPARE(GetSystemMetrics(SM_CXSCREEN), int(width));
    QCOMPARE(GetSystemMetrics(SM_CYSCREEN), int(height));
    DEVMODEA mode{};
    mode.dmSize = sizeof(DEVMODEA);
    QCOMPARE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode), 1);
    QCOMPARE(mode.dmPelsWidth, width);
    QCOMPARE(mode.dmPelsHeight, height);
    QCOMPARE(mode.dmDisplayFrequency, frequency);
    QCOMPARE(mode.dmBitsPerPel, DWORD(32));
    // An exact match: a missing flag fails, and so does an extra one.
    QCOMPARE(mode.dmFields, DM_BITSPERPEL | kAllFields);
}

// The output lists its preferred modes first, so this is the hardware's
// default for the size.
int TestXorgDisplay::FirstListedRate(uint32_t width, uint32_t height) const {
    for (const ProbedMode& mode : RandrProbe::OutputModes(display_))
        if (mode.width == width && mode.height == height) return mode.centiHertz;
    // No mode has the rate 0, so a size that is not listed fails the comparison that follows.
    return 0;
}

void TestXorgDisplay::offersTheConfiguredModes() {
    const QList<ProbedMode> modes = RandrProbe::OutputModes(display_);
    // Logged before the checks, so that a missing mode can be compared with what the server did
    // offer.
    for (const ProbedMode& mode : modes)
        qInfo("%s: %ux%u at %.2f Hz", qPrintable(mode.name), mode.width, mode.height,
              mode.centiHertz / 100.0);
    // Width, height and hundredths of a hertz. These modes have to be in the list, but others may
    // be there too.
    const QList<QList<int>> configured{
        {800, 600, 8506}, {1024, 768, 6000}, {1024, 768, 7503}, {1280, 1024, 6002}};
    for (const QList<int>& wanted : configured) {
        const bool offered = std::any_of(modes.begin(), modes.end(), [&](const ProbedMode& m) {
            return int(m.width) == wanted[0] && int(m.height) == wanted[1] &&
                   m.centiHertz == wanted[2];
        });
        QVERIFY2(offered,
                 qPrintable(QString("%1x%2 at %3").arg(wanted[0]).arg(wanted[1]).arg(wanted[2])));
    }
    VerifyPrimary(800, 600, 8506);
    VerifyServices(800, 600, 85);
}

void TestXorgDisplay::switchesTo1024x768At75AndBack() {
    QCOMPARE(RequestMode(1024, 768, 75), DISP_CHANGE_SUCCESSFUL);
    VerifyPrimary(1024, 768, 7503);
    VerifyServices(1024, 768, 75);

    // The way back also shows that the screen shrinks with the output; VerifyPrimary() would
    // notice one left at 1024x768.
    QCOMPARE(RequestMode(800, 600, 85), DISP_CHANGE_SUCCESSFUL);
    VerifyPrimary(800, 600, 8506);
    VerifyServices(800, 600, 85);
}

void TestXorgDisplay::picksModeBySizeAndRate_data() {
    QTest::addColumn<uint>("width");
    QTest::addColumn<uint>("height");
    QTest::addColumn<uint>("frequency");
    QTest::addColumn<uint>("fields");
    QTest::addColumn<int>("result");
    QTest::addColumn<uint>("newWidth");
    QTest::addColumn<uint>("newHeight");
    // The rate expected afterwards in hundredths of a hertz, or -1 to look it up in the server's
    // list when the row runs.
    QTest::addColumn<int>("centiHertz");

    const int ok = DISP_CHANGE_SUCCESSFUL;
    QTest::newRow("1280x1024 at 60 grows the screen")
        << 1280u << 1024u << 60u << uint(kAllFields) << ok << 1280u << 1024u << 6002;
    QTest::newRow("74 Hz takes the nearest, 75.03")
        << 1024u << 768u << 74u << uint(kAllFields) << ok << 1024u << 768u << 7503;
    // 60.00 is 7 Hz away and 75.03 is 8.03 Hz away.
    QTest::newRow("67 Hz takes the nearest, 60.00")
        << 1024u << 768u << 67u << uint(kAllFields) << ok << 1024u << 768u << 6000;
    QTest::newRow("86 Hz takes 85.14 over 85.06")
        << 800u << 600u << 86u << uint(kAllFields) << ok << 800u << 600u << 8514;
    QTest::newRow("0 Hz takes the first 1024x768 listed (-1: read from the server)")
        << 1024u << 768u << 0u << uint(kAllFields) << ok << 1024u << 768u << -1;
    // The 0 is ignored because DM_DISPLAYFREQUENCY is not set. cleanup() has restored 85 Hz before
    // this row, and 75.03 is closer to that than 60.00.
    QTest::newRow("rate not asked: nearest the current 85, 75.03")
        << 1024u << 768u << 0u << uint(DM_PELSWIDTH | DM_PELSHEIGHT) << ok << 1024u << 768u << 7503;
    QTest::newRow("no 1600x1200 mode: nothing changes")
        << 1600u << 1200u << 60u << uint(kAllFields) << int(DISP_CHANGE_BADMODE) << 800u << 600u
        << 8506;
    // Both size flags are set, so the zeros are a real request for a size that no mode has, not a
    // wish to keep the current one.
    QTest::newRow("0x0 is no mode: nothing changes")
        << 0u << 0u << 0u << uint(kAllFields) << int(DISP_CHANGE_BADMODE) << 800u << 600u << 8506;
}

void TestXorgDisplay::picksModeBySizeAndRate() {
    QFETCH(uint, width);
    QFETCH(uint, height);
    QFETCH(uint, frequency);
    QFETCH(uint, fields);
    QFETCH(int, result);
    QFETCH(uint, newWidth);
    QFETCH(uint, newHeight);
    QFETCH(int, centiHertz);

    // Which 1024x768 rate comes first is up to the server, so it is not written into the row.
    if (centiHertz < 0) centiHertz = FirstListedRate(newWidth, newHeight);
    QCOMPARE(RequestMode(width, height, frequency, fields), LONG(result));
    VerifyPrimary(newWidth, newHeight, centiHertz);
}

// Run last: the server is gone afterwards. A connection open when it goes
// must fail its calls instead of ending the process, as Xlib would.
void TestXorgDisplay::survivesTheServerStopping() {
    auto connection = std::make_unique<XConnection>();
    // Has to come before the move below, which leaves the pointer null.
    QVERIFY(*connection);
    RandrDisplay open(std::move(connection));
    QVERIFY(open.CurrentMode());
    server_.Stop();
    // Both calls use the connection opened while the server was running, so they meet the broken
    // connection and not a refused new one.
    QVERIFY(!open.CurrentMode());
    QCOMPARE(open.ChangeMode({1024, 768, 75}, kAllFields, CDS_UPDATEREGISTRY), DISP_CHANGE_FAILED);

    // With no server to reach, the Win32 calls work on the display held in memory: the width comes
    // from the 640x480 set here, and the mode change succeeds and is recorded once.
    MemoryDisplay::Reset({640, 480, 72});
    QCOMPARE(GetSystemMetrics(SM_CXSCREEN), 640);
    QCOMPARE(RequestMode(1024, 768, 75), DISP_CHANGE_SUCCESSFUL);
    QCOMPARE(MemoryDisplay::Changes().size(), size_t(1));
}

QTEST_GUILESS_MAIN(TestXorgDisplay)
#include "TestXorgDisplay.moc"
