/*
 * Runs a handler and turns whatever it throws into a message box and a false result.
 */
#include "platform/ui/Guard.h"

#include <exception>

#include "platform/ui/Exception.h"
#include "platform/ui/ExceptionDisplay.h"

bool Guard::Run(const std::function<void()>& handler) {
    // An event nobody set counts as success, so callers need no check of their own.
    if (!handler) return true;
    try {
        handler();
        return true;
    } catch (const Exception& e) {
        ExceptionDisplay::Show(e.Message());
    } catch (const std::exception& e) {
        ExceptionDisplay::Show(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        // A thrown object outside the exception family carries no text.
        ExceptionDisplay::Show(QString());
    }
    return false;
}
