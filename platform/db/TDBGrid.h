#pragma once

#include <QString>
#include <QTableView>
#include <functional>
#include <vector>

class TDataSource;
class RecordSetTableModel;

// One column of a grid: the field it shows, its title and width in pixels.
struct TColumn {
    QString fieldName;
    int width = 64;
};

// A read-only table view of a record set. Its current row is the record set's
// current record, both ways: clicking a row or moving with the arrow keys
// moves the record set, and moving the record set moves the row.
class TDBGrid : public QTableView {
    Q_OBJECT
  public:
    explicit TDBGrid(QWidget* parent = nullptr);
    ~TDBGrid() override;

    TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* source);
    void SetColumns(std::vector<TColumn> columns);
    const std::vector<TColumn>& Columns() const { return columns_; }

    // Raised by every double-click on the grid, on a row or not.
    std::function<void()> OnDblClick;

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void FollowRecordSet();
    void MoveRecordSet(const QModelIndex& current);
    void ApplyWidths();

    TDataSource* dataSource_ = nullptr;
    std::vector<TColumn> columns_;
    RecordSetTableModel* model_ = nullptr;
    bool following_ = false;  // the view is being moved to the set's record
};
