#include "platform/swf/RestrictPattern.h"

#include <algorithm>

namespace swf {

namespace {
constexpr size_t kMaxRanges = 4096;  // a longer pattern's rest is ignored
}

// A "-" joins the character before it, when that one began no range, to
// the one after it; with none before, the range runs from the first
// character. A "-" before another "-" or at the end is no character.
RestrictPattern::RestrictPattern(const QString& pattern) {
    open_ = pattern.startsWith('^');
    bool including = true;
    bool hasLast = false;
    char16_t last = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        std::vector<Range>& into = including ? in_ : out_;
        if (in_.size() + out_.size() >= kMaxRanges) break;
        QChar p = pattern[i];
        if (p == '^') {
            including = !including;
            continue;
        }
        if (p == '-') {
            if (i + 1 >= pattern.size() || pattern[i + 1] == '-') continue;
            QChar to = pattern[++i];
            if (to == '\\') {
                if (i + 1 >= pattern.size()) continue;
                to = pattern[++i];
            }
            char16_t from = hasLast ? last : 0;
            if (from <= to.unicode()) into.emplace_back(from, to.unicode());
            hasLast = false;
            continue;
        }
        if (p == '\\') {
            if (i + 1 >= pattern.size()) continue;
            p = pattern[++i];
        }
        into.emplace_back(p.unicode(), p.unicode());
        last = p.unicode();
        hasLast = true;
    }
}

bool RestrictPattern::allowed(QChar c) const {
    auto inside = [c](const Range& r) { return c.unicode() >= r.first && c.unicode() <= r.second; };
    if (std::any_of(out_.begin(), out_.end(), inside)) return false;
    return open_ || std::any_of(in_.begin(), in_.end(), inside);
}

QChar RestrictPattern::admit(QChar c) const {
    if (allowed(c)) return c;
    char16_t u = c.unicode();
    bool letter = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
    if (!letter) return QChar();
    QChar other = QChar(char16_t(u ^ 0x20));
    return allowed(other) ? other : QChar();
}

}  // namespace swf
