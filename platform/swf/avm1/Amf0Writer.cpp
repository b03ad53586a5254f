/*
 * Encodes script values as AMF0 into one growing buffer: write() and writeArgument() lead to
 * writeValue(), which picks a marker by type and recurses through writeObject(), writeArray() and
 * writeMembers(). Appends pass through room(), which enforces the size limit and latches
 * overflowed_. The written_ map spans all calls on one writer, so an object met again becomes a
 * reference; its numbers have to follow the order in which Amf0Reader counts objects. After an
 * overflow the buffer may end in the middle of a value, so overflowed() has to be checked before
 * bytes() is used.
 */
#include "platform/swf/avm1/Amf0Writer.h"

#include <QSet>
#include <QtEndian>
#include <cstring>

#include "platform/swf/avm1/ClassAliases.h"
#include "platform/swf/avm1/Vm.h"
#include "platform/swf/avm1/XmlNode.h"

namespace swf::avm1 {

namespace {
// Nesting deeper than this is written as undefined: a chain of objects
// made in a loop must not exhaust the native stack.
constexpr int kMaxDepth = 256;
// What the prototype walk of the member list looks at, as for..in does.
constexpr int kMaxProtoChain = 256;
// References count in 16 bits; objects past that are written again.
constexpr int kMaxReferences = 0xFFFF;

bool allDigits(const QString& name) {
    if (name.isEmpty()) return false;
    for (QChar c : name)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// An XML document (not one of its nodes), which goes as its markup.
bool isXmlDocument(const Value& v) {
    const XmlNode* n = XmlNode::of(v);
    // A document is told from its nodes by being an element with no name and no parent.
    return n && n->type == XmlNode::kElement && n->name.isNull() && !n->parent;
}

// A value a stored array cannot hold as an element of a strict array.
bool storedAsHole(const Value& v) {
    Object* o = v.asObject();
    // Null is a value and passes; undefined, functions and clips would all be written as
    // undefined, so an array holding one goes out by member names instead.
    return v.isUndefined() || (o && (o->isFunction() || o->isDisplayObject()));
}
}  // namespace

Amf0Writer::Amf0Writer(Vm& vm, Channel channel, qsizetype maxBytes)
    : vm_(vm), channel_(channel), maxBytes_(maxBytes) {}

bool Amf0Writer::room(qsizetype n) {
    // Once one write is refused, all later ones are too, even those that would fit. With a limit
    // of 10 and 8 bytes written, 3 more are refused, and so is a single byte after them, which
    // would otherwise land where the missing bytes belong.
    if (overflowed_ || out_.size() + n > maxBytes_) {
        overflowed_ = true;
        return false;
    }
    return true;
}

void Amf0Writer::writeU8(uint8_t b) {
    if (room(1)) out_.append(char(b));
}

void Amf0Writer::writeU16(uint16_t v) {
    writeU8(uint8_t(v >> 8));
    writeU8(uint8_t(v));
}

void Amf0Writer::writeU32(uint32_t v) {
    writeU16(uint16_t(v >> 16));
    writeU16(uint16_t(v));
}

void Amf0Writer::writeDouble(double d) {
    uint64_t bits = 0;
    // Copies the bit pattern and sends the high half first, the order readDouble() expects.
    std::memcpy(&bits, &d, sizeof bits);
    writeU32(uint32_t(bits >> 32));
    writeU32(uint32_t(bits));
}

QByteArray Amf0Writer::utf8(const QString& s) {
    QByteArray out;
    out.reserve(s.size());
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = s[i].unicode();
        // A valid pair is joined into one code point and the extra step of i skips its low half:
        // D83D DE00 becomes U+1F600, written F0 9F 98 80. A surrogate without its partner becomes
        // EF BF BD.
        if (QChar::isHighSurrogate(c) && i + 1 < n && s[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), s[++i].unicode());
        else if (QChar::isSurrogate(c))
            c = 0xFFFD;
        if (c < 0x80) {
            out.append(char(c));
        } else if (c < 0x800) {
            out.append(char(0xC0 | (c >> 6)));
            out.append(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.append(char(0xE0 | (c >> 12)));
            out.append(char(0x80 | ((c >> 6) & 0x3F)));
            out.append(char(0x80 | (c & 0x3F)));
        } else {
            out.append(char(0xF0 | (c >> 18)));
            out.append(char(0x80 | ((c >> 12) & 0x3F)));
            out.append(char(0x80 | ((c >> 6) & 0x3F)));
            out.append(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

QString Amf0Writer::aliasOf(Vm& vm, Object* o) {
    // The object's own record of its class, not one its prototypes lend:
    // an object given a registered class's prototype is still a plain one.
    for (const char* member : {"constructor", "__constructor__"}) {
        const Property* p = o->find(vm.key(member));
        if (!p) continue;
        QString name = ClassAliases::nameOf(vm, p->value.asObject());
        // A class without a registered name does not end the search, so `__constructor__` still
        // gets its turn after `constructor`.
        if (!name.isEmpty()) return name;
    }
    return {};
}

void Amf0Writer::writeName(const QString& name) {
    QByteArray bytes = utf8(name);
    if (bytes.size() > 0xFFFF) bytes.truncate(0xFFFF);
    writeU16(uint16_t(bytes.size()));
    if (room(bytes.size())) out_.append(bytes);
}

void Amf0Writer::writeString(const QString& s) {
    QByteArray bytes = utf8(s);
    // The choice rests on encoded bytes, not characters: 30,000 characters of three bytes each
    // make 90,000 bytes and need the long form, while exactly 65,535 bytes still fit the short
    // one.
    if (bytes.size() > 0xFFFF) {
        writeU8(kLongString);
        writeU32(uint32_t(bytes.size()));
    } else {
        writeU8(kString);
        writeU16(uint16_t(bytes.size()));
    }
    if (room(bytes.size())) out_.append(bytes);
}

void Amf0Writer::write(const Value& v) {
    writeValue(v, 0);
}

void Amf0Writer::writeArgument(const Value& v) {
    Object* o = v.asObject();
    if (o && o->isDisplayObject()) {
        writeU8(kUndefined);
    } else if (o && o->isFunction()) {
        // The function takes a number although writeValue() turns functions into undefined before
        // it looks for references. The reader counts the object this marker makes, so without the
        // entry later references would name the wrong object.
        written_.insert(o, int(written_.size()));
        writeU8(kObject);
        writeMembers(o, 1);
    } else {
        writeValue(v, 0);
    }
}

void Amf0Writer::writeValue(const Value& v, int depth) {
    if (overflowed_) return;
    vm_.spend();
    if (v.isUndefined()) return writeU8(kUndefined);
    if (v.isNull()) return writeU8(kNull);
    if (v.isBool()) {
        writeU8(kBoolean);
        return writeU8(v.asBool() ? 1 : 0);
    }
    if (v.isNumber()) {
        writeU8(kNumber);
        return writeDouble(v.asNumber());
    }
    if (v.isString()) return writeString(v.asString());
    Object* o = v.asObject();
    // Tested before the reference lookup, so functions and clips stay undefined even when they are
    // in written_.
    if (o->isFunction() || o->isDisplayObject() || depth >= kMaxDepth) return writeU8(kUndefined);
    if (auto known = written_.constFind(o); known != written_.constEnd()) {
        writeU8(kReference);
        return writeU16(uint16_t(*known));
    }
    // Dates and XML documents return before the numbering below, so one met twice is written out
    // twice. The reader does not count them either.
    if (o->kind == ObjectKind::Date) {
        writeU8(kDate);
        writeDouble(vm_.toNumber(o->primitive));
        return writeU16(0);  // the zone, which readers ignore
    }
    if (isXmlDocument(o)) {
        QByteArray markup = utf8(XmlNode::serialize(vm_, o));
        writeU8(kXml);
        writeU32(uint32_t(markup.size()));
        if (room(markup.size())) out_.append(markup);
        return;
    }
    // Entered before the members are written, so a cycle ends: an object whose member is itself
    // writes reference 0 there when it is the first one. Numbers run from 0 to 65,534. Objects
    // past that get none, which leaves earlier numbers valid, and a cycle among them ends at
    // kMaxDepth.
    if (written_.size() < kMaxReferences) written_.insert(o, int(written_.size()));
    if (o->kind == ObjectKind::Array) return writeArray(o, depth);
    writeObject(o, depth);
}

void Amf0Writer::writeObject(Object* o, int depth) {
    QString alias = aliasOf(vm_, o);
    if (alias.isEmpty()) {
        writeU8(kObject);
    } else {
        writeU8(kTypedObject);
        writeName(alias);
    }
    writeMembers(o, depth + 1);
}

std::vector<QString> Amf0Writer::memberNames(Vm& vm, Object* o) {
    // enumerableNames() decides which members count, and the prototype walk below decides their
    // order and spelling. Own members b, a over a prototype with a, c give b, a, c: the nearest
    // holder of a name wins. A name that no object on the walk holds as a property is left out.
    QSet<QString> wanted;
    for (const QString& name : vm.enumerableNames(o)) wanted.insert(vm.key(name));
    std::vector<QString> out;
    QSet<QString> seen;
    Object* holder = o;
    for (int level = 0; holder && level < kMaxProtoChain; ++level, holder = holder->proto) {
        for (const Property& p : holder->properties()) {
            QString k = vm.key(p.name);
            if (!wanted.contains(k) || seen.contains(k)) continue;
            seen.insert(k);
            out.push_back(p.name);
        }
    }
    return out;
}

// The members and their values, then the end marker.
void Amf0Writer::writeMembers(Object* o, int depth) {
    for (const QString& name : memberNames(vm_, o)) {
        if (overflowed_) break;
        Value v = vm_.get(o, name);
        Object* member = v.asObject();
        // Decided before the name is written, since a name without a value would make the reader
        // take the next member's bytes for it.
        if (channel_ == Channel::Remoting && member && member->isFunction()) continue;
        writeName(name);
        writeValue(v, depth);
    }
    // The end is an empty name followed by the end marker, the pair readMembers() looks for.
    writeU16(0);
    writeU8(kObjectEnd);
}

bool Amf0Writer::strictArray(Object* a, const std::vector<QString>& names) {
    for (const QString& name : names)
        if (!allDigits(name)) return false;
    // Remoting needs no look at the elements: a hole is written as whatever reading that index
    // gives, so positions are kept.
    if (channel_ == Channel::Remoting) return true;
    const size_t length = vm_.arrayLength(a);
    for (size_t i = 0; i < length; ++i) {
        // Charged for each index because the length may far exceed the number of elements present.
        vm_.spend();
        // The element must be the array's own. With length 3 and only elements 0 and 2 there,
        // index 1 ends the test and the array goes out as an ECMA array. An empty array without
        // other names passes as strict.
        if (!a->find(vm_.key(Vm::indexName(i)))) return false;
        if (storedAsHole(vm_.get(a, Vm::indexName(i)))) return false;
    }
    return true;
}

void Amf0Writer::writeArray(Object* a, int depth) {
    std::vector<QString> names = vm_.enumerableNames(a);
    // Taken once, before elements are read, so the count written and the number of values after it
    // agree even if reading an element changes the array.
    const size_t length = vm_.arrayLength(a);
    if (strictArray(a, names)) {
        writeU8(kStrictArray);
        writeU32(uint32_t(length));
        for (size_t i = 0; i < length && !overflowed_; ++i)
            writeValue(vm_.get(a, Vm::indexName(i)), depth + 1);
        return;
    }
    writeU8(kEcmaArray);
    // Here the count carries the length, not the number of members: an array of length 5 holding
    // only element 2 and a member "x" writes 5, then two members and the end marker.
    writeU32(uint32_t(length));
    writeMembers(a, depth + 1);
}

}  // namespace swf::avm1
