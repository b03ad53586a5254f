#pragma once

#include <QString>
#include <functional>

#include "platform/db/EDatabaseError.h"

// The message of the EDatabaseError that `action` raises; "(no error)" when
// it raises none, so a comparison with the expected text fails visibly.
inline QString ErrorMessage(const std::function<void()>& action) {
    try {
        action();
    } catch (const EDatabaseError& error) {
        return error.Message();
    }
    return QStringLiteral("(no error)");
}
