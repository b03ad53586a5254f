#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>

class TADOQuery;

// One column of a record set, seen through its current record.
class TField {
  public:
    TField(TADOQuery& owner, int column, QString name, bool isInteger);

    const QString& FieldName() const { return name_; }
    bool IsInteger() const { return isInteger_; }

    // The raw value of the current record; a null QVariant when the value is
    // empty or there is no current record. Compared with a number it equals
    // neither 0 nor 1 and raises nothing.
    QVariant Value() const;
    bool IsNull() const;

    // Converted reads; an empty value or no current record raises EDatabaseError.
    int32_t AsInteger() const;
    uint32_t AsUnsigned() const;
    // The value as text; empty when the set has no current record.
    QString AsString() const;

    // Writes into the record being edited (the set must be in edit state).
    // A text put into an integer column must be an optionally signed decimal
    // integer, else EDatabaseError "Invalid value for field '<name>'".
    void SetAsInteger(int32_t value);
    void SetAsString(const QString& text);

  private:
    friend class TADOQuery;
    // Points the field at `column` of a new result; -1 when it has none.
    void Rebind(int column, bool isInteger);
    qint64 IntegerValue() const;
    [[noreturn]] void Fail(const QString& text) const;

    TADOQuery& owner_;
    int column_;
    QString name_;
    bool isInteger_;
};
