#pragma once

#include <QString>
#include <vector>

#include "tools/programfolder/Diagnostics.h"

namespace programfolder {

// The licences of the data inside the generated files, copied next to them
// into data/LICENSES with a note saying which covers what.
class LicenceFiles {
  public:
    struct Source {
        QString target;  // file name under data/LICENSES
        QString path;    // where the licence text is installed
    };

    LicenceFiles(QString strokeFolder, QString docFolder);
    // Copies every licence; one that is missing is reported and counted.
    void Write(const QString& programFolder, Diagnostics& diagnostics) const;
    const std::vector<Source>& Sources() const { return sources_; }

  private:
    static QByteArray Note();

    std::vector<Source> sources_;
};

}  // namespace programfolder
