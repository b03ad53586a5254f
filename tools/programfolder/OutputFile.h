#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace programfolder {

class OutputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Puts a generated file in place: written under a temporary name and renamed
// when complete, so a reader never sees half a file. A file that already
// holds exactly these bytes is left alone, keeping its time stamp.
class OutputFile {
  public:
    // True when the file was (re)written.
    static bool Write(const QString& path, const QByteArray& bytes);
};

}  // namespace programfolder
