#include "platform/ui/TForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QScreen>
#include <QWindow>

#include "platform/ui/Guard.h"

namespace {
QPointer<TForm>& MainFormReference() {
    static QPointer<TForm> form;
    return form;
}

// A modal window is a dialog to the window manager, the kind it keeps above
// the window it is transient for, with the title-bar buttons a window has
// except minimizing, which would leave the owner showing but unusable.
constexpr Qt::WindowFlags kModalWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
    Qt::WindowCloseButtonHint;
}  // namespace

TForm::TForm(QWidget* owner) : QWidget(nullptr, Qt::Window), owner_(owner) {
    if (!MainFormReference()) MainFormReference() = this;
    if (auto* ownerForm = qobject_cast<TForm*>(owner)) ownerForm->ownedForms_.append(this);
}

TForm::~TForm() {
    for (const QPointer<TForm>& owned : ownedForms_) delete owned.data();
    if (loop_) loop_->quit();
}

TForm* TForm::MainForm() {
    return MainFormReference();
}

int TForm::ShowModal() {
    DisableOtherWindows();
    modal_ = true;
    modalResult_ = mrNone;
    MarkModalForWindowManager();
    Display();
    QEventLoop loop;
    loop_ = &loop;
    do {
        if (modalResult_ == mrNone) loop.exec(QEventLoop::DialogExec);
    } while (!RunCloseHandler());
    loop_ = nullptr;
    hide();
    UnmarkModal();
    modal_ = false;
    RestoreOtherWindows();
    return modalResult_;
}

void TForm::Show() {
    Display();
}

void TForm::Display() {
    RunShowHandler();
    if (windowState_ == TWindowState::wsMaximized) {
        // Without a window manager nothing honours the maximized state, so
        // the window takes the screen's working area itself.
        setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        showMaximized();
    } else {
        if (centered_)
            move(QGuiApplication::primaryScreen()->geometry().center() - rect().center());
        show();
    }
    raise();
    activateWindow();
}

void TForm::RunShowHandler() {
    // A failing show handler is reported and the window appears all the same.
    Guard::Run(OnShow);
}

bool TForm::RunCloseHandler() {
    closing_ = true;
    TCloseAction action = TCloseAction::caHide;
    const bool ok = Guard::Run([&] {
        if (OnClose) OnClose(action);
    });
    closing_ = false;
    if (ok && action != TCloseAction::caNone) return true;
    modalResult_ = mrNone;
    return false;
}

void TForm::Close() {
    if (closing_) return;
    if (modal_) {
        SetModalResult(mrCancel);
        return;
    }
    closing_ = true;
    TCloseAction action = TCloseAction::caHide;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{closing_};
    if (OnClose) OnClose(action);
    if (action == TCloseAction::caNone) return;
    hide();
    if (this == MainForm()) QCoreApplication::exit(0);
}

void TForm::SetModalResult(int result) {
    modalResult_ = result;
    if (loop_ && result != mrNone) loop_->quit();
}

void TForm::SetActiveControl(QWidget* control) {
    activeControl_ = control;
    if (control) {
        control->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Taking the focus back to the window itself makes the next assignment
    // a real focus change, even to the control that held it before.
    if (QWidget* focused = focusWidget(); focused && focused != this)
        setFocus(Qt::OtherFocusReason);
}

void TForm::closeEvent(QCloseEvent* event) {
    // The close box makes an ordinary close request; the window itself
    // decides when it really goes. A window disabled beneath a modal one
    // takes no requests from the window system.
    event->ignore();
    if (!isEnabled()) return;
    Guard::Run([this] { Close(); });
}

void TForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Guard::Run(OnResize);
}

void TForm::DisableOtherWindows() {
    previouslyActive_ = QApplication::activeWindow();
    disabledWindows_.clear();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == this || !window->isVisible() || !window->isEnabled()) continue;
        // Disabling takes the focus from the window's control; it is noted first.
        disabledWindows_.append(DisabledWindow{window, window->focusWidget()});
        window->setEnabled(false);
    }
}

void TForm::RestoreOtherWindows() {
    for (const DisabledWindow& disabled : disabledWindows_) {
        if (!disabled.window) continue;
        disabled.window->setEnabled(true);
        // The control gets the focus back as from a window coming to the
        // front again, not as a control newly entered.
        QWidget* focused = disabled.focused;
        if (focused && focused->window() == disabled.window && focused->isEnabled())
            focused->setFocus(Qt::ActiveWindowFocusReason);
    }
    disabledWindows_.clear();
    if (previouslyActive_) previouslyActive_->activateWindow();
}

void TForm::MarkModalForWindowManager() {
    // Changing the window's type can make a new native window, which forgets
    // the focused control; it is given back.
    const QPointer<QWidget> focused = focusWidget();
    if (windowFlags() != kModalWindowFlags) setWindowFlags(kModalWindowFlags);
    setWindowModality(Qt::ApplicationModal);
    QWidget* owner = owner_ ? owner_->window() : previouslyActive_.data();
    winId();  // the native window exists from here on, to be told its owner
    windowHandle()->setTransientParent(owner && owner->isVisible() ? owner->windowHandle()
                                                                   : nullptr);
    if (focused && focused != this) focused->setFocus(Qt::OtherFocusReason);
}

void TForm::UnmarkModal() {
    setWindowModality(Qt::NonModal);
}
