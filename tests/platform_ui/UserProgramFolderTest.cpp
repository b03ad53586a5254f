// Installed for the whole system, each user runs on a program folder of their
// own: data0 their copy, everything else linked to the shared sample.

#include <QtTest>

#include "platform/ui/UserProgramFolder.h"
#include "tests/support/EnvironmentVariableGuard.h"

namespace {
// Creates missing parent folders and replaces existing content. Opening a symbolic link would
// write to its target, so a test must remove a link before it puts a file of its own in that
// place. A failed QVERIFY leaves only this helper and marks the test as failed.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, which is why the tests compare against content that
// is not empty.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An installed tree: <prefix>/bin for the program, <prefix>/share/shizi the
// sample folder.
struct InstalledTree {
    // The whole tree is deleted with this object, so links into it are good only while the
    // InstalledTree lives.
    QTemporaryDir prefix;
    // Both paths end in a separator, so names can be appended directly.
    QString Bin() const { return prefix.path() + "/bin/"; }
    QString Sample() const { return prefix.path() + "/share/shizi/"; }
    // The sample gets one file to be copied, one folder and one plain file, so the linking of both
    // kinds of entry can be checked.
    InstalledTree() {
        QDir().mkpath(Bin());
        WriteFile(Sample() + "data0", "sample data0");
        WriteFile(Sample() + "data/bjflash.swf", "intro");
        WriteFile(Sample() + "help.chm", "ITSF");
    }
};
}  // namespace

