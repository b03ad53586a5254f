#pragma once

#include <QObject>

class TADOQuery;

// Links one record set to the grids that show it.
class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(QObject* owner = nullptr) : QObject(owner) {}
    TADOQuery* DataSet() const { return dataSet_; }
    void SetDataSet(TADOQuery* set) { dataSet_ = set; }

private:
    TADOQuery* dataSet_ = nullptr;
};
