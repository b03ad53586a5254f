#include "platform/swf/HtmlText.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

#include "platform/swf/Limits.h"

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

// "#RRGGBB" as the reference reads it: white space may follow the "#",
// then hex digits up to the first other character, the last six counting.
std::optional<uint32_t> htmlColor(const QString& written) {
    if (!written.startsWith('#')) return std::nullopt;
    qsizetype i = 1;
    while (i < written.size() && written[i].isSpace()) ++i;
    uint32_t value = 0;
    int digits = 0;
    for (; i < written.size(); ++i, ++digits) {
        bool hex = false;
        uint32_t d = QString(written[i]).toUInt(&hex, 16);
        if (!hex) break;
        value = ((value << 4) | d) & 0xFFFFFF;
    }
    if (digits == 0) return std::nullopt;
    return value;
}

void takeFont(const Tag& t, TextFormatData& f) {
    if (t.attributes.contains("face")) f.font = t.attributes["face"];
    if (t.attributes.contains("size")) {
        // Whole points, as far as digits go; a sign makes it relative to
        // the size around it.
        QString written = t.attributes["size"].trimmed();
        QChar sign = written.isEmpty() ? QChar() : written[0];
        bool relative = sign == '+' || sign == '-';
        qsizetype i = relative ? 1 : 0, digits = i;
        while (digits < written.size() && written[digits].isDigit()) ++digits;
        if (digits > i) {
            double n = std::min(written.mid(i, digits - i).toDouble(), 1e9);
            double size = relative ? f.size.value_or(12) + (sign == '-' ? -n : n) : n;
            f.size = std::clamp(size, 1.0, 127.0);
        }
    }
    if (t.attributes.contains("color"))
        if (auto c = htmlColor(t.attributes["color"])) f.color = *c;
    if (t.attributes.contains("letterspacing"))
        f.letterSpacing = t.attributes["letterspacing"].toDouble();
    if (t.attributes.contains("kerning"))
        f.kerning = t.attributes["kerning"].trimmed().toInt() != 0;
}

void takeParagraph(const Tag& t, TextFormatData& f) {
    if (t.attributes.contains("align")) {
        QString a = t.attributes["align"].toLower();
        if (a == "left" || a == "right" || a == "center" || a == "justify") f.align = a;
    }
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
    if (t.attributes.contains("tabstops")) {
        std::vector<double> stops;
        for (const QString& n : t.attributes["tabstops"].split(',', Qt::SkipEmptyParts))
            stops.push_back(n.trimmed().toDouble());
        f.tabStops = stops;
    }
}

// Each paragraph takes the paragraph members of its first character.
void evenParagraphs(const QString& text, std::vector<TextRun>& runs) {
    int at = 0;
    bool starts = true;
    TextFormatData paragraph;
    for (TextRun& r : runs) {
        if (starts) paragraph = r.format.paragraphPart();
        r.format.merge(paragraph);
        at += r.length;
        starts = at > 0 && text[at - 1] == '\r';
        // A run that holds a paragraph's end and more is split by callers
        // of this; runs from the reader end at every "\r".
    }
}