class UserProgramFolderTest : public QObject {
    Q_OBJECT
  private slots:
    void installedTreeIsRecognised_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("installed");
        QTest::newRow("program in bin, sample in share") << "installed" << true;
        QTest::newRow("data0 beside the program, as the build makes") << "own folder" << false;
        QTest::newRow("no sample installed") << "no sample" << false;
        QTest::newRow("a sample folder without data0") << "sample without data0" << false;
    }
    void installedTreeIsRecognised() {
        QFETCH(QString, layout);
        QFETCH(bool, installed);
        InstalledTree tree;
        // Every layout starts as a complete installation and is then altered in one respect, so a
        // row that is not recognised fails for that reason alone.
        if (layout == "own folder") WriteFile(tree.Bin() + "data0", "own");
        if (layout == "no sample") QDir(tree.Sample()).removeRecursively();
        if (layout == "sample without data0") QFile::remove(tree.Sample() + "data0");
        const QString sample = UserProgramFolder::InstalledSample(tree.Bin());
        // No installation is reported as an empty string, and a found one as the sample path with
        // its closing separator.
        QCOMPARE(sample, installed ? tree.Sample() : QString());
        // The folder given without its separator is the same folder.
        QCOMPARE(UserProgramFolder::InstalledSample(tree.Bin().chopped(1)), sample);
    }

    void folderFollowsXdgDataHome_data() {
        QTest::addColumn<QByteArray>("xdgDataHome");
        QTest::addColumn<QString>("expected");  // "~" stands for $HOME
        QTest::newRow("set") << QByteArray("/srv/data/") << "/srv/data/shizi/";
        QTest::newRow("unset: the default") << QByteArray() << "~/.local/share/shizi/";
        // The XDG base directory rules count a relative path as invalid, so the default under the
        // home folder applies.
        QTest::newRow("relative: ignored") << QByteArray("data") << "~/.local/share/shizi/";
    }
    void folderFollowsXdgDataHome() {
        QFETCH(QByteArray, xdgDataHome);
        QFETCH(QString, expected);
        // The quote, the space and the Chinese characters must all come through into the path
        // unchanged.
        const EnvironmentVariableGuard home("HOME", QByteArray("/home/it's 识字"));
        // A null byte array stands for a variable that is not set and is passed on as nullopt,
        // unlike an empty value. Both guards are named objects, so they last until the path has
        // been compared.
        const EnvironmentVariableGuard xdg(
            "XDG_DATA_HOME",
            xdgDataHome.isNull() ? std::nullopt : std::optional<QByteArray>(xdgDataHome));
        QCOMPARE(UserProgramFolder::Path(), expected.replace("~", "/home/it's 识字"));
    }

    void firstStartMakesTheFolder() {
        InstalledTree tree;
        QTemporaryDir home;
        // Neither "a" nor "b" exists yet, so the parents have to be made as well.
        const QString folder = home.path() + "/a/b/shizi/";
        // Prepare returns an empty string on success and the error text otherwise.
        QCOMPARE(UserProgramFolder::Prepare(tree.Sample(), folder), QString());
        QCOMPARE(ReadFile(folder + "data0"), QByteArray("sample data0"));
        // It must be a real copy: the program writes to data0, and through a link it would change
        // the sample that users share.
        QVERIFY(!QFileInfo(folder + "data0").isSymLink());
        // Qt reports the owner's rights twice here, as owner and as current user. Together the
        // flags mean read and write for the owner and nothing for group or others.
        QCOMPARE(QFileInfo(folder + "data0").permissions(),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        for (const char* name : {"data", "help.chm"}) {
            QVERIFY2(QFileInfo(folder + name).isSymLink(), qPrintable(name));
            QCOMPARE(QFileInfo(folder + name).symLinkTarget(), tree.Sample() + name);
        }
        // Reached through the link to the folder, which shows that a single link serves everything
        // beneath it.
        QCOMPARE(ReadFile(folder + "data/bjflash.swf"), QByteArray("intro"));
        // No partly written copy may be left under the temporary name.
        QVERIFY(!QFileInfo::exists(folder + "data0.part"));
    }

    void laterStartsKeepTheUsersFiles_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("data0 written by the program") << "data0";
        QTest::newRow("a link into an older installation") << "stale link";
        QTest::newRow("the user's own help file") << "own help";
        QTest::newRow("a link the user removed") << "removed link";
        QTest::newRow("a new entry in the sample") << "new entry";
    }
    void laterStartsKeepTheUsersFiles() {
        QFETCH(QString, change);
        InstalledTree tree;
        QTemporaryDir home;
        const QString folder = home.path() + "/shizi/";
        // The first start builds the folder. Each row then changes something and the second call
        // below has to cope with it.
        QCOMPARE(UserProgramFolder::Prepare(tree.Sample(), folder), QString());
        WriteFile(folder + "data0", "the user's marks");
        if (change == "stale link") {
            QFile::remove(folder + "data");
            // The target does not exist, as when an older installation has been removed.
            QVERIFY(QFile::link(home.path() + "/old/data", folder + "data"));
        }
        if (change == "own help") {
            // The link goes first, since writing through it would alter the sample's help file.
            QFile::remove(folder + "help.chm");
            WriteFile(folder + "help.chm", "own");
        }
        if (change == "removed link") QFile::remove(folder + "data");
        if (change == "new entry") WriteFile(tree.Sample() + "manual.pdf", "pdf");
        // The sample's data0 now differs too, so copying it again would be noticed in every row.
        WriteFile(tree.Sample() + "data0", "a newer sample");

        QCOMPARE(UserProgramFolder::Prepare(tree.Sample(), folder), QString());
        QCOMPARE(ReadFile(folder + "data0"), QByteArray("the user's marks"));
        // Holds for all rows: a stale link is pointed at the present sample, a removed one is made
        // again and a good one is kept.
        QCOMPARE(QFileInfo(folder + "data").symLinkTarget(), tree.Sample() + "data");
        // A real file in a link's place belongs to the user and is not replaced.
        if (change == "own help")
            QCOMPARE(ReadFile(folder + "help.chm"), QByteArray("own"));
        else
            QCOMPARE(QFileInfo(folder + "help.chm").symLinkTarget(), tree.Sample() + "help.chm");
        if (change == "new entry")
            QCOMPARE(QFileInfo(folder + "manual.pdf").symLinkTarget(),
                     tree.Sample() + "manual.pdf");
    }

    void aFolderThatCannotBeMadeIsReported() {
        InstalledTree tree;
        QTemporaryDir home;
        // A plain file stands where a parent folder is needed, so creation fails whatever rights
        // the test runs with.
        WriteFile(home.path() + "/file", "in the way");
        const QString error =
            UserProgramFolder::Prepare(tree.Sample(), home.path() + "/file/shizi/");
        // The message must name the folder, so the user can tell which path is the trouble.
        QVERIFY2(error.contains(home.path() + "/file/shizi"), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(UserProgramFolderTest)
#include "UserProgramFolderTest.moc"
