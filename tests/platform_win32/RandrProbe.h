#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

// A mode line as the server lists it, with its refresh in hundredths of a
// hertz (85.06 Hz is 8506), computed here independently of the services.
struct ProbedMode {
    QString name;
    uint32_t width = 0;
    uint32_t height = 0;
    int centiHertz = 0;
};

struct ProbedScreen {
    ProbedMode current;
    uint32_t screenWidth = 0;
    uint32_t screenHeight = 0;
};

// Reads an X server's RandR state over a connection of its own, so a test
// can check what the display services did without trusting them.
class RandrProbe {
  public:
    // The primary output's current mode and the screen's size.
    static std::optional<ProbedScreen> Primary(const QString& display);
    // The primary output's modes in the server's order.
    static QList<ProbedMode> OutputModes(const QString& display);
};
