#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// The pitch of a voice over time and the shape it makes, to tell the four
// Mandarin tones apart in a recording: level (1), rising (2), dipping then
// rising (3), falling (4).
class PitchContour {
  public:
    enum class Shape { Level, Rising, Dipping, Falling, Unvoiced };

    // The voice's pitch in Hz every 10 ms of mono samples, over the windows
    // that are voiced (a clear period between 70 and 300 Hz), in order.
    static std::vector<double> Track(const std::vector<int16_t>& samples, int rate);
    static Shape Classify(const std::vector<double>& track);
    static QString Name(Shape shape);
};
