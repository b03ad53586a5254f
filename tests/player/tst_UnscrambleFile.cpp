/*
 * Runs UnscrambleFile on files in a temporary folder and checks the bytes, the messages and the
 * kind of file it leaves. An output byte is the input byte XORed with a key byte chosen by the
 * offset, so a second run with the same key gives the input back. The tests share one folder and
 * reuse names such as out and movie.swf, so a test that depends on what lies at the destination
 * first removes it or writes it.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "database/InstallationSettings.h"
#include "player/UnscrambleFile.h"
#include "tests/support/DesktopRecorder.h"

namespace {

// Compared in full with the recorded messages, so a change of wording in UnscrambleFile has to be
// made here too.
const QString kCannotOpenSource = QStringLiteral("不能打开当前的这个文件");
const QString kCannotOpenDestination = QStringLiteral("不能打开或建立输出文件");
// High bytes catch a key byte taken as a negative char.
const QByteArray kHighKey("\xff\x80\x7f\x01\xa5Z", 6);

// 37 is odd, so the byte values run through all 256 before they repeat: 11, 48, 85 and so on. A
// byte taken from a neighbouring offset therefore shows up as wrong.
QByteArray Pattern(int length) {
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 37 + 11) & 0xff);
    return bytes;
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A missing file and an empty one both give an empty array; where the difference matters, the test
// asks QFile::exists as well.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The key position of offset i, as the movies were scrambled: a cycle of
// seven offsets over a six-byte key, key byte 0 serving the last two.
int KeyPosition(int i) {
    // Offset 8 gives position 1, where a plain i % 6 would give 2.
    static const int kCycle[7] = {0, 1, 2, 3, 4, 5, 0};
    return kCycle[i % 7];
}

// The figure includes descriptors the process holds anyway, so only the comparison of two calls
// means something.
int OpenDescriptors() {
    return static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).count());
}

}  // namespace

class UnscrambleFileTest : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir dir_;
    QString Path(const char* name) const { return dir_.filePath(QLatin1String(name)); }
    void Transform(const QString& source, const QByteArray& key, const QString& destination) {
        // The encoded names are temporaries that live until the call returns, so the pointers are
        // good only during it.
        UnscrambleFile(QFile::encodeName(source).constData(), key.constData(),
                       QFile::encodeName(destination).constData());
    }

  private slots:
    void combinesEachByteWithTheKeyByteOfItsOffset_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("key");
        const QByteArray movieKey(installation::MovieKey);
        // Taking the key by i % 6 would agree up to offset 6 and first differ at offset 7, so
        // eight bytes are the shortest input that tells the two apart.
        const std::pair<const char*, int> lengths[] = {
            {"empty", 0},           {"one byte", 1},        {"one key length", 6},
            {"one cycle", 7},       {"cycle and one", 8},   {"two cycles less one", 13},
            {"two cycles", 14},     {"multiple of 6", 12},  {"multiple of 7", 21},
            {"multiple of 42", 42}, {"a few KB", 4096 + 5}, {"past a stream buffer", 70001},
        };
        for (const auto& [name, length] : lengths) QTest::newRow(name) << length << movieKey;
        QTest::newRow("high key bytes, 8") << 8 << kHighKey;
        QTest::newRow("high key bytes, 4 KB") << 4099 << kHighKey;
    }
    void combinesEachByteWithTheKeyByteOfItsOffset() {
        QFETCH(int, length);
        QFETCH(QByteArray, key);
        const QByteArray input = Pattern(length);
        Write(Path("movie.swf"), input);
        Transform(Path("movie.swf"), key, Path("out.dll"));
        const QByteArray output = Read(Path("out.dll"));
        QCOMPARE(output.size(), input.size());
        // Compared byte by byte so that a failure names the offset and the key position.
        for (int i = 0; i < length; ++i)
            if (output[i] != static_cast<char>(input[i] ^ key[KeyPosition(i)]))
                QFAIL(qPrintable(QStringLiteral("offset %1 is not combined with key byte %2")
                                     .arg(i)
                                     .arg(KeyPosition(i))));
        Transform(Path("out.dll"), key, Path("back.swf"));
        QCOMPARE(Read(Path("back.swf")), input);
    }

    void eightBytesUseKeyPositionsZeroToFiveThenZeroTwice() {
        const QByteArray key("ABCDEF");
        // Zero bytes let the key itself appear in the output. The expected text is written out
        // rather than taken from KeyPosition, so a mistake in that helper cannot hide here.
        Write(Path("zeros"), QByteArray(8, '\0'));
        Transform(Path("zeros"), key, Path("out"));
        QCOMPARE(Read(Path("out")), QByteArray("ABCDEFAA"));
    }

    // Bytes a text-mode stream would translate or stop at, in the input and
    // in the output.
    void lineEndsAndEndOfTextBytesPassThrough() {
        // The length is given because the first byte is zero, where a plain C string would end.
        const QByteArray special("\x00\x0a\x0d\x1a", 4);
        const QByteArray key(installation::MovieKey);
        QByteArray input;
        // 4 and 7 have no common factor, so 28 bytes bring each special byte to each of the seven
        // places in the key cycle.
        for (int i = 0; i < 28; ++i) input.append(special[i % 4]);
        QByteArray producingSpecial(input.size(), '\0');
        for (int i = 0; i < input.size(); ++i)
            producingSpecial[i] = static_cast<char>(input[i] ^ key[KeyPosition(i)]);
        Write(Path("in"), input);
        Write(Path("in2"), producingSpecial);
        Transform(Path("in"), key, Path("out"));
        Transform(Path("in2"), key, Path("out2"));
        QCOMPARE(Read(Path("out")), producingSpecial);
        QCOMPARE(Read(Path("out2")), input);
    }

    void replacesAnExistingDestination() {
        // The long file goes first: a destination that was not emptied would still have 5000 bytes
        // after the second run.
        Write(Path("long"), Pattern(5000));
        Write(Path("short"), Pattern(10));
        Transform(Path("long"), installation::MovieKey, Path("out"));
        Transform(Path("short"), installation::MovieKey, Path("out"));
        QCOMPARE(Read(Path("out")).size(), 10);
    }

    void reportsFilesItCannotOpen_data() {
        QTest::addColumn<bool>("sourceExists");
        QTest::addColumn<bool>("destinationWritable");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("missing source") << false << true << QStringList{kCannotOpenSource};
        QTest::newRow("unwritable destination")
            << true << false << QStringList{kCannotOpenDestination};
        // Two messages mean that a source that fails to open does not keep the destination from
        // being tried.
        QTest::newRow("both, in order")
            << false << false << QStringList{kCannotOpenSource, kCannotOpenDestination};
    }
    void reportsFilesItCannotOpen() {
        QFETCH(bool, sourceExists);
        QFETCH(bool, destinationWritable);
        QFETCH(QStringList, messages);
        DesktopRecorder desktop;
        const QString source = sourceExists ? Path("present") : Path("absent");
        if (sourceExists) Write(source, Pattern(100));
        // A missing parent folder stops even a user whom file permissions would not.
        const QString destination =
            destinationWritable ? Path("dest") : Path("no-such-folder/dest");
        // The first row leaves an empty dest in the shared folder; it must go so that the later
        // check sees only this call's result.
        QFile::remove(destination);
        // Counted after the test's own files are closed, so a descriptor left open on a failing
        // path shows as a difference.
        const int descriptors = OpenDescriptors();
        Transform(source, installation::MovieKey, destination);
        QCOMPARE(desktop.Texts(), messages);
        QCOMPARE(OpenDescriptors(), descriptors);
        // A missing source still leaves an empty destination behind.
        QCOMPARE(QFile::exists(destination), destinationWritable);
        if (destinationWritable) QCOMPARE(Read(destination), QByteArray());
        if (sourceExists) QCOMPARE(Read(source), Pattern(100));
    }

    // Whatever lies at the destination's name beforehand, the result is a
    // new file that only its owner can read; a symbolic link there is
    // replaced, and the file it points to is neither written nor emptied.
    void destinationIsMadeAnewForTheUserAlone_data() {
        QTest::addColumn<QString>("found");
        QTest::newRow("nothing") << "nothing";
        QTest::newRow("an old copy open to all") << "file 0666";
        QTest::newRow("link to another file") << "link";
        QTest::newRow("link to a file not there yet") << "dangling link";
    }
    void destinationIsMadeAnewForTheUserAlone() {
        QFETCH(QString, found);
        DesktopRecorder desktop;
        const QString destination = Path("devuvav.dll");
        const QString victim = Path("victim");
        // Removes a link left by an earlier row, not the file it points to; the victim needs its
        // own removal.
        QFile::remove(destination);
        QFile::remove(victim);
        if (found == QStringLiteral("file 0666")) {
            Write(destination, Pattern(300));
            // Set explicitly, since the process's umask may hold back some of these bits when the
            // file is created.
            QVERIFY(chmod(QFile::encodeName(destination), 0666) == 0);
        } else if (found.endsWith(QStringLiteral("link"))) {
            // For the dangling link the victim is not written, so the link points at nothing.
            if (found == QStringLiteral("link")) Write(victim, QByteArray("must stay as it is"));
            QVERIFY(QFile::link(victim, destination));
        }
        Write(Path("movie.swf"), Pattern(50));
        Transform(Path("movie.swf"), installation::MovieKey, destination);
        QVERIFY(desktop.Texts().isEmpty());
        struct stat info {};
        // lstat looks at the name itself; stat would follow a surviving link and report its target
        // as a regular file.
        QVERIFY(lstat(QFile::encodeName(destination), &info) == 0);
        QVERIFY(S_ISREG(info.st_mode));
        // 0077 covers read, write and execute for group and others; none of these bits may be set.
        QCOMPARE(info.st_mode & 0077, 0u);
        QCOMPARE(Read(destination).size(), 50);
        if (found == QStringLiteral("link"))
            QCOMPARE(Read(victim), QByteArray("must stay as it is"));
        // Writing through the link would have created the victim.
        if (found == QStringLiteral("dangling link")) QVERIFY(!QFile::exists(victim));
    }
};

QTEST_GUILESS_MAIN(UnscrambleFileTest)
#include "tst_UnscrambleFile.moc"
