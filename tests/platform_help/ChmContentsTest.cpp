// Contents lists as CHM compilers write them: nested lists of sitemap objects.

#include <QtTest>

#include "platform/help/ChmContents.h"

// QTest::addColumn and QFETCH carry the list through QVariant, which needs the type declared at
// global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(std::vector<ChmTopic>)

namespace {
// The list item is left open, so a nested list simply follows its heading. Name and page go in
// unescaped: a caller who wants an entity writes it out.
QByteArray Topic(const char* name, const char* page) {
    return QByteArray("<LI> <OBJECT type=\"text/sitemap\">\n  <param name=\"Name\" value=\"") +
           name + "\">\n  <param name=\"Local\" value=\"" + page + "\">\n  </OBJECT>\n";
}
// Gives one line per topic, indented by two spaces per level, so that a failed comparison prints
// readable text: {"章", "ch.htm", 1} becomes "  章 -> ch.htm".
QString Describe(const std::vector<ChmTopic>& topics) {
    QStringList lines;
    for (const ChmTopic& t : topics)
        lines << QString("%1%2 -> %3").arg(QString(t.depth * 2, ' '), t.name, t.page);
    return lines.join('\n');
}
}  // namespace

class ChmContentsTest : public QObject {
    Q_OBJECT
  private slots:
    void topicsWithTheirDepth_data() {
        QTest::addColumn<QByteArray>("hhc");
        QTest::addColumn<std::vector<ChmTopic>>("expected");
        QTest::newRow("flat") << "<UL>" + Topic("一", "a.htm") + Topic("二", "b.htm") + "</UL>"
                              << std::vector<ChmTopic>{{"一", "a.htm", 0}, {"二", "b.htm", 0}};
        // Depth is the number of lists open around a topic, less one: 节 stands in three, so 2, and
        // the two closing tags before 附录 bring it back to 0.
        QTest::newRow("nested and back out")
            << "<UL>" + Topic("书", "book.htm") + "<UL>" + Topic("章", "ch.htm") + "<UL>" +
                   Topic("节", "s.htm") + "</UL></UL>" + Topic("附录", "app.htm") + "</UL>"
            << std::vector<ChmTopic>{{"书", "book.htm", 0},
                                     {"章", "ch.htm", 1},
                                     {"节", "s.htm", 2},
                                     {"附录", "app.htm", 0}};
        QTest::newRow("the list's own properties are no topic")
            << "<OBJECT type=\"text/site properties\"><param name=\"ImageType\" "
               "value=\"Folder\"></OBJECT><UL>" +
                   Topic("一", "a.htm") + "</UL>"
            << std::vector<ChmTopic>{{"一", "a.htm", 0}};
        // Lower-case tags count as well, and a heading without a Local parameter is still a topic,
        // with an empty page.
        QTest::newRow("a heading with no page, entities, anchors")
            << "<ul><li><object type=\"text/sitemap\"><param name=\"Name\" value=\"A &amp; "
               "B\"></object><ul>" +
                   Topic("&lt;C&gt;", "c.htm#part") + "</ul></ul>"
            << std::vector<ChmTopic>{{"A & B", "", 0}, {"<C>", "c.htm#part", 1}};
        // The QByteArray is spelled out because a bare literal would be stored as a QString and
        // not match the column's type.
        QTest::newRow("not a contents list") << QByteArray("ITSF") << std::vector<ChmTopic>{};
    }
    void topicsWithTheirDepth() {
        QFETCH(QByteArray, hhc);
        QFETCH(std::vector<ChmTopic>, expected);
        QCOMPARE(Describe(ChmContents::Parse(hhc)), Describe(expected));
    }
};

QTEST_GUILESS_MAIN(ChmContentsTest)
#include "ChmContentsTest.moc"
