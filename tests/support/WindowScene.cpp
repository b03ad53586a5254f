/*
 * Builds the folder before the program objects and, as members die in reverse order, frees the
 * objects while folder and recorder still exist.
 */
#include "tests/support/WindowScene.h"

#include <QFileInfo>
#include <QTimer>

#include "app/Unit1.h"
#include "platform/flash/TShockwaveFlash.h"
#include "platform/ui/TForm.h"
#include "player/Uniterge.h"

WindowScene::WindowScene(const std::vector<CharacterRow>& characters, const SettingsRow& settings)
    : folder_(characters, settings) {}

TFormerge& WindowScene::MakeLearningWindow() {
    FreeLearningWindow();
    learningWindow_ = new TFormerge(Form1);
    Formerge = learningWindow_;
    return *Formerge;
}

// The QPointer turns null if the window was already destroyed, by its owner for instance, and
// deleting null does nothing.
void WindowScene::FreeLearningWindow() {
    delete learningWindow_.data();
    Formerge = nullptr;
}

// "NULL" is no path and is passed on; "/x/c0001.swf" gives "c0001". Formerge must name a window.
QString WindowScene::PlayerMovieName() {
    const QString movie = Formerge->ShockwaveFlash1->Movie();
    return movie == QLatin1String("NULL") ? movie : QFileInfo(movie).completeBaseName();
}

int WindowScene::PlayerLoads() {
    return Formerge->ShockwaveFlash1->LoadCount();
}

// Call this just before the modal run: any earlier event processing would use up the timer.
void WindowScene::DuringNextModalRun(std::function<void()> step) {
    QTimer::singleShot(0, std::move(step));
}

// Only the window's destruction cancels the timer, so `stuck` must live until then or until it
// fires. The close handler is removed first so that it cannot interfere.
void WindowScene::EndIfStillOpen(TForm* window, bool& stuck) {
    QTimer::singleShot(1000, window, [window, &stuck] {
        stuck = true;
        window->OnClose = nullptr;
        window->SetModalResult(mrCancel);
    });
}
