// The display and window services with no X display: the in-memory backend.

#include <QDir>
#include <QFileInfo>
#include <QtTest>
#include <cstddef>
#include <cstring>

#include "platform/win32/MemoryDisplay.h"
#include "platform/win32/Win32.h"

using Mode = MemoryDisplay::Mode;
// Lets a Mode be a column in the data tables and be fetched from them by QFETCH.
Q_DECLARE_METATYPE(MemoryDisplay::Mode)

bool operator==(const Mode& a, const Mode& b) {
    // QCOMPARE needs this to compare two modes; all three values must agree.
    return a.width == b.width && a.height == b.height && a.frequency == b.frequency;
}

// QCOMPARE calls this to print a mode when a comparison fails, for example "1024x768@60". It
// deletes the text afterwards, which is why the string comes from qstrdup.
char* toString(const Mode& mode) {
    return qstrdup(
        qPrintable(QString("%1x%2@%3").arg(mode.width).arg(mode.height).arg(mode.frequency)));
}

namespace {

constexpr DWORD kAllFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;

// Fills in all three values whatever `fields` says, so a test can put values in the record that
// the flags tell the service to ignore.
DEVMODEA Request(const Mode& mode, DWORD fields) {
    DEVMODEA request{};
    request.dmSize = sizeof(DEVMODEA);
    request.dmFields = fields;
    request.dmPelsWidth = mode.width;
    request.dmPelsHeight = mode.height;
    request.dmDisplayFrequency = mode.frequency;
    return request;
}

}  // namespace

class TestMemoryDisplay : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    // Qt Test runs the slots in the order they are declared, so this one must stay ahead of those
    // that call Reset.
    void startsAt1024x768At60();
    void recordLayout_data();
    void recordLayout();
    void currentMode_data();
    void currentMode();
    void changeRequest_data();
    void changeRequest();
    void unknownModeLeavesRecord_data();
    void unknownModeLeavesRecord();
    void nullRecords();
    void unreachableDisplayUsesMemory();
    void windowServicesFindNothing();
    void classNameStaysInBuffer_data();
    void classNameStaysInBuffer();
};

void TestMemoryDisplay::initTestCase() {
    // Without DISPLAY the services use the memory backend, even when the tests are started from a
    // desktop session.
    qunsetenv("DISPLAY");
}

// Runs before any test resets the display.
void TestMemoryDisplay::startsAt1024x768At60() {
    QCOMPARE(MemoryDisplay::Current(), (Mode{1024, 768, 60}));
    QCOMPARE(GetSystemMetrics(SM_CXSCREEN), 1024);
    QCOMPARE(GetSystemMetrics(SM_CYSCREEN), 768);
    // The starting mode is not itself logged as a change.
    QVERIFY(MemoryDisplay::Changes().empty());
}

// The fields the program reads and writes sit where the ANSI record has them.
void TestMemoryDisplay::recordLayout_data() {
    QTest::addColumn<size_t>("offset");
    QTest::addColumn<size_t>("expected");
    // The offsets come from the compiler, so a field added, resized or padded differently shifts
    // the later ones and fails the rows for them.
    QTest::newRow("dmSize") << offsetof(DEVMODEA, dmSize) << size_t(36);
    QTest::newRow("dmFields") << offsetof(DEVMODEA, dmFields) << size_t(40);
    QTest::newRow("dmFormName") << offsetof(DEVMODEA, dmFormName) << size_t(70);
    QTest::newRow("dmBitsPerPel") << offsetof(DEVMODEA, dmBitsPerPel) << size_t(104);
    QTest::newRow("dmPelsWidth") << offsetof(DEVMODEA, dmPelsWidth) << size_t(108);
    QTest::newRow("dmPelsHeight") << offsetof(DEVMODEA, dmPelsHeight) << size_t(112);
    QTest::newRow("dmDisplayFrequency") << offsetof(DEVMODEA, dmDisplayFrequency) << size_t(120);
    // The total also catches a change after the last field checked, in the tail from byte 124 to
    // 155.
    QTest::newRow("whole record") << sizeof(DEVMODEA) << size_t(156);
}

