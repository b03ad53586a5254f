#include <QDir>
#include <QFile>
#include <QtTest>
#include <limits>

#include "app/ProgramFiles.h"
#include "app/Unit1.h"
#include "database/InstallationSettings.h"
#include "database/WorkingSettings.h"
#include "platform/flash/TShockwaveFlash.h"
#include "platform/ui/Guard.h"
#include "platform/ui/TTimer.h"
#include "player/Uniterge.h"
#include "player/UnscrambleFile.h"
#include "tests/player/LearningWindowFixture.h"

// What a damaged or hostile row of the character table can do to the play
// step: its 文件名 never reaches a file outside the data folder, and its 秒数
// never turns into a short countdown.

namespace {

const QString kCannotOpenSource = QStringLiteral("box:不能打开当前的这个文件");
const QByteArray kSecret("secret bytes outside the data folder");

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray Unscrambled(const QString& path, const QString& restored) {
    UnscrambleFile(QFile::encodeName(path).constData(), installation::MovieKey,
                   QFile::encodeName(restored).constData());
    return Read(restored);
}

}  // namespace

class CharacterRowLimitsTest : public QObject {
    Q_OBJECT
  private:
    std::unique_ptr<LearningWindowFixture> fixture_;

    void Make(const QVariant& seconds) {
        std::vector<CharacterRow> rows = LearningWindowFixture::Characters({QStringLiteral("一")});
        rows[0].seconds = seconds;
        fixture_ = std::make_unique<LearningWindowFixture>(rows);
    }
    // The learning window with its show steps run, and with them one play
    // step, without the further plays a focus change adds.
    TFormerge& Show() {
        Formerge = new TFormerge(Form1);
        Guard::Run([] { Formerge->FormShow(Formerge); });
        return *Formerge;
    }
    // Stored as pieces joined by char(0), so that a NUL inside the name is
    // kept; checked byte for byte.
    void StoreFileName(const QString& fileName) {
        const QStringList pieces = fileName.split(QChar(u'\0'));
        QVariantList values(pieces.begin(), pieces.end());
        fixture_->Folder().Execute(QStringLiteral("UPDATE 表1 SET 文件名=") +
                                       QStringList(pieces.size(), QStringLiteral("?"))
                                           .join(QStringLiteral(" || char(0) || ")),
                                   values);
        QCOMPARE(
            fixture_->Folder().Query(QStringLiteral("SELECT hex(文件名) FROM 表1")).at(0).at(0),
            QVariant(QString::fromLatin1(fileName.toUtf8().toHex().toUpper())));
    }
    QString TemporaryMovie() const {
        return fixture_->Folder().TemporaryFolder() + QStringLiteral("devuvav.dll");
    }

  private slots:
    void init() {
        ResetWorkingSettings();
        RangeLevel = 1;
        SelectedCount = 0;
    }
    void cleanup() { fixture_.reset(); }

