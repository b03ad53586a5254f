#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// A list of text lines with a change notification, as a record set's SQL.
class TStrings {
  public:
    void Clear();
    void Add(const QString& line);
    QString Text() const;  // the lines joined by "\n"
    int Count() const { return static_cast<int>(lines_.size()); }
    const QString& operator[](int i) const { return lines_[i]; }

    // Called after every change of the lines.
    std::function<void()> OnChange;

  private:
    QStringList lines_;
};
