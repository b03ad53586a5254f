#include "platform/swf/HtmlText.h"

#include <QHash>
#include <QRegularExpression>

namespace swf {

namespace {

struct Tag {
    QString name;  // lower case, "/p" for an end tag
    QHash<QString, QString> attributes;
};

Tag readTag(const QString& body) {
    static const QRegularExpression attr(
        R"re(([A-Za-z_:-]+)\s*=\s*("([^"]*)"|'([^']*)'|([^\s>]+)))re");
    Tag t;
    QString trimmed = body.trimmed();
    if (trimmed.endsWith('/')) trimmed.chop(1);
    qsizetype space = trimmed.indexOf(QRegularExpression("\\s"));
    t.name = (space < 0 ? trimmed : trimmed.left(space)).toLower();
    for (auto it = attr.globalMatch(trimmed); it.hasNext();) {
        auto m = it.next();
        QString value = m.captured(3) + m.captured(4) + m.captured(5);
        t.attributes.insert(m.captured(1).toLower(), HtmlText::decodeEntities(value));
    }
    return t;
}

void takeFont(const Tag& t, TextFormatData& f) {
    if (t.attributes.contains("face")) f.font = t.attributes["face"];
    if (t.attributes.contains("size")) f.size = t.attributes["size"].toDouble();
    if (t.attributes.contains("color")) {
        QString c = t.attributes["color"];
        if (c.startsWith('#')) f.color = c.mid(1).toUInt(nullptr, 16);
    }
    if (t.attributes.contains("letterspacing"))
        f.letterSpacing = t.attributes["letterspacing"].toDouble();
    if (t.attributes.contains("kerning")) f.kerning = t.attributes["kerning"] == "1";
}

void takeParagraph(const Tag& t, TextFormatData& f) {
    if (t.attributes.contains("align")) f.align = t.attributes["align"].toLower();
}

void takeTextFormat(const Tag& t, TextFormatData& f) {
    auto number = [&t](const char* name, std::optional<double>& to) {
        if (t.attributes.contains(name)) to = t.attributes[name].toDouble();
    };
    number("leftmargin", f.leftMargin);
    number("rightmargin", f.rightMargin);
    number("indent", f.indent);
    number("leading", f.leading);
    number("blockindent", f.blockIndent);
}

QString condensed(const QString& s) {
    QString out;
    bool space = false;
    for (QChar c : s) {
        bool white = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (white && space) continue;
        out += white ? QChar(' ') : c;
        space = white;
    }
    return out;
}

}  // namespace

QString HtmlText::decodeEntities(const QString& text) {
    static const QHash<QString, QString> named = {{"amp", "&"},  {"lt", "<"},
                                                  {"gt", ">"},   {"quot", "\""},
                                                  {"apos", "'"}, {"nbsp", QString(QChar(0xA0))}};
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype end = text[i] == '&' ? text.indexOf(';', i) : -1;
        if (end < 0 || end - i > 10) {
            out += text[i];
            continue;
        }
        QString name = text.mid(i + 1, end - i - 1);
        bool ok = false;
        uint code = 0;
        if (name.startsWith("#x", Qt::CaseInsensitive))
            code = name.mid(2).toUInt(&ok, 16);
        else if (name.startsWith('#'))
            code = name.mid(1).toUInt(&ok, 10);
        if (ok && code > 0 && code < 0x110000) {
            out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        } else if (named.contains(name.toLower())) {
            out += named[name.toLower()];
        } else {
            out += text.mid(i, end - i + 1);
        }
        i = end;
    }
    return out;
}

QString HtmlText::escape(const QString& text) {
    QString out;
    for (QChar c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

QString HtmlText::parse(const QString& html, bool condenseWhite, bool multiline,
                        TextFormatData& format) {
    QString out;
    bool fontSeen = false, paragraphSeen = false, formatSeen = false;
    auto paragraphEnd = [&out, multiline] {
        if (multiline) out += '\r';
    };
    qsizetype i = 0;
    while (i < html.size()) {
        qsizetype open = html.indexOf('<', i);
        QString run = html.mid(i, open < 0 ? -1 : open - i);
        if (condenseWhite) run = condensed(run);
        out += decodeEntities(run);
        if (open < 0) break;
        qsizetype close = html.indexOf('>', open);
        if (close < 0) break;  // an unclosed tag ends the text
        Tag t = readTag(html.mid(open + 1, close - open - 1));
        i = close + 1;
        if ((t.name == "br" || t.name == "sbr") && multiline) out += '\r';
        if (t.name == "/p" || t.name == "/li") paragraphEnd();
        if (t.name == "font" && !fontSeen) takeFont(t, format), fontSeen = true;
        if (t.name == "p" && !paragraphSeen) takeParagraph(t, format), paragraphSeen = true;
        if (t.name == "textformat" && !formatSeen) takeTextFormat(t, format), formatSeen = true;
    }
    out.replace(QLatin1String("\r\n"), QLatin1String("\r")).replace('\n', '\r');
    return out;
}

QString HtmlText::write(const QString& text, const TextFormatData& f) {
    auto number = [](const std::optional<double>& n) { return QString::number(n.value_or(0)); };
    QString color = QString("%1").arg(f.color.value_or(0), 6, 16, QChar('0')).toUpper();
    QString font = QString(
                       "<FONT FACE=\"%1\" SIZE=\"%2\" COLOR=\"#%3\" LETTERSPACING=\"%4\" "
                       "KERNING=\"%5\">")
                       .arg(escape(f.font.value_or(QString())), number(f.size), color,
                            number(f.letterSpacing), f.kerning.value_or(false) ? "1" : "0");
    QString open, close;
    if (f.bold.value_or(false)) open += "<B>", close.prepend("</B>");
    if (f.italic.value_or(false)) open += "<I>", close.prepend("</I>");
    if (f.underline.value_or(false)) open += "<U>", close.prepend("</U>");
    QString align = f.align.value_or("left").toUpper();
    QString out;
    for (const QString& line : text.split('\r'))
        out += "<P ALIGN=\"" + align + "\">" + font + open + escape(line) + close + "</FONT></P>";
    QString layout;
    auto attribute = [&layout, &number](const char* name, const std::optional<double>& v) {
        if (v.value_or(0) != 0) layout += QString(" %1=\"%2\"").arg(name, number(v));
    };
    attribute("LEFTMARGIN", f.leftMargin);
    attribute("RIGHTMARGIN", f.rightMargin);
    attribute("INDENT", f.indent);
    attribute("LEADING", f.leading);
    attribute("BLOCKINDENT", f.blockIndent);
    return layout.isEmpty() ? out : "<TEXTFORMAT" + layout + ">" + out + "</TEXTFORMAT>";
}

}  // namespace swf
