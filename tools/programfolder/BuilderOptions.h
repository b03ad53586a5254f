#pragma once

#include <QString>
#include <vector>

#include "tools/programfolder/CharacterCatalogue.h"

namespace programfolder {

// Where the builder reads its inputs and writes the program folder.
struct BuilderOptions {
    QString outputFolder;
    QString unihanFolder = QStringLiteral("/usr/share/unicode");
    QString strokeFolder;  // the hanzi-writer-data package
    QString pinyinFont = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    QString chineseFont = QStringLiteral("/usr/share/fonts/truetype/arphic/uming.ttc");
    QString docFolder = QStringLiteral("/usr/share/doc");  // licences of the Debian packages
    QString password;                                      // data0's; the installation's when empty
    int limit = 0;  // at most this many characters, 0 for all
    int jobs = 0;   // worker threads, 0 for one per core
    std::vector<int> gradeSizes =
        CharacterCatalogue::kCurriculumGradeSizes;  // characters per grade
};

}  // namespace programfolder
