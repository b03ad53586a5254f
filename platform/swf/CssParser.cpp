#include "platform/swf/CssParser.h"

#include <QStringList>
#include <algorithm>

namespace swf {

namespace {

bool white(QChar c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

void skipWhite(const QString& s, qsizetype& i) {
    while (i < s.size() && white(s[i])) ++i;
}

// A name may end in white space before its colon but not hold any.
bool oneWord(const QString& s) {
    qsizetype end = s.size();
    while (end > 0 && white(s[end - 1])) --end;
    for (qsizetype i = 0; i < end; ++i)
        if (white(s[i])) return false;
    return true;
}

std::optional<QStringList> selectors(const QString& written) {
    QStringList out;
    for (const QString& part : written.split(',')) {
        QString name = part.trimmed();
        if (name.isEmpty() || !oneWord(name)) return std::nullopt;
        out << name;
    }
    return out;
}

// One block's pairs, from just inside its "{"; `i` ends past its "}" or at
// the end of the text.
std::optional<CssParser::Properties> block(const QString& s, qsizetype& i) {
    CssParser::Properties out;
    while (true) {
        skipWhite(s, i);
        if (i >= s.size()) return out;
        if (s[i] == '}') {
            ++i;
            return out;
        }
        qsizetype colon = s.indexOf(':', i);
        if (colon < 0) return std::nullopt;
        QString name = s.mid(i, colon - i);
        if (!oneWord(name)) return std::nullopt;
        i = colon + 1;
        skipWhite(s, i);
        qsizetype end = i;
        while (end < s.size() && s[end] != ';' && s[end] != '}') ++end;
        if (end >= s.size()) return std::nullopt;
        if (!name.isEmpty()) out.emplace_back(CssParser::propertyName(name), s.mid(i, end - i));
        i = end + 1;
        if (s[end] == '}') return out;
    }
}

}  // namespace

QString CssParser::propertyName(const QString& written) {
    QString out;
    for (qsizetype i = 0; i < written.size(); ++i) {
        if (written[i] != '-') {
            out += written[i];
        } else if (i + 1 < written.size()) {
            out += written[++i].toUpper();
        }
    }
    return out;
}

std::optional<std::vector<CssParser::Rule>> CssParser::parse(const QString& css) {
    // A selector list copies its block to each selector; a sheet that
    // would hold more pairs than this is refused rather than built.
    constexpr size_t kMaxPairs = 100'000;
    size_t pairs = 0;
    std::vector<Rule> rules;
    qsizetype i = 0;
    while (true) {
        skipWhite(css, i);
        if (i >= css.size()) return rules;
        qsizetype open = css.indexOf('{', i);
        if (open < 0) return std::nullopt;
        std::optional<QStringList> names = selectors(css.mid(i, open - i));
        if (!names) return std::nullopt;
        i = open + 1;
        std::optional<Properties> properties = block(css, i);
        if (!properties) return std::nullopt;
        pairs += names->size() * std::max<size_t>(1, properties->size());
        if (pairs > kMaxPairs) return std::nullopt;
        for (const QString& name : *names) rules.push_back({name, *properties});
    }
}

}  // namespace swf
