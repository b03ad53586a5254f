#pragma once

#include <QString>

// The two settings a record set needs from its OLE DB style connection text
// "Provider=...;Data Source=<file>;...;Jet OLEDB:Database Password=<pw>".
// Keys are matched without regard to case; every other key is ignored.
class ConnectionString {
  public:
    // Splits the text into its settings; values may be quoted with ' or ".
    static ConnectionString Parse(const QString& text);

    // The database file; empty when the text names none.
    const QString& DataSource() const { return dataSource_; }
    // The database password; empty when the text gives none.
    const QString& Password() const { return password_; }

  private:
    void Take(const QString& key, const QString& value);

    QString dataSource_;
    QString password_;
};
