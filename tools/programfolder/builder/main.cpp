// Builds the sample program folder: data0, the character movies, the intro,
// the banner, the help file and the data licences.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "tools/programfolder/ProgramFolderBuilder.h"

using namespace programfolder;

namespace {

BuilderOptions ParseOptions(const QCoreApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Builds the sample program folder."));
    parser.addHelpOption();
    BuilderOptions options;
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("Program folder to fill."),
                                    QStringLiteral("dir"));
    const QCommandLineOption unihan(QStringLiteral("unihan"),
                                    QStringLiteral("Folder of the Unihan text files."),
                                    QStringLiteral("dir"), options.unihanFolder);
    const QCommandLineOption strokes(QStringLiteral("strokes"),
                                     QStringLiteral("Folder of the hanzi-writer-data package."),
                                     QStringLiteral("dir"));
    const QCommandLineOption limit(QStringLiteral("limit"),
                                   QStringLiteral("At most this many characters."),
                                   QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption jobs(QStringLiteral("jobs"),
                                  QStringLiteral("Worker threads (0: one per core)."),
                                  QStringLiteral("n"), QStringLiteral("0"));
    parser.addOptions({output, unihan, strokes, limit, jobs});
    parser.process(app);
    if (!parser.isSet(output) || !parser.isSet(strokes)) parser.showHelp(2);
    options.outputFolder = QDir(parser.value(output)).absolutePath();
    options.unihanFolder = parser.value(unihan);
    options.strokeFolder = parser.value(strokes);
    options.limit = parser.value(limit).toInt();
    options.jobs = parser.value(jobs).toInt();
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const BuilderOptions options = ParseOptions(app);
    Diagnostics diagnostics;
    try {
        const BuildSummary summary = ProgramFolderBuilder(options, diagnostics).Build();
        std::printf("%s\n", qUtf8Printable(summary.Text(diagnostics)));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "build_program_folder: %s\n", error.what());
        return 1;
    }
}
