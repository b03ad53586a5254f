#include "platform/db/TStrings.h"

void TStrings::Clear() {
    // Clearing an empty list is no change and tells no one.
    if (lines_.isEmpty()) return;
    lines_.clear();
    if (OnChange) OnChange();
}

void TStrings::Add(const QString& line) {
    lines_.append(line);
    if (OnChange) OnChange();
}

QString TStrings::Text() const {
    return lines_.join(u'\n');
}
