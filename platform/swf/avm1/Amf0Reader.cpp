/*
 * Decodes big-endian AMF0 bytes by recursive descent: read() enters readValue(), which takes one
 * marker byte and builds what follows it, going through readMembers() or itself for nested values.
 * The primitive readers go through take(), which checks the bytes left and sets failed_ when they
 * run short. That flag is not cleared again, so callers may read several fields and test it once
 * afterwards. Position, flag and the made_ list last as long as the reader, so values read one
 * after another share one numbering of references.
 */
#include "platform/swf/avm1/Amf0Reader.h"

#include <cmath>
#include <cstring>

#include "platform/swf/avm1/Amf0Writer.h"
#include "platform/swf/avm1/Vm.h"
#include "platform/swf/avm1/XmlNode.h"
#include "platform/swf/avm1/XmlParser.h"

namespace swf::avm1 {

namespace {
// Bounds the recursion between readValue() and readMembers(), so nested input cannot use up the
// native stack. Reaching it fails the whole read.
constexpr int kMaxDepth = 256;
using M = Amf0Writer::Marker;
}  // namespace

Amf0Reader::Amf0Reader(Vm& vm, QByteArray bytes, bool references)
    : vm_(vm), bytes_(std::move(bytes)), references_(references) {}

bool Amf0Reader::take(qsizetype n) {
    // Compares with the bytes left instead of adding to pos_, so a huge length cannot overflow the
    // sum. The position stays put here; the caller advances it after a successful check.
    if (failed_ || n < 0 || n > bytes_.size() - pos_) {
        failed_ = true;
        return false;
    }
    return true;
}

uint8_t Amf0Reader::readU8() {
    if (!take(1)) return 0;
    return uint8_t(bytes_[pos_++]);
}

uint16_t Amf0Reader::readU16() {
    // The high byte has its own statement because the order of two reads within one expression is
    // not fixed. Bytes 01 02 give 0x0102, or 258.
    uint16_t hi = readU8();
    return uint16_t(hi << 8 | readU8());
}

uint32_t Amf0Reader::readU32() {
    uint32_t hi = readU16();
    return hi << 16 | readU16();
}

double Amf0Reader::readDouble() {
    uint64_t hi = readU32();
    // Joins the halves as integers and copies the bits, so the host's byte order does not matter:
    // 3F F0 followed by six zero bytes gives 1.0.
    uint64_t bits = hi << 32 | readU32();
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

QString Amf0Reader::readUtf8(qsizetype n) {
    if (!take(n)) return {};
    QString s = QString::fromUtf8(bytes_.constData() + pos_, n);
    pos_ += n;
    return vm_.checkedString(s);
}

QString Amf0Reader::readName() {
    return readUtf8(readU16());
}

Value Amf0Reader::read() {
    if (failed_) return Value();
    Value v = readValue(0);
    // A value half built when the input ran out is dropped here, so callers get either a whole
    // value or undefined.
    return failed_ ? Value() : v;
}

Object* Amf0Reader::classPrototype(const char* className) {
    Property* cls = vm_.lookup(vm_.global(), className);
    Object* ctor = cls ? cls->value.asObject() : nullptr;
    // A missing class, or one that is not an object, gives null here, and the callers decide what
    // an absent prototype means.
    Property* proto = ctor ? vm_.lookup(ctor, "prototype") : nullptr;
    return proto ? proto->value.asObject() : nullptr;
}

void Amf0Reader::readMembers(Object* o, int depth) {
    while (!failed_) {
        vm_.spend();
        QString name = readName();
        // An empty name alone does not end the list, since a member may have an empty name. Only
        // the end marker right after it does, and that marker starts no value.
        if (name.isEmpty() && pos_ < bytes_.size() && uint8_t(bytes_[pos_]) == M::kObjectEnd) {
            ++pos_;
            return;
        }
        Value v = readValue(depth + 1);
        if (failed_) return;
        vm_.set(o, name, v);
    }
}

Value Amf0Reader::readValue(int depth) {
    if (depth >= kMaxDepth) {
        failed_ = true;
        return Value();
    }
    vm_.spend();
    // On exhausted input readU8() gives 0, which is the number marker: a zero comes back, and
    // failed_ tells it from a real one.
    switch (readU8()) {
        case M::kNumber:
            return readDouble();
        case M::kBoolean:
            return readU8() != 0;
        case M::kString:
            return readUtf8(readU16());
        case M::kLongString:
            return readUtf8(qsizetype(readU32()));
        case M::kNull:
            return Null{};
        case M::kUndefined:
        case M::kUnsupported:
            return Value();
        case M::kReference: {
            uint16_t index = readU16();
            // The index is consumed even when references are off, so the next value starts at the
            // right byte. An unknown index gives undefined without failing the read.
            if (!references_ || index >= made_.size()) return Value();
            return made_[index];
        }
        case M::kTypedObject:
            readName();  // the class name, which names no class here
            [[fallthrough]];
        case M::kObject: {
            Object* o = vm_.newObject();
            // Numbered before its members are read, so an outer object is 0 and the first object
            // inside it 1, and a member can refer back to its own holder. The writer numbers in
            // the same order.
            made_.push_back(o);
            readMembers(o, depth);
            return o;
        }
        case M::kEcmaArray: {
            uint32_t count = readU32();
            Object* a = vm_.newArray();
            made_.push_back(a);
            Object* proto = classPrototype("Array");
            // Filled on Array's own prototype and moved to the class's after:
            // the replacement's accessors never see the elements go in.
            vm_.setArrayLength(a, std::min<double>(count, double(vm_.limits().maxArrayLength)));
            // The count above only sets the length; the named members run up to the end marker,
            // however many there are.
            readMembers(a, depth);
            a->proto = proto;
            return a;
        }
        case M::kStrictArray: {
            uint32_t count = readU32();
            // Each element takes a byte at least: a count past the bytes left
            // is a lie, not a reason to make room.
            if (count > uint32_t(bytes_.size() - pos_)) {
                failed_ = true;
                return Value();
            }
            Object* a = vm_.newArray();
            // Takes its number ahead of its elements, which may be objects that take the following
            // ones. A reference to this array from inside it finds the array still empty, to be
            // filled once all elements are read.
            made_.push_back(a);
            Object* proto = classPrototype("Array");
            std::vector<Value> elements;
            elements.reserve(count);
            for (uint32_t i = 0; i < count && !failed_; ++i)
                elements.push_back(readValue(depth + 1));
            vm_.checkArrayLength(elements.size());
            Vm::replaceElements(a, elements);
            a->proto = proto;
            return a;
        }
        case M::kDate: {
            double time = readDouble();
            readU16();  // the zone
            // Date is looked up as script reads it, getters and all; only
            // Date's own prototype makes a date that keeps the time, another
            // class's a plain object on that prototype.
            Object* cls = vm_.get(vm_.global(), "Date").asObject();
            Property* p = cls ? vm_.lookup(cls, "prototype") : nullptr;
            Object* proto = p ? p->value.asObject() : nullptr;
            // Dates and XML documents are not put in made_, just as the writer gives them no
            // number; adding them would shift each later reference.
            Object* d = vm_.newObject(proto);
            if (proto && proto == vm_.dateProto) {
                d->kind = ObjectKind::Date;
                d->primitive = std::isfinite(time) ? time : std::nan("");
            }
            return d;
        }
        case M::kXml: {
            QString markup = readUtf8(qsizetype(readU32()));
            // Stops before a document is built from markup that was cut short.
            if (failed_) return Value();
            Object* doc = vm_.newObject(classPrototype("XML"));
            XmlNode::init(vm_, doc, XmlNode::kElement, Value());
            XmlNode* node = XmlNode::of(doc);
            if (!node) return doc;
            node->idMap = vm_.newObject();
            Object* nodeProto = classPrototype("XMLNode");
            XmlParser parser(vm_, nodeProto ? nodeProto : vm_.objectProto, false);
            node->status = parser.parse(markup, doc);
            for (Object* element : parser.withId)
                if (XmlNode* e = XmlNode::of(element))
                    vm_.set(node->idMap, vm_.toString(vm_.get(e->attributes, "id")), element);
            return doc;
        }
        default:
            // An unknown marker says nothing about how long its value is, so the start of the next
            // one cannot be found and reading has to end.
            failed_ = true;
            return Value();
    }
}

}  // namespace swf::avm1