// White space runs become one space; text that is nothing but white space
// between two tags goes altogether.
QString condensed(const QString& s) {
    if (std::all_of(s.begin(), s.end(), [](QChar c) { return c.isSpace(); })) return {};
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
                        const TextFormatData& base, std::vector<TextRun>& runs,
                        const StyleLookup& styles) {
    // Nesting deeper than this is not believed: further tags still end
    // paragraphs and lines but change no format.
    constexpr size_t kMaxOpen = 256;
    struct Open {
        QString name;
        TextFormatData format;
        qsizetype at = 0;  // how much text there was when it opened
    };
    std::vector<Open> open{{QString(), base, 0}};
    QString out;
    runs.clear();
    // The last FONT closed with nothing inside it: the reference gives
    // its format to the ends of the paragraphs after it.
    std::optional<TextFormatData> emptyClosed;
    auto addIn = [&out, &runs](QChar c, const TextFormatData& f) {
        bool room = runs.size() < Limits::kMaxTextRuns;
        bool fresh = runs.empty() || (room && (runs.back().format != f || out.endsWith('\r')));
        if (fresh) runs.push_back({0, f});
        runs.back().length += 1;
        out += c;
    };
    auto add = [&addIn, &open](const QString& s) {
        for (QChar c : s) addIn(c, open.back().format);
    };
    // "</p>": its end takes the character format of that empty FONT, else
    // of the paragraph's last character, else the field's own.
    auto endParagraph = [&addIn, &open, &out, &runs, &emptyClosed, &base] {
        bool text = !out.isEmpty() && !out.endsWith('\r');
        const TextFormatData& from = emptyClosed ? *emptyClosed : text ? runs.back().format : base;
        TextFormatData f = from.characterPart();
        f.merge(open.back().format.paragraphPart());
        addIn('\r', f);
    };
    auto isOpen = [&open](const QString& name) {
        return std::any_of(open.begin(), open.end(),
                           [&name](const Open& o) { return o.name == name; });
    };
    auto styled = [&styles](TextFormatData& f, const QString& selector) {
        if (!styles) return;
        if (auto s = styles(selector)) f.merge(*s);
    };
    auto push = [&open, &out](const QString& name, const TextFormatData& f) {
        if (open.size() < kMaxOpen) open.push_back({name, f, out.size()});
    };
    // Closes the tags from `index` up, innermost first.
    auto closeFrom = [&open, &out, &emptyClosed](size_t index) {
        while (open.size() > index) {
            if (open.back().at == out.size() && open.back().name == "font")
                emptyClosed = open.back().format;
            open.pop_back();
        }
    };
    auto pop = [&open, &closeFrom](const QString& name) {
        for (size_t i = open.size(); i-- > 1;)
            if (open[i].name == name) return closeFrom(i), true;
        return false;
    };
    bool paragraphOpen = false;
    qsizetype i = 0;
    while (i < html.size()) {
        qsizetype lt = html.indexOf('<', i);
        QString run = html.mid(i, lt < 0 ? -1 : lt - i);
        if (condenseWhite) run = condensed(run);
        run = decodeEntities(run);
        run.replace(QLatin1String("\r\n"), QLatin1String("\r")).replace('\n', '\r');
        add(run);
        if (lt < 0) break;
        qsizetype gt = html.indexOf('>', lt);
        if (gt < 0) break;  // an unclosed tag ends the text
        Tag t = readTag(html.mid(lt + 1, gt - lt - 1));
        i = gt + 1;
        TextFormatData f = open.back().format;
        const QString& n = t.name;
        if (n == "br" || n == "sbr") {
            if (multiline) add("\r");
        } else if (n == "font") {
            takeFont(t, f);
            push(n, f);
        } else if (n == "b" || n == "i" || n == "u") {
            (n == "b" ? f.bold : n == "i" ? f.italic : f.underline) = true;
            push(n, f);
        } else if (n == "a") {
            f.url = t.attributes.value("href");
            f.target = t.attributes.value("target");
            styled(f, "a");
            if (t.attributes.contains("class")) styled(f, "." + t.attributes["class"]);
            push(n, f);
        } else if (n == "p" && paragraphOpen) {
            // A P inside a P is not one: the first "</p>" ends them both.
        } else if (n == "p" || n == "li") {
            // A list item starts a paragraph of its own; a P does not.
            if (n == "li" && multiline && !out.isEmpty() && !out.endsWith('\r'))
                addIn('\r', open.back().format);
            if (n == "li") f.bullet = true;
            if (n == "p") paragraphOpen = true;
            takeParagraph(t, f);
            styled(f, n);
            if (t.attributes.contains("class")) styled(f, "." + t.attributes["class"]);
            push(n, f);
        } else if (n == "img") {
            if (std::optional<InlineImage> image = InlineImage::fromAttributes(t.attributes)) {
                f.size = 2;
                f.image = std::move(image);
                addIn(' ', f);
            }
        } else if (n == "span") {
            if (t.attributes.contains("class")) styled(f, "." + t.attributes["class"]);
            push(n, f);
        } else if (n == "textformat") {
            takeTextFormat(t, f);
            push(n, f);
        } else if (n == "/p") {
            // The paragraph ends once; its format lasts while tags opened
            // inside it stay open.
            if (multiline && paragraphOpen) endParagraph();
            paragraphOpen = false;
            if (open.size() > 1 && open.back().name == "p") closeFrom(open.size() - 1);
        } else if (n == "/li") {
            // A list item's end takes the format around it.
            if (multiline && isOpen("li")) addIn('\r', open.back().format);
            pop("li");
        } else if (n.startsWith('/') && open.size() > 1 && open.back().name == n.mid(1)) {
            // Other tags close only when they are the innermost one open.
            closeFrom(open.size() - 1);
        }
    }
    evenParagraphs(out, runs);
    return out;
}

