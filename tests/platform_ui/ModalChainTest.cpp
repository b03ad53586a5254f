/*
 * Checks that nested modal windows behave as a chain: each is a dialog of its owner, the windows
 * beneath are disabled and refuse to close, and focus returns to them afterwards. ShowModal
 * blocks, so a test first queues its steps with WhenModal and then starts the loop; the steps run
 * inside it and must close the window, or the loop would not return. Results seen inside the loops
 * are kept in locals and mostly compared once the loops have ended.
 */
#include <QApplication>
#include <QPushButton>
#include <QWindow>
#include <QtTest>
#include <functional>

#include "platform/ui/TForm.h"

namespace {

// A window with two buttons whose close requests are counted.
class CountingForm : public TForm {
  public:
    explicit CountingForm(QWidget* owner = nullptr)
        : TForm(owner),
          first(new QPushButton("first", this)),
          second(new QPushButton("second", this)) {
        resize(300, 100);
        second->move(120, 0);
        // The close action is left as it was passed in, so counting does not alter how the window
        // closes.
        OnClose = [this](TCloseAction&) { ++closes; };
    }
    QPushButton* first;
    QPushButton* second;
    int closes = 0;
};

// Runs `action` once the modal loop of `form` is running.
void WhenModal(TForm* form, std::function<void()> action) {
    // Must be called before ShowModal. The zero timer fires when events are next processed, which
    // is then the modal loop. With the form as context, the action is dropped if the form is
    // destroyed first.
    QTimer::singleShot(0, form, [form, action] {
        QVERIFY(form->Modal());
        action();
    });
}

// What the window system knows of a window: its type, its modality, the
// window it is transient for.
struct NativeWindow {
    Qt::WindowType type;
    Qt::WindowModality modality;
    QWindow* transientFor;
};

// The handle is null until the native window has been created, so this is called only once the
// window has been shown.
NativeWindow Native(QWidget* window) {
    QWindow* handle = window->windowHandle();
    return {handle->type(), handle->modality(), handle->transientParent()};
}

}  // namespace

class ModalChainTest : public QObject {
    Q_OBJECT
    // The first window made is the program's main window, whose closing
    // would end every loop; the test's windows come after it.
    TForm programMain_;

  private slots:
    void eachModalWindowIsADialogOfItsOwner() {
        CountingForm main;
        main.Show();
        CountingForm settings(&main);
        settings.move(232, 212);
        // The second button is chosen because focus falling back to the first one would otherwise
        // go unnoticed.
        settings.second->setFocus();
        CountingForm selection(&settings);
        // The values are only recorded inside the loops. A failing QCOMPARE there would return
        // from the lambda before Close() and leave the loop running.
        NativeWindow settingsSeen{}, selectionSeen{};
        QPoint settingsPlace;
        QWidget* settingsFocus = nullptr;
        bool ownersDisabled = false, innermostEnabled = false;
        WhenModal(&settings, [&] {
            settingsSeen = Native(&settings);
            settingsPlace = settings.pos();
            settingsFocus = settings.focusWidget();
            WhenModal(&selection, [&] {
                selectionSeen = Native(&selection);
                // Owners are disabled, but the window they own is not.
                ownersDisabled = !main.isEnabled() && !settings.isEnabled();
                innermostEnabled = selection.isEnabled() && selection.first->isEnabled();
                selection.Close();
            });
            // Starts a second loop inside that of settings. It returns after the innermost action
            // has closed selection, and only then is settings closed.
            selection.ShowModal();
            settings.Close();
        });
        settings.ShowModal();

        QCOMPARE(settingsSeen.type, Qt::Dialog);
        QCOMPARE(settingsSeen.modality, Qt::ApplicationModal);
        QCOMPARE(settingsSeen.transientFor, main.windowHandle());
        QCOMPARE(selectionSeen.type, Qt::Dialog);
        QCOMPARE(selectionSeen.modality, Qt::ApplicationModal);
        QCOMPARE(selectionSeen.transientFor, settings.windowHandle());
        // Becoming a dialog keeps the window's place and its focused control.
        QCOMPARE(settingsPlace, QPoint(232, 212));
        QCOMPARE(settingsFocus, settings.second);
        QVERIFY(ownersDisabled);
        QVERIFY(innermostEnabled);
        // Modality lasts only as long as the run: once ShowModal has returned, the window is an
        // ordinary one again.
        QCOMPARE(settings.windowHandle()->modality(), Qt::NonModal);
    }

