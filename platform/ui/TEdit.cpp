/*
 * A line edit that offers each key to two handlers before Qt handles it. OnKeyDown sees the key
 * code first, then OnKeyPress the typed character; a handler that throws, or a key or character
 * set to zero, ends the key there.
 */
#include "platform/ui/TEdit.h"

#include <QKeyEvent>

#include "platform/ui/Guard.h"

TEdit::TEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) {}

int TEdit::KeyCode(const QKeyEvent& event) {
    // Both Enter keys report 13, not Qt's own codes.
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) return 13;
    return event.key();
}

QChar TEdit::TypedCharacter(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) return QChar(13);
    return event.text().isEmpty() ? QChar() : event.text().front();
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    int key = KeyCode(*event);
    if (!Guard::Run([&] {
            if (OnKeyDown) OnKeyDown(key, event->modifiers());
        }) ||
        key == 0)
        return;
    QChar typed = TypedCharacter(*event);
    if (typed.isNull()) return QLineEdit::keyPressEvent(event);  // keys that type nothing
    if (!Guard::Run([&] {
            if (OnKeyPress) OnKeyPress(typed);
        }))
        return;
    // A character the handler cleared never reaches the edit; Enter types nothing.
    if (typed.isNull() || typed == QChar(13)) return;
    // An unchanged character takes Qt's normal path; a replaced one, say 'a' turned into 'A', is
    // inserted directly because the event still carries the old text.
    if (typed == TypedCharacter(*event)) return QLineEdit::keyPressEvent(event);
    insert(QString(typed));
}
