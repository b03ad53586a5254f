#pragma once

#include <QString>
#include <functional>

// One message box as the program asks for it.
struct MessageBoxRequest {
    enum class Icon { None, Stop };
    QString caption;
    QString text;
    Icon icon = Icon::None;
};

// The program's modal message boxes. Tests and benchmarks replace the
// presenter to record the boxes instead of waiting for a click.
class MessageBoxes {
  public:
    using Presenter = std::function<void(const MessageBoxRequest&)>;

    // The platform's simple message box: the text and an OK button, captioned
    // with the application title.
    static void ShowMessage(const QString& text);
    // Any box; runs a nested message loop until it is closed.
    static void Show(const MessageBoxRequest& request);

    // Replaces the presenter (an empty one restores the real dialogs).
    static void SetPresenter(Presenter presenter);
};
