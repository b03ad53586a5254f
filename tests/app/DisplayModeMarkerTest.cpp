/*
 * Checks the small text file that remembers a display mode switch: where it lies, who may open it,
 * which contents are accepted and how links are treated. Most tests point XDG_RUNTIME_DIR at one
 * temporary folder, and init and cleanup set and drop that setting around each test. The folder
 * itself lasts for the whole run, so a marker written by one test is still there for the next, and
 * the tests use different file names or overwrite the contents first.
 */
#include <sys/stat.h>

#include <QtTest>

#include "app/DisplayModeMarker.h"
#include "tests/support/EnvironmentVariableGuard.h"

namespace {

// The first mode is the one switched from, the second the one switched to, matching the "from" and
// "to" lines of the file.
const ModeSwitch kSwitch{{1920, 1080, 60}, {1024, 768, 75}};

// A file that cannot be opened gives an empty array, which differs from the marker texts compared
// here.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Permission bits and owner as the file system holds them.
std::pair<unsigned, uid_t> ModeAndOwner(const QString& path) {
    // lstat describes a link itself and does not follow it, so a link in place of the file or
    // folder would show up in the comparison.
    struct stat info {};
    if (lstat(path.toLocal8Bit().constData(), &info) != 0) return {0, 0};
    // The mask drops the file type bits of st_mode and keeps the permissions with the setuid,
    // setgid and sticky bits. A failed lstat gives mode 0, which matches neither 0600 nor 0700.
    return {info.st_mode & 07777, info.st_uid};
}

}  // namespace

// The per-user file that tells a later start which mode on the display is
// ours and which was the user's.
class DisplayModeMarkerTest : public QObject {
    Q_OBJECT
    QTemporaryDir runtime_;
    // Optional so that the setting can start in init and end in cleanup, instead of lasting as
    // long as the test object.
    std::optional<EnvironmentVariableGuard> runtimeSetting_;

  private slots:
    // QTemporaryDir makes its folder accessible to the owner alone, which is what lets the marker
    // use it directly.
    void init() { runtimeSetting_.emplace("XDG_RUNTIME_DIR", runtime_.path().toUtf8()); }
    void cleanup() { runtimeSetting_.reset(); }

    void keptPerDisplayInTheRuntimeFolder_data() {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("local display") << ":0"
                                       << "shizi-display-mode-_0";
        // Colon, dot and slash each become an underscore, so a display name cannot add a folder
        // level: ":1.0" ends as "_1_0".
        QTest::newRow("screen of a display") << ":1.0"
                                             << "shizi-display-mode-_1_0";
        QTest::newRow("remote display") << "host/unix:10"
                                        << "shizi-display-mode-host_unix_10";
    }
    void keptPerDisplayInTheRuntimeFolder() {
        QFETCH(QString, display);
        QFETCH(QString, fileName);
        const auto marker = DisplayModeMarker::ForDisplay(display.toStdString());
        QVERIFY(marker);
        QCOMPARE(QString::fromStdString(marker->Path()), runtime_.filePath(fileName));
        QVERIFY(marker->Write(kSwitch));
        QCOMPARE(ModeAndOwner(runtime_.filePath(fileName)), std::make_pair(0600u, geteuid()));
    }

    void noDisplayNameNoMarker() { QVERIFY(!DisplayModeMarker::ForDisplay("")); }

