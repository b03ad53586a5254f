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

// Whether a name in scope or in a path names level 0 with more after its
// digits: there the player reads the digits and stops at the rest
// ("_level0abc" is the root too). A window name is read by levelNumber.
inline bool namesRootLevel(const QString& name) {
    if (!name.startsWith(QStringLiteral("_level"))) return false;
    qsizetype i = 6, digits = 0;
    for (; i < name.size() && name[i].isDigit(); ++i, ++digits)
        if (name[i] != '0') return false;
    return digits > 0;
}

}  // namespace swf::avm1
