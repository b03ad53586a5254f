#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace swf {

// Reads the small CSS of TextField.StyleSheet.parseCSS the way the reference
// player does: selectors (comma lists, no spaces inside one) before a
// block of "name: value" pairs. Values keep their trailing white space,
// names lose their dashes to camel case, and a block may stay open at the
// end of the text where a name would begin. Anything else fails the whole
// text, so a sheet keeps its styles when given a broken one.
class CssParser {
  public:
    using Properties = std::vector<std::pair<QString, QString>>;
    struct Rule {
        QString selector;
        Properties properties;
    };

    // The rules in the order written; nothing when the text is malformed.
    static std::optional<std::vector<Rule>> parse(const QString& css);
    // "font-size" as script reads it: "fontSize".
    static QString propertyName(const QString& written);
};

}  // namespace swf
