#include <QCoreApplication>
#include <iostream>

#include "tools/swfrender/RenderCommand.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    return swf::RenderCommand().run(args, std::cout, std::cerr);
}
