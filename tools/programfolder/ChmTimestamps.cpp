/*
 * Zeroes the two compile times inside a CHM help file held in memory, without changing its size or
 * layout. Clear checks the signature and version, blanks the header stamp, then follows the file's
 * directory to the #SYSTEM file and blanks the timestamp record there. Cursor does the reading and
 * turns a read beyond the data into a ChmLayoutError.
 */
#include "tools/programfolder/ChmTimestamps.h"

namespace programfolder {

namespace {

template <typename T>
T LittleEndianAt(const QByteArray& bytes, qint64 at) {
    quint64 value = 0;
    // Starts at the last byte, the most significant one: bytes 34 12 become 0x1234 on any host
    // byte order.
    for (qint64 i = qint64(sizeof(T)) - 1; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(bytes.at(at + i));
    return static_cast<T>(value);
}

// A bounds-checked cursor over the file.
struct Cursor {
    const QByteArray& bytes;
    qint64 position;

    void Need(qint64 count) const {
        if (position < 0 || position + count > bytes.size())
            throw ChmLayoutError("help file: truncated");
    }
    // Reads at an absolute offset through a temporary cursor, so this cursor's own position does
    // not move.
    quint32 U32At(qint64 at) const {
        Cursor(bytes, at).Need(4);
        return LittleEndianAt<quint32>(bytes, at);
    }
    quint64 U64At(qint64 at) const {
        Cursor(bytes, at).Need(8);
        return LittleEndianAt<quint64>(bytes, at);
    }
    // The directory's variable-length numbers: 7 bits a byte, high bit set
    // on every byte but the last.
    qint64 EncodedInt() {
        qint64 value = 0;
        // Nine bytes of 7 bits make at most 63, so the result cannot turn negative. For example,
        // 0x81 0x00 gives (1 << 7) | 0 = 128.
        for (int i = 0; i < 9; ++i) {
            Need(1);
            const auto byte = static_cast<quint8>(bytes[position++]);
            value = (value << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0) return value;
        }
        throw ChmLayoutError("help file: bad directory number");
    }
};

constexpr qint64 kHeaderTimestamp = 0x10;
constexpr quint16 kTimestampRecord = 10;

}  // namespace

void ChmTimestamps::Clear(QByteArray& chm) {
    if (!chm.startsWith("ITSF") || Cursor{chm, 0}.U32At(4) != 3)
        throw ChmLayoutError("help file: not a version 3 ITSF file");
    std::fill_n(chm.data() + kHeaderTimestamp, 4, '\0');
    const Place system = SystemFile(chm);
    ClearSystemRecord(chm, system.offset, system.length);
}

ChmTimestamps::Place ChmTimestamps::SystemFile(const QByteArray& chm) {
    const Cursor header{chm, 0};
    const auto directory = static_cast<qint64>(header.U64At(0x48));
    // Directory entries store offsets relative to this content section, which is why it is added
    // to the offset found below.
    const auto content = static_cast<qint64>(header.U64At(0x58));
    if (chm.mid(directory, 4) != "ITSP") throw ChmLayoutError("help file: no directory");
    const qint64 chunkSize = header.U32At(directory + 0x10);
    const qint64 chunks = header.U32At(directory + 0x2C);
    // The directory header's own length leads to the first chunk; the chunks then follow at equal
    // distances of chunkSize.
    const qint64 first = directory + header.U32At(directory + 0x08);
    for (qint64 i = 0; i < chunks; ++i) {
        const Place found = FindInChunk(chm, first + i * chunkSize, chunkSize, "/#SYSTEM");
        if (found.offset >= 0) return {content + found.offset, found.length};
    }
    throw ChmLayoutError("help file: no #SYSTEM record");
}

// Where the named file lies in the content section; offset -1 if not here.
ChmTimestamps::Place ChmTimestamps::FindInChunk(const QByteArray& chm, qint64 chunk,
                                                qint64 chunkSize, QByteArrayView name) {
    // Only PMGL chunks list files. Another kind, such as an index chunk, yields offset -1 and the
    // search goes on to the next.
    if (chm.mid(chunk, 4) != "PMGL") return {};
    Cursor cursor{chm, chunk + 0x14};
    // The number at offset 4 is the unused space at the chunk's end: a 4096-byte chunk with 96
    // unused has entries up to byte 4000.
    const qint64 end = chunk + chunkSize - cursor.U32At(chunk + 4);
    while (cursor.position < end) {
        const qint64 nameLength = cursor.EncodedInt();
        cursor.Need(nameLength);
        const QByteArrayView entry(chm.constData() + cursor.position, nameLength);
        cursor.position += nameLength;
        // All three numbers are read before the name is compared, because the cursor must pass
        // them to reach the next entry.
        const qint64 section = cursor.EncodedInt();
        const qint64 offset = cursor.EncodedInt();
        const qint64 length = cursor.EncodedInt();
        if (entry != name) continue;
        // Section 0 holds files uncompressed; elsewhere the offset would not point at bytes that
        // can be overwritten in place.
        if (section != 0) throw ChmLayoutError("help file: #SYSTEM is compressed");
        return {offset, length};
    }
    return {};
}

void ChmTimestamps::ClearSystemRecord(QByteArray& chm, qint64 offset, qint64 length) {
    Cursor cursor{chm, offset + 4};  // past the record format version
    const qint64 end = std::min<qint64>(offset + length, chm.size());
    // A record is a 2-byte code, a 2-byte size and then that many bytes, so fewer than 4 remaining
    // bytes cannot start another one.
    while (cursor.position + 4 <= end) {
        cursor.Need(4);
        const auto code = LittleEndianAt<quint16>(chm, cursor.position);
        const auto size = LittleEndianAt<quint16>(chm, cursor.position + 2);
        cursor.position += 4;
        cursor.Need(size);
        if (code == kTimestampRecord) {
            // Only the payload is zeroed; code and size stay, so the records after it can still be
            // found.
            std::fill_n(chm.data() + cursor.position, size, '\0');
            return;
        }
        cursor.position += size;
    }
    throw ChmLayoutError("help file: no timestamp record");
}

}  // namespace programfolder
