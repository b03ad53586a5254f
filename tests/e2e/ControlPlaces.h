#pragma once

#include <QPoint>

#include "tests/e2e/ProgramUnderTest.h"

// Where the end-to-end tests click: points inside the windows, from the
// controls' design places.
namespace control_places {

// The start screen's start and exit buttons.
inline const QPoint kStartButton(342 + 32 + 51, 350 + 27 + 15);
inline const QPoint kStartExit(342 + 191 + 29, 350 + 27 + 15);

// A button of the learning window's bar, which sits at 11, 659.
inline QPoint BarButton(int left, int width) {
    return {11 + left + width / 2, 659 + 11 + 14};
}
inline const QPoint kSettingsButton = BarButton(197, 77);  // "高级设置"
inline const QPoint kLearningExit = BarButton(902, 75);    // "退出"

// The windows a test passes through on its way to the settings window;
// each empty when it did not appear in time.
struct WayToSettings {
    QString start;
    QString learning;
    QString settings;
};

// From the started program's start screen, through the learning window, to
// the settings window, by real clicks.
inline WayToSettings OpenSettingsWindow(ProgramUnderTest& program) {
    WayToSettings way;
    way.start = program.WaitForWindow("启动界面");
    program.Click(way.start, kStartButton);
    way.learning = program.WaitForWindow("识字 1.0");
    if (way.learning.isEmpty()) return way;
    program.Click(way.learning, kSettingsButton);
    way.settings = program.WaitForWindow("高级设置");
    return way;
}

}  // namespace control_places
