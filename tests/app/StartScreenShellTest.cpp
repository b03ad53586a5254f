// The help and web buttons with the desktop's real shell behind them: the
// opener (xdg-open) and the MIME query (xdg-mime) are stand-ins on PATH that
// say what they were asked and answer as a desktop would.

#include <QtTest>

#include "app/ProgramFiles.h"
#include "app/Unit1.h"
#include "database/InstallationSettings.h"
#include "platform/help/HelpWindow.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/TImage.h"
#include "platform/ui/XdgOpen.h"
#include "platform/win32/MemoryDisplay.h"
#include "tests/support/ChmFixture.h"
#include "tests/support/EnvironmentVariableGuard.h"
#include "tests/support/WindowScene.h"

namespace {
// A desktop on PATH alone: `opener` is what xdg-open does ("none" when there
// is no xdg-open, else its exit status), `chmHandler` what xdg-mime answers
// for CHM files ("none" when there is no xdg-mime).
class FakeDesktop {
  public:
    // Takes effect at once: from here on the program finds only the scripts in this folder. It is
    // made before the start screen is shown, so the buttons meet it from the start.
    FakeDesktop(const QString& opener, const QString& chmHandler)
        : path_("PATH", bin_.path().toUtf8()) {
        // The script appends its first argument as one line to the log and then exits with the
        // given status, so a failing opener still leaves a trace. printf and echo are shell
        // builtins, which matters because PATH leads to no other programs.
        if (opener != "none")
            Script("xdg-open", "printf '%s\\n' \"$1\" >> '" + Log() + "'\nexit " + opener);
        if (chmHandler != "none") Script("xdg-mime", "echo '" + chmHandler + "'");
    }
    // No log file means that the opener was not run, which gives an empty list.
    QStringList Opened() const {
        QFile log(Log());
        if (!log.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }

  private:
    QString Log() const { return bin_.path() + "/opened"; }
    void Script(const QString& name, const QString& body) {
        QFile file(bin_.path() + '/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(("#!/bin/sh\n" + body + '\n').toUtf8());
        file.close();
        // A file made by QFile has no execute permission, and without it the script could not be
        // started.
        file.setPermissions(file.permissions() | QFile::ExeOwner);
    }
    // Must stay declared before path_: members are built in this order, and path_ is given the
    // folder's path.
    QTemporaryDir bin_;
    EnvironmentVariableGuard path_;
};

// The help window is a separate top-level window and not a child of Form1, so it is looked for
// among all of them; hidden ones do not count.
HelpWindow* ShownHelpWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* help = qobject_cast<HelpWindow*>(window); help && help->isVisible()) return help;
    return nullptr;
}
}  // namespace

class StartScreenShellTest : public QObject {
    Q_OBJECT
    std::unique_ptr<WindowScene> scene;

    // The shell handler is taken out after the scene is built and before the window is shown, so
    // the clicks that follow run the scripts on PATH.
    void ShowStartScreen() {
        scene = std::make_unique<WindowScene>(ProgramFolderFixture::SampleCharacters(1));
        Desktop::SetShellHandler({});  // the real shell; boxes are still recorded
        Form1->Show();
    }
    QStringList Boxes() { return scene->Desktop().Texts(); }

  private slots:
    // A start already at 1024 x 768 requests no mode switch.
    void init() { MemoryDisplay::Reset({1024, 768, 60}); }
    void cleanup() {
        // Openers run as separate processes. Waiting until none is pending keeps a late answer
        // from reaching a scene that is gone.
        QTRY_COMPARE(XdgOpen::Pending(), 0);
        // topLevelWidgets returns a list of its own, so deleting windows inside the loop does not
        // disturb it.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<HelpWindow*>(window)) delete window;
        scene.reset();
    }

