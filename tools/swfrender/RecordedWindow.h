#pragma once

#include <QSize>
#include <QString>
#include <optional>

namespace swf {

// The window a recorded test was played in, as its test.toml names it
// (viewport_dimensions): its size in device pixels and their ratio to a
// pixel.
struct RecordedWindow {
    QSize size;
    double pixelRatio = 1;

    // From the text of a test.toml; nothing when it names no window.
    static std::optional<RecordedWindow> fromToml(const QString& toml);
    // From the test.toml beside `movie`, when there is one.
    static std::optional<RecordedWindow> besideMovie(const QString& movie);
};

}  // namespace swf
