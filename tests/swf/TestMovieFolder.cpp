/*
 * Builds a small folder tree on disk and asks MovieFolder for names in it. init() lays out the
 * tree, and folder() then opens the movie folder inside the current one. One table lists names
 * that must give exact bytes, the other names that must give no value at all.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/swf/MovieFolder.h"

using namespace swf;

namespace {
void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
}  // namespace

// What a movie may load by name: files beside it or below, nothing else,
// whatever the name it writes.
class TestMovieFolder : public QObject {
    Q_OBJECT
  private slots:
    // Assigning base_ destroys the previous QTemporaryDir, which removes its tree. The movie
    // folder sits one level below the temporary root, so secret.txt is outside it yet only one
    // parent step away.
    void init() {
        base_ = std::make_unique<QTemporaryDir>();
        QDir root(base_->path());
        QVERIFY(root.mkpath("movie/sub"));
        write(root.filePath("movie/vars.txt"), "a=1");
        write(root.filePath("movie/sub/deep.txt"), "deep");
        write(root.filePath("secret.txt"), "secret");
        QVERIFY(QFile::link(root.filePath("secret.txt"), root.filePath("movie/link.txt")));
        // This link leads to the folder above the movie, so "up/secret.txt" gets out without a
        // parent step in its name.
        QVERIFY(QFile::link(root.path(), root.filePath("movie/up")));
    }

    void readsFilesInsideTheFolder_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("beside") << "vars.txt" << QByteArray("a=1");
        QTest::newRow("dot step") << "./vars.txt" << QByteArray("a=1");
        QTest::newRow("below") << "sub/deep.txt" << QByteArray("deep");
        QTest::newRow("backslashes") << "sub\\deep.txt" << QByteArray("deep");
        // The parent steps stand after the question mark; they go with the query and must not get
        // the name refused.
        QTest::newRow("query dropped") << "vars.txt?x=1&y=../../z" << QByteArray("a=1");
    }
    void readsFilesInsideTheFolder() {
        QFETCH(QString, url);
        QFETCH(QByteArray, bytes);
        std::optional<QByteArray> got = folder().read(url);
        QVERIFY(got.has_value());
        QCOMPARE(*got, bytes);
    }

    void refusesEveryWayOut_data() {
        QTest::addColumn<QString>("url");
        QString secret = QDir(base_->path()).filePath("secret.txt");
        QTest::newRow("parent step") << "../secret.txt";
        // Starts in a folder that exists, then climbs two levels: sub, movie, root.
        QTest::newRow("parent step inside") << "sub/../../secret.txt";
        QTest::newRow("backslash parent") << "..\\secret.txt";
        QTest::newRow("absolute") << secret;
        QTest::newRow("file scheme") << "file://" + secret;
        QTest::newRow("web address") << "http://example.org/vars.txt";
        QTest::newRow("drive letter") << "C:\\secret.txt";
        QTest::newRow("link out of the folder") << "link.txt";
        QTest::newRow("through a linked folder") << "up/secret.txt";
        QTest::newRow("the folder itself") << ".";
        QTest::newRow("empty") << "";
        QTest::newRow("missing") << "absent.txt";
        QTest::newRow("a folder") << "sub";
        // The part before the zero is a real file, so a name cut short there would wrongly be
        // read.
        QTest::newRow("nul byte") << QString("vars.txt") + QChar(0) + "x";
    }
    void refusesEveryWayOut() {
        QFETCH(QString, url);
        QVERIFY(!folder().read(url).has_value());
    }

    // A movie built in memory has no folder and reads nothing.
    void noFolderReadsNothing() { QVERIFY(!MovieFolder().read("vars.txt").has_value()); }

  private:
    // Uses the tree of the latest init(), so it must not be called before that has run.
    MovieFolder folder() const { return MovieFolder(QDir(base_->path()).filePath("movie")); }
    std::unique_ptr<QTemporaryDir> base_;
};

QTEST_GUILESS_MAIN(TestMovieFolder)
#include "TestMovieFolder.moc"
