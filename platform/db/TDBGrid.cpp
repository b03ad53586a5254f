/*
 * Shows a record set as a read-only table of whole rows and keeps the selected row and the set's
 * current record the same. A data source supplies the set to the model; the model's signals bring
 * the selection to the set's record through FollowRecordSet, and a row chosen in the grid moves
 * the set through MoveRecordSet. The flag following_ keeps the first path from setting off the
 * second.
 */
#include "platform/db/TDBGrid.h"

#include <QHeaderView>

#include "platform/db/RecordSetTableModel.h"
#include "platform/db/TADOQuery.h"
#include "platform/db/TDataSource.h"
#include "platform/ui/Guard.h"

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent), model_(new RecordSetTableModel(this)) {
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    // Titles keep their font whatever row is selected, as a data grid's do.
    horizontalHeader()->setHighlightSections(false);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        ApplyWidths();
        FollowRecordSet();
    });
    connect(model_, &RecordSetTableModel::currentRecordChanged, this, &TDBGrid::FollowRecordSet);
    // Must come after setModel, which creates the selection model connected here.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TDBGrid::MoveRecordSet);
}

TDBGrid::~TDBGrid() = default;

void TDBGrid::SetDataSource(TDataSource* source) {
    if (dataSource_) disconnect(dataSource_, nullptr, this, nullptr);
    dataSource_ = source;
    if (source) {
        connect(source, &TDataSource::dataSetChanged, this,
                [this] { model_->SetDataSet(dataSource_->DataSet()); });
        // By the time destroyed arrives the TDataSource part is gone, so the model gets null
        // without asking it.
        connect(source, &QObject::destroyed, this, [this] {
            dataSource_ = nullptr;
            model_->SetDataSet(nullptr);
        });
    }
    // The signal tells only of later changes, so the set the source already has is taken here.
    model_->SetDataSet(source ? source->DataSet() : nullptr);
}

void TDBGrid::SetColumns(std::vector<TColumn> columns) {
    // Stored before the model is told, so a reset that follows finds the new widths.
    columns_ = std::move(columns);
    QStringList names;
    for (const TColumn& column : columns_) names.append(column.fieldName);
    model_->SetFieldNames(names);
}

void TDBGrid::ApplyWidths() {
    for (size_t c = 0; c < columns_.size(); ++c)
        setColumnWidth(static_cast<int>(c), columns_[c].width);
}

void TDBGrid::FollowRecordSet() {
    const TADOQuery* set = model_->DataSet();
    const int row = set && set->Active() ? set->RecNo() : -1;
    // Changing the selection calls MoveRecordSet at once, within the calls below, so the flag must
    // be up before them.
    following_ = true;
    if (row < 0) {
        selectionModel()->clear();
    } else {
        // Keeps the column the user was in; with no current cell, column() is -1 and becomes 0.
        const QModelIndex index = model_->index(row, qMax(currentIndex().column(), 0));
        selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    }
    following_ = false;
}

void TDBGrid::MoveRecordSet(const QModelIndex& current) {
    TADOQuery* set = model_->DataSet();
    // The row test matters: MoveTo on the record already current would still post an open edit and
    // clear Bof and Eof.
    if (following_ || !current.isValid() || !set || !set->Active() || set->RecNo() == current.row())
        return;
    // A refused move (a pending edit that cannot be posted) puts the
    // selection back on the record the set still stands on.
    if (!Guard::Run([set, &current] { set->MoveTo(current.row()); })) FollowRecordSet();
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    // A copy: the handler may replace OnDblClick while it runs.
    if (const std::function<void()> handler = OnDblClick) Guard::Run(handler);
}
