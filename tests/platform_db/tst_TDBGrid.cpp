/*
 * Drives a TDBGrid with simulated mouse and keyboard input and checks that grid and record set
 * stay in step. Record changes in set_ reach grid_ through source_, and clicks or keys in the grid
 * move the cursor of set_ the same way back. init links the three and shows the window, cleanup
 * takes them apart from the grid downwards. The database is filled once and shared by the tests,
 * so a posted change stays visible to the tests that run later. Message boxes are caught in shown_
 * instead of being displayed.
 */
#include <QHeaderView>
#include <QtTest>

#include "platform/db/TDBGrid.h"
#include "platform/db/TDataSource.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/support/TestDatabase.h"

// The data grid driven by real clicks and keys: it shows its record set,
// follows its cursor, moves it, and raises its double-click handler, also
// while the set beneath it is re-queried, closed or gone.
class TestDBGrid : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void showsConfiguredColumns();
    void followsRecordSet_data();
    void followsRecordSet();
    void clickMovesRecordSet();
    void arrowKeysMoveRecordSet();
    void doubleClickRaisesHandler_data();
    void doubleClickRaisesHandler();
    void handlerMayRequeryCloseOrDestroySet();
    void handlerErrorIsShown();
    void dataSetLinkedAfterGrid();

  private:
    QPoint RowCentre(int row) const;
    int SelectedRow() const;

    // Lives as long as the test object, unlike the three members below. showsConfiguredColumns
    // expects 二 in row 1 and must run before followsRecordSet, which posts 贰 there; Qt Test runs
    // the slots in the order of their declaration.
    TestDatabase db_;
    std::unique_ptr<TADOQuery> set_;
    std::unique_ptr<TDataSource> source_;
    std::unique_ptr<TDBGrid> grid_;
    QStringList shown_;  // texts of the message boxes shown
};

void TestDBGrid::initTestCase() {
    db_.AddSampleRows();
    // Without a presenter of its own the test could not tell whether an error was shown, nor
    // compare its text.
    MessageBoxes::SetPresenter([this](const MessageBoxRequest& box) { shown_.append(box.text); });
}

void TestDBGrid::init() {
    set_ = db_.OpenSet(QStringLiteral("select * from 表1  order by 编号"));
    source_ = std::make_unique<TDataSource>();
    source_->SetDataSet(set_.get());
    grid_ = std::make_unique<TDBGrid>();
    grid_->SetColumns({{"编号", 40}, {"名称", 90}, {"选中", 30}});
    grid_->SetDataSource(source_.get());
    grid_->resize(240, 400);
    grid_->show();
    // The clicks aim at positions taken from the laid-out rows, so the window has to be on screen
    // before a test starts.
    QVERIFY(QTest::qWaitForWindowExposed(grid_.get()));
    shown_.clear();
}

void TestDBGrid::cleanup() {
    // The grid was given a plain pointer to the source and the source one to the set, so the user
    // goes before what it uses.
    grid_.reset();
    source_.reset();
    set_.reset();
}

// Gives a point in viewport coordinates, which is why the mouse events are sent to the viewport
// and not to the grid. Column 1 is the widest.
QPoint TestDBGrid::RowCentre(int row) const {
    return grid_->visualRect(grid_->model()->index(row, 1)).center();
}

// Answers -1 unless exactly one whole row is selected, so a missing and a multiple selection both
// fail a comparison with a row number.
int TestDBGrid::SelectedRow() const {
    const QModelIndexList rows = grid_->selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.front().row() : -1;
}

void TestDBGrid::showsConfiguredColumns() {
    const QAbstractItemModel* model = grid_->model();
    QCOMPARE(model->columnCount(), 3);
    QCOMPARE(model->rowCount(), 7);
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("名称"));
    QCOMPARE(grid_->columnWidth(0), 40);
    QCOMPARE(grid_->columnWidth(1), 90);
    QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("二"));
    // The sample row 三 has 选中=1, and the cell shows it as plain text.
    QCOMPARE(model->index(2, 2).data().toString(), QStringLiteral("1"));
    QVERIFY(!(model->flags(model->index(0, 1)) & Qt::ItemIsEditable));
}

