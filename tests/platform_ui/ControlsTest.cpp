#include <QRadioButton>
#include <QtTest>

#include "platform/ui/Exception.h"
#include "platform/ui/ProgramFolder.h"
#include "platform/ui/TEdit.h"
#include "platform/ui/TImage.h"
#include "platform/ui/TRadioGroup.h"
#include "platform/ui/TempFolder.h"
#include "tests/support/EnvironmentVariableGuard.h"
#include "tests/support/GifWriter.h"
#include "tests/support/ProgramFolderOverride.h"

class ControlsTest : public QObject {
    Q_OBJECT
  private slots:
    void programFolderEndsInASeparator() {
        const QString folder = ProgramFolder::Path();
        QVERIFY(folder.endsWith(u'/'));
        QCOMPARE(folder + "test_controls", QCoreApplication::applicationFilePath());
        // Data paths append a text that starts with a separator: doubled, and still valid.
        QVERIFY(QFileInfo(folder + "/test_controls").isFile());
        const ProgramFolderOverride override("/opt/shizi");
        QCOMPARE(ProgramFolder::Path(), QString("/opt/shizi/"));
    }

    void temporaryFolderKeepsTheEnvironmentsFolder_data() {
        QTest::addColumn<QByteArray>("tmpdir");
        QTest::addColumn<QString>("path");
        QTest::newRow("named") << QByteArray("/var/tmp/kids") << "/var/tmp/kids/";
        QTest::newRow("already ending in a separator") << QByteArray("/var/tmp/") << "/var/tmp/";
        QTest::newRow("missing folder kept as given")
            << QByteArray("/no/such/dir") << "/no/such/dir/";
        QTest::newRow("none") << QByteArray() << "/tmp/";
    }
    void temporaryFolderKeepsTheEnvironmentsFolder() {
        QFETCH(QByteArray, tmpdir);
        QFETCH(QString, path);
        const EnvironmentVariableGuard environment(
            "TMPDIR", tmpdir.isEmpty() ? std::nullopt : std::optional<QByteArray>(tmpdir));
        QCOMPARE(TempFolder::Path(), path);
    }

    void enterIsSeenByKeyDownAndNeverTyped() {
        TEdit edit("1", nullptr);
        QStringList seen;
        edit.OnKeyDown = [&](int& key, Qt::KeyboardModifiers shift) {
            if (key == 13) seen << QString("down%1").arg(shift & Qt::ShiftModifier ? "+shift" : "");
        };
        edit.OnKeyPress = [&](QChar& key) {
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
        QTest::newRow("above the last is the last") << -1 << 9 << 6 << 1;
        QTest::newRow("below -1 is none") << 3 << -5 << -1 << 0;
        QTest::newRow("none stays none") << -1 << -1 << -1 << 0;
    }
    void radioGroupClampsAndRaisesOnlyOnAChange() {
        QFETCH(int, start);
        QFETCH(int, set);
        QFETCH(int, index);
        QFETCH(int, clicks);
        TRadioGroup group("range", {"a", "b", "c", "d", "e", "f", "g"}, nullptr);
        group.SetItemIndex(start);
        int raised = 0;
        group.OnClick = [&] { ++raised; };
        group.SetItemIndex(set);
        QCOMPARE(group.ItemIndex(), index);
        QCOMPARE(raised, clicks);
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
            QVERIFY2(e.Message().contains(message), qPrintable(e.Message()));
        }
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
        image.resize(448, 25);
        image.LoadFromFile(dir.filePath("b.gif"));
        const QImage shown = image.grab().toImage();
        QCOMPARE(shown.size(), QSize(448, 25));
        QCOMPARE(QColor(shown.pixel(10, 5)), QColor(Qt::black));  // not scaled, not moved
    }
};

QTEST_MAIN(ControlsTest)
#include "ControlsTest.moc"
