#pragma once

#include <QString>
#include <optional>

// A text of the form "select * from <table> <rest>" rewritten to also fetch
// each row's rowid in front, so that a record read through it can be
// written back with "UPDATE <table> ... WHERE rowid=?".
class KeyedSelect {
  public:
    // The rewritten text, or nothing when `text` is not of that form.
    static std::optional<KeyedSelect> Parse(const QString& text);

    // The table as written in the text, quotes included.
    const QString& Table() const { return table_; }
    // "select rowid, * from <table> <rest>".
    const QString& Text() const { return text_; }

  private:
    QString table_;
    QString text_;
};
