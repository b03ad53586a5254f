#include <QApplication>

#include "app/StartUp.h"

// The arguments go to Qt alone: the program itself reads no command line.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return StartUp::Run(StartUp::CreationSteps());
}
