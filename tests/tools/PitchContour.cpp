/*
 * Finds the pitch of a recording by autocorrelation and sorts the resulting curve into a tone
 * shape. Track slides a window over the samples and keeps a value for each voiced window; Classify
 * drops values that slipped an octave and compares the end, peak and low point of the rest. The
 * comparisons are ratios, so a high and a low voice are judged alike.
 */
#include "tests/tools/PitchContour.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLowestHz = 70, kHighestHz = 300;
constexpr double kVoiced = 0.6;  // normalised autocorrelation of a clear period

// The period of the window in samples, or 0 when it has none. The first
// lag that comes close to the best is taken, so that twice the period
// never wins over the period.
int Period(const int16_t* x, int length, int shortest, int longest) {
    std::vector<double> r(static_cast<size_t>(longest) + 1, 0);
    double best = 0;
    for (int lag = shortest; lag <= longest; ++lag) {
        // Dividing by the energy of both overlapping pieces cancels loudness, and silence scores 0
        // instead of dividing by zero.
        double sum = 0, a = 0, b = 0;
        for (int i = 0; i + lag < length; ++i) {
            sum += double(x[i]) * x[i + lag];
            a += double(x[i]) * x[i];
            b += double(x[i + lag]) * x[i + lag];
        }
        r[static_cast<size_t>(lag)] = a > 0 && b > 0 ? sum / std::sqrt(a * b) : 0;
        best = std::max(best, r[static_cast<size_t>(lag)]);
    }
    if (best < kVoiced) return 0;
    // Each lag is compared with both neighbours, so the two ends of the range are left out. At
    // 16000 Hz a 200 Hz voice peaks near lags 80 and 160 with similar scores, and 80 is returned.
    for (int lag = shortest + 1; lag < longest; ++lag) {
        const double v = r[static_cast<size_t>(lag)];
        if (v >= 0.9 * best && v >= r[static_cast<size_t>(lag) - 1] &&
            v >= r[static_cast<size_t>(lag) + 1])
            return lag;
    }
    return 0;
}

// The range must not be empty.
double Mean(std::vector<double>::const_iterator begin, std::vector<double>::const_iterator end) {
    double sum = 0;
    for (auto it = begin; it != end; ++it) sum += *it;
    return sum / double(end - begin);
}

// Pitch errors a track may hold: a window read at half or twice the pitch.
std::vector<double> WithoutOctaveSlips(const std::vector<double>& track) {
    std::vector<double> sorted = track;
    std::sort(sorted.begin(), sorted.end());
    // Needs a value in the track. With a median of 140 Hz, values between 93.3 and 210 stay, while
    // 70 and 280 go.
    const double median = sorted[sorted.size() / 2];
    std::vector<double> kept;
    for (double hz : track)
        if (hz > median / 1.5 && hz < median * 1.5) kept.push_back(hz);
    return kept;
}

}  // namespace

std::vector<double> PitchContour::Track(const std::vector<int16_t>& samples, int rate) {
    // At 16000 Hz the window is 480 samples, the hop 160 and the lags 53 to 228. Passing window +
    // longest samples leaves 480 pairs even at the longest lag.
    const int window = rate * 3 / 100, hop = rate / 100;
    const int shortest = int(rate / kHighestHz), longest = int(rate / kLowestHz);
    std::vector<double> track;
    for (size_t at = 0; at + size_t(window + longest) <= samples.size(); at += size_t(hop)) {
        const int period = Period(samples.data() + at, window + longest, shortest, longest);
        if (period > 0) track.push_back(double(rate) / period);
    }
    return track;
}

PitchContour::Shape PitchContour::Classify(const std::vector<double>& raw) {
    const std::vector<double> track = raw.empty() ? raw : WithoutOctaveSlips(raw);
    const size_t n = track.size();
    if (n < 8) return Shape::Unvoiced;
    const double end = Mean(track.end() - 3, track.end());
    const double peak = *std::max_element(track.begin(), track.end());
    // The low point is sought in the middle half, so a dip at the very start or end does not
    // count.
    const auto low = std::min_element(track.begin() + long(n / 4), track.begin() + long(3 * n / 4));
    const double before = *std::max_element(track.begin(), low + 1);
    // The order matters. For 200, 160, 190 Hz the end is above 170, so it is no fall; the dip must
    // be tested before the rise, because 190 also exceeds 1.07 times the middle value.
    if (end < 0.85 * peak) return Shape::Falling;
    if (*low < 0.95 * before && end > 1.05 * *low) return Shape::Dipping;
    if (end > 1.07 * track[n / 2]) return Shape::Rising;
    return Shape::Level;
}

QString PitchContour::Name(Shape shape) {
    switch (shape) {
        case Shape::Level:
            return QStringLiteral("level");
        case Shape::Rising:
            return QStringLiteral("rising");
        case Shape::Dipping:
            return QStringLiteral("dipping");
        case Shape::Falling:
            return QStringLiteral("falling");
        case Shape::Unvoiced:
            break;
    }
    return QStringLiteral("unvoiced");
}