    void theCloseBoxOfAWindowBeneathIsRefused_data() {
        QTest::addColumn<bool>("beneathIsModal");
        QTest::newRow("modal window beneath") << true;
        QTest::newRow("plain window beneath") << false;
    }
    void theCloseBoxOfAWindowBeneathIsRefused() {
        QFETCH(bool, beneathIsModal);
        CountingForm beneath;
        CountingForm top(&beneath);
        // Starts at -1, so the later comparison with 0 also fails if the inner action never ran.
        int closesWhileBeneath = -1;
        bool visibleAfterTopClosed = false;
        auto openTop = [&] {
            WhenModal(&top, [&] {
                beneath.close();  // the close box of the disabled window
                // Adds up both traces a close request could leave, a call of OnClose and a changed
                // modal result. The sum is 0 only if neither happened.
                closesWhileBeneath = beneath.closes + int(beneath.ModalResult() != mrNone);
                top.Close();
            });
            top.ShowModal();
            // Lets queued events run, so that a close that was merely postponed would show before
            // visibility is read.
            QCoreApplication::processEvents();
            visibleAfterTopClosed = beneath.isVisible() && beneath.ModalResult() == mrNone;
        };
        if (beneathIsModal) {
            WhenModal(&beneath, [&] {
                openTop();
                // Ends the loop of the window beneath, now that it is enabled again. This is the
                // one close counted for the modal row; the plain row has none at that point.
                beneath.Close();
            });
            beneath.ShowModal();
        } else {
            beneath.Show();
            openTop();
        }
        QCOMPARE(closesWhileBeneath, 0);
        QVERIFY(visibleAfterTopClosed);
        // Enabled again, the window takes its close box as before.
        QCOMPARE(beneath.closes, beneathIsModal ? 1 : 0);
        if (!beneathIsModal) {
            beneath.close();
            QCOMPARE(beneath.closes, 1);
        }
    }

    void windowsBeneathGetTheirFocusedControlBack_data() {
        QTest::addColumn<bool>("focusOnSecond");
        QTest::newRow("first button") << false;
        QTest::newRow("second button") << true;
    }
    void windowsBeneathGetTheirFocusedControlBack() {
        QFETCH(bool, focusOnSecond);
        CountingForm main;
        main.Show();
        // QApplication::focusWidget() is null while no window of the program is active, so
        // activation is awaited before focus is checked.
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QPushButton* focused = focusOnSecond ? main.second : main.first;
        focused->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), focused);
        // Starts as the focused button, so a null seen later can only have been read while the
        // dialog was running.
        QWidget* focusDuringRun = focused;
        {
            // The inner block destroys the dialog before focus is checked, so the result does not
            // depend on it still existing.
            CountingForm dialog(&main);
            WhenModal(&dialog, [&] {
                focusDuringRun = main.focusWidget();
                dialog.Close();
            });
            dialog.ShowModal();
        }
        QCOMPARE(focusDuringRun, nullptr);  // disabling took it away
        // Reactivation comes from the window system and may arrive late, hence the polling. The
        // next line then checks the window's own record of its focused control.
        QTRY_COMPARE(QApplication::focusWidget(), focused);
        QCOMPARE(main.focusWidget(), focused);
    }
};

QTEST_MAIN(ModalChainTest)
#include "ModalChainTest.moc"
