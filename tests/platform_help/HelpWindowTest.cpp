// The program's own help window over a real CHM file: contents, pages,
// links and pictures.

#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>

#include "platform/help/HelpWindow.h"
#include "tests/support/ChmFixture.h"

namespace {
// The search goes by type alone, through all levels of children, so it relies on the window
// holding a single text browser.
QTextBrowser* Browser(HelpWindow* window) {
    return window->findChild<QTextBrowser*>();
}

// Clicks the link whose text is given, where it is drawn.
void ClickLink(QTextBrowser* browser, const QString& text) {
    const QTextCursor found = browser->document()->find(text);
    QVERIFY2(!found.isNull(), qPrintable(text));
    QTextCursor middle(browser->document());
    // The middle of the match keeps the click off the link's edges: a three-character text found
    // at 10 to 13 is clicked at position 11.
    middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
    // cursorRect answers in viewport coordinates, which is why the click goes to the viewport and
    // not to the browser. Nothing scrolls here, so the link must already be in view.
    const QPoint at = browser->cursorRect(middle).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
}
}  // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ChmFixture> chm;

  private slots:
    void initTestCase() {
        // Runs once before the tests, which all share this one file. A skip raised here skips the
        // whole class, so a machine that cannot compile the sample reports no failures.
        chm = std::make_unique<ChmFixture>(ChmFixture::SampleHelp());
        if (!chm->Compiled()) QSKIP(qPrintable(chm->Error()));
    }
    // Runs after each test and each data row. Opening the same path again hands back the window
    // that is already open, so one left over would carry its page into the next test.
    void cleanup() {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<HelpWindow*>(window)) delete window;
    }

    void opensOnTheFirstTopicWithItsPicture() {
        HelpWindow* window = HelpWindow::Show(chm->Path());
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QString("第一页"));
        QCOMPARE(window->ShownPage(), QString("/index.html"));
        // The picture is asked for by the relative name a page would use, and its odd size of 7 by
        // 5 shows that the real image was decoded.
        const QVariant picture = Browser(window)->document()->resource(QTextDocument::ImageResource,
                                                                       QUrl("pictures/dot.png"));
        QCOMPARE(picture.value<QImage>().size(), QSize(7, 5));
    }

    void contentsListIsNested() {
        HelpWindow* window = HelpWindow::Show(chm->Path());
        auto* contents = window->findChild<QTreeWidget*>();
        QCOMPARE(contents->topLevelItemCount(), 1);
        QCOMPARE(contents->topLevelItem(0)->text(0), QString("入门"));
        QCOMPARE(contents->topLevelItem(0)->childCount(), 1);
        QCOMPARE(contents->topLevelItem(0)->child(0)->text(0), QString("第二页"));
    }

    void topicsAndLinksChangeThePage_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("a click on a topic") << "topic";
        QTest::newRow("a click on a link") << "link";
    }
    void topicsAndLinksChangeThePage() {
        QFETCH(QString, how);
        HelpWindow* window = HelpWindow::Show(chm->Path());
        // The clicks below are aimed at places on the screen, so the window must be shown and laid
        // out first.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        if (how == "topic") {
            auto* contents = window->findChild<QTreeWidget*>();
            QTreeWidgetItem* second = contents->topLevelItem(0)->child(0);
            // An item under a collapsed parent has an empty rectangle, so this click also depends
            // on the contents list being expanded when the window opens.
            QTest::mouseClick(contents->viewport(), Qt::LeftButton, {},
                              contents->visualItemRect(second).center());
        } else {
            ClickLink(Browser(window), "下一页");
        }
        // The page may change only after the click has been handled, so the title is polled. Once
        // it matches, the checks that follow need no waiting.
        QTRY_COMPARE(window->windowTitle(), QString("第二页"));
        QCOMPARE(window->ShownPage(), QString("/pages/second.html"));
        // The shown page lies in /pages, so this name has to resolve against that folder and lead
        // to the same /pictures/dot.png as on the first page.
        const QVariant picture = Browser(window)->document()->resource(QTextDocument::ImageResource,
                                                                       QUrl("../pictures/dot.png"));
        QCOMPARE(picture.value<QImage>().size(), QSize(7, 5));
        // A link relative to a page in a sub-folder leads back up.
        ClickLink(Browser(window), "回到第一页");
        QTRY_COMPARE(window->ShownPage(), QString("/index.html"));
    }

    void aSecondOpeningReusesTheWindow() {
        HelpWindow* first = HelpWindow::Show(chm->Path());
        QCOMPARE(HelpWindow::Show(chm->Path()), first);
    }

    void unreadableFilesOpenNoWindow_data() {
        QTest::addColumn<QByteArray>("bytes");
        // The rows fail at different depths: wrong leading bytes, the right four bytes with
        // nothing after them, and no bytes at all.
        QTest::newRow("not a CHM") << QByteArray("<html>not compiled</html>");
        QTest::newRow("only the signature") << QByteArray("ITSF");
        QTest::newRow("empty") << QByteArray();
    }
    void unreadableFilesOpenNoWindow() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        QFile file(dir.filePath("help.chm"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing flushes the bytes to disk before the window code opens the file by its name.
        file.close();
        QVERIFY(!HelpWindow::Show(file.fileName()));
        QVERIFY(!HelpWindow::Show(dir.filePath("missing.chm")));
    }
};

QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
