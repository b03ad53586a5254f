// The frame walk that gives a loaded MP3 file its length: MPEG 1 and 2
// layer III frames, tags before and after, and what is not layer III.
#include <QtTest>

#include "platform/swf/Mp3Scan.h"

using swf::Mp3Scan;
using swf::Mp3Shape;
using Bytes = std::vector<uint8_t>;

namespace {
// One frame with a header for `version` (3 MPEG 1, 2 MPEG 2), layer
// `layer` (1 = III), bit rate index 9 and the first sample rate, mono.
Bytes frame(int version, int layer = 1) {
    // Eleven sync bits come first; bit 16 says no checksum follows, and the 3 at bit 6 means mono.
    // The sample rate index and the padding bit stay 0. MPEG 1 layer III gives 0xFFFB90C0.
    uint32_t h = 0xFFE00000u | uint32_t(version) << 19 | uint32_t(layer) << 17 | 1u << 16 |
                 9u << 12 | 3u << 6;
    // 128 kbit/s at 44.1 kHz is 417 bytes; 80 kbit/s at 22.05 kHz is 261.
    size_t length = version == 3 ? 417 : 261;
    // The filler is not 0xFF, so no byte of the body can pass for the start of a header.
    Bytes out(length, 0x55);
    for (int i = 0; i < 4; ++i) out[size_t(i)] = uint8_t(h >> (24 - 8 * i));
    return out;
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The tag's size is kept in seven-bit bytes and leaves out the 10-byte header. A body of 300 is
// stored as 2 and 44, since 2 * 128 + 44 = 300. Only the low two bytes are written, so body must
// stay below 16384.
Bytes id3v2(size_t body) {
    Bytes out{'I', 'D', '3', 3, 0, 0, 0, 0, uint8_t(body >> 7), uint8_t(body & 0x7F)};
    out.resize(10 + body, 0);
    return out;
}
}  // namespace

class TestMp3Scan : public QObject {
    Q_OBJECT
  private slots:
    void shapes_data();
    void shapes();
};

void TestMp3Scan::shapes_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("rate");
    QTest::addColumn<qulonglong>("samples");
    QTest::addColumn<bool>("hasId3");
    QTest::addColumn<qulonglong>("firstFrame");
    auto bytes = [](const Bytes& b) {
        return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
    };
    Bytes f1 = frame(3), f2 = frame(2);
    // An MPEG 1 layer III frame holds 1152 samples, so three make 3456; an MPEG 2 frame holds 576.
    QTest::newRow("three MPEG 1 frames")
        << bytes(join({f1, f1, f1})) << true << 44100 << 3456ull << false << 0ull;
    QTest::newRow("MPEG 2 frames hold half the samples")
        << bytes(join({f2, f2})) << true << 22050 << 1152ull << false << 0ull;
    // The first frame starts after the 10-byte header and the 300-byte body, at 310.
    QTest::newRow("an ID3v2 tag before the frames")
        << bytes(join({id3v2(300), f1, f1})) << true << 44100 << 2304ull << true << 310ull;
    // The closing tag is 128 bytes. It adds no samples and does not set hasId3.
    QTest::newRow("an ID3v1 tag after them")
        << bytes(join({f1, Bytes{'T', 'A', 'G'}, Bytes(125, 0)})) << true << 44100 << 1152ull
        << false << 0ull;
    QTest::newRow("a cut last frame is not sound")
        << bytes(join({f1, Bytes(f1.begin(), f1.begin() + 100)})) << true << 44100 << 1152ull
        << false << 0ull;
    QTest::newRow("layer II is not played")
        << bytes(join({frame(3, 2)})) << false << 0 << 0ull << false << 0ull;
    QTest::newRow("no frames at all")
        << bytes(Bytes(500, 0)) << false << 0 << 0ull << false << 0ull;
    // Four size bytes of 0x7F claim 268435455 bytes in a file of ten.
    QTest::newRow("a tag that claims more than the file")
        << bytes(Bytes{'I', 'D', '3', 3, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F}) << false << 0 << 0ull
        << false << 0ull;
}

void TestMp3Scan::shapes() {
    QFETCH(QByteArray, file);
    QFETCH(bool, found);
    std::optional<Mp3Shape> shape =
        Mp3Scan::scan(reinterpret_cast<const uint8_t*>(file.constData()), size_t(file.size()));
    QCOMPARE(shape.has_value(), found);
    // Without a shape there is nothing to read, so the zeros in those rows are not compared.
    if (!found) return;
    QTEST(shape->sampleRate, "rate");
    QTEST(qulonglong(shape->samples), "samples");
    QTEST(shape->hasId3, "hasId3");
    QTEST(qulonglong(shape->firstFrame), "firstFrame");
    QVERIFY(!shape->stereo);
}

QTEST_GUILESS_MAIN(TestMp3Scan)
#include "TestMp3Scan.moc"