void TestMemoryDisplay::recordLayout() {
    QFETCH(size_t, offset);
    QFETCH(size_t, expected);
    QCOMPARE(offset, expected);
}

void TestMemoryDisplay::currentMode_data() {
    QTest::addColumn<Mode>("mode");
    QTest::newRow("800x600 at 85") << Mode{800, 600, 85};
    QTest::newRow("1280x1024 at 60") << Mode{1280, 1024, 60};
    QTest::newRow("1024x768 at 74") << Mode{1024, 768, 74};
    // Rates 0 and 1 both mean the hardware's default in the Windows interface. They must be handed
    // back as stored, not turned into a real rate.
    QTest::newRow("hardware default rate 0") << Mode{1024, 600, 0};
    QTest::newRow("hardware default rate 1") << Mode{1280, 768, 1};
}

void TestMemoryDisplay::currentMode() {
    QFETCH(Mode, mode);
    MemoryDisplay::Reset(mode);

    QCOMPARE(GetSystemMetrics(SM_CXSCREEN), int(mode.width));
    QCOMPARE(GetSystemMetrics(SM_CYSCREEN), int(mode.height));
    DEVMODEA record{};
    // The caller states the record's size before the call, as the Windows interface requires.
    record.dmSize = sizeof(DEVMODEA);
    QCOMPARE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &record), 1);
    QCOMPARE((Mode{record.dmPelsWidth, record.dmPelsHeight, record.dmDisplayFrequency}), mode);
    QCOMPARE(record.dmBitsPerPel, DWORD(32));
    // The reply marks the colour depth as valid as well, though a Mode does not hold one.
    QCOMPARE(record.dmFields, DM_BITSPERPEL | kAllFields);
    QCOMPARE(record.dmSize, uint16_t(156));
}

void TestMemoryDisplay::changeRequest_data() {
    QTest::addColumn<Mode>("start");
    QTest::addColumn<Mode>("requested");
    QTest::addColumn<uint>("fields");
    QTest::addColumn<int>("result");
    // "asked" is the mode that gets logged for the request, and "after" is the mode in force once
    // the call has returned. They differ only where the request is refused.
    QTest::addColumn<Mode>("asked");
    QTest::addColumn<Mode>("after");

    // Typed copies, so that each value streamed into a row has exactly the type its column was
    // declared with.
    const uint all = kAllFields;
    const int ok = DISP_CHANGE_SUCCESSFUL;
    const int bad = DISP_CHANGE_BADMODE;
    const Mode xga60{1024, 768, 60};
    const Mode xga75{1024, 768, 75};
    const Mode svga85{800, 600, 85};
    QTest::newRow("800x600@85 to 1024x768@75") << svga85 << xga75 << all << ok << xga75 << xga75;
    QTest::newRow("1280x1024@60 to 1024x768@60")
        << Mode{1280, 1024, 60} << xga60 << all << ok << xga60 << xga60;
    QTest::newRow("restore 800x600@85") << xga75 << svga85 << all << ok << svga85 << svga85;
    QTest::newRow("rate 0 taken as asked")
        << svga85 << Mode{1024, 768, 0} << all << ok << Mode{1024, 768, 0} << Mode{1024, 768, 0};
    QTest::newRow("rate 1 taken as asked")
        << svga85 << Mode{1024, 768, 1} << all << ok << Mode{1024, 768, 1} << Mode{1024, 768, 1};
    // A rate that a real monitor might not offer is accepted: the memory backend does not match
    // requests against a list of modes.
    QTest::newRow("rate 74 taken as asked")
        << svga85 << Mode{1024, 768, 74} << all << ok << Mode{1024, 768, 74} << Mode{1024, 768, 74};
    // A refused request leaves 800x600 at 85 in force, yet is still logged as it was asked.
    QTest::newRow("0x0@0 refused")
        << svga85 << Mode{0, 0, 0} << all << bad << Mode{0, 0, 0} << svga85;
    QTest::newRow("zero width refused")
        << svga85 << Mode{0, 768, 60} << all << bad << Mode{0, 768, 60} << svga85;
    // Fields that are not flagged come from the current mode. Width 1280 joins the present height
    // 768 and rate 60, and the zeros in the record are ignored.
    QTest::newRow("only the width asked") << xga60 << Mode{1280, 0, 0} << uint(DM_PELSWIDTH) << ok
                                          << Mode{1280, 768, 60} << Mode{1280, 768, 60};
    QTest::newRow("only the rate asked")
        << xga60 << Mode{0, 0, 75} << uint(DM_DISPLAYFREQUENCY) << ok << xga75 << xga75;
    // The record holds 800x600 at 85, but with no flag set none of it counts, so the call succeeds
    // and keeps 1024x768 at 60.
    QTest::newRow("no field asked") << xga60 << svga85 << 0u << ok << xga60 << xga60;
}

