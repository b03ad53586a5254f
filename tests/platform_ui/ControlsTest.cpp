/*
 * Checks the folders the program works with and the behaviour of its edit, radio group and image
 * controls. The folder tests steer the lookup through an override, environment variables or a
 * prepared directory, then compare the returned path and, for the private folder, what lies on
 * disk afterwards. The control tests attach handlers, drive the control by simulated input or
 * direct calls, and compare its state with what the handlers saw. Handlers that count are attached
 * after the starting state is set, so that only the step under test is counted.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QRadioButton>
#include <QtTest>

#include "platform/ui/Exception.h"
#include "platform/ui/ProgramFolder.h"
#include "platform/ui/TEdit.h"
#include "platform/ui/TImage.h"
#include "platform/ui/TRadioGroup.h"
#include "platform/ui/TempFolder.h"
#include "tests/support/EnvironmentVariableGuard.h"
#include "tests/support/ProgramFolderOverride.h"
#include "tools/gifwriter/GifWriter.h"

namespace {

// Stands for a variable that is not set. A null QByteArray could not do so, because it compares
// equal to an empty one and the tests need both cases.
const QByteArray kUnset("<unset>");

std::optional<QByteArray> Setting(const QByteArray& value) {
    if (value == kUnset) return std::nullopt;
    return value;
}

}  // namespace

class ControlsTest : public QObject {
    Q_OBJECT
  private slots:
    void programFolderEndsInASeparator() {
        const QString folder = ProgramFolder::Path();
        QVERIFY(folder.endsWith(u'/'));
        // Holds only while the test program itself is named test_controls and lies directly in the
        // program folder.
        QCOMPARE(folder + "test_controls", QCoreApplication::applicationFilePath());
        // Data paths append a text that starts with a separator: doubled, and still valid.
        QVERIFY(QFileInfo(folder + "/test_controls").isFile());
        // The override is given without a trailing separator, and the path must still end in one.
        const ProgramFolderOverride override("/opt/shizi");
        QCOMPARE(ProgramFolder::Path(), QString("/opt/shizi/"));
    }

    // Unset and empty are told apart: an empty variable names no folder.
    void temporaryFolderComesFromTheEnvironment_data() {
        QTest::addColumn<QByteArray>("tmpdir");
        QTest::addColumn<QByteArray>("runtime");
        QTest::addColumn<QString>("path");
        // The expected name contains the id of the user running the test, so it is worked out here
        // and not written as a literal.
        const QString own = QStringLiteral("/tmp/shizi-%1/").arg(getuid());
        QTest::newRow("TMPDIR") << QByteArray("/var/tmp/kids") << kUnset << "/var/tmp/kids/";
        QTest::newRow("TMPDIR ending in a separator")
            << QByteArray("/var/tmp/") << QByteArray("/run/user/7") << "/var/tmp/";
        // A folder that does not exist is still returned; the lookup does not move on to the next
        // candidate.
        QTest::newRow("TMPDIR missing, kept as given")
            << QByteArray("/no/such/dir") << kUnset << "/no/such/dir/";
        QTest::newRow("TMPDIR before the runtime folder")
            << QByteArray("/var/tmp/kids") << QByteArray("/run/user/7") << "/var/tmp/kids/";
        QTest::newRow("runtime folder") << kUnset << QByteArray("/run/user/7") << "/run/user/7/";
        QTest::newRow("TMPDIR empty: runtime folder")
            << QByteArray("") << QByteArray("/run/user/7") << "/run/user/7/";
        QTest::newRow("neither: the user's own") << kUnset << kUnset << own;
        QTest::newRow("both empty: the user's own") << QByteArray("") << QByteArray("") << own;
    }
    void temporaryFolderComesFromTheEnvironment() {
        QFETCH(QByteArray, tmpdir);
        QFETCH(QByteArray, runtime);
        QFETCH(QString, path);
        // Both variables are set or cleared on every row, so that values from the session running
        // the tests cannot decide the result. The guards are named locals because they must last
        // until Path() has been called.
        const EnvironmentVariableGuard tmpdirSetting("TMPDIR", Setting(tmpdir));
        const EnvironmentVariableGuard runtimeSetting("XDG_RUNTIME_DIR", Setting(runtime));
        QCOMPARE(TempFolder::Path(), path);
    }

    void theUsersOwnFolderIsPrivate_data() {
        QTest::addColumn<QString>("found");  // what lies at the folder's name beforehand
        // Added to the real user id to get the owner that is asked for. With 1, the folder made by
        // this test belongs to a different user than the one expected, which plays someone else's
        // folder without needing special rights.
        QTest::addColumn<int>("ownerOffset");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("mode");  // of what lies there afterwards
        QTest::newRow("missing: made") << "nothing" << 0 << true << 0700;
        QTest::newRow("own and private") << "folder 0700" << 0 << true << 0700;
        QTest::newRow("own, readable by all: closed") << "folder 0755" << 0 << true << 0700;
        QTest::newRow("own, writable by all: closed") << "folder 0777" << 0 << true << 0700;
        QTest::newRow("own, unwritable: opened") << "folder 0500" << 0 << true << 0700;
        QTest::newRow("someone else's: refused, left alone") << "folder 0777" << 1 << false << 0777;
        // The mode in this row is that of the folder the link points to: refusing the link must
        // also leave its target unchanged.
        QTest::newRow("symbolic link: refused") << "link" << 0 << false << 0755;
        QTest::newRow("a file: refused") << "file" << 0 << false << 0644;
    }
    void theUsersOwnFolderIsPrivate() {
        QFETCH(QString, found);
        QFETCH(int, ownerOffset);
        QFETCH(bool, taken);
        QFETCH(int, mode);
        QTemporaryDir base;
        const uid_t owner = getuid() + ownerOffset;
        const QString folder = base.filePath(QStringLiteral("shizi-%1").arg(owner));
        const QString elsewhere = base.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkdir(elsewhere));
        // The mode is set explicitly because the one mkdir gives depends on the umask of the
        // process.
        QVERIFY(chmod(QFile::encodeName(elsewhere), 0755) == 0);
        if (found.startsWith(QStringLiteral("folder"))) {
            QVERIFY(QDir().mkdir(folder));
            // The last four characters of the row's text are the mode in octal: "folder 0755"
            // gives 0755.
            QVERIFY(chmod(QFile::encodeName(folder), found.right(4).toInt(nullptr, 8)) == 0);
        } else if (found == QStringLiteral("link")) {
            QVERIFY(QFile::link(elsewhere, folder));
        } else if (found == QStringLiteral("file")) {
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(chmod(QFile::encodeName(folder), 0644) == 0);
        }
        // A folder that is taken comes back with a trailing separator, a refused one as an empty
        // string.
        QCOMPARE(TempFolder::PrivateFolder(base.path(), owner), taken ? folder + u'/' : QString());
        struct stat info {};
        // lstat looks at the name itself. stat would follow a link and report the target, so the
        // link case below could not be recognised.
        QVERIFY(lstat(QFile::encodeName(folder), &info) == 0);
        const struct stat* seen = &info;
        struct stat target {};
        if (S_ISLNK(info.st_mode)) {
            QVERIFY(stat(QFile::encodeName(elsewhere), &target) == 0);
            seen = &target;  // the link's target keeps its mode
        }
        // The mask drops the file type bits and keeps the permissions together with the set-id and
        // sticky bits, so a stray special bit would fail the comparison too.
        QCOMPARE(static_cast<int>(seen->st_mode & 07777), mode);
        if (taken) QCOMPARE(info.st_uid, getuid());
    }

    // Both Enter keys arrive in OnKeyDown as 13. Starting from "1", the typed 2 gives "12"; Return
    // then adds "down" and Shift with the keypad Enter adds "down+shift", while the text stays as
    // it is.
    void enterIsSeenByKeyDownAndNeverTyped() {
        TEdit edit("1", nullptr);
        QStringList seen;
        edit.OnKeyDown = [&](int& key, Qt::KeyboardModifiers shift) {
            if (key == 13) seen << QString("down%1").arg(shift & Qt::ShiftModifier ? "+shift" : "");
        };
        edit.OnKeyPress = [&](QChar& key) {
            // The character is passed by reference, and a handler swallows it by setting it to
            // zero.
            if (key == QChar(13)) key = QChar(0);
        };
        QTest::keyClick(&edit, Qt::Key_2);
        QTest::keyClick(&edit, Qt::Key_Return);
        QTest::keyClick(&edit, Qt::Key_Enter, Qt::ShiftModifier);
        QCOMPARE(edit.text(), QString("12"));
        QCOMPARE(seen, (QStringList{"down", "down+shift"}));
    }

    void aSwallowedCharacterNeverReachesTheEdit() {
        TEdit edit("", nullptr);
        edit.OnKeyPress = [](QChar& key) {
            if (key == QChar(u'x')) key = QChar(0);
        };
        QTest::keyClicks(&edit, "axb");
        QCOMPARE(edit.text(), QString("ab"));
    }

    void radioGroupClampsAndRaisesOnlyOnAChange_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("clicks");
        QTest::newRow("select an item") << -1 << 2 << 2 << 1;
        QTest::newRow("the selected one again") << 2 << 2 << 2 << 0;
        // Seven items have the indexes 0 to 6, so 9 is brought down to 6; the change from -1
        // raises one click.
        QTest::newRow("above the last is the last") << -1 << 9 << 6 << 1;
        // Going from 3 to -1 does change the index, yet no click is raised: clearing the selection
        // is silent.
        QTest::newRow("below -1 is none") << 3 << -5 << -1 << 0;
        QTest::newRow("none stays none") << -1 << -1 << -1 << 0;
    }
    void radioGroupClampsAndRaisesOnlyOnAChange() {
        QFETCH(int, start);
        QFETCH(int, set);
        QFETCH(int, index);
        QFETCH(int, clicks);
        TRadioGroup group("range", {"a", "b", "c", "d", "e", "f", "g"}, nullptr);
        // The start value is set before OnClick is attached, so its own click is not counted.
        group.SetItemIndex(start);
        int raised = 0;
        group.OnClick = [&] { ++raised; };
        group.SetItemIndex(set);
        QCOMPARE(group.ItemIndex(), index);
        QCOMPARE(raised, clicks);
        // With index -1 this expects all seven buttons to be unchecked.
        for (int i = 0; i < 7; ++i) QCOMPARE(group.Button(i)->isChecked(), i == index);
    }

    void clickingTheSelectedItemKeepsIt() {
        TRadioGroup group("range", {"a", "b"}, nullptr);
        group.resize(200, 100);
        group.show();
        int raised = 0;
        group.OnClick = [&] { ++raised; };
        // On the indicator: the button's middle may lie past its short text.
        const QPoint indicator(6, group.Button(1)->height() / 2);
        QTest::mouseClick(group.Button(1), Qt::LeftButton, {}, indicator);
        // The second click hits a button that is already checked. It must neither uncheck it nor
        // raise OnClick again, so the count stays at 1.
        QTest::mouseClick(group.Button(1), Qt::LeftButton, {}, indicator);
        QCOMPARE(group.ItemIndex(), 1);
        QVERIFY(group.Button(1)->isChecked());
        QCOMPARE(raised, 1);
    }

    void pictureLoaderErrors_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "none.gif"
                                 << "Cannot open file";
        QTest::newRow("not a picture") << "text.gif"
                                       << "is not a valid GIF picture";
        // No file of this name is made, so the extension has to be reported even though the file
        // is missing as well.
        QTest::newRow("unknown extension") << "banner.xyz"
                                           << "Unknown picture file extension (.xyz)";
    }
    void pictureLoaderErrors() {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QFile text(dir.filePath("text.gif"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
        text.close();
        TImage image(nullptr);
        try {
            image.LoadFromFile(dir.filePath(file));
            QFAIL("no error raised");
        } catch (const Exception& e) {
            // Only a part of the message is compared, which leaves room for text around it, such
            // as a path that differs on each run.
            QVERIFY2(e.Message().contains(message), qPrintable(e.Message()));
        }
        // A failed load must leave no picture behind.
        QVERIFY(image.Picture().isNull());
    }

    void aBannerIsDrawnAtItsOwnSizeFromTheCorner() {
        QTemporaryDir dir;
        QImage picture(600, 40, QImage::Format_RGB32);
        picture.fill(Qt::white);
        picture.setPixel(599, 39, qRgb(255, 0, 0));
        picture.setPixel(10, 5, qRgb(0, 0, 0));
        GifWriter::Write(dir.filePath("b.gif"), picture);
        TImage image(nullptr);
        // The control is smaller than the picture both ways, so drawing has to cut and not shrink.
        // Scaled to fit, the black pixel at (10, 5) would land near (7, 3); centred, it would fall
        // outside the control altogether.
        image.resize(448, 25);
        image.LoadFromFile(dir.filePath("b.gif"));
        // grab() renders the widget without showing it. The size check below assumes a device
        // pixel ratio of 1.
        const QImage shown = image.grab().toImage();
        QCOMPARE(shown.size(), QSize(448, 25));
        QCOMPARE(QColor(shown.pixel(10, 5)), QColor(Qt::black));  // not scaled, not moved
    }
};

QTEST_MAIN(ControlsTest)
#include "ControlsTest.moc"
