/*
 * Runs real modal loops and checks how windows close, throw, nest and are freed. A modal call
 * blocks the test, so whatever must happen during it is queued first on a zero-delay timer, which
 * fires once the loop is running. The helper windows record what happened in an event list or in
 * static flags, and the test compares these after the call returns. Some tests call ShowModal on a
 * window of their own, while others go through OpenModalWindow, which creates the window, runs it,
 * frees it and clears the caller's pointer.
 */
#include <QPushButton>
#include <QtTest>

#include "platform/ui/Exception.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ModalWindow.h"
#include "platform/ui/TForm.h"
#include "tests/support/DesktopRecorder.h"

namespace {

// A window whose exit button makes a close request and then goes on, and
// whose OnClose runs the same exit steps, as the program's windows do.
class ExitingForm : public TForm {
  public:
    explicit ExitingForm(QWidget* owner = nullptr)
        : TForm(owner), exit(new QPushButton("exit", this)) {
        connect(exit, &QPushButton::clicked, this, Guarded([this] { ExitClick(); }));
        // The TCloseAction argument is left untouched, so the default action decides what becomes
        // of the window.
        OnClose = [this](TCloseAction&) {
            events << "close";
            if (throwOnClose) {
                // Cleared before the throw, so one request is refused and the next one gets
                // through; otherwise the modal loop could not be ended this way.
                throwOnClose = false;
                throw Exception("refused");
            }
            // This calls Close() again while a close is already under way. The expected lists hold
            // a single "close", so the nested request must not run OnClose a second time.
            if (exitStepsOnClose) ExitClick();
        };
    }
    void ExitClick() {
        events << "exit";
        Close();
        events << "after close request";
    }
    QPushButton* exit;
    QStringList events;
    bool throwOnClose = false;
    bool exitStepsOnClose = true;
};

// A window whose modal run ends in an exception, before the window appears
// or after its loop has ended.
class FailingModalRun : public TForm {
  public:
    explicit FailingModalRun(QWidget* owner) : TForm(owner) { made = this; }
    // A call through a FailingModalRun pointer picks this method, and it always leaves by the
    // exception at its end.
    int ShowModal() {
        // True only if the caller's pointer was assigned before the run began, as code that uses a
        // window's global pointer during its run needs.
        namedDuringRun = reference == this;
        if (throwAfterRun) {
            // Queued before the blocking call, so that the base loop ends at once and the throw
            // below comes after a completed run.
            QTimer::singleShot(0, this, [this] { Close(); });
            TForm::ShowModal();
        }
        throw Exception("modal run failed");
    }
    // These are static because OpenModalWindow creates the window and the test has no object to
    // ask. They keep their values between data rows, so the test sets the flags again each time.
    static inline FailingModalRun* reference = nullptr;
    static inline QPointer<FailingModalRun> made;
    static inline bool namedDuringRun = false;
    static inline bool throwAfterRun = false;
};

// Runs `action` once the modal loop of `form` is running.
void WhenModal(TForm* form, std::function<void()> action) {
    QTimer::singleShot(0, form, [form, action] {
        // A failed QVERIFY leaves just this lambda, so the action is then skipped.
        QVERIFY(form->Modal());
        action();
    });
}

}  // namespace

class ModalFormTest : public QObject {
    Q_OBJECT
  private slots:
    void closeRequestsPlayOutFromTheModalLoop_data() {
        QTest::addColumn<bool>("byButton");
        QTest::addColumn<QStringList>("events");
        // The exit button's steps all run, then OnClose runs them again.
        QTest::newRow("exit button")
            << true
            << QStringList{"exit", "after close request", "close", "exit", "after close request"};
        // The close box runs only OnClose, once.
        QTest::newRow("close box") << false << QStringList{"close", "exit", "after close request"};
    }
    void closeRequestsPlayOutFromTheModalLoop() {
        QFETCH(bool, byButton);
        QFETCH(QStringList, events);
        ExitingForm form;
        WhenModal(&form, [&] {
            if (byButton)
                QTest::mouseClick(form.exit, Qt::LeftButton);
            else
                form.close();
        });
        // Neither path sets a modal result, and closing without one yields mrCancel.
        QCOMPARE(form.ShowModal(), int(mrCancel));
        QCOMPARE(form.events, events);
        QVERIFY(!form.isVisible());
        QVERIFY(!form.Modal());
    }