void TestDBGrid::followsRecordSet_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("rows");
    QTest::newRow("opened") << "" << 0 << 7;
    QTest::newRow("next") << "next" << 1 << 7;
    QTest::newRow("last") << "last" << 6 << 7;
    QTest::newRow("re-queried") << "requery" << 0 << 2;
    QTest::newRow("posted") << "post" << 1 << 7;
    // Without records both sides answer -1, which lets the last comparison of the test hold here
    // as well.
    QTest::newRow("closed") << "close" << -1 << 0;
}

void TestDBGrid::followsRecordSet() {
    QFETCH(QString, change);
    if (change == u"next") {
        set_->Next();
    } else if (change == u"last") {
        set_->Last();
    } else if (change == u"requery") {
        // Puts the cursor on row 6 first. The new result has two rows, so a position carried over
        // would point past its end; the selection has to return to row 0.
        set_->Last();
        set_->SQL().Clear();
        set_->SQL().Add(QStringLiteral("select * from 表1 where 选中=1 "));
        set_->Open();
    } else if (change == u"post") {
        set_->Next();
        set_->Edit();
        set_->FieldByName(QStringLiteral("名称"))->SetAsString(QStringLiteral("贰"));
        set_->Post();
        // The grid shows the new name straight after Post, with no new query.
        QCOMPARE(grid_->model()->index(1, 1).data().toString(), QStringLiteral("贰"));
    } else if (change == u"close") {
        set_->Close();
    }
    QTEST(SelectedRow(), "row");
    QTEST(grid_->model()->rowCount(), "rows");
    // The selection and the cursor of the set must agree in each state, whatever the row.
    QCOMPARE(set_->RecNo(), SelectedRow());
}

void TestDBGrid::clickMovesRecordSet() {
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, RowCentre(3));
    QCOMPARE(set_->RecNo(), 3);
    QVERIFY(!set_->Bof());
    QVERIFY(!set_->Eof());
    QCOMPARE(set_->FieldByName(QStringLiteral("名称"))->AsString(), QStringLiteral("5%"));
    QCOMPARE(SelectedRow(), 3);
}

void TestDBGrid::arrowKeysMoveRecordSet() {
    // The click gives the keys a known start: down twice from row 1 leads to 3, up once to 2.
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, RowCentre(1));
    QTest::keyClick(grid_.get(), Qt::Key_Down);
    QTest::keyClick(grid_.get(), Qt::Key_Down);
    QCOMPARE(set_->RecNo(), 3);
    QTest::keyClick(grid_.get(), Qt::Key_Up);
    QCOMPARE(set_->RecNo(), 2);
    QCOMPARE(SelectedRow(), 2);
}

void TestDBGrid::doubleClickRaisesHandler_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("row");  // -1: below the rows
    QTest::addColumn<int>("recNo");
    QTest::newRow("on a row") << "" << 4 << 4;
    // The handler is raised even where no row was hit, and the cursor stays on record 0 where it
    // was.
    QTest::newRow("below the rows") << "" << -1 << 0;
    QTest::newRow("empty grid") << "empty" << -1 << -1;
    QTest::newRow("closed set") << "closed" << -1 << -1;
    // Only the link is cut. The set stays open on its first record, so the handler reads 0 and not
    // -1.
    QTest::newRow("no data source") << "unlinked" << -1 << 0;
}