    void webButtonsSayWhenNoBrowserStarts_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<bool>("told");
        // Three outcomes for each button: the opener cannot be started, it starts and reports
        // failure, it succeeds. Only the last one stays silent.
        QTest::newRow("website, no opener at all") << "website"
                                                   << "none" << true;
        QTest::newRow("website, the opener finds no browser") << "website"
                                                              << "3" << true;
        QTest::newRow("website, a browser starts") << "website"
                                                   << "0" << false;
        QTest::newRow("banner, no opener at all") << "banner"
                                                  << "none" << true;
        QTest::newRow("banner, the opener fails") << "banner"
                                                  << "4" << true;
        QTest::newRow("banner, a browser starts") << "banner"
                                                  << "0" << false;
    }
    void webButtonsSayWhenNoBrowserStarts() {
        QFETCH(QString, button);
        QFETCH(QString, opener);
        QFETCH(bool, told);
        FakeDesktop desktop(opener, "none");
        ShowStartScreen();
        const bool website = button == "website";
        const QString address =
            QString::fromUtf8(website ? installation::WebsiteAddress : installation::BannerAddress);
        // The two widgets have different types, and the cast gives both branches QWidget* as the
        // common one.
        QTest::mouseClick(website ? static_cast<QWidget*>(Form1->BitBtn4) : Form1->Image1,
                          Qt::LeftButton);
        // The click returns before the opener has ended, so the log is read only once nothing is
        // pending.
        QTRY_COMPARE(XdgOpen::Pending(), 0);
        // With status 3 or 4 the address is in the log as well: the opener was asked, and its
        // answer led to the box.
        QCOMPARE(desktop.Opened(), opener == "none" ? QStringList() : QStringList{address});
        if (told) {
            QTRY_COMPARE(Boxes().size(), 1);
            // The address stands on the last line of the message, so the user can still go there
            // by hand.
            QVERIFY2(Boxes()[0].endsWith("\n" + address), qPrintable(Boxes()[0]));
        } else {
            QCOMPARE(Boxes(), QStringList());
        }
    }

    void helpOpensWithTheDesktopOrInItsOwnWindow_data() {
        QTest::addColumn<QString>("chmHandler");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<bool>("ownWindow");
        // The query program runs here but prints an empty line, while "none" in the next row means
        // that it cannot be run at all. Both count as no handler.
        QTest::newRow("no CHM program registered") << ""
                                                   << "0" << true;
        QTest::newRow("no MIME query program") << "none"
                                               << "0" << true;
        QTest::newRow("a CHM program registered") << "xchm.desktop"
                                                  << "0" << false;
        // Here both ways are tried in turn: the opener is asked first, and its status 1 leads to
        // the program's own window.
        QTest::newRow("the registered program fails") << "xchm.desktop"
                                                      << "1" << true;
    }
    void helpOpensWithTheDesktopOrInItsOwnWindow() {
        QFETCH(QString, chmHandler);
        QFETCH(QString, opener);
        QFETCH(bool, ownWindow);
        ChmFixture chm(ChmFixture::SampleHelp());
        if (!chm.Compiled()) QSKIP(qPrintable(chm.Error()));
        FakeDesktop desktop(opener, chmHandler);
        ShowStartScreen();
        // QFile::copy refuses to overwrite, and the scene already has a help file of its own, so
        // that one is removed first.
        QFile::remove(ProgramFiles::HelpFile());
        QVERIFY(QFile::copy(chm.Path(), ProgramFiles::HelpFile()));

        QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
        QTRY_COMPARE(XdgOpen::Pending(), 0);
        const bool registered = !chmHandler.isEmpty() && chmHandler != "none";
        // In the first two rows a working opener is on PATH and must still not be asked, since no
        // program is registered for CHM files.
        QCOMPARE(desktop.Opened().size(), registered ? 1 : 0);
        if (registered) QCOMPARE(desktop.Opened()[0], QDir::cleanPath(ProgramFiles::HelpFile()));
        if (ownWindow) {
            QTRY_VERIFY(ShownHelpWindow());
            // The title comes from the sample help, which shows that the file was really read.
            QCOMPARE(ShownHelpWindow()->windowTitle(), QString("第一页"));
        } else {
            QVERIFY(!ShownHelpWindow());
        }
        // Falling back to the own window is no error, so no row may show a box, not even the one
        // where the registered program fails.
        QCOMPARE(Boxes(), QStringList());
    }

    void unusableHelpFilesAreSaid_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << false << "找不到帮助文件：";
        QTest::newRow("not a CHM file") << true << "帮助文件已损坏，无法打开：";
    }
    void unusableHelpFilesAreSaid() {
        QFETCH(bool, present);
        QFETCH(QString, message);
        // No CHM handler is registered, so the click takes the path to the own window, where the
        // file has to be read.
        FakeDesktop desktop("0", "");
        ShowStartScreen();  // its help.chm holds the signature alone
        if (!present) QVERIFY(QFile::remove(ProgramFiles::HelpFile()));
        QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
        QTRY_COMPARE(Boxes().size(), 1);
        // Both messages name the file on a line of its own, with the path cleaned of doubled
        // slashes.
        QCOMPARE(Boxes()[0], message + '\n' + QDir::cleanPath(ProgramFiles::HelpFile()));
        QVERIFY(!ShownHelpWindow());
        QCOMPARE(desktop.Opened(), QStringList());
    }
};

QTEST_MAIN(StartScreenShellTest)
#include "StartScreenShellTest.moc"
