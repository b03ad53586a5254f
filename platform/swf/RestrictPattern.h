#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace swf {

// A text field's restrict setting, read once: characters and ranges
// ("a-z") it lets in, and after each "^" those it keeps out, turn about;
// "\" takes the next character as it is. A pattern that begins with "^"
// lets in everything it does not keep out; any other lets in only what it
// names. An ASCII letter kept out goes in as its other case when that one
// is let in.
class RestrictPattern {
  public:
    explicit RestrictPattern(const QString& pattern);

    // The character as it goes in, or none (a null QChar) when it is kept out.
    QChar admit(QChar c) const;

  private:
    bool allowed(QChar c) const;

    using Range = std::pair<char16_t, char16_t>;
    std::vector<Range> in_, out_;
    bool open_ = false;  // everything not kept out is let in
};

}  // namespace swf