namespace {

struct FontState {
    QString face;
    double size = 0;
    uint32_t color = 0;
    double letterSpacing = 0;
    bool kerning = false;
    bool operator==(const FontState&) const = default;
};

FontState fontOf(const TextFormatData& f) {
    return {f.font.value_or(QString()), f.size.value_or(12), f.color.value_or(0),
            f.letterSpacing.value_or(0), f.kerning.value_or(false)};
}

QString number(double n) {
    return QString::number(n, 'g', 15);
}

QString colorName(uint32_t c) {
    return "#" + QString("%1").arg(c & 0xFFFFFF, 6, 16, QChar('0')).toUpper();
}

// The FONT tag for `f`, naming only what differs from `outer`, or all of
// it when there is no outer one.
QString fontTag(const FontState& f, const FontState* outer) {
    QString tag = "<FONT";
    if (!outer || outer->face != f.face) tag += " FACE=\"" + HtmlText::escape(f.face) + "\"";
    if (!outer || outer->size != f.size) tag += " SIZE=\"" + number(f.size) + "\"";
    if (!outer || outer->color != f.color) tag += " COLOR=\"" + colorName(f.color) + "\"";
    if (!outer || outer->letterSpacing != f.letterSpacing)
        tag += " LETTERSPACING=\"" + number(f.letterSpacing) + "\"";
    if (!outer || outer->kerning != f.kerning)
        tag += QString(" KERNING=\"") + (f.kerning ? "1" : "0") + "\"";
    return tag + ">";
}

QString styledText(const TextFormatData& f, const QString& text) {
    QString open, close;
    if (!f.url.value_or(QString()).isEmpty()) {
        open += "<A HREF=\"" + HtmlText::escape(*f.url) + "\" TARGET=\"" +
                HtmlText::escape(f.target.value_or(QString())) + "\">";
        close.prepend("</A>");
    }
    if (f.bold.value_or(false)) open += "<B>", close.prepend("</B>");
    if (f.italic.value_or(false)) open += "<I>", close.prepend("</I>");
    if (f.underline.value_or(false)) open += "<U>", close.prepend("</U>");
    if (!f.image) return open + HtmlText::escape(text) + close;
    // Each character of the run stands for one image.
    QString images;
    for (QChar c : text) images += f.image->tag() + HtmlText::escape(QString(c));
    return open + images + close;
}

struct Piece {
    QString text;
    const TextFormatData* format = nullptr;
};

QString paragraph(const std::vector<Piece>& pieces) {
    const TextFormatData& first = *pieces.front().format;
    std::vector<FontState> fonts{fontOf(first)};
    QString body = fontTag(fonts.back(), nullptr);
    for (const Piece& p : pieces) {
        FontState want = fontOf(*p.format);
        if (want != fonts.back()) {
            auto found = std::find(fonts.begin(), fonts.end(), want);
            if (found != fonts.end()) {
                for (size_t n = size_t(fonts.end() - found) - 1; n > 0; --n) body += "</FONT>";
                fonts.erase(found + 1, fonts.end());
            } else {
                // Past this depth the nesting starts over from the outer
                // FONT, so a paragraph of many runs is written in linear time.
                constexpr size_t kMaxNested = 32;
                if (fonts.size() >= kMaxNested) {
                    for (size_t n = fonts.size() - 1; n > 0; --n) body += "</FONT>";
                    fonts.resize(1);
                }
                body += fontTag(want, &fonts.back());
                fonts.push_back(want);
            }
        }
        body += styledText(*p.format, p.text);
    }
    for (size_t n = fonts.size(); n > 0; --n) body += "</FONT>";
    QString block =
        first.bullet.value_or(false)
            ? "<LI>" + body + "</LI>"
            : "<P ALIGN=\"" + first.align.value_or("left").toUpper() + "\">" + body + "</P>";
    QString layout;
    auto attribute = [&layout](const char* name, const std::optional<double>& v) {
        if (v.value_or(0) != 0) layout += QString(" %1=\"%2\"").arg(name, number(*v));
    };
    attribute("LEFTMARGIN", first.leftMargin);
    attribute("RIGHTMARGIN", first.rightMargin);
    attribute("INDENT", first.indent);
    attribute("LEADING", first.leading);
    attribute("BLOCKINDENT", first.blockIndent);
    if (first.tabStops && !first.tabStops->empty()) {
        QStringList stops;
        for (double t : *first.tabStops) stops << number(t);
        layout += " TABSTOPS=\"" + stops.join(',') + "\"";
    }
    return layout.isEmpty() ? block : "<TEXTFORMAT" + layout + ">" + block + "</TEXTFORMAT>";
}

}  // namespace

QString HtmlText::write(const QString& text, const std::vector<TextRun>& runs) {
    if (text.isEmpty()) return QString();
    QString out;
    std::vector<Piece> pieces;
    int at = 0;
    for (const TextRun& r : runs) {
        int end = std::min(at + r.length, int(text.size()));
        while (at < end) {
            qsizetype cr = text.indexOf('\r', at);
            int stop = cr < 0 || cr >= end ? end : int(cr);
            if (stop > at || pieces.empty()) pieces.push_back({text.mid(at, stop - at), &r.format});
            at = stop;
            if (at < end && text[at] == '\r') {
                // The paragraph's end shows its format only where it differs.
                if (r.format.characterPart() != pieces.back().format->characterPart())
                    pieces.push_back({QString(), &r.format});
                out += paragraph(pieces);
                pieces.clear();
                ++at;
            }
        }
    }
    if (!pieces.empty()) out += paragraph(pieces);
    return out;
}

}  // namespace swf
