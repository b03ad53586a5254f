#include "platform/ui/TButton.h"

#include "platform/ui/Guard.h"

void TButton::focusOutEvent(QFocusEvent* event) {
    QPushButton::focusOutEvent(event);
    Guard::Run(OnExit);
}
