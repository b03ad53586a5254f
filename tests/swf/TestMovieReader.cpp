/*
 * Feeds whole movies to MovieReader and checks which of three outcomes follows: an SwfError
 * thrown, a result with an error and the tags before it, or a result with warnings only. The
 * helpers at the top build small uncompressed movies and then shorten, damage or relabel their
 * bytes. Expected messages contain exact offsets, so a change to the header or to a helper's tags
 * moves them.
 */
#include <QtTest>

#include "platform/swf/MovieReader.h"
#include "platform/swf/SwfError.h"
#include "tests/swf/Fixtures.h"
#include "tools/swfwriter/BitWriter.h"
#include "tools/swfwriter/SwfWriter.h"

using namespace swf;

Q_DECLARE_METATYPE(swf::Bytes)

namespace {

// Stage sides are in twips, 20 to a pixel, so this is 200 x 150. The largest side, 4000, takes 13
// bits with its sign, so the rectangle takes 5 + 4 x 13 = 57 bits, or 8 bytes. With 8 bytes before
// it and 4 after it for frame rate and count, that makes 20 = 0x14.
MovieHeader smallHeader(Compression c = Compression::None) {
    MovieHeader h;
    h.compression = c;
    h.stage = {0, 4000, 0, 3000};  // the tags then start at 0x14
    return h;
}

Bytes movie(std::vector<TagValue> tags, MovieHeader h = smallHeader()) {
    h.frameCount = 1;
    return SwfWriter::encodeMovie(h, tags);
}

// DefineShape3 with one fill style whose only edge names fill style 7.
Bytes shapeWithBadFillIndex() {
    BitWriter w;
    w.u16(1);
    w.rect({0, 100, 0, 100});
    w.u8(1);
    w.u8(0);
    w.rgba({255, 0, 0, 255});
    w.u8(0);
    // Fill indexes are three bits wide and line indexes none, so 7 fits its field although the
    // shape has only one fill style.
    w.ub(3, 4);
    w.ub(0, 4);
    w.ub(0b000100, 6);  // style change: fill1
    w.ub(7, 3);
    w.ub(0, 6);
    return w.data();
}

// Builds from the inside out: the innermost sprite has id 1 and each pass wraps the result in
// another, so the outermost ends with id equal to depth. A depth of 1 or less gives a single
// sprite.
Bytes nestedSprites(int depth) {
    DefineSprite s;
    s.id = 1;
    s.tags = {{ShowFrame{}}};
    for (int i = 1; i < depth; ++i) {
        DefineSprite outer;
        outer.id = static_cast<uint16_t>(i + 1);
        outer.tags = {{s}, {ShowFrame{}}};
        s = outer;
    }
    return movie({s, ShowFrame{}});
}

// Overwrites the declared length, which is little-endian in bytes 4 to 7: 10,000,000 = 0x989680
// becomes 80 96 98 00. These bytes are not compressed even in a compressed movie, so its data
// stays intact. The file must have at least 8 bytes.
Bytes withLength(Bytes b, uint32_t length) {
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<uint8_t>(length >> (8 * i));
    return b;
}

Bytes cut(Bytes b, size_t size) {
    b.resize(size);
    return b;
}

Bytes corrupt(Bytes b, size_t from) {
    // XOR with a value other than zero changes every byte it touches, so the damage cannot miss.
    for (size_t i = from; i < b.size(); i += 3) b[i] ^= 0x5A;
    return b;
}

}  // namespace

