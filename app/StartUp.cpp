#include "app/StartUp.h"

#include <QApplication>

#include "app/Unit1.h"
#include "database/Unit3.h"
#include "platform/ui/Exception.h"
#include "platform/ui/ExceptionDisplay.h"
#include "player/Uniterge.h"
#include "settings/Unit5.h"
#include "settings/Unitshezhi.h"

namespace {

// A failed construction leaves its reference empty.
template <class Object>
StartUp::Step Create(Object*& reference) {
    return [&reference] {
        reference = nullptr;
        reference = new Object(nullptr);
    };
}

bool RunCreationSteps(const std::vector<StartUp::Step>& steps) {
    try {
        for (const StartUp::Step& step : steps) step();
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
    return {Create(Form1), Create(Formerge), Create(DataModule6), Create(Form4), Create(Form5)};
}

int StartUp::Run(const std::vector<Step>& creationSteps) {
    if (RunCreationSteps(creationSteps) && TForm::MainForm()) {
        TForm::MainForm()->Show();
        QApplication::exec();
    }
    FreeObjects();
    return 0;
}

void StartUp::FreeObjects() {
    delete Form5;
    delete Form4;
    delete DataModule6;
    delete Formerge;
    delete Form1;
    Form5 = nullptr;
    Form4 = nullptr;
    DataModule6 = nullptr;
    Formerge = nullptr;
    Form1 = nullptr;
}
