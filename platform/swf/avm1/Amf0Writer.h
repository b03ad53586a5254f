#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

#include "platform/swf/avm1/Value.h"

namespace swf::avm1 {

class Vm;
class Object;

// Writes script values in AMF0, the format the player's remoting calls,
// local shared objects and local connections carry values in. Each channel
// has its own rules for what script values cannot carry.
class Amf0Writer {
  public:
    enum class Channel {
        // NetConnection calls: a function member is left out, an array
        // with only element names is a strict array, holes and all.
        Remoting,
        // SharedObject and LocalConnection: a function reads undefined,
        // and only an array whose every element is there and carries a
        // value is a strict array.
        Stored,
    };

    // Writing stops, and overflowed() says so, once `maxBytes` are written.
    Amf0Writer(Vm& vm, Channel channel, qsizetype maxBytes);

    // A value inside another, or a shared object's member.
    void write(const Value& v);
    // A local connection's argument: a function goes as a plain object of
    // its members, a clip as undefined.
    void writeArgument(const Value& v);
    // A member name or a string without its marker: its UTF-8 length, then
    // its bytes (cut at 65,535).
    void writeName(const QString& name);
    void writeU8(uint8_t b);
    void writeU16(uint16_t v);
    void writeU32(uint32_t v);
    void writeDouble(double d);

    const QByteArray& bytes() const { return out_; }
    bool overflowed() const { return overflowed_; }

    // UTF-8 with each unpaired surrogate as U+FFFD, as the reference writes.
    static QByteArray utf8(const QString& s);
    // The class name an object is written under: the name the class it was
    // made by (its own `constructor`, else `__constructor__`) was last
    // registered with; empty for none.
    static QString aliasOf(Vm& vm, Object* o);
    // The members an object is written with: the enumerable ones, its own
    // first, each object's in the order they were made.
    static std::vector<QString> memberNames(Vm& vm, Object* o);

    enum Marker : uint8_t {
        kNumber = 0x00,
        kBoolean = 0x01,
        kString = 0x02,
        kObject = 0x03,
        kNull = 0x05,
        kUndefined = 0x06,
        kReference = 0x07,
        kEcmaArray = 0x08,
        kObjectEnd = 0x09,
        kStrictArray = 0x0A,
        kDate = 0x0B,
        kLongString = 0x0C,
        kUnsupported = 0x0D,
        kXml = 0x0F,
        kTypedObject = 0x10,
    };

  private:
    void writeValue(const Value& v, int depth);
    void writeString(const QString& s);
    void writeObject(Object* o, int depth);
    void writeMembers(Object* o, int depth);
    void writeArray(Object* a, int depth);
    bool strictArray(Object* a, const std::vector<QString>& names);
    bool room(qsizetype n);

    Vm& vm_;
    Channel channel_;
    qsizetype maxBytes_;
    bool overflowed_ = false;
    QByteArray out_;
    // Objects already written, by the number a reference names them with.
    QHash<const Object*, int> written_;
};

}  // namespace swf::avm1