    void readsBackOnlyWhatItWrote_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("readable");
        QTest::newRow("as written")
            << QByteArray("shizi display mode switch\nfrom 1920 1080 60\nto 1024 768 75\n") << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("another heading")
            << QByteArray("some other file\nfrom 1920 1080 60\nto 1024 768 75\n") << false;
        // The last line stops inside the height and has no rate. A half-written file must not pass
        // for a smaller mode.
        QTest::newRow("cut short")
            << QByteArray("shizi display mode switch\nfrom 1920 1080 60\nto 1024 7") << false;
        // One extra character after the last line break is enough to refuse the file.
        QTest::newRow("more after it")
            << QByteArray("shizi display mode switch\nfrom 1920 1080 60\nto 1024 768 75\nx")
            << false;
        // Worth its own row because common C and C++ parsing into an unsigned number accepts a
        // minus sign and wraps to a huge value.
        QTest::newRow("a negative size")
            << QByteArray("shizi display mode switch\nfrom -1920 1080 60\nto 1024 768 75\n")
            << false;
    }
    void readsBackOnlyWhatItWrote() {
        QFETCH(QByteArray, text);
        QFETCH(bool, readable);
        const DisplayModeMarker marker(runtime_.filePath("marker").toStdString());
        QFile file(runtime_.filePath("marker"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        const auto read = marker.Read();
        QCOMPARE(bool(read), readable);
        // The refused texts are done here; reading through the empty result below would be
        // undefined.
        if (!readable) return;
        QCOMPARE(read->from.width, 1920u);
        QCOMPARE(read->from.height, 1080u);
        QCOMPARE(read->from.frequency, 60u);
        QCOMPARE(read->to.width, 1024u);
        QCOMPARE(read->to.height, 768u);
        QCOMPARE(read->to.frequency, 75u);
        // Writing gives the same text back.
        QVERIFY(marker.Write(*read));
        QCOMPARE(Contents(runtime_.filePath("marker")), text);
        marker.Remove();
        QVERIFY(!marker.Read());
    }

    // A link planted at the marker's name is neither read through nor
    // written through: the file it points at stays as it was.
    void aPlantedLinkIsNotFollowed() {
        const QString target = runtime_.filePath("elsewhere");
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The target holds a text that would be accepted in a plain file, so the refusal below can
        // only come from the link.
        file.write("shizi display mode switch\nfrom 1920 1080 60\nto 1024 768 75\n");
        file.close();
        const QString name = runtime_.filePath("planted");
        QVERIFY(QFile::link(target, name));
        const DisplayModeMarker marker(name.toStdString());
        QVERIFY(!marker.Read());
        QVERIFY(marker.Write({{800, 600, 85}, {1024, 768, 60}}));
        // Write puts a regular file in the link's place, after which Read accepts the same name
        // again and returns the new 800 x 600.
        QVERIFY(!QFileInfo(name).isSymLink());
        QCOMPARE(Contents(target),
                 QByteArray("shizi display mode switch\nfrom 1920 1080 60\nto 1024 768 75\n"));
        QCOMPARE(marker.Read()->from.width, 800u);
    }

    // Without a private runtime folder the marker goes to a folder of the
    // user's own under /tmp, which nobody else may enter.
    void withoutARuntimeFolderAPrivateOne_data() {
        QTest::addColumn<bool>("runtimeFolderSet");
        QTest::newRow("no runtime folder") << false;
        QTest::newRow("a runtime folder others may enter") << true;
    }
    void withoutARuntimeFolderAPrivateOne() {
        QFETCH(bool, runtimeFolderSet);
        QTemporaryDir open;
        // Gives the folder mode 0705. It belongs to the right user, but others may list and enter
        // it, so it has to be passed over.
        QFile::setPermissions(open.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadOther | QFile::ExeOther);
        // Overrides the setting made in init. As a local it ends before cleanup drops the outer
        // one, so the two are undone in reverse order.
        const EnvironmentVariableGuard runtimeSetting(
            "XDG_RUNTIME_DIR",
            runtimeFolderSet ? std::optional<QByteArray>(open.path().toUtf8()) : std::nullopt);
        const auto marker = DisplayModeMarker::ForDisplay(":5");
        QVERIFY(marker);
        // The first path() takes the folder out of the marker's full path; folder.path() below is
        // then the parent of that folder.
        const QFileInfo folder(QFileInfo(QString::fromStdString(marker->Path())).path());
        QCOMPARE(folder.path(), QStringLiteral("/tmp"));
        QVERIFY(folder.isDir() && !folder.isSymLink());
        QCOMPARE(ModeAndOwner(folder.filePath()), std::make_pair(0700u, geteuid()));
    }
};

QTEST_GUILESS_MAIN(DisplayModeMarkerTest)
#include "DisplayModeMarkerTest.moc"
