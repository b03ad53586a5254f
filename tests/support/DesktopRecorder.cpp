/*
 * Installs three handlers that capture `this`, each adding to its own record and to one shared
 * event list, which keeps the order across kinds. The destructor sets empty handlers rather than
 * the earlier ones, so two recorders must not overlap.
 */
#include "tests/support/DesktopRecorder.h"

#include "platform/ui/Desktop.h"

DesktopRecorder::DesktopRecorder() {
    MessageBoxes::SetPresenter([this](const MessageBoxRequest& request) {
        boxes_.push_back(request);
        events_.append(QStringLiteral("box:") + request.text);
    });
    Desktop::SetBeepHandler([this](unsigned) {
        ++beeps_;
        events_.append(QStringLiteral("beep"));
    });
    Desktop::SetShellHandler([this](const QString& target) {
        opened_.append(target);
        events_.append(QStringLiteral("open:") + target);
    });
}

DesktopRecorder::~DesktopRecorder() {
    MessageBoxes::SetPresenter({});
    Desktop::SetBeepHandler({});
    Desktop::SetShellHandler({});
}

QStringList DesktopRecorder::Texts() const {
    QStringList texts;
    for (const MessageBoxRequest& box : boxes_) texts.append(box.text);
    return texts;
}

// The handlers stay installed, so recording goes on from empty.
void DesktopRecorder::Clear() {
    boxes_.clear();
    opened_.clear();
    events_.clear();
    beeps_ = 0;
}
