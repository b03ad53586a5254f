#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "platform/swf/avm1/Value.h"

namespace swf::avm1 {

class Vm;
class Object;

// Reads AMF0 values back into script values, as the player rebuilds what a
// shared object file or a local connection's message carries. Arrays and
// XML documents take the prototype the global class's `prototype` holds
// now, read as stored (past any getter), without calling the class: a
// movie that replaced or removed the class gets its objects on the
// replacement's prototype, or on none. A date asks for Date as script
// does, and is a date only on Date's own prototype. Class names are
// dropped. Bad or truncated input reads as undefined and ends the reading.
class Amf0Reader {
  public:
    // `references`: whether a reference marker finds the object it names;
    // a local connection's reader gives undefined for it.
    Amf0Reader(Vm& vm, QByteArray bytes, bool references);

    Value read();
    QString readName();
    uint8_t readU8();
    uint16_t readU16();
    uint32_t readU32();
    double readDouble();

    bool failed() const { return failed_; }
    bool atEnd() const { return pos_ >= bytes_.size(); }

  private:
    Value readValue(int depth);
    QString readUtf8(qsizetype n);
    void readMembers(Object* o, int depth);
    Object* classPrototype(const char* className);
    bool take(qsizetype n);

    Vm& vm_;
    QByteArray bytes_;
    qsizetype pos_ = 0;
    bool failed_ = false;
    bool references_;
    std::vector<Object*> made_;  // what a reference counts, in order
};

}  // namespace swf::avm1
