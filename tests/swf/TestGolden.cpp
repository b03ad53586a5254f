#include <QtTest>

#include "platform/swf/ByteReader.h"
#include "platform/swf/ReadBudget.h"
#include "platform/swf/TagReader.h"
#include "tests/swf/GoldenTable.h"
#include "tools/swfwriter/TagEncoder.h"

using namespace swf;

// Drives both directions from the one golden table: the writer must produce
// the table's bytes and the reader must give back the table's record.
class TestGolden : public QObject {
    Q_OBJECT
  private slots:
    void writerProducesBytes_data() { rows(); }
    void writerProducesBytes() {
        QFETCH(int, row);
        const GoldenRow& g = goldenRows()[row];
        QCOMPARE(QString::fromStdString(toHex(TagEncoder::encode(g.record))),
                 QString::fromStdString(g.hex));
    }

    void readerProducesRecord_data() { rows(); }
    void readerProducesRecord() {
        QFETCH(int, row);
        const GoldenRow& g = goldenRows()[row];
        Bytes bytes = fromHex(g.hex);
        ByteReader r(bytes);
        ReadBudget budget;
        std::vector<Tag> tags;
        TagReader::readTags(r, 0, budget, tags);
        if (std::holds_alternative<End>(g.record)) {
            QVERIFY(tags.empty());  // End closes the run and is not kept
            return;
        }
        QCOMPARE(tags.size(), size_t(1));
        QVERIFY2(tags[0].value == g.record, "record read back differs");
        QVERIFY2(budget.warnings.empty(), "bytes left unread");
    }

  private:
    void rows() {
        QTest::addColumn<int>("row");
        for (size_t i = 0; i < goldenRows().size(); ++i)
            QTest::newRow(goldenRows()[i].name.c_str()) << int(i);
    }
};

QTEST_GUILESS_MAIN(TestGolden)
#include "TestGolden.moc"
