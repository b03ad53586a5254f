#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2 };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
enum class TWindowState { wsNormal, wsMaximized };

// A top-level window of the program, owned by the window that opened it and
// destroyed with it. Ownership is kept apart from Qt's parent chain, because
// disabling a Qt parent would also disable the modal window it opened; the
// window manager learns of the owner through the native window instead, so
// that it keeps a modal window above its owner.
// Modal runs follow the toolkit's rules: a close request only sets the modal
// result; the modal loop then runs OnClose and ends the run. The first form
// created is the main window; closing it ends the program.
class TForm : public QWidget {
    Q_OBJECT
  public:
    explicit TForm(QWidget* owner = nullptr);
    ~TForm() override;

    // Disables the other windows, shows this one (OnShow first) above its
    // owner and runs a nested message loop until ModalResult is set and the
    // close is granted; then hides it, re-enables the windows beneath with
    // their focused controls and re-activates the one that was active.
    int ShowModal();
    // Shows a non-modal window: OnShow, then centring when asked, then display.
    void Show();
    // A close request: on a modal window it sets ModalResult to mrCancel
    // (nothing while the closing is already under way); otherwise OnClose
    // runs and the window hides, and the main window ends the program.
    void Close();

    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result);
    bool Modal() const { return modal_; }

    QWidget* ActiveControl() const { return activeControl_; }
    // Makes the control the focused one of this window (none: the window itself).
    void SetActiveControl(QWidget* control);

    void SetWindowState(TWindowState state) { windowState_ = state; }
    void SetCentered(bool centered) { centered_ = centered; }

    static TForm* MainForm();

    std::function<void()> OnShow;
    std::function<void()> OnResize;
    std::function<void(TCloseAction&)> OnClose;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void RunShowHandler();
    void Display();
    bool RunCloseHandler();
    void DisableOtherWindows();
    void RestoreOtherWindows();
    void MarkModalForWindowManager();
    void UnmarkModal();

    // A window disabled beneath a modal run, with the control that had its focus.
    struct DisabledWindow {
        QPointer<QWidget> window;
        QPointer<QWidget> focused;
    };

    int modalResult_ = mrNone;
    bool modal_ = false;
    bool closing_ = false;
    bool centered_ = false;
    TWindowState windowState_ = TWindowState::wsNormal;
    QPointer<QWidget> activeControl_;
    QList<DisabledWindow> disabledWindows_;
    QPointer<QWidget> previouslyActive_;
    QPointer<QWidget> owner_;
    QList<QPointer<TForm>> ownedForms_;
    class QEventLoop* loop_ = nullptr;
};
