#pragma once

#include <QString>

// Whether a character's 文件名 names a movie in the data folder itself: no
// separator of either system, no "..", no NUL. Any other name could lead the
// movie path out of the data folder.
bool IsPlainMovieName(const QString& name);
