/*
 * Creates the program's objects, shows the main form and runs the message loop; any failure in
 * creation is shown to the user and skips the other two.
 */
#include "app/StartUp.h"

#include <QApplication>
#include <optional>

#include "app/ProgramObjects.h"
#include "platform/ui/Exception.h"
#include "platform/ui/ExceptionDisplay.h"
#include "platform/ui/TForm.h"

namespace {

bool CreateObjects(std::optional<ProgramObjects>& objects,
                   const std::vector<StartUp::Step>& steps) {
    try {
        // If the constructor throws, the optional stays empty, so there is nothing left for Run to
        // free.
        objects.emplace(steps);
        return true;
    } catch (const Exception& e) {
        ExceptionDisplay::Show(e.Message());
    } catch (...) {
        // Anything outside the exception family becomes one with no text.
        ExceptionDisplay::Show(QString());
    }
    return false;
}

}  // namespace

std::vector<StartUp::Step> StartUp::CreationSteps() {
    return ProgramObjects::CreationSteps();
}

int StartUp::Run(const std::vector<Step>& creationSteps) {
    // Declared outside the condition so that the objects outlive the message loop and are freed as
    // Run returns.
    std::optional<ProgramObjects> objects;
    if (CreateObjects(objects, creationSteps) && TForm::MainForm()) {
        TForm::MainForm()->Show();
        QApplication::exec();
    }
    return 0;
}
