#include "platform/swf/avm1/FormEncoding.h"

#include <QStringDecoder>

namespace swf::avm1::FormEncoding {

namespace {
// Windows-1252 where it differs from Latin-1; 0 marks an unassigned byte.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

int hexValue(QChar c) {
    if (c >= '0' && c <= '9') return c.unicode() - '0';
    if (c >= 'a' && c <= 'f') return c.unicode() - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c.unicode() - 'A' + 10;
    return -1;
}
}  // namespace

QString encode(const QString& text, int version) {
    QByteArray bytes = version >= 6 ? text.toUtf8() : text.toLatin1();
    QString out;
    for (char c : bytes) {
        auto u = uint8_t(c);
        if ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'))
            out += QChar(u);
        else
            out += '%' + QStringLiteral("%1").arg(u, 2, 16, QChar('0')).toUpper();
    }
    return out;
}

QString decode(const QString& text, int version) {
    QString out;
    QByteArray escaped;  // a run of %XX, decoded together so UTF-8 holds
    auto flush = [&] {
        out += version >= 6 ? QString::fromUtf8(escaped) : QString::fromLatin1(escaped);
        escaped.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            escaped += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
            continue;
        }
        flush();
        out += c == '+' ? QChar(' ') : c;
    }
    flush();
    return out;
}

namespace {
// Whether every byte fits Shift-JIS and at least one two-byte letter is
// there: Latin text alone reads as half-width katakana.
bool looksShiftJis(const QByteArray& bytes) {
    bool pairs = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        auto u = uint8_t(bytes[i]);
        if (u < 0x80 || (u >= 0xA1 && u <= 0xDF)) continue;
        bool lead = (u >= 0x81 && u <= 0x9F) || (u >= 0xE0 && u <= 0xFC);
        if (!lead || i + 1 >= bytes.size()) return false;
        auto t = uint8_t(bytes[++i]);
        if (t < 0x40 || t == 0x7F || t > 0xFC) return false;
        pairs = true;
    }
    return pairs;
}
}  // namespace

QString codepageText(const QByteArray& bytes) {
    QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(body);
    if (!utf8.hasError()) return text;
    if (looksShiftJis(body)) {
        QStringDecoder sjis("Shift_JIS");
        if (sjis.isValid()) {
            text = sjis(body);
            if (!sjis.hasError()) return text;
        }
    }
    return fileText(body, 5);
}

QString fileText(const QByteArray& bytes, int version) {
    if (version >= 6) {
        QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
        return QString::fromUtf8(body);
    }
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        auto u = uint8_t(c);
        if (u >= 0x80 && u < 0xA0) {
            if (kCp1252High[u - 0x80]) out += QChar(kCp1252High[u - 0x80]);
        } else {
            out += QChar(u);
        }
    }
    return out;
}

}  // namespace swf::avm1::FormEncoding
