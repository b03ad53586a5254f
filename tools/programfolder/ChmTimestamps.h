#pragma once

#include <QByteArray>
#include <stdexcept>

namespace programfolder {

class ChmLayoutError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// chmcmd stamps the compile time into a help file twice: in the file header
// and in the #SYSTEM record with code 10. Zeroing both makes the file depend
// on its pages alone; no reader checks either value.
class ChmTimestamps {
  public:
    // Throws ChmLayoutError when the file is not laid out as chmcmd writes it.
    static void Clear(QByteArray& chm);

  private:
    struct Place {
        qint64 offset = -1;
        qint64 length = 0;
    };
    static Place SystemFile(const QByteArray& chm);
    static Place FindInChunk(const QByteArray& chm, qint64 chunk, qint64 chunkSize,
                             QByteArrayView name);
    static void ClearSystemRecord(QByteArray& chm, qint64 offset, qint64 length);
};

}  // namespace programfolder
