#pragma once

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

#include "tools/programfolder/Diagnostics.h"
#include "tools/programfolder/Outline.h"

namespace programfolder {

// A stroke record is unusable; the message says which stroke and why.
class StrokeDataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One character's strokes in writing order, in the data's own frame: a 1024
// box with y pointing up and the baseline area below y = 0.
struct CharacterStrokes {
    std::vector<Outline> outlines;              // filled shape of each stroke
    std::vector<std::vector<QPointF>> medians;  // the pen's path along each stroke
    QByteArray record;                          // the file as read, for change detection
    QByteArray correction;                      // the fix applied to it, if any, likewise
};

// The per-character JSON records of the hanzi-writer-data package.
class StrokeLibrary {
  public:
    explicit StrokeLibrary(QString folder) : folder_(std::move(folder)) {}

    // The character's strokes with its stroke-order fix applied. Nothing
    // when the character has no record or an unusable one; either case is
    // reported.
    std::optional<CharacterStrokes> Load(char32_t character, Diagnostics& diagnostics) const;
    QString RecordPath(char32_t character) const;
    const QString& Folder() const { return folder_; }

    static CharacterStrokes ParseRecord(const QByteArray& json);

  private:
    QString folder_;
};

}  // namespace programfolder
