#include "platform/help/ChmContents.h"

#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace {
// Contents lists are written in the page's charset; the compilers of our
// time write UTF-8, older ones the system's code page, which Qt cannot name
// here, so text that is not valid UTF-8 is read as Latin-1 rather than lost.
QString Decode(const QByteArray& bytes) {
    QString text = QString::fromUtf8(bytes);
    return text.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(bytes) : text;
}

QString Unescape(const QString& value) {
    return QTextDocumentFragment::fromHtml(value).toPlainText();
}
}  // namespace

std::vector<ChmTopic> ChmContents::Parse(const QByteArray& hhc) {
    static const QRegularExpression tags(
        QStringLiteral(
            "<(/?)(ul|object)\\b[^>]*>|<param\\s+name\\s*=\\s*\"([^\"]*)\"\\s+value\\s*=\\s*"
            "\"([^\"]*)\"[^>]*>"),
        QRegularExpression::CaseInsensitiveOption);
    std::vector<ChmTopic> topics;
    int depth = -1;
    ChmTopic topic;
    bool inObject = false;
    for (const QRegularExpressionMatch& tag : tags.globalMatch(Decode(hhc))) {
        const bool closing = !tag.captured(1).isEmpty();
        const QString element = tag.captured(2).toLower();
        if (element == u"ul") {
            depth += closing ? -1 : 1;
        } else if (element == u"object") {
            if (!closing) {
                topic = ChmTopic{{}, {}, qMax(depth, 0)};
            } else if (inObject && !topic.name.isEmpty()) {
                topics.push_back(topic);
            }
            inObject = !closing;
        } else if (inObject) {
            const QString name = tag.captured(3).toLower();
            if (name == u"name" && topic.name.isEmpty()) topic.name = Unescape(tag.captured(4));
            if (name == u"local" && topic.page.isEmpty()) topic.page = Unescape(tag.captured(4));
        }
    }
    return topics;
}
