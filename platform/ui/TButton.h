#pragma once

#include <QPushButton>
#include <functional>

// A push button that also tells when it loses the input focus.
class TButton : public QPushButton {
    Q_OBJECT
  public:
    TButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

    std::function<void()> OnExit;

  protected:
    void focusOutEvent(QFocusEvent* event) override;
};
