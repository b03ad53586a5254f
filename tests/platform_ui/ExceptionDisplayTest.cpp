/*
 * Checks how error messages are worded for the user and how exceptions leaving a handler end up in
 * a message box. The wording is tested directly on strings. The guard is tested by running small
 * handlers through it while a recorder takes down the boxes, which must therefore exist before the
 * handler runs. A handler that throws yields false and one box; one that returns normally yields
 * true and none.
 */
#include <QtTest>

#include "platform/ui/Exception.h"
#include "platform/ui/ExceptionDisplay.h"
#include "platform/ui/Guard.h"
#include "tests/support/DesktopRecorder.h"

class ExceptionDisplayTest : public QObject {
    Q_OBJECT
  private slots:
    // A full stop is added only after a letter or a digit. The Chinese row ends in the digit 0 and
    // so gets one, while a closing quote, a bracket or an exclamation mark stays last.
    void fullStopRule_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "File not found"
                                << "File not found.";
        QTest::newRow("digit") << "Error 7"
                               << "Error 7.";
        QTest::newRow("chinese") << "复读次数不能为0"
                                 << "复读次数不能为0.";
        QTest::newRow("full stop already") << "Done."
                                           << "Done.";
        QTest::newRow("closing quote") << "Invalid value for field '复读次数'"
                                       << "Invalid value for field '复读次数'";
        QTest::newRow("exclamation") << "Stop!"
                                     << "Stop!";
        QTest::newRow("bracket") << "(none)"
                                 << "(none)";
        QTest::newRow("empty") << ""
                               << "";
    }
    void fullStopRule() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ExceptionDisplay::TextFor(message), shown);
    }

    void guardShowsWhatEscapesAHandler_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("program exception") << 0 << "Cannot open data0.";
        QTest::newRow("standard exception") << 1 << "bad thing.";
        // A thrown int carries no message, but a box is still shown, with empty text.
        QTest::newRow("anything else") << 2 << "";
    }
    void guardShowsWhatEscapesAHandler() {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        DesktopRecorder recorder;
        bool stepAfterThrow = false;
        const bool ok = Guard::Run([&] {
            if (kind == 0) throw Exception("Cannot open data0");
            if (kind == 1) throw std::runtime_error("bad thing");
            throw 42;
            stepAfterThrow = true;
        });
        QVERIFY(!ok);
        QVERIFY(!stepAfterThrow);
        // Comparing with a one-element list also proves that exactly one box was shown, which the
        // calls to front() below rely on.
        QCOMPARE(recorder.Texts(), QStringList{shown});
        QCOMPARE(recorder.Boxes().front().icon, MessageBoxRequest::Icon::Stop);
        // The caption is the application title: the program file's own name.
        QCOMPARE(recorder.Boxes().front().caption, QStringLiteral("test_exception_display"));
    }

    void guardLetsAQuietHandlerThrough() {
        DesktopRecorder recorder;
        int runs = 0;
        QVERIFY(Guard::Run([&] { ++runs; }));
        QCOMPARE(runs, 1);
        QVERIFY(recorder.Boxes().empty());
    }
};

QTEST_MAIN(ExceptionDisplayTest)
#include "ExceptionDisplayTest.moc"