class TestMovieReader : public QObject {
    Q_OBJECT
  private slots:
    // Files whose header cannot be read are refused whole.
    void refused_data() {
        QTest::addColumn<Bytes>("file");
        QTest::addColumn<QString>("message");
        Bytes good = movie({ShowFrame{}});
        QTest::newRow("empty file") << Bytes{} << "file too short for a movie header";
        QTest::newRow("not a movie")
            << Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0} << "not a movie file";
        QTest::newRow("declared length over the limit")
            << withLength(good, 0xFFFFFFFF) << "declared length over the limit";
        QTest::newRow("declared length below the header")
            << withLength(good, 4) << "declared length shorter than the header";
        MovieHeader empty = smallHeader();
        empty.stage = {0, 0, 0, 3000};
        QTest::newRow("empty stage") << movie({ShowFrame{}}, empty) << "movie header: empty stage";
        MovieHeader huge = smallHeader();
        // 100,000 pixels wide, in twips.
        huge.stage = {0, 20 * 100000, 0, 3000};
        QTest::newRow("huge stage")
            << movie({ShowFrame{}}, huge) << "movie header: stage larger than the limit";
        // Two bytes of the rectangle are left, 16 bits, but the width field and the first side
        // need 5 + 13 = 18, so the reader asks for one more byte.
        QTest::newRow("header cut in the stage")
            << cut(good, 10) << "movie header: needs 1 bytes, 0 left";
    }
    void refused() {
        QFETCH(Bytes, file);
        QFETCH(QString, message);
        // QFAIL returns from the test, so reading without an exception cannot pass.
        try {
            MovieReader::read(file);
            QFAIL("read a file it should refuse");
        } catch (const SwfError& e) {
            QCOMPARE(QString(e.what()), message);
        }
    }

    // Damage after the header stops reading at the damaged tag; the tags
    // before it stand and the error names the tag and its offset once.
    void readAsFarAsSound_data() {
        QTest::addColumn<Bytes>("file");
        QTest::addColumn<int>("tagsKept");
        QTest::addColumn<QString>("error");
        // The shape goes in as an UnknownTag so that its raw bytes are written unchanged; the
        // reader still decodes them by code 32. The background colour before it takes 2 + 3 bytes,
        // which puts the shape at 0x14 + 5 = 0x19.
        QTest::newRow("fill style index out of range")
            << movie({SetBackgroundColor{}, UnknownTag{32, shapeWithBadFillIndex()}, ShowFrame{}})
            << 1 << "DefineShape3 (32) at 0x19: fill style index 7 out of range";
        // Keeps the first ShowFrame (2 bytes), the long tag header (6) and 50 of the 100 body
        // bytes.
        QTest::newRow("tag length runs past the end")
            << cut(movie({ShowFrame{}, UnknownTag{200, Bytes(100, 0)}}), 0x14 + 2 + 6 + 50) << 1
            << "Tag 200 (200) at 0x16: length 100 runs past the end (50 bytes left)";
        QTest::newRow("file cut inside a tag header")
            << cut(movie({ShowFrame{}, ShowFrame{}}), 0x14 + 3) << 1
            << "tag header at 0x16: needs 2 bytes, 1 left";
        // The six outer sprites have long headers and take 10 bytes each before their first inner
        // tag, the next two 6 each: 20 + 60 + 12 = 92 = 0x5C. So the ninth level is the one
        // refused. No tag is kept, because all of them lie inside the first.
        QTest::newRow("sprites nested deeper than the limit")
            << nestedSprites(12) << 0
            << "DefineSprite (39) at 0x5C: sprites nested deeper than the limit";
        // The second flag byte announces a filter list; then come depth 1, a count of 1 and the
        // filter type 99.
        QTest::newRow("unknown filter in a placement")
            << movie({UnknownTag{70, {0x00, 0x01, 1, 0, 1, 99}}, ShowFrame{}}) << 0
            << "PlaceObject3 (70) at 0x14: unknown filter type 99";
        QTest::newRow("string without its end")
            << movie({UnknownTag{43, {'a', 'b'}}}) << 0
            << "FrameLabel (43) at 0x14: string without its terminating zero";
    }
    void readAsFarAsSound() {
        QFETCH(Bytes, file);
        QFETCH(int, tagsKept);
        QFETCH(QString, error);
        ParsedMovie m = MovieReader::read(file);
        QCOMPARE(int(m.tags.size()), tagsKept);
        QVERIFY(m.error.has_value());
        QCOMPARE(QString::fromStdString(*m.error), error);
    }

    // Compressed data that lies about its length gives what it holds and a
    // warning; the tags it holds in full are all read.
    void lyingCompressedData_data() {
        QTest::addColumn<Bytes>("file");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("allTags");
        Bytes cws = fixtures::strokeOrder(Compression::Zlib);
        Bytes zws = fixtures::strokeOrder(Compression::Lzma);
        // Only the declared length is wrong here and the stream itself is whole, so every tag must
        // still arrive. The cut and damaged rows lose part of the stream.
        QTest::newRow("zlib shorter than declared")
            << withLength(cws, 10'000'000) << "zlib data ends or breaks after" << true;
        QTest::newRow("zlib cut") << cut(cws, cws.size() / 2) << "zlib data ends or breaks after"
                                  << false;
        QTest::newRow("zlib damaged")
            << corrupt(cws, cws.size() / 2) << "zlib data ends or breaks after" << false;
        QTest::newRow("LZMA shorter than declared")
            << withLength(zws, 10'000'000) << "LZMA data ends or breaks after" << true;
        QTest::newRow("LZMA cut") << cut(zws, zws.size() / 2) << "LZMA data ends or breaks after"
                                  << false;
        QTest::newRow("LZMA damaged")
            << corrupt(zws, zws.size() / 2) << "LZMA data ends or breaks after" << false;
    }
    void lyingCompressedData() {
        QFETCH(Bytes, file);
        QFETCH(QString, warning);
        QFETCH(bool, allTags);
        ParsedMovie m = MovieReader::read(file);
        ParsedMovie whole = MovieReader::read(fixtures::strokeOrder(Compression::None));
        QVERIFY(!m.warnings.empty());
        // Only the start of the warning is compared, as the text goes on after these words.
        QVERIFY2(QString::fromStdString(m.warnings.front()).startsWith(warning),
                 m.warnings.front().c_str());
        if (allTags) {
            QCOMPARE(m.tags, whole.tags);
        } else {
            QVERIFY(m.tags.size() < whole.tags.size());
        }
    }

    void compressionRoundTrip_data() {
        QTest::addColumn<int>("compression");
        QTest::newRow("FWS") << int(Compression::None);
        QTest::newRow("CWS") << int(Compression::Zlib);
        QTest::newRow("ZWS") << int(Compression::Lzma);
    }
    void compressionRoundTrip() {
        QFETCH(int, compression);
        auto c = static_cast<Compression>(compression);
        ParsedMovie m = MovieReader::read(fixtures::strokeOrder(c));
        ParsedMovie plain = MovieReader::read(fixtures::strokeOrder(Compression::None));
        QVERIFY(!m.error);
        QVERIFY(m.warnings.empty());
        QCOMPARE(int(m.header.compression), compression);
        QCOMPARE(m.header.stage, (Rect{0, 1006 * 20, 0, 654 * 20}));
        QCOMPARE(m.header.frameRate, 24.0);
        QCOMPARE(m.header.frameCount, uint16_t(24));
        // The declared length counts the uncompressed movie, so it is the same for all three
        // forms.
        QCOMPARE(m.header.fileLength, plain.header.fileLength);
        QCOMPARE(m.tags, plain.tags);
    }

    void leftoverBytesWarn() {
        // A background colour takes 3 of the 5 bytes. The tag is kept and reading goes on at the
        // next one, so this is a warning and not an error.
        ParsedMovie m = MovieReader::read(movie({UnknownTag{9, {1, 2, 3, 4, 5}}, ShowFrame{}}));
        QVERIFY(!m.error);
        QCOMPARE(m.tags.size(), size_t(2));
        QCOMPARE(m.warnings,
                 std::vector<std::string>{"SetBackgroundColor (9) at 0x14: 2 bytes left unread"});
    }
};

QTEST_GUILESS_MAIN(TestMovieReader)
#include "TestMovieReader.moc"
