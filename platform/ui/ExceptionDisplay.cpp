#include "platform/ui/ExceptionDisplay.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "platform/ui/MessageBoxes.h"

QString ExceptionDisplay::TextFor(const QString& message) {
    // Letters, digits and Chinese text get a full stop; closing quotes,
    // brackets and punctuation that sort before "." keep their own ending.
    if (!message.isEmpty() && message.back() > QChar(u'.')) return message + u'.';
    return message;
}

QString ExceptionDisplay::ApplicationTitle() {
    const QString file = QCoreApplication::applicationFilePath();
    return QFileInfo(file).completeBaseName();
}

void ExceptionDisplay::Show(const QString& message) {
    MessageBoxes::Show({ApplicationTitle(), TextFor(message), MessageBoxRequest::Icon::Stop});
}
