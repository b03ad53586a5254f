#pragma once

#include <QObject>

class TADOQuery;
class TDataSource;

// The data module: the three record sets all windows share, closed until a
// window re-queries them, each with its fixed field list.
class TDataModule6 : public QObject {
    Q_OBJECT
  public:
    explicit TDataModule6(QObject* owner = nullptr);
    ~TDataModule6() override;

    TADOQuery* ADOQuery1;  // the learning set; its current record is the current character
    TADOQuery* ADOQuery2;  // the settings row
    TADOQuery* ADOQuery3;  // the selected set
    TDataSource* DataSource1;
    TDataSource* DataSource2;
    TDataSource* DataSource3;
};

extern TDataModule6* DataModule6;
