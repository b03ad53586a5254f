#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/ui/MessageBoxes.h"

// Records, instead of showing, every message box, beep and shell request
// while it lives, in the order they happened.
class DesktopRecorder {
  public:
    DesktopRecorder();
    ~DesktopRecorder();

    const std::vector<MessageBoxRequest>& Boxes() const { return boxes_; }
    QStringList Texts() const;  // the boxes' texts
    const QStringList& Opened() const { return opened_; }
    int Beeps() const { return beeps_; }
    // Everything in order: "box:<text>", "beep", "open:<target>".
    const QStringList& Events() const { return events_; }
    void Clear();

  private:
    std::vector<MessageBoxRequest> boxes_;
    QStringList opened_;
    QStringList events_;
    int beeps_ = 0;
};
