#pragma once

#include <functional>
#include <vector>

// The program's start: the five objects created in order into their global
// references, the start screen made visible, the message loop. A failure
// while starting is shown once and ends the program.
class StartUp {
  public:
    using Step = std::function<void()>;

    // Creates Form1, Formerge, DataModule6, Form4 and Form5, in that order.
    static std::vector<Step> CreationSteps();
    // Runs the creation steps, shows the main window and the message loop,
    // then frees the objects the application owns; returns 0 whatever happened.
    static int Run(const std::vector<Step>& creationSteps);
};
