#include <QGuiApplication>
#include <iostream>

#include "tools/swfrender/RenderCommand.h"

int main(int argc, char** argv) {
    // Text in device fonts needs the font database, which needs a GUI
    // application; a command-line tool has no window to show.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    return swf::RenderCommand().run(args, std::cout, std::cerr);
}
