/*
 * Sends each message box request to the presenter if one is set, and otherwise to a real Qt
 * dialog. ShowMessage fills in the caption and goes through Show, so a presenter sees its boxes
 * too.
 */
#include "platform/ui/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/ui/ExceptionDisplay.h"

namespace {

MessageBoxes::Presenter& CurrentPresenter() {
    static MessageBoxes::Presenter presenter;
    return presenter;
}

void ShowDialog(const MessageBoxRequest& request) {
    // The active window becomes the parent; with none active it is null and the box stands alone.
    QMessageBox box(
        request.icon == MessageBoxRequest::Icon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon,
        request.caption, request.text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

}  // namespace

void MessageBoxes::ShowMessage(const QString& text) {
    Show({ExceptionDisplay::ApplicationTitle(), text, MessageBoxRequest::Icon::None});
}

void MessageBoxes::Show(const MessageBoxRequest& request) {
    if (CurrentPresenter()) {
        CurrentPresenter()(request);
        return;
    }
    ShowDialog(request);
}

void MessageBoxes::SetPresenter(Presenter presenter) {
    CurrentPresenter() = std::move(presenter);
}