    // Each name that could lead out of the data folder has a file waiting at
    // the place it leads to, relative to the program folder.
    void movieNamesStayInTheDataFolder_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("planted");
        QTest::addColumn<bool>("plays");
        const QString nul(QChar(u'\0'));
        QTest::newRow("plain") << "m1"
                               << "data/m1.swf" << true;
        QTest::newRow("Chinese") << "一字"
                                 << "data/一字.swf" << true;
        QTest::newRow("dots inside a name") << "a.b.c"
                                            << "data/a.b.c.swf" << true;
        QTest::newRow("up and out") << "../outside"
                                    << "outside.swf" << false;
        QTest::newRow("two up") << "../../shizi-row-limits/outside"
                                << "../shizi-row-limits/outside.swf" << false;
        QTest::newRow("down and up") << "sub/../../outside"
                                     << "outside.swf" << false;
        QTest::newRow("a subfolder") << "sub/m1"
                                     << "data/sub/m1.swf" << false;
        QTest::newRow("absolute") << "/etc/hostname"
                                  << "data/etc/hostname.swf" << false;
        QTest::newRow("backslash") << "..\\outside"
                                   << "data/..\\outside.swf" << false;
        QTest::newRow("dots alone") << ".."
                                    << "data/...swf" << false;
        QTest::newRow("NUL cuts the extension") << "../secret" + nul << "secret" << false;
        QTest::newRow("NUL inside the folder") << "m1.swf" + nul + "x"
                                               << "data/m1.swf" << false;
    }
    void movieNamesStayInTheDataFolder() {
        QFETCH(QString, fileName);
        QFETCH(QString, planted);
        QFETCH(bool, plays);
        Make(600);
        StoreFileName(fileName);
        if (QTest::currentTestFailed()) return;
        const QString plantedPath = QDir::cleanPath(fixture_->Folder().Folder() + planted);
        QScopeGuard removePlanted([&] {
            QFile::remove(plantedPath);
            if (planted.startsWith(QStringLiteral("../")))
                QDir().rmdir(QFileInfo(plantedPath).path());
        });
        Write(plantedPath, kSecret);
        TFormerge& window = Show();
        const QString restored = fixture_->Folder().Folder() + QStringLiteral("restored");
        if (plays) {
            QVERIFY(fixture_->Desktop().Events().isEmpty());
            QCOMPARE(Unscrambled(TemporaryMovie(), restored), kSecret);
            QCOMPARE(window.ShockwaveFlash1->Movie(), ProgramFiles::CharacterMovie(fileName));
            QVERIFY(window.ShockwaveFlash1->HasMovie());
        } else {
            // As a missing movie: the message, an empty copy, an empty player.
            QCOMPARE(fixture_->Desktop().Events(), QStringList{kCannotOpenSource});
            QVERIFY(QFileInfo(TemporaryMovie()).isFile());
            QCOMPARE(Read(TemporaryMovie()), QByteArray());
            QCOMPARE(window.ShockwaveFlash1->Movie(), QString());
            QVERIFY(!window.ShockwaveFlash1->HasMovie());
            QVERIFY(window.BitBtn3->isHidden());
        }
        QCOMPARE(Read(plantedPath), kSecret);
    }

    // The countdown the play step sets for a character's 秒数: held at the
    // longest the timer has instead of wrapping round, and never fired when
    // negative, as the timer treats any interval below 1.
    void secondsBecomeTheCountdown_data() {
        constexpr int kLongest = std::numeric_limits<int>::max();
        constexpr int kMost = std::numeric_limits<int>::min();
        QTest::addColumn<qlonglong>("seconds");
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("counting");
        QTest::newRow("ten minutes") << 600LL << 600000 << true;
        QTest::newRow("longest that fits") << 2147483LL << 2147483000 << true;
        QTest::newRow("just past the longest") << 2147484LL << kLongest << true;
        QTest::newRow("wraps to 704 ms unless held") << 4294968LL << kLongest << true;
        QTest::newRow("largest integer") << 2147483647LL << kLongest << true;
        QTest::newRow("zero") << 0LL << 0 << false;
        QTest::newRow("minus one") << -1LL << -1000 << false;
        QTest::newRow("wraps to positive unless held") << -2147484LL << kMost << false;
        QTest::newRow("smallest integer") << -2147483648LL << kMost << false;
    }
    void secondsBecomeTheCountdown() {
        QFETCH(qlonglong, seconds);
        QFETCH(int, interval);
        QFETCH(bool, counting);
        Make(seconds);
        TFormerge& window = Show();
        QCOMPARE(SecondsPerCharacter, static_cast<int32_t>(seconds));
        QVERIFY(window.Timer1->Enabled());
        QCOMPARE(window.Timer1->Interval(), interval);
        QCOMPARE(window.Timer1->Counting(), counting);
    }
};

QTEST_MAIN(CharacterRowLimitsTest)
#include "tst_CharacterRowLimits.moc"
