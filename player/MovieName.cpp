#include "player/MovieName.h"

bool IsPlainMovieName(const QString& name) {
    // A NUL would end the path early when it is handed to the C library, so
    // the rest of the name, ".swf" included, would be cut off.
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(u'\0') &&
           !name.contains(QStringLiteral(".."));
}
