#pragma once

#include <QString>

// The two settings a record set needs from its OLE DB style connection text
// "Provider=...;Data Source=<file>;...;Jet OLEDB:Database Password=<pw>".
// Keys are matched without regard to case; every other key is ignored.
//
// A value is written bare, or enclosed in quotes when it holds ';', a quote
// or blanks at either end: in double quotes, or in single quotes when it
// holds a double quote; the enclosing quote inside the value is doubled.
// Quote writes by these rules and Parse reads by them, so any file path
// comes back exactly.
class ConnectionString {
  public:
    // Splits the text into its settings; EDatabaseError when a quoted value
    // is not closed (the message never repeats the text).
    static ConnectionString Parse(const QString& text);
    // `value` as it is written after "key=".
    static QString Quote(const QString& value);

    // The database file; empty when the text names none.
    const QString& DataSource() const { return dataSource_; }
    // The database password; empty when the text gives none.
    const QString& Password() const { return password_; }

  private:
    void Take(const QString& key, const QString& value);

    QString dataSource_;
    QString password_;
};
