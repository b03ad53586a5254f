#pragma once

#include <QPushButton>
#include <functional>

// A push button that also tells when it loses the input focus. Enter on it
// presses it, as space does.
class TButton : public QPushButton {
    Q_OBJECT
  public:
    TButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
        setAutoDefault(true);
    }

    std::function<void()> OnExit;

  protected:
    void focusOutEvent(QFocusEvent* event) override;
};
