#pragma once

#include <QString>
#include <optional>

namespace swf::avm1 {

// Levels a movie may name: _level0 up to this one.
constexpr int kMaxLevel = 1023;

// The level "_levelN" names (any case), if it names one; anything after
// the digits makes it no level name.
inline std::optional<int> levelNumber(const QString& name) {
    if (name.size() < 7 || name.size() > 12 ||
        !name.startsWith(QStringLiteral("_level"), Qt::CaseInsensitive))
        return std::nullopt;
    int n = 0;
    for (qsizetype i = 6; i < name.size(); ++i) {
        if (!name[i].isDigit()) return std::nullopt;
        n = n * 10 + name[i].digitValue();
        if (n > kMaxLevel) return std::nullopt;
    }
    return n;
}

}  // namespace swf::avm1