void TestMemoryDisplay::changeRequest() {
    QFETCH(Mode, start);
    QFETCH(Mode, requested);
    QFETCH(uint, fields);
    QFETCH(int, result);
    QFETCH(Mode, asked);
    QFETCH(Mode, after);
    // Sets the starting mode and empties the log of changes, so the single entry expected below is
    // this row's own.
    MemoryDisplay::Reset(start);

    DEVMODEA request = Request(requested, fields);
    QCOMPARE(ChangeDisplaySettingsA(&request, CDS_UPDATEREGISTRY), LONG(result));
    QCOMPARE(MemoryDisplay::Current(), after);
    // One entry is expected for refused requests as well as for granted ones.
    QCOMPARE(MemoryDisplay::Changes().size(), size_t(1));
    const MemoryDisplay::Change& change = MemoryDisplay::Changes().front();
    QCOMPARE(change.mode, asked);
    // The log keeps the caller's original flags, even when missing fields were filled in from the
    // current mode.
    QCOMPARE(change.fields, uint32_t(fields));
    QCOMPARE(change.flags, uint32_t(CDS_UPDATEREGISTRY));
}

// Only the primary display's current mode is known; asking for anything
// else fails and leaves the caller's record as it was.
void TestMemoryDisplay::unknownModeLeavesRecord_data() {
    QTest::addColumn<QByteArray>("device");
    QTest::addColumn<uint>("modeNumber");
    QTest::newRow("named device") << QByteArray("\\\\.\\DISPLAY2") << uint(ENUM_CURRENT_SETTINGS);
    // A null byte array stands for a null device name, meaning the primary display. Here it is the
    // mode number 0 that is not served.
    QTest::newRow("first listed mode") << QByteArray() << 0u;
}

void TestMemoryDisplay::unknownModeLeavesRecord() {
    QFETCH(QByteArray, device);
    QFETCH(uint, modeNumber);
    MemoryDisplay::Reset({800, 600, 85});

    DEVMODEA record;
    // Fills every byte with a pattern, padding included, so that a write anywhere in the record
    // shows up in the memcmp below.
    std::memset(&record, 0xAB, sizeof record);
    const DEVMODEA before = record;
    // Turns the null array into a real null pointer, since constData() would give a pointer to an
    // empty string.
    const char* name = device.isNull() ? nullptr : device.constData();
    QCOMPARE(EnumDisplaySettingsA(name, modeNumber, &record), 0);
    QVERIFY(std::memcmp(&record, &before, sizeof record) == 0);
}

void TestMemoryDisplay::nullRecords() {
    MemoryDisplay::Reset({800, 600, 85});
    // With no record to fill the call must report failure and not write through the pointer.
    QCOMPARE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, nullptr), 0);
    // Without a record the change goes back to the stored mode, the current one.
    QCOMPARE(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    QCOMPARE(MemoryDisplay::Current(), (Mode{800, 600, 85}));
    // Going back to the stored mode succeeds but is not logged, unlike a request that carries a
    // record.
    QVERIFY(MemoryDisplay::Changes().empty());
}

