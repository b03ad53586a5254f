/*
 * Reads and writes one column through the record set that owns it; the field stores no value of
 * its own. Both numeric reads go through IntegerValue, which refuses a missing record, an empty
 * value or text that is no integer, and then apply their own range check. Writes are converted to
 * the column's type and handed to the owner as a pending value.
 */
#include "platform/db/TField.h"

#include <QRegularExpression>
#include <limits>
#include <optional>

#include "platform/db/EDatabaseError.h"
#include "platform/db/TADOQuery.h"

namespace {

// An optionally signed run of decimal digits within 32-bit signed range;
// blanks, decimal points and empty text are refused.
std::optional<int32_t> ParseInteger(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (!digits.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    // Text beyond 64 bits clears ok; 2147483648 still parses as 64-bit and is refused here by the
    // upper bound.
    if (!ok || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

}  // namespace

TField::TField(TADOQuery& owner, int column, QString name, bool isInteger)
    : owner_(owner), column_(column), name_(std::move(name)), isInteger_(isInteger) {}

// The name stays, so a field held by a caller survives a new result; with column -1, Value gives
// null and numeric reads raise.
void TField::Rebind(int column, bool isInteger) {
    column_ = column;
    isInteger_ = isInteger;
}

QVariant TField::Value() const {
    return column_ < 0 ? QVariant() : owner_.CurrentValue(column_);
}

bool TField::IsNull() const {
    return Value().isNull();
}

int32_t TField::AsInteger() const {
    const qint64 value = IntegerValue();
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        Fail(QStringLiteral("Value of field '%1' is out of the range of an integer").arg(name_));
    return static_cast<int32_t>(value);
}

uint32_t TField::AsUnsigned() const {
    // A negative 32-bit value reads as its two's-complement bit pattern.
    const qint64 value = IntegerValue();
    // A stored -1 reads as 4294967295. Values above 2147483647 get here only from 64-bit columns,
    // since text is parsed within the signed range.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<uint32_t>::max())
        Fail(QStringLiteral("Value of field '%1' is out of the range of an integer").arg(name_));
    return static_cast<uint32_t>(value);
}

qint64 TField::IntegerValue() const {
    if (column_ < 0 || !owner_.HasCurrentRecord())
        Fail(QStringLiteral("Field '%1' cannot be read: the record set has no current record")
                 .arg(name_));
    const QVariant value = Value();
    if (value.isNull())
        Fail(QStringLiteral("Field '%1' is empty and cannot be converted to a number").arg(name_));
    // 64-bit values skip the 32-bit parse, leaving the range to the caller.
    if (value.typeId() == QMetaType::LongLong) return value.toLongLong();
    const std::optional<int32_t> parsed = ParseInteger(value.toString());
    if (!parsed)
        Fail(QStringLiteral("'%1' is not a valid integer value for field '%2'")
                 .arg(value.toString(), name_));
    return *parsed;
}

QString TField::AsString() const {
    return Value().toString();
}

void TField::SetAsInteger(int32_t value) {
    owner_.SetPendingValue(
        *this, isInteger_ ? QVariant(qlonglong(value)) : QVariant(QString::number(value)));
}

void TField::SetAsString(const QString& text) {
    if (!isInteger_) return owner_.SetPendingValue(*this, text);
    // Checked before parsing, so an error it raises comes ahead of the one for invalid text.
    owner_.CheckWritable(*this);
    const std::optional<int32_t> value = ParseInteger(text);
    if (!value) Fail(QStringLiteral("Invalid value for field '%1'").arg(name_));
    owner_.SetPendingValue(*this, qlonglong(*value));
}

void TField::Fail(const QString& text) const {
    throw EDatabaseError(text);
}
