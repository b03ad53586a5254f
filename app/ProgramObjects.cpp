/*
 * Runs creation steps that fill global references and takes ownership of each new object right
 * after the step that made it. The references serve as the way to reach the objects, while the
 * unique_ptr members decide how long they live. Both a failed step and the destructor end in Free.
 */
#include "app/ProgramObjects.h"

#include "app/Unit1.h"
#include "database/Unit3.h"
#include "player/Uniterge.h"
#include "settings/Unit5.h"
#include "settings/Unitshezhi.h"

namespace {

// A failed construction leaves its reference empty.
template <class Object>
ProgramObjects::Step Create(Object*& reference) {
    return [&reference] {
        // A constructor that throws skips the assignment below, so the old value would otherwise
        // stay.
        reference = nullptr;
        reference = new Object(nullptr);
    };
}

template <class Object>
void Adopt(std::unique_ptr<Object>& owned, Object* reference) {
    // The first object seen is kept and later values are ignored, so repeating this for all five
    // after every step is harmless.
    if (!owned && reference) owned.reset(reference);
}

}  // namespace

std::vector<ProgramObjects::Step> ProgramObjects::CreationSteps() {
    return {Create(Form1), Create(Formerge), Create(DataModule6), Create(Form4), Create(Form5)};
}

ProgramObjects::ProgramObjects(const std::vector<Step>& steps) {
    // The program starts with every reference empty; whatever they name
    // after a step was made by it.
    Form1 = nullptr;
    Formerge = nullptr;
    DataModule6 = nullptr;
    Form4 = nullptr;
    Form5 = nullptr;
    try {
        for (const Step& step : steps) {
            step();
            TakeWhatTheReferencesName();
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the references
        // are cleared from here.
        Free();
        throw;
    }
}

ProgramObjects::~ProgramObjects() {
    Free();
}

void ProgramObjects::TakeWhatTheReferencesName() {
    Adopt(form1_, Form1);
    Adopt(formerge_, Formerge);
    Adopt(dataModule6_, DataModule6);
    Adopt(form4_, Form4);
    Adopt(form5_, Form5);
}

void ProgramObjects::Free() {
    form5_.reset();
    form4_.reset();
    dataModule6_.reset();
    formerge_.reset();
    form1_.reset();
    Form5 = nullptr;
    Form4 = nullptr;
    DataModule6 = nullptr;
    Formerge = nullptr;
    Form1 = nullptr;
}
