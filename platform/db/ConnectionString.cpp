/*
 * Turns a connection text into the two settings kept, and writes single values so that they
 * survive the trip. Parse drives a SettingReader, which moves one position through the text and
 * hands over a key and value at a time; Take keeps or drops each pair. Quote is the writing side
 * and must stay in step with QuotedValue.
 */
#include "platform/db/ConnectionString.h"

#include "platform/db/EDatabaseError.h"

namespace {

bool IsQuote(QChar c) {
    return c == u'\'' || c == u'"';
}

// Reads settings one at a time from a connection text.
class SettingReader {
  public:
    explicit SettingReader(const QString& text) : text_(text) {}

    bool AtEnd() const { return at_ >= text_.size(); }

    // The next "key=value"; false for a setting without '=' (skipped).
    bool Next(QString& key, QString& value) {
        const qsizetype end = text_.indexOf(u';', at_);
        const qsizetype equals = text_.indexOf(u'=', at_);
        // No '=' before the next ';' means there is no key here. In "a;b=1" the ';' is at 1 and
        // the '=' at 3, so reading resumes at 2.
        if (equals < 0 || (end >= 0 && end < equals)) {
            at_ = end < 0 ? text_.size() : end + 1;
            return false;
        }
        key = text_.mid(at_, equals - at_).trimmed();
        at_ = equals + 1;
        SkipBlanks();
        // Only a quote that comes first, after blanks, opens a quoted value; one further in is an
        // ordinary character of a bare value.
        value = !AtEnd() && IsQuote(text_[at_]) ? QuotedValue() : BareValue();
        return true;
    }

  private:
    void SkipBlanks() {
        while (!AtEnd() && text_[at_].isSpace()) ++at_;
    }

    QString BareValue() {
        const qsizetype end = text_.indexOf(u';', at_);
        const QString value = text_.mid(at_, end < 0 ? -1 : end - at_).trimmed();
        at_ = end < 0 ? text_.size() : end + 1;
        return value;
    }

    // Up to the closing quote; the quote written twice stands for itself.
    QString QuotedValue() {
        const QChar quote = text_[at_++];
        QString value;
        for (;;) {
            if (AtEnd())
                throw EDatabaseError(
                    QStringLiteral("Connection text has a quoted value with no closing quote"));
            const QChar c = text_[at_++];
            if (c != quote) {
                value.append(c);
            } else if (!AtEnd() && text_[at_] == quote) {
                // Two quotes in a row give one and reading goes on, so 'a''b' yields a'b.
                value.append(c);
                ++at_;
            } else {
                break;
            }
        }
        // Whatever stands between the closing quote and the next ';' is dropped.
        const qsizetype end = text_.indexOf(u';', at_);
        at_ = end < 0 ? text_.size() : end + 1;
        return value;
    }

    // Held by reference: the text must outlive the reader.
    const QString& text_;
    qsizetype at_ = 0;
};

}  // namespace

ConnectionString ConnectionString::Parse(const QString& text) {
    ConnectionString result;
    SettingReader reader(text);
    QString key;
    QString value;
    // Each call to Next moves past at least one character, even when it returns false, so the loop
    // ends.
    while (!reader.AtEnd()) {
        if (reader.Next(key, value)) result.Take(key, value);
    }
    return result;
}

QString ConnectionString::Quote(const QString& value) {
    const bool plain = !value.contains(u';') && !value.contains(u'\'') && !value.contains(u'"') &&
                       value == value.trimmed();
    if (plain) return value;
    // Without a double quote inside, nothing needs doubling: it's becomes "it's".
    if (!value.contains(u'"')) return u'"' + value + u'"';
    QString doubled = value;
    // A value such as a"b'c comes out as 'a"b''c'.
    return u'\'' + doubled.replace(u'\'', QStringLiteral("''")) + u'\'';
}

void ConnectionString::Take(const QString& key, const QString& value) {
    // When a key appears twice, the later value replaces the earlier one.
    if (key.compare(u"Data Source", Qt::CaseInsensitive) == 0)
        dataSource_ = value;
    else if (key.compare(u"Jet OLEDB:Database Password", Qt::CaseInsensitive) == 0)
        password_ = value;
}
