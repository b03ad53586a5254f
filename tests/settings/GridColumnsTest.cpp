#include <QFontInfo>
#include <QHeaderView>
#include <QTest>
#include <memory>

#include "database/QueryTexts.h"
#include "database/RecordSetSteps.h"
#include "database/Unit3.h"
#include "platform/db/TADOQuery.h"
#include "platform/db/TDBGrid.h"
#include "platform/ui/Fonts.h"
#include "player/Uniterge.h"
#include "settings/Unit5.h"
#include "tests/settings/SettingsScene.h"

namespace {

enum class Grid { LearningList, Selected, ToAdd };

// The widest of the digits from `first` to '9' in the grids' cell font.
QChar WidestDigit(QChar first) {
    const QFontMetrics metrics(Fonts::Song(15));
    QChar widest = first;
    for (char16_t digit = first.unicode(); digit <= u'9'; ++digit)
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
            widest = QChar(digit);
    return widest;
}

// The widest number of `digits` digits there is, plus `more`.
int WidestNumber(int digits, int more) {
    return (QString(WidestDigit(u'1')) + QString(digits - 1, WidestDigit(u'0'))).toInt() + more;
}

// The characters carry numbers as long as a full table's: 序号 of three
// digits, 编号 of four, made of the widest digits; every other one is marked,
// so both grids of the custom selection window hold some.
std::vector<CharacterRow> LongNumbers() {
    std::vector<CharacterRow> rows = ProgramFolderFixture::SampleCharacters(2);
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].number = WidestNumber(4, int(i));
        rows[i].runningNumber = WidestNumber(3, int(i));
        rows[i].selected = int(i % 2);
    }
    return rows;
}

}  // namespace

class GridColumnsTest : public QObject {
    Q_OBJECT
  private:
    std::unique_ptr<SettingsScene> scene_;

    TDBGrid* Find(Grid grid) {
        switch (grid) {
            case Grid::LearningList:
                return Formerge->DBGrid1;
            case Grid::Selected:
                return Form5->DBGrid1;
            case Grid::ToAdd:
                return Form5->DBGrid2;
        }
        return nullptr;
    }

  private slots:
    void init() {
        scene_ = std::make_unique<SettingsScene>(LongNumbers(), SettingsRow{});
        Form5 = new TForm5(Formerge);
        // The grids' sets as the custom selection window's showing opens them.
        Requery(*DataModule6->ADOQuery3, query::kSelected);
        Requery(*DataModule6->ADOQuery1, query::kNotSelected);
    }
    void cleanup() { scene_.reset(); }

    void everyCellAndTitleShowsWhole_data() {
        QTest::addColumn<Grid>("grid");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("title");
        QTest::newRow("learning list 序号") << Grid::LearningList << 0 << "序号";
        QTest::newRow("learning list 名称") << Grid::LearningList << 1 << "名称";
        QTest::newRow("learning list 年级") << Grid::LearningList << 2 << "年级";
        for (Grid grid : {Grid::Selected, Grid::ToAdd}) {
            const char* name = grid == Grid::Selected ? "selected" : "to add";
            QTest::addRow("%s 编号", name) << grid << 0 << "编号";
            QTest::addRow("%s 名称", name) << grid << 1 << "名称";
            QTest::addRow("%s 选中", name) << grid << 2 << "选中";
        }
    }
    void everyCellAndTitleShowsWhole() {
        QFETCH(Grid, grid);
        QFETCH(int, column);
        QFETCH(QString, title);
        TDBGrid* view = Find(grid);
        // Measured with the Song face the set-up installs, not a fallback.
        QVERIFY2(QFontInfo(view->font()).family().contains("UMing"),
                 qPrintable(QFontInfo(view->font()).family()));
        QVERIFY(view->model()->rowCount() > 0);
        QCOMPARE(view->model()->headerData(column, Qt::Horizontal).toString(), title);
        // The toolkit's own measure of the room the cells' text and the
        // title need, margins and grid line included.
        const int cells = static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column);
        QVERIFY2(
            cells <= view->columnWidth(column),
            qPrintable(
                QString("cells need %1, column is %2").arg(cells).arg(view->columnWidth(column))));
        // A title is drawn as it is, neither elided nor wrapped: it shows
        // whole when it fits inside the section's border line.
        const QHeaderView* header = view->horizontalHeader();
        const int needed = QFontMetrics(header->font()).horizontalAdvance(title);
        QVERIFY2(needed <= header->sectionSize(column) - 1,
                 qPrintable(QString("title needs %1, section is %2")
                                .arg(needed)
                                .arg(header->sectionSize(column))));
        QCOMPARE(header->textElideMode(), Qt::ElideNone);
    }

    void bothSelectionGridsDrawTheirTitlesAlike() {
        // Nothing selected yet: the left grid is empty, the right one stands
        // on its first row.
        scene_->Folder().Execute(QStringLiteral("update 表1 set 选中=0"));
        Form5->resize(863, 725);
        Form5->Show();
        QCOMPARE(Form5->DBGrid1->model()->rowCount(), 0);
        QVERIFY(Form5->DBGrid2->selectionModel()->hasSelection());
        QHeaderView* left = Form5->DBGrid1->horizontalHeader();
        QHeaderView* right = Form5->DBGrid2->horizontalHeader();
        QCOMPARE(QFontInfo(left->font()).pixelSize(), 13);
        // 名称 and 选中 are as wide in both grids: their titles look the same.
        const QImage leftTitles = left->grab().toImage(), rightTitles = right->grab().toImage();
        for (int column : {1, 2}) {
            const QRect section(left->sectionViewportPosition(column), 0, left->sectionSize(column),
                                left->height());
            const QRect same =
                section.translated(right->sectionViewportPosition(column) - section.left(), 0);
            QVERIFY2(leftTitles.copy(section) == rightTitles.copy(same),
                     qPrintable(QString("title %1 differs").arg(column)));
        }
    }
};

QTEST_MAIN(GridColumnsTest)
#include "GridColumnsTest.moc"
