/*
 * Checks the lifetime of the program's five global objects: creation in a fixed order, destruction
 * in reverse, and clean-up when a creation step fails. The tests take the list of creation steps,
 * wrap each step to record or to throw, and hand the list to ProgramObjects, whose scope then
 * stands for the run of the program. The global references are the shared state, and they must all
 * be null again afterwards.
 */
#include <QtTest>

#include "app/ProgramObjects.h"
#include "app/Unit1.h"
#include "database/Unit3.h"
#include "platform/ui/Exception.h"
#include "player/Uniterge.h"
#include "settings/Unit5.h"
#include "settings/Unitshezhi.h"
#include "tests/support/ProgramFolderFixture.h"

namespace {

// The objects the references name now, in the order of creation.
QList<QObject*> Referenced() {
    // Built anew at each call, because the references change as steps run. The order must match
    // kNames, since both are read by the same index.
    return {Form1, Formerge, DataModule6, Form4, Form5};
}

bool NoneReferenced() {
    return !Form1 && !Formerge && !DataModule6 && !Form4 && !Form5;
}

// Appends each object's name to `log` as it is destroyed.
void LogDestruction(const QList<QObject*>& objects, const QStringList& names, QStringList& log) {
    // The log is captured by reference and must outlive the objects; the name is copied. Nothing
    // needs disconnecting, as the connection ends with the object that sends it.
    for (int i = 0; i < objects.size(); ++i)
        QObject::connect(objects[i], &QObject::destroyed, [&log, name = names[i]] { log << name; });
}

const QStringList kNames = {"Form1", "Formerge", "DataModule6", "Form4", "Form5"};

}  // namespace

class ProgramObjectsTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        folder_ = std::make_unique<ProgramFolderFixture>(ProgramFolderFixture::SampleCharacters(1),
                                                         SettingsRow{});
    }
    void cleanup() { folder_.reset(); }

    void createsInOrderAndFreesInReverse() {
        QStringList created;
        std::vector<ProgramObjects::Step> steps = ProgramObjects::CreationSteps();
        for (size_t i = 0; i < steps.size(); ++i)
            steps[i] = [step = steps[i], &created] {
                // The real step runs first; then each reference that is set and not yet listed is
                // added. A step that set two references would add both at once, in the order of
                // kNames.
                step();
                for (int r = 0; r < kNames.size(); ++r)
                    if (Referenced()[r] && !created.contains(kNames[r])) created << kNames[r];
            };
        QStringList freed;
        {
            ProgramObjects objects(steps);
            QCOMPARE(created, kNames);
            // The window created first becomes the main form, so moving another window ahead of
            // Form1 would change which one that is.
            QVERIFY(TForm::MainForm() == Form1);
            for (TForm* window : {static_cast<TForm*>(Formerge), static_cast<TForm*>(Form4),
                                  static_cast<TForm*>(Form5)})
                QVERIFY(window->isHidden());
            // Connected while all five exist; the closing brace below destroys them and fills the
            // log.
            LogDestruction(Referenced(), kNames, freed);
        }
        QCOMPARE(freed, (QStringList{"Form5", "Form4", "DataModule6", "Formerge", "Form1"}));
        QVERIFY(NoneReferenced());
    }

    // A fresh window replaces a reference, as the buttons do: the owner still
    // frees the instance it made, and the fresh one goes with its owner.
    void freesItsOwnObjectsWhateverTheReferencesName() {
        // A QPointer turns null when its object is destroyed, so it can be asked after the owner
        // is gone.
        QPointer<TFormerge> hidden;
        QPointer<TFormerge> fresh;
        {
            ProgramObjects objects;
            hidden = Formerge;
            // Form1 owns this window, so it goes when ProgramObjects destroys Form1. Formerge
            // names it from here on, and the first instance is reachable only through the owner.
            fresh = new TFormerge(Form1);
            Formerge = fresh;
        }
        QVERIFY(hidden.isNull());
        QVERIFY(fresh.isNull());
        QCOMPARE(Formerge, nullptr);
    }

    void aFailedCreationFreesWhatCameBefore_data() {
        QTest::addColumn<int>("failingStep");
        // The number is an index into the creation steps: 0 fails with nothing made, 2 after Form1
        // and Formerge, 4 after all but Form5.
        QTest::newRow("the start screen") << 0;
        QTest::newRow("the data module") << 2;
        QTest::newRow("the custom selection window") << 4;
    }
    void aFailedCreationFreesWhatCameBefore() {
        QFETCH(int, failingStep);
        std::vector<ProgramObjects::Step> steps = ProgramObjects::CreationSteps();
        QList<QPointer<QObject>> made;
        for (size_t i = 0; i < steps.size(); ++i)
            steps[i] = [step = steps[i], i, failingStep, &made] {
                // Thrown before the real step, so the failing object itself is not created.
                if (int(i) == failingStep) throw Exception("Class TShockwaveFlash not registered");
                step();
                // Relies on step i setting reference i, the order the first test checks.
                made << Referenced()[int(i)];
            };
        // C++ runs no destructor for an object whose constructor throws, so freeing the earlier
        // objects falls to the constructor's own error path.
        QVERIFY_THROWS_EXCEPTION(Exception, ProgramObjects{steps});
        QCOMPARE(made.size(), failingStep);
        for (const QPointer<QObject>& object : made) QVERIFY(object.isNull());
        QVERIFY(NoneReferenced());
    }

  private:
    std::unique_ptr<ProgramFolderFixture> folder_;
};

QTEST_MAIN(ProgramObjectsTest)
#include "ProgramObjectsTest.moc"
