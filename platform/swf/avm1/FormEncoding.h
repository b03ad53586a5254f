#pragma once

#include <QByteArray>
#include <QString>

namespace swf::avm1 {

// The text forms loaded variables travel in: "a=1&b=two%20words".
namespace FormEncoding {
// Letters and digits stay; every other byte of the text's UTF-8 (Latin-1
// before version 6) becomes %XX, as escape() writes them.
QString encode(const QString& text, int version);
// %XX and '+' decoded; bytes are read as UTF-8 (Latin-1 before version 6).
QString decode(const QString& text, int version);
// A loaded file's text: UTF-8 from version 6 on (a byte-order mark is
// dropped), Windows-1252 before, as the reference reads them.
QString fileText(const QByteArray& bytes, int version);
// A loaded file's text when the movie set System.useCodepage: the system's
// code page, which the offline player takes to be what the bytes read as
// without fault: UTF-8, else Shift-JIS when they hold its two-byte letters,
// else Windows-1252.
QString codepageText(const QByteArray& bytes);
}  // namespace FormEncoding

}  // namespace swf::avm1
