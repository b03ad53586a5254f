#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace programfolder {

// An input the builder cannot do without could not be read.
class InputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads a whole input file, unpacking it when its name ends in ".bz2" (the
// way Debian ships the Unihan tables).
class InputFile {
  public:
    static QByteArray Read(const QString& path);
    // The first of "<base>" and "<base>.bz2" that exists, or an empty text.
    static QString Locate(const QString& base);

  private:
    static QByteArray Bunzip(const QByteArray& packed, const QString& path);
};

}  // namespace programfolder