// A $DISPLAY whose server is not there must not stop the services.
void TestMemoryDisplay::unreachableDisplayUsesMemory() {
    // An X server on display N normally has a socket file named XN in this folder. Counting up
    // from 4000 to a name not in use gives a display with nobody listening.
    int number = 4000;
    while (QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(number))) ++number;
    qputenv("DISPLAY", QByteArray(":") + QByteArray::number(number));
    MemoryDisplay::Reset({800, 600, 85});

    // Results are collected first and compared after DISPLAY has been unset. A failing QCOMPARE
    // returns at once and would leave the variable set for the tests that follow.
    const int width = GetSystemMetrics(SM_CXSCREEN);
    DEVMODEA request = Request({1024, 768, 75}, kAllFields);
    const LONG result = ChangeDisplaySettingsA(&request, CDS_UPDATEREGISTRY);
    qunsetenv("DISPLAY");
    QCOMPARE(width, 800);
    QCOMPARE(result, DISP_CHANGE_SUCCESSFUL);
    // The change has to reach the memory backend as well, not just be reported as successful.
    QCOMPARE(MemoryDisplay::Current(), (Mode{1024, 768, 75}));
}

void TestMemoryDisplay::windowServicesFindNothing() {
    QCOMPARE(FindWindowA("Shell_TrayWnd", nullptr), HWND(nullptr));
    QCOMPARE(FindWindowA("Progman", "Program Manager"), HWND(nullptr));
    QCOMPARE(ShowWindow(nullptr, SW_SHOW), 0);
    int visited = 0;
    // A lambda that captures nothing can be passed as a plain function pointer, so the counter's
    // address travels in the extra parameter. Returning 1 asks for the enumeration to go on, so a
    // count of 0 means there were no windows to visit.
    const WNDENUMPROC count = [](HWND, LPARAM extra) -> BOOL {
        ++*reinterpret_cast<int*>(extra);
        return 1;
    };
    EnumChildWindows(nullptr, count, reinterpret_cast<LPARAM>(&visited));
    QCOMPARE(visited, 0);
    QCOMPARE(SendMessageA(nullptr, LVM_ARRANGE, 7, 0), LRESULT(0));
    // The buffer is null although the size claims 256 characters, so the call must return 0
    // without writing.
    QCOMPARE(GetClassNameA(nullptr, nullptr, 256), 0);
}

// The name written is empty; nothing is written at or past bufferSize.
void TestMemoryDisplay::classNameStaysInBuffer_data() {
    QTest::addColumn<int>("bufferSize");
    // Sizes of zero and below leave no room even for the terminator, so nothing at all may be
    // written.
    QTest::newRow("negative size") << -1;
    QTest::newRow("no room") << 0;
    QTest::newRow("room for the terminator only") << 1;
    QTest::newRow("the guard's 255 characters") << 255;
}

void TestMemoryDisplay::classNameStaysInBuffer() {
    QFETCH(int, bufferSize);
    // Longer than the largest size tried, 255, and filled with a visible character, so that a
    // write past the end lands in memory the test can inspect.
    QByteArray buffer(300, 'x');

    // The result counts the characters without the terminator, so an empty name gives 0 whether or
    // not there was room for it.
    QCOMPARE(GetClassNameA(nullptr, buffer.data(), bufferSize), 0);
    const int written = bufferSize > 0 ? 1 : 0;
    if (written) QCOMPARE(buffer.at(0), '\0');
    // With size 255 byte 0 becomes the terminator and bytes 1 to 299 must still be 'x'. With size
    // 0 or -1 all 300 must be unchanged.
    QCOMPARE(buffer.mid(written), QByteArray(300 - written, 'x'));
}

// Needs no GUI application object, so the tests run on a machine without any display.
QTEST_GUILESS_MAIN(TestMemoryDisplay)
#include "TestMemoryDisplay.moc"
