#pragma once

#include <QString>
#include <variant>

namespace swf::avm1 {

class Object;

struct Undefined {
    bool operator==(const Undefined&) const = default;
};
struct Null {
    bool operator==(const Null&) const = default;
};

// One script value. Objects live in the machine's heap and are referred to
// by plain pointers that stay valid as long as the machine does.
class Value {
  public:
    Value() = default;
    Value(Null) : v_(Null{}) {}
    Value(bool b) : v_(b) {}
    Value(double n) : v_(n) {}
    Value(int n) : v_(double(n)) {}
    Value(const QString& s) : v_(s) {}
    Value(const char* s) : v_(QString::fromUtf8(s)) {}
    Value(Object* o) : v_(o) {
        if (!o) v_ = Undefined{};
    }

    bool isUndefined() const { return std::holds_alternative<Undefined>(v_); }
    bool isNull() const { return std::holds_alternative<Null>(v_); }
    bool isVoid() const { return isUndefined() || isNull(); }
    bool isBool() const { return std::holds_alternative<bool>(v_); }
    bool isNumber() const { return std::holds_alternative<double>(v_); }
    bool isString() const { return std::holds_alternative<QString>(v_); }
    bool isObject() const { return std::holds_alternative<Object*>(v_); }
    bool isPrimitive() const { return !isObject(); }

    bool asBool() const { return std::get<bool>(v_); }
    double asNumber() const { return std::get<double>(v_); }
    const QString& asString() const { return std::get<QString>(v_); }
    Object* asObject() const { return isObject() ? std::get<Object*>(v_) : nullptr; }

  private:
    std::variant<Undefined, Null, bool, double, QString, Object*> v_;
};

}  // namespace swf::avm1
