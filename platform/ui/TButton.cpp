#include "platform/ui/TButton.h"

#include <QFocusEvent>

#include "platform/ui/Guard.h"

void TButton::focusOutEvent(QFocusEvent* event) {
    QPushButton::focusOutEvent(event);
    // Only a move to another control of the window leaves the button; the
    // window losing activation (a message box, another program) does not.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    Guard::Run(OnExit);
}
