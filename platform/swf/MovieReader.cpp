/*
 * Turns a movie file's bytes into typed records: it checks the signature, unpacks the body, reads
 * the frame header and then the tags. A failure before the tags throws SwfError, while one among
 * them is stored beside the tags already read. Lesser problems become warnings, the body's ahead
 * of the tag reader's.
 */
#include "platform/swf/MovieReader.h"

#include <fstream>
#include <iterator>

#include "platform/swf/ByteReader.h"
#include "platform/swf/Decompressor.h"
#include "platform/swf/Limits.h"
#include "platform/swf/ReadBudget.h"
#include "platform/swf/SwfError.h"
#include "platform/swf/TagReader.h"

namespace swf {

namespace {
constexpr size_t kFileHeader = 8;
}

ParsedMovie MovieReader::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SwfError("cannot open the file");
    Bytes file;
    char buf[1 << 16];
    // The last read usually comes up short and fails, yet its bytes count: 70000 bytes arrive as
    // 65536 and then 4464, and the next read gets 0 and ends the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        file.insert(file.end(), buf, buf + in.gcount());
        if (file.size() > Limits::kMaxFileLength) throw SwfError("file longer than the limit");
    }
    return read(file);
}

ParsedMovie MovieReader::read(const Bytes& file) {
    ParsedMovie m;
    Bytes data = body(file, m.header, m.warnings);
    ByteReader r(data);
    readFrameHeader(r, m.header);
    ReadBudget budget;
    try {
        TagReader::readTags(r, kFileHeader, budget, m.tags);
    } catch (const SwfError& e) {
        m.error = e.what();
    }
    // Done after the try block, so warnings survive a reading that stopped early.
    m.warnings.insert(m.warnings.end(), budget.warnings.begin(), budget.warnings.end());
    return m;
}

// Everything after the 8-byte file header, decompressed.
Bytes MovieReader::body(const Bytes& file, MovieHeader& h, std::vector<std::string>& warnings) {
    if (file.size() < kFileHeader) throw SwfError("file too short for a movie header");
    std::string sig(file.begin(), file.begin() + 3);
    if (sig != "FWS" && sig != "CWS" && sig != "ZWS") throw SwfError("not a movie file");
    h.compression = sig == "CWS"   ? Compression::Zlib
                    : sig == "ZWS" ? Compression::Lzma
                                   : Compression::None;
    ByteReader r(file);
    r.skip(4);
    h.version = file[3];
    h.fileLength = r.u32();
    if (h.fileLength > Limits::kMaxFileLength) throw SwfError("declared length over the limit");
    // This must precede the subtraction, which would wrap round for a length below 8.
    if (h.fileLength < kFileHeader) throw SwfError("declared length shorter than the header");
    size_t expected = h.fileLength - kFileHeader;
    std::string problem;
    Bytes out;
    if (h.compression == Compression::None) {
        // Bytes past the declared length are left out. With 1000 declared and 500 in the file, 992
        // are expected, 492 are copied and a warning is given.
        out.assign(file.begin() + kFileHeader,
                   file.begin() + kFileHeader + std::min(expected, r.remaining()));
        if (out.size() < expected) problem = "file shorter than its declared length";
    } else if (h.compression == Compression::Zlib) {
        out = Decompressor::zlib(file.data() + kFileHeader, r.remaining(), expected, problem);
    } else {
        // Both steps only move the reader from offset 8 to 17, so that remaining() counts exactly
        // the data passed from there.
        r.u32();    // compressed length: the slice's end is the file's end
        r.skip(5);  // the properties, at offset 12
        out = Decompressor::lzma(file.data() + 12, file.data() + 17, r.remaining(), expected,
                                 problem);
    }
    if (!problem.empty()) warnings.push_back(problem);
    return out;
}

void MovieReader::readFrameHeader(ByteReader& r, MovieHeader& h) {
    try {
        h.stage = r.rect();
        // The rate is in 256ths of a frame: 6144 gives 24 per second.
        h.frameRate = r.u16() / 256.0;
        h.frameCount = r.u16();
    } catch (const SwfError& e) {
        throw SwfError(std::string("movie header: ") + e.what());
    }
    int64_t w = int64_t(h.stage.xMax) - h.stage.xMin, hgt = int64_t(h.stage.yMax) - h.stage.yMin;
    // The renderer divides by the stage's width and height to fit it to its target, so neither may
    // be zero.
    if (w <= 0 || hgt <= 0) throw SwfError("movie header: empty stage");
    // Stage edges are in twentieths of a pixel, the limit in pixels.
    if (w > Limits::kMaxStageSide * 20ll || hgt > Limits::kMaxStageSide * 20ll)
        throw SwfError("movie header: stage larger than the limit");
}

}  // namespace swf
