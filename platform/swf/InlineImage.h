#pragma once

#include <QHash>
#include <QString>
#include <optional>

namespace swf {

// An IMG tag of a field's HTML. The field holds it as one space in
// 2 pixel type, which htmlText writes back as the tag and the space.
struct InlineImage {
    QString src;
    // Whole numbers as they start; a value that is no number is left out.
    std::optional<int> width;
    std::optional<int> height;
    std::optional<int> vspace;
    std::optional<int> hspace;
    std::optional<QString> align;
    std::optional<QString> id;
    // Whether the player would ask the image's server for leave to read it:
    // only "true" (any case) sets it, and only then is it written back.
    bool checkPolicyFile = false;

    // The image an IMG tag's attributes (names in lower case) give; none
    // without a src, though an empty one counts.
    static std::optional<InlineImage> fromAttributes(const QHash<QString, QString>& attributes);
    // The tag as htmlText writes it.
    QString tag() const;

    bool operator==(const InlineImage&) const = default;
};

}  // namespace swf
