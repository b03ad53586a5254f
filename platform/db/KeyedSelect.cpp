#include "platform/db/KeyedSelect.h"

#include <QRegularExpression>

std::optional<KeyedSelect> KeyedSelect::Parse(const QString& text) {
    // The table is a bare name or a "..." / [...] / `...` quoted one; what
    // follows must not continue the from-list (a join cannot be written back).
    static const QRegularExpression form(
        QStringLiteral(
            R"(^\s*select\s+\*\s+from\s+((?:"[^"]+")|(?:\[[^\]]+\])|(?:`[^`]+`)|(?:[\w$]+))(\s.*|;.*)?$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption |
            QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch()) return std::nullopt;
    KeyedSelect result;
    result.table_ = match.captured(1);
    result.text_ = QStringLiteral("select rowid, * from ") + result.table_ + match.captured(2);
    return result;
}