    void anExceptionInOnCloseKeepsTheWindowOpen() {
        DesktopRecorder recorder;
        ExitingForm form;
        form.throwOnClose = true;
        form.exitStepsOnClose = false;
        // Three outcomes can be told apart: -1 means the check never ran, 0 that the window had
        // closed, 1 that it was still open with no result.
        int stillOpenAfterRefusal = -1;
        WhenModal(&form, [&] {
            form.close();
            // The look at the window waits for another turn of the loop, after the refused request
            // has played out. The second close then ends the run.
            QTimer::singleShot(0, &form, [&] {
                stillOpenAfterRefusal = form.isVisible() && form.ModalResult() == mrNone;
                form.close();
            });
        });
        form.ShowModal();
        QCOMPARE(stillOpenAfterRefusal, 1);
        // The exception text "refused" is reported once, with a full stop added.
        QCOMPARE(recorder.Texts(), QStringList{"refused."});
        QCOMPARE(form.events, (QStringList{"close", "close"}));
    }

    void windowsBeneathAreDisabledWhileAModalRunLasts() {
        TForm main;
        main.Show();
        QVERIFY(main.isEnabled());
        bool disabledDuringRun = false;
        {
            // The dialog lives in an inner block, so it has been destroyed by the time the main
            // window is checked for being enabled again.
            ExitingForm dialog(&main);
            WhenModal(&dialog, [&] {
                disabledDuringRun = !main.isEnabled() && dialog.isEnabled();
                dialog.Close();
            });
            dialog.ShowModal();
        }
        QVERIFY(disabledDuringRun);
        QVERIFY(main.isEnabled());
    }

    void nestedModalRunsEndInnermostFirst() {
        TForm main;
        main.Show();
        static ExitingForm* outer = nullptr;
        static ExitingForm* inner = nullptr;
        QStringList order;
        // Fires inside the outer window's loop, when `outer` has been assigned. The timer set
        // within it fires in turn inside the inner window's loop, when `inner` has been assigned
        // too.
        QTimer::singleShot(0, &main, [&] {
            outer->exitStepsOnClose = false;
            QTimer::singleShot(0, outer, [&] {
                inner->exitStepsOnClose = false;
                // A close request on the outer window waits for the inner run.
                outer->Close();
                inner->Close();
            });
            // Blocks until the inner run is over and its window freed. The outer close request,
            // though made first, can take effect only after this returns, which gives the order
            // "inner freed", "outer freed".
            OpenModalWindow(inner, outer);
            order << "inner freed";
        });
        OpenModalWindow(outer, &main);
        order << "outer freed";
        QCOMPARE(order, (QStringList{"inner freed", "outer freed"}));
        QVERIFY(outer == nullptr && inner == nullptr);
        QVERIFY(main.isEnabled());
    }

    void aFailedModalRunFreesTheWindowAndClearsItsReference_data() {
        QTest::addColumn<bool>("afterRun");
        QTest::newRow("before the window appears") << false;
        QTest::newRow("after the loop has ended") << true;
    }
    void aFailedModalRunFreesTheWindowAndClearsItsReference() {
        QFETCH(bool, afterRun);
        TForm main;
        main.Show();
        FailingModalRun::throwAfterRun = afterRun;
        FailingModalRun::namedDuringRun = false;
        // The exception must pass through OpenModalWindow to the caller, with the clean-up checked
        // below already done.
        QVERIFY_THROWS_EXCEPTION(Exception, OpenModalWindow(FailingModalRun::reference, &main));
        QVERIFY(FailingModalRun::namedDuringRun);
        QCOMPARE(FailingModalRun::reference, nullptr);
        // The QPointer turns null when its window is destroyed, so this shows the window was
        // deleted and not merely forgotten.
        QVERIFY(FailingModalRun::made.isNull());
        QVERIFY(main.isEnabled());
    }

    void ownedWindowsDieWithTheirOwner() {
        QPointer<TForm> owned;
        {
            TForm owner;
            // Allocated with no delete here: the owner on the stack must destroy it at the end of
            // the block.
            owned = new TForm(&owner);
        }
        QVERIFY(owned.isNull());
    }
};

QTEST_MAIN(ModalFormTest)
#include "ModalFormTest.moc"
