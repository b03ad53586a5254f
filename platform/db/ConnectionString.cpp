#include "platform/db/ConnectionString.h"

#include <QStringList>

namespace {

// Splits at ';' outside quotes, so a quoted password may hold a ';'.
QStringList SplitSettings(const QString& text) {
    QStringList parts;
    QString part;
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            quote = c == quote ? QChar() : quote;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            parts.append(part);
            part.clear();
            continue;
        }
        part.append(c);
    }
    parts.append(part);
    return parts;
}

QString Unquoted(const QString& value) {
    const bool quoted = value.size() >= 2 && (value.front() == u'\'' || value.front() == u'"') &&
                        value.back() == value.front();
    return quoted ? value.mid(1, value.size() - 2) : value;
}

}  // namespace

ConnectionString ConnectionString::Parse(const QString& text) {
    ConnectionString result;
    for (const QString& setting : SplitSettings(text)) {
        const qsizetype equals = setting.indexOf(u'=');
        if (equals > 0)
            result.Take(setting.left(equals).trimmed(),
                        Unquoted(setting.mid(equals + 1).trimmed()));
    }
    return result;
}

void ConnectionString::Take(const QString& key, const QString& value) {
    if (key.compare(u"Data Source", Qt::CaseInsensitive) == 0)
        dataSource_ = value;
    else if (key.compare(u"Jet OLEDB:Database Password", Qt::CaseInsensitive) == 0)
        password_ = value;
}
