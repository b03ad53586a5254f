/*
 * Loads an input file whole into memory, plain or bzip2-packed. Locate picks whichever of the two
 * names exists, and Read then decides by the suffix alone whether the bytes go through Bunzip. An
 * unreadable file or an incomplete stream ends in InputError.
 */
#include "tools/programfolder/InputFile.h"

#include <bzlib.h>

#include <QFile>
#include <QFileInfo>

namespace programfolder {

QByteArray InputFile::Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw InputError(qPrintable(path + QStringLiteral(": ") + file.errorString()));
    const QByteArray bytes = file.readAll();
    return path.endsWith(QLatin1String(".bz2")) ? Bunzip(bytes, path) : bytes;
}

QString InputFile::Locate(const QString& base) {
    // The plain name comes first, so an unpacked copy wins over a packed one beside it.
    for (const QString& candidate : {base, base + QStringLiteral(".bz2")})
        if (QFileInfo(candidate).isFile()) return candidate;
    return {};
}

QByteArray InputFile::Bunzip(const QByteArray& packed, const QString& path) {
    bz_stream stream{};
    if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK) throw InputError("bzip2: out of memory");
    stream.next_in = const_cast<char*>(packed.data());
    stream.avail_in = static_cast<unsigned>(packed.size());
    QByteArray out;
    char chunk[1 << 16];
    int rc = BZ_OK;
    while (rc == BZ_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        rc = BZ2_bzDecompress(&stream);
        // avail_out is the part of the chunk left unused: with 65536 bytes offered and 60000 left
        // over, 5536 are appended.
        out.append(chunk, static_cast<qsizetype>(sizeof chunk - stream.avail_out));
        // No progress with input left means the stream was cut short.
        if (rc == BZ_OK && stream.avail_in == 0 && stream.avail_out != 0) rc = BZ_UNEXPECTED_EOF;
    }
    // Runs before the check below can throw, so the decoder's memory is released on failure too.
    BZ2_bzDecompressEnd(&stream);
    if (rc != BZ_STREAM_END)
        throw InputError(qPrintable(path + QStringLiteral(": not a complete bzip2 stream")));
    return out;
}

}  // namespace programfolder