void TestDBGrid::doubleClickRaisesHandler() {
    QFETCH(QString, state);
    QFETCH(int, row);
    if (state == u"empty") {
        set_->SQL().Clear();
        set_->SQL().Add(QStringLiteral("select * from 表1 where 年级=0 order by 编号"));
        set_->Open();
    } else if (state == u"closed") {
        set_->Close();
    } else if (state == u"unlinked") {
        grid_->SetDataSource(nullptr);
    }
    int raised = 0;
    // -2 is a value the handler never stores, so it cannot be confused with the -1 for an empty or
    // closed set.
    int seen = -2;
    grid_->OnDblClick = [&] {
        ++raised;
        seen = set_->Active() ? set_->RecNo() : -1;
    };
    // Five pixels above the lower edge, which lies under the last of the seven rows in a grid 400
    // high.
    const QPoint at = row >= 0 ? RowCentre(row) : QPoint(100, grid_->viewport()->height() - 5);
    QTest::mouseDClick(grid_->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(raised, 1);
    // For a row this shows the cursor has already moved when the handler runs: it reads 4, not the
    // 0 the set opened with.
    QTEST(seen, "recNo");
    QVERIFY(shown_.isEmpty());
}

void TestDBGrid::handlerMayRequeryCloseOrDestroySet() {
    int step = 0;
    // Runs inside the grid's own handling of the double-click, so the rows, and in the end the set
    // itself, vanish before control returns to the grid. The steps are re-query, close and
    // destroy.
    grid_->OnDblClick = [&] {
        if (step == 0) {
            set_->SQL().Clear();
            set_->SQL().Add(QStringLiteral("select * from 表1 where 选中=1 "));
            set_->Open();
        } else if (step == 1) {
            set_->Close();
        } else {
            set_.reset();
        }
        ++step;
    };
    QTest::mouseDClick(grid_->viewport(), Qt::LeftButton, {}, RowCentre(5));
    QCOMPARE(grid_->model()->rowCount(), 2);
    QCOMPARE(SelectedRow(), 0);
    QTest::mouseDClick(grid_->viewport(), Qt::LeftButton, {}, RowCentre(1));
    QCOMPARE(grid_->model()->rowCount(), 0);
    // The closed set keeps its text, so opening it again brings back the two rows with 选中=1 for
    // the last step.
    set_->Open();
    QCOMPARE(grid_->model()->rowCount(), 2);
    QTest::mouseDClick(grid_->viewport(), Qt::LeftButton, {}, RowCentre(1));
    QCOMPARE(step, 3);
    QCOMPARE(grid_->model()->rowCount(), 0);
    // Nobody unlinked the set; the source has noticed its destruction and no longer hands out the
    // pointer.
    QVERIFY(source_->DataSet() == nullptr);
    // Still alive and answering with nothing beneath it.
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    QTest::keyClick(grid_.get(), Qt::Key_Down);
    QTest::mouseDClick(grid_->viewport(), Qt::LeftButton, {}, QPoint(50, 50));
    // The fourth double-click raises the handler again, where resetting the already empty set_
    // does nothing.
    QCOMPARE(step, 4);
    QVERIFY(shown_.isEmpty());
}

void TestDBGrid::handlerErrorIsShown() {
    // No column has this name, so the handler raises. The error must end in a message box, with a
    // full stop added to its text, and not escape through Qt's event handling.
    grid_->OnDblClick = [&] { set_->FieldByName(QStringLiteral("年级档")); };
    QTest::mouseDClick(grid_->viewport(), Qt::LeftButton, {}, RowCentre(2));
    QCOMPARE(shown_, QStringList{QStringLiteral("ADOQuery1: Field '年级档' not found.")});
    // The grid goes on working after the error: a click still moves the set.
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, RowCentre(4));
    QCOMPARE(set_->RecNo(), 4);
}

// The grid may be linked to a source that has no set yet and fills once the set arrives. For that
// time set_ hangs on two sources, source_ and later.
void TestDBGrid::dataSetLinkedAfterGrid() {
    TDataSource later;
    grid_->SetDataSource(&later);
    QCOMPARE(grid_->model()->rowCount(), 0);
    later.SetDataSet(set_.get());
    QCOMPARE(grid_->model()->rowCount(), 7);
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, RowCentre(6));
    QCOMPARE(set_->RecNo(), 6);
    // later ends with this function while grid_ lives on until cleanup, so the grid is moved back
    // to the lasting source first.
    grid_->SetDataSource(source_.get());
}

QTEST_MAIN(TestDBGrid)
#include "tst_TDBGrid.moc"
