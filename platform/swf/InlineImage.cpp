#include "platform/swf/InlineImage.h"

#include <algorithm>
#include <cmath>

#include "platform/swf/HtmlText.h"

namespace swf {

namespace {

// The whole number the value starts with, as far as its digits go ("40.9px"
// is 40); a value that starts with no number is not kept.
std::optional<int> wholeNumber(const QHash<QString, QString>& attributes, const QString& name) {
    auto it = attributes.constFind(name);
    if (it == attributes.constEnd()) return std::nullopt;
    QString written = it->trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < written.size() && (written[i] == '+' || written[i] == '-'))
        negative = written[i++] == '-';
    qsizetype first = i;
    double n = 0;
    for (; i < written.size() && written[i].isDigit(); ++i)
        n = std::min(n * 10 + written[i].digitValue(), 2147483648.0);
    if (i == first) return std::nullopt;
    return int(std::clamp(negative ? -n : n, -2147483648.0, 2147483647.0));
}

std::optional<QString> text(const QHash<QString, QString>& attributes, const QString& name) {
    auto it = attributes.constFind(name);
    return it == attributes.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

}  // namespace

std::optional<InlineImage> InlineImage::fromAttributes(const QHash<QString, QString>& attributes) {
    auto src = attributes.constFind(QStringLiteral("src"));
    if (src == attributes.constEnd()) return std::nullopt;
    InlineImage image;
    image.src = *src;
    image.width = wholeNumber(attributes, QStringLiteral("width"));
    image.height = wholeNumber(attributes, QStringLiteral("height"));
    image.vspace = wholeNumber(attributes, QStringLiteral("vspace"));
    image.hspace = wholeNumber(attributes, QStringLiteral("hspace"));
    image.align = text(attributes, QStringLiteral("align"));
    image.id = text(attributes, QStringLiteral("id"));
    if (std::optional<QString> check = text(attributes, QStringLiteral("checkpolicyfile")))
        image.checkPolicyFile = check->compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return image;
}

QString InlineImage::tag() const {
    QString out = "<IMG SRC=\"" + HtmlText::escape(src) + "\"";
    auto number = [&out](const char* name, const std::optional<int>& n) {
        if (n) out += QString(" %1=\"%2\"").arg(name).arg(*n);
    };
    auto word = [&out](const char* name, const std::optional<QString>& s) {
        if (s) out += QString(" %1=\"%2\"").arg(name, HtmlText::escape(*s));
    };
    number("WIDTH", width);
    number("HEIGHT", height);
    number("VSPACE", vspace);
    number("HSPACE", hspace);
    word("ALIGN", align);
    word("ID", id);
    if (checkPolicyFile) out += " CHECKPOLICYFILE=\"true\"";
    return out + ">";
}

}  // namespace swf
