#pragma once

#include <QLineEdit>
#include <functional>

// A one-line edit with the toolkit's two key events: OnKeyDown sees the key
// code first (by reference, 13 for Enter), then OnKeyPress sees the typed
// character (by reference; a character set to 0 never reaches the edit).
class TEdit : public QLineEdit {
    Q_OBJECT
  public:
    TEdit(const QString& text, QWidget* parent);

    std::function<void(int& key, Qt::KeyboardModifiers shift)> OnKeyDown;
    std::function<void(QChar& key)> OnKeyPress;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    static int KeyCode(const QKeyEvent& event);
    static QChar TypedCharacter(const QKeyEvent& event);
};
