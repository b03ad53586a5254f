#include <QtTest>

#include "tests/e2e/ControlPlaces.h"
#include "tests/e2e/OpenboxSession.h"
#include "tests/e2e/ProgramUnderTest.h"
#include "tests/e2e/WindowManagerProbe.h"
#include "tests/e2e/XvfbServer.h"
#include "tests/support/ProgramFolderFixture.h"

using namespace control_places;

namespace {

// Characters with numbers as long as a full table's: 序号 of three digits,
// 编号 of four, so the screenshots show whether the grids hold them.
std::vector<CharacterRow> LongNumbers() {
    std::vector<CharacterRow> rows = ProgramFolderFixture::SampleCharacters(3);
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].number = 8000 + int(i);
        rows[i].runningNumber = 800 + int(i);
    }
    return rows;
}

void Save(ProgramUnderTest& program, const QString& name) {
    program.Screenshot().save(QStringLiteral(E2E_SCREENSHOTS "/") + name + ".png");
}

}  // namespace

class ModalChainEndToEndTest : public QObject {
    Q_OBJECT
  private slots:
    void underAWindowManagerTheSettingsStayOnTopAndAnswerTheKeyboard() {
        XvfbServer x;
        if (!x.Started()) QSKIP(qPrintable(x.Error()));
        OpenboxSession manager(x.Display());
        if (!manager.Started()) QSKIP(qPrintable(manager.Error()));
        WindowManagerProbe probe(x.Display());
        QVERIFY(probe.Connected());
        ProgramFolderFixture folder(LongNumbers(), SettingsRow{});
        ProgramUnderTest program(folder.Folder(), x.Display(), folder.TemporaryFolder());
        QVERIFY(program.Start());
        const WayToSettings way = OpenSettingsWindow(program);
        const QString start = way.start, learning = way.learning, settings = way.settings;
        QVERIFY(!learning.isEmpty());
        QVERIFY2(!settings.isEmpty(), qPrintable(program.Output()));

        // The window manager knows whose dialog the settings window is.
        QCOMPARE(probe.TransientFor(settings), learning);
        QVERIFY(probe.States(settings).contains("_NET_WM_STATE_MODAL"));

        // The focus starts on the checked grade; the arrows choose another.
        QTRY_COMPARE(probe.ActiveWindow(), settings);
        QTRY_COMPARE(folder.Setting("年级档").toInt(), 1);
        program.Key("Down");
        program.Key("Down");
        QTRY_COMPARE(folder.Setting("年级档").toInt(), 3);
        Save(program, "settings-by-keys");

        // Up from the first grade goes round to the custom selection, which,
        // with nothing selected, opens its window at once, above the settings.
        for (int i = 0; i < 3; ++i) program.Key("Up");
        const QString selection = program.WaitForWindow("自定义要学习的汉字");
        QVERIFY2(!selection.isEmpty(), qPrintable(program.Output()));
        QCOMPARE(probe.TransientFor(selection), settings);
        QVERIFY(probe.States(selection).contains("_NET_WM_STATE_MODAL"));
        Save(program, "custom-selection-long-numbers");
        probe.RequestClose(selection);
        QVERIFY(program.WaitUntilGone("自定义要学习的汉字"));
        QTRY_COMPARE(folder.Setting("年级档").toInt(), 7);
        QTRY_COMPARE(probe.ActiveWindow(), settings);

        // Another program comes to the front; then the user asks for the
        // learning window: the manager gives the settings window instead.
        const QString other = probe.MapOtherWindow();
        program.Activate(other);
        QTRY_COMPARE(probe.ActiveWindow(), other);
        program.Activate(learning);
        QTRY_COMPARE(probe.ActiveWindow(), settings);
        // Bottom to top: the other program, the learning window, the settings.
        QTRY_VERIFY(probe.Stacking().indexOf(learning) > probe.Stacking().indexOf(other) &&
                    probe.Stacking().indexOf(settings) > probe.Stacking().indexOf(learning));
        Save(program, "settings-over-learning");

        // The learning window's close box is refused while the settings are open.
        probe.RequestClose(learning);
        program.Key("Tab");     // from the range to "退出"
        program.Key("Return");  // presses it
        QVERIFY(program.WaitUntilGone("高级设置"));
        // The learning window is still there, its focus back on "高级设置".
        QTRY_COMPARE(probe.ActiveWindow(), learning);
        program.Key("Return");
        const QString again = program.WaitForWindow("高级设置");
        QVERIFY2(!again.isEmpty(), qPrintable(program.Output()));
        probe.RequestClose(again);
        QVERIFY(program.WaitUntilGone("高级设置"));

        program.Click(learning, kLearningExit);
        QVERIFY(program.WaitUntilGone("识字 1.0"));
        program.Click(start, kStartExit);
        QVERIFY(program.WaitForExit());
        QVERIFY2(program.ExitCode() == 0, qPrintable(program.Output()));
    }
};

QTEST_MAIN(ModalChainEndToEndTest)
#include "ModalChainEndToEndTest.moc"
