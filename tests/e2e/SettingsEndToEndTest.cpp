/*
 * Drives the program through its settings and custom selection windows and checks each choice in
 * the fixture's stored data. The points to click come from copies of the same forms built inside
 * the test process, while the clicks go to the separate program on the Xvfb display. The two meet
 * only in window-relative coordinates and in the program folder, so the fixture has to exist
 * before the selection window's copy is laid out and before the program starts.
 */
#include <QRadioButton>
#include <QtTest>

#include "database/QueryTexts.h"
#include "database/RecordSetSteps.h"
#include "database/Unit3.h"
#include "platform/db/TDBGrid.h"
#include "platform/ui/TRadioGroup.h"
#include "settings/Unit5.h"
#include "settings/Unitshezhi.h"
#include "tests/e2e/ControlPlaces.h"
#include "tests/e2e/ProgramUnderTest.h"
#include "tests/e2e/XvfbServer.h"
#include "tests/support/ProgramFolderFixture.h"
#include "tests/support/ValueGuard.h"

using namespace control_places;

namespace {

// The result is relative to the window's top-left corner, as Click() takes it; mapTo() needs
// `window` to be an ancestor of the control.
QPoint Centre(QWidget* control, QWidget* window) {
    return control->mapTo(window, control->rect().center());
}

// Where a radio item's mark sits in the settings window, read off a copy of
// the window built here: the layout is the program's own.
QPoint RadioItem(int index) {
    // The form is gone when the function returns; only the point is kept, which holds for the
    // program's window as long as both are laid out alike.
    TForm4 form;
    form.show();  // items are laid out once the group has its size
    QRadioButton* item = form.RadioGroup1->Button(index);
    return item->mapTo(&form, QPoint(6, item->height() / 2));
}

// The first row of the right grid of the custom selection window, laid out
// over the fixture's characters as the program lays it out.
QPoint FirstRowToAdd() {
    TDataModule6 module;
    // The form works with the global DataModule6, so it points to the local module while the form
    // lives. The order of declaration matters: the form is destroyed first, then the guard, then
    // the module.
    const ValueGuard<TDataModule6*> reference(DataModule6, &module);
    ApplyConnectionString(*module.ADOQuery1);
    // The rows have to be there before the form is shown, or there would be no first row to
    // measure.
    Requery(*module.ADOQuery1, query::kNotSelected);
    TForm5 form;
    form.resize(863, 725);
    form.show();
    // visualRect() answers in viewport coordinates, so the point is mapped from the viewport;
    // mapping from the grid itself would leave out the offset of its header and frame.
    const QRect row = form.DBGrid2->visualRect(form.DBGrid2->model()->index(0, 1));
    return form.DBGrid2->viewport()->mapTo(&form, row.center());
}

}  // namespace

class SettingsEndToEndTest : public QObject {
    Q_OBJECT
  private slots:
    void aNewUserChoosesAGradeARepeatCountAndTwoCharacters() {
        XvfbServer x;
        if (!x.Started()) QSKIP(qPrintable(x.Error()));
        ProgramFolderFixture folder(ProgramFolderFixture::SampleCharacters(3), SettingsRow{});
        // Button indexes count from 0 and the stored grade from 1: index 2 is stored as 3, and
        // index 6, the custom choice, as 7.
        const QPoint gradeThree = RadioItem(2), custom = RadioItem(6), firstRow = FirstRowToAdd();
        TForm4 layout;
        layout.show();
        const QPoint repeatEdit = Centre(layout.Edit1, &layout),
                     settingsExit = Centre(layout.BitBtn1, &layout);

        ProgramUnderTest program(folder.Folder(), x.Display(), folder.TemporaryFolder());
        QVERIFY(program.Start());
        const WayToSettings way = OpenSettingsWindow(program);
        const QString start = way.start, learning = way.learning, settings = way.settings;
        QVERIFY(!learning.isEmpty());
        QVERIFY2(!settings.isEmpty(), qPrintable(program.Output()));

        program.Screenshot().save(QStringLiteral(E2E_SCREENSHOTS "/settings-opened.png"));
        program.Click(settings, gradeThree);
        // The program writes from its own process some time after the click, so the setting is
        // read again until it has the value. The next input goes out only then.
        QTRY_COMPARE(folder.Setting("年级档").toInt(), 3);
        program.Click(settings, repeatEdit);
        // Selects the old number so that the typed 2 replaces it instead of being added to it.
        program.Key("ctrl+a");
        program.Type("2");
        program.Key("Return");
        QTRY_COMPARE(folder.Setting("复读次数").toInt(), 2);

        program.Click(settings,
                      custom);  // nothing selected yet: the selection window opens at once
        const QString selection = program.WaitForWindow("自定义要学习的汉字");
        QVERIFY(!selection.isEmpty());
        program.DoubleClick(selection, firstRow);
        QTRY_COMPARE(folder.Selected().size(), 1);
        // The same point hits another character: the one just added has left the list of those not
        // selected, and the next has moved up to the first row. So "一" is followed by "二".
        program.DoubleClick(selection, firstRow);
        QTRY_COMPARE(folder.Selected().size(), 2);
        program.Screenshot().save(QStringLiteral(E2E_SCREENSHOTS "/custom-selection.png"));
        program.Click(selection, {693 + 32, 653 + 12});  // "退出"
        QVERIFY(program.WaitUntilGone("自定义要学习的汉字"));
        program.Screenshot().save(QStringLiteral(E2E_SCREENSHOTS "/settings.png"));
        // The windows are closed in the reverse of the order they opened, each one gone before the
        // window behind it is clicked.
        program.Click(settings, settingsExit);
        QVERIFY(program.WaitUntilGone("高级设置"));
        program.Click(learning, kLearningExit);
        QVERIFY(program.WaitUntilGone("识字 1.0"));
        program.Click(start, kStartExit);
        QVERIFY(program.WaitForExit());
        QVERIFY2(program.ExitCode() == 0, qPrintable(program.Output()));

        // Read again after the program has ended: the custom choice has replaced grade 3, and the
        // repeat count has outlasted the later steps.
        QCOMPARE(folder.Setting("年级档").toInt(), 7);
        QCOMPARE(folder.Setting("复读次数").toInt(), 2);
        QCOMPARE(folder.Setting("选定错").toInt(), 2);
        QCOMPARE(folder.Selected(), (QStringList{"一", "二"}));
    }
};

QTEST_MAIN(SettingsEndToEndTest)
#include "SettingsEndToEndTest.moc"
