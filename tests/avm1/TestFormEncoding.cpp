// How loaded text files are read when the movie asks for the system's code
// page: the encoding is told from the bytes.
#include <QtTest>

#include "platform/swf/avm1/FormEncoding.h"

using namespace swf::avm1;

class TestFormEncoding : public QObject {
    Q_OBJECT
  private slots:
    void codepageTextTellsTheEncoding_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8") << QByteArray("a=\xC3\x84\xE7\x89\x87")
                               << QString::fromUtf8("a=Ä片");
        QTest::newRow("UTF-8 with a byte-order mark")
            << QByteArray("\xEF\xBB\xBFx=1") << QStringLiteral("x=1");
        // Latin-1 letters would all be half-width katakana in Shift-JIS.
        QTest::newRow("Latin-1") << QByteArray("v=\xC4\xD6\xDC \xDF")
                                 << QString::fromUtf8("v=ÄÖÜ ß");
        QTest::newRow("Windows-1252 quotes")
            << QByteArray("q=\x93hi\x94") << QString::fromUtf8("q=\u201Chi\u201D");
        QTest::newRow("a Shift-JIS lead byte without its pair")
            << QByteArray("s=\x95") << QString::fromUtf8("s=\u2022");
    }
    void codepageTextTellsTheEncoding() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(FormEncoding::codepageText(bytes), text);
    }

    // Where the system has a Shift-JIS decoder, two-byte letters read as it.
    void shiftJisLettersAreRead() {
        if (!QStringDecoder("Shift_JIS").isValid()) QSKIP("no Shift-JIS decoder here");
        QCOMPARE(FormEncoding::codepageText(QByteArray("k=\x95\xD0\x89\xBC\x96\xBC")),
                 QString::fromUtf8("k=片仮名"));
    }
};

QTEST_GUILESS_MAIN(TestFormEncoding)
#include "TestFormEncoding.moc"
