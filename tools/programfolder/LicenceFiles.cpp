/*
 * Collects licence texts from installed packages into data/LICENSES of the program folder and adds
 * a README.txt. The constructor fixes the list of target names and source paths; Write copies the
 * texts it finds, reports those it does not, and writes the note last. The note lists the
 * characters in the StrokeCorrections table, so it changes along with that table.
 */
#include "tools/programfolder/LicenceFiles.h"

#include <QFile>

#include "tools/programfolder/OutputFile.h"
#include "tools/programfolder/StrokeCorrections.h"

namespace programfolder {

namespace {

// Joins the corrected characters into one UTF-8 run. fromUcs4 turns a code point above U+FFFF into
// a surrogate pair, which a single QChar could not hold.
QByteArray CorrectedCharacters() {
    QString characters;
    for (const StrokeCorrection& fix : StrokeCorrections::Table())
        characters += QString::fromUcs4(&fix.character, 1);
    return characters.toUtf8();
}

}  // namespace

LicenceFiles::LicenceFiles(QString strokeFolder, QString docFolder) {
    // Note() spells out these target names in its text, so a renamed or added target needs a
    // change there as well. The GPL path climbs out of the doc folder: from /usr/share/doc it
    // leads to /usr/share/common-licenses/GPL-3.
    sources_ = {
        {QStringLiteral("hanzi-writer-data-ARPHICPL.txt"),
         strokeFolder + QStringLiteral("/ARPHICPL.TXT")},
        {QStringLiteral("Unihan-terms-of-use.txt"),
         docFolder + QStringLiteral("/unicode-data/copyright")},
        {QStringLiteral("DejaVu-fonts.txt"),
         docFolder + QStringLiteral("/fonts-dejavu-core/copyright")},
        {QStringLiteral("AR-PL-UMing.txt"),
         docFolder + QStringLiteral("/fonts-arphic-uming/copyright")},
        {QStringLiteral("espeak-ng.txt"), docFolder + QStringLiteral("/espeak-ng-data/copyright")},
        {QStringLiteral("GPL-3.txt"), docFolder + QStringLiteral("/../common-licenses/GPL-3")},
    };
}

void LicenceFiles::Write(const QString& programFolder, Diagnostics& diagnostics) const {
    const QString folder = programFolder + QStringLiteral("/data/LICENSES/");
    for (const Source& source : sources_) {
        QFile file(source.path);
        if (!file.open(QIODevice::ReadOnly)) {
            diagnostics.Report(Problem::MissingFile, source.path,
                               QStringLiteral("licence text not found"));
            // A missing text does not stop the build: the others are still copied and the README
            // is still written.
            continue;
        }
        OutputFile::Write(folder + source.target, file.readAll());
    }
    OutputFile::Write(folder + QStringLiteral("README.txt"), Note());
}

QByteArray LicenceFiles::Note() {
    return QByteArray(
        "Data inside the generated files of this program folder, and its licences\n"
        "\n"
        "data0 (characters, grades, readings): from Unicode's Unihan database\n"
        "  (kTGH, kTGHZ2013, kHanyuPinlu, kFrequency, kMandarin), under Unicode's\n"
        "  terms of use:\n"
        "  Unihan-terms-of-use.txt\n"
        "data/*.swf except bjflash.swf (stroke outlines and medians): from the\n"
        "  hanzi-writer-data package (the Make Me a Hanzi project), derived from fonts\n"
        "  by Arphic Technology, under the Arphic Public License:\n"
        "  hanzi-writer-data-ARPHICPL.txt; the stroke order or the pen's path\n"
        "  corrected by this program's builder for: " +
        CorrectedCharacters() +
        "\n"
        "data/*.swf except bjflash.swf (pinyin lettering): glyph outlines of DejaVu Sans:\n"
        "  DejaVu-fonts.txt\n"
        "data/*.swf except bjflash.swf (the spoken reading): said by eSpeak NG with its\n"
        "  Mandarin voice, from its program and data (espeak-ng-data), under the GNU\n"
        "  General Public License, version 3 or later: espeak-ng.txt and GPL-3.txt;\n"
        "  coded as MP3 by LAME\n"
        "data/bjflash.swf and data/guanggao.gif (Chinese lettering): glyph outlines of\n"
        "  AR PL UMing, under the Arphic Public License: AR-PL-UMing.txt\n"
        "help.chm: written for this program.\n");
}

}  // namespace programfolder
