/*
 * Builds a node tree in one pass over s_, with at_ as the read position and open_ as the node that
 * new nodes go under. parse alternates between runs of text and constructs starting with '<',
 * which markup tells apart by their first characters. A start tag moves open_ down and an end tag
 * moves it back up, so open_ equals the document at the end only if every opened element was
 * closed. The first status other than kOk stops the parse.
 */
#include "platform/swf/avm1/XmlParser.h"

#include "platform/swf/avm1/Vm.h"
#include "platform/swf/avm1/XmlNode.h"

namespace swf::avm1 {

namespace {
bool endsName(QChar c) {
    // Stopping at '/' lets "<br/>" give the name "br" and leaves "/>" for attributes() to see.
    return c.isSpace() || c == '/' || c == '>' || c == '=';
}
}  // namespace

XmlParser::XmlParser(Vm& vm, Object* nodeProto, bool ignoreWhite)
    : vm_(vm), proto_(nodeProto), ignoreWhite_(ignoreWhite) {}

int XmlParser::parse(const QString& markupText, Object* document) {
    s_ = markupText;
    at_ = 0;
    open_ = document;
    while (at_ < s_.size()) {
        qsizetype lt = s_.indexOf('<', at_);
        // Without another '<' the rest of the input is one run of text.
        if (lt < 0) lt = s_.size();
        if (lt > at_) text(s_.mid(at_, lt - at_), true);
        at_ = lt;
        if (at_ >= s_.size()) break;
        int status = markup();
        if (status != kOk) return status;
    }
    return open_ == document ? kOk : kUnclosedElement;
}

int XmlParser::markup() {
    if (lookingAt("<?")) {
        QString taken;
        int status = skipPast("?>", kDeclarationUnterminated, &taken);
        if (status == kOk && taken.startsWith(QLatin1String("<?xml"))) xmlDecl = taken;
        return status;
    }
    if (lookingAt("<!--")) return skipPast("-->", kCommentUnterminated, nullptr);
    if (lookingAt("<![CDATA[")) {
        QString taken;
        int status = skipPast("]]>", kCdataUnterminated, &taken);
        // The opening takes 9 characters and the closing 3, so "<![CDATA[ab]]>" with 14 keeps 14 -
        // 12 = 2, "ab". Entities inside stay undecoded.
        if (status == kOk) text(taken.mid(9, taken.size() - 12), false);
        return status;
    }
    // Has to come after the comment and CDATA tests, whose openings also begin with "<!".
    if (lookingAt("<!")) {
        QString taken;
        int status = skipPast(">", kDoctypeUnterminated, &taken);
        if (status == kOk) docTypeDecl = taken;
        return status;
    }
    if (lookingAt("</")) return endTag();
    return element();
}

// Moves past the next `end`, handing back the whole construct.
int XmlParser::skipPast(const char* end, int status, QString* taken) {
    // Starting two characters in keeps the '?' of "<?" from counting as part of its own "?>". On
    // failure at_ does not move.
    qsizetype found = s_.indexOf(QLatin1String(end), at_ + 2);
    if (found < 0) return status;
    qsizetype after = found + qsizetype(qstrlen(end));
    if (taken) *taken = s_.mid(at_, after - at_);
    at_ = after;
    return kOk;
}

int XmlParser::element() {
    ++at_;
    QString tag = name();
    if (tag.isEmpty()) return kMalformedElement;
    Object* node = XmlNode::make(vm_, proto_, XmlNode::kElement, tag);
    bool selfClosing = false;
    int status = attributes(node, selfClosing);
    if (status != kOk) return status;
    // Linked only once its attributes were read without error, so a malformed tag adds nothing to
    // the tree. A self-closing element never becomes open_, as no end tag will follow.
    XmlNode::appendNew(open_, node);
    if (!selfClosing) open_ = node;
    return kOk;
}

int XmlParser::attributes(Object* node, bool& selfClosing) {
    XmlNode* n = XmlNode::of(node);
    for (;;) {
        skipSpace();
        if (at_ >= s_.size()) return kMalformedElement;
        if (s_[at_] == '>') {
            ++at_;
            return kOk;
        }
        if (lookingAt("/>")) {
            at_ += 2;
            selfClosing = true;
            return kOk;
        }
        QString key = name();
        skipSpace();
        if (key.isEmpty() || at_ >= s_.size() || s_[at_] != '=') return kMalformedElement;
        ++at_;
        skipSpace();
        if (at_ >= s_.size() || (s_[at_] != '"' && s_[at_] != '\'')) return kMalformedElement;
        // The value ends at the same quote that began it, so the other kind may appear inside, as
        // in a="it's".
        qsizetype close = s_.indexOf(s_[at_], at_ + 1);
        if (close < 0) return kAttributeUnterminated;
        QString value = XmlNode::unescape(s_.mid(at_ + 1, close - at_ - 1));
        at_ = close + 1;
        vm_.set(n->attributes, key, value);
        if (key == "id") withId.push_back(node);
    }
}

int XmlParser::endTag() {
    at_ += 2;
    qsizetype close = s_.indexOf('>', at_);
    if (close < 0) return kMalformedElement;
    QString tag = s_.mid(at_, close - at_).trimmed();
    at_ = close + 1;
    XmlNode* open = XmlNode::of(open_);
    // An open node without a name is the document, so there is no element left to close.
    if (!open || open->name.isVoid()) return kUnopenedEndTag;
    // The end tag must name the innermost open element exactly: "</a>" while "b" is open inside
    // "a" ends the parse.
    if (vm_.toString(open->name) != tag) return kUnclosedElement;
    open_ = open->parent;
    return kOk;
}

void XmlParser::text(const QString& raw, bool unescape) {
    // Blankness is judged before decoding, so "&#32;" is kept even when white space is ignored.
    if (raw.isEmpty() || (ignoreWhite_ && raw.trimmed().isEmpty())) return;
    QString value = unescape ? XmlNode::unescape(raw) : raw;
    XmlNode::appendNew(open_, XmlNode::make(vm_, proto_, XmlNode::kText, value));
}

bool XmlParser::lookingAt(const char* what) const {
    return QStringView(s_).mid(at_).startsWith(QLatin1String(what));
}

void XmlParser::skipSpace() {
    while (at_ < s_.size() && s_[at_].isSpace()) ++at_;
}

// Returns an empty text, without moving, when the next character already ends a name; callers take
// that as malformed.
QString XmlParser::name() {
    qsizetype start = at_;
    while (at_ < s_.size() && !endsName(s_[at_])) ++at_;
    return s_.mid(start, at_ - start);
}

}  // namespace swf::avm1
