#pragma once

#include <QObject>
#include <QPointer>

class TADOQuery;

// Links one record set to the grids that show it.
class TDataSource : public QObject {
    Q_OBJECT
  public:
    explicit TDataSource(QObject* owner = nullptr);
    // The linked record set; null once it has been destroyed.
    TADOQuery* DataSet() const;
    void SetDataSet(TADOQuery* set);

  signals:
    // Another record set was linked.
    void dataSetChanged();

  private:
    QPointer<TADOQuery> dataSet_;
};
