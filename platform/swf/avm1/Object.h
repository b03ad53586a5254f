#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/swf/avm1/Value.h"

namespace swf::avm1 {

class Vm;
class Object;

// The flags ASSetPropFlags sets; the version bits hide a property from
// movies older than a version.
enum PropertyFlag : int { kDontEnum = 1, kDontDelete = 2, kReadOnly = 4, kSinceVersion6 = 0x80 };

struct Property {
    QString name;  // as first written; lookups go by the machine's key
    Value value;
    Object* getter = nullptr;  // addProperty
    Object* setter = nullptr;
    int flags = 0;
    // Versions the property is visible from (ASSetPropFlags' version bits).
    int minVersion = 0;
    // Calls of the getter and the setter running now, counted together: a
    // getter and a setter that call each other share one depth.
    int accessorDepth = 0;
};

using NativeFunction = std::function<Value(Vm&, const Value& self, std::vector<Value>& args)>;

enum class ScopeKind : uint8_t { Global, Target, Local, With };

struct Scope {
    Object* object;
    ScopeKind kind;
};

// The body of a function defined by script, and what it closes over.
struct ScriptFunction {
    std::shared_ptr<const std::vector<uint8_t>> code;
    size_t start = 0;
    size_t size = 0;
    QString name;
    std::vector<QString> params;
    std::vector<uint8_t> paramRegisters;  // 0: a local variable
    uint16_t flags = 0;                   // preload and suppress flags
    int registerCount = 4;
    bool defineFunction2 = false;
    std::vector<Scope> scope;
    std::shared_ptr<const std::vector<QString>> constants;
    Object* target = nullptr;  // the timeline it was defined on
    int version = 7;
};

// What a built-in class keeps outside the property list (an XML node's tree,
// a sound's channel). The collector asks it for the objects it refers to.
struct HostData {
    virtual ~HostData() = default;
    virtual void references(std::vector<Object*>& out) const = 0;
};

enum class ObjectKind : uint8_t {
    Plain,
    Function,
    Array,
    Arguments,
    Boolean,
    Number,
    String,
    Date,
    Clip,
    TextField,
    Super,
    Button,
    Video,  // a video the timeline placed
};

// A script object: its own properties in creation order, its prototype and
// what its kind carries.
class Object {
  public:
    explicit Object(ObjectKind kind = ObjectKind::Plain) : kind(kind) {}

    ObjectKind kind;
    Object* proto = nullptr;
    bool protoSet = true;  // false once __proto__ was deleted
    Value protoValue;      // what __proto__ reads when set to a non-object
    // Objects script makes (new, literals) hold __proto__ as a property of
    // their own, hidden and undeletable until ASSetPropFlags says otherwise;
    // those the player makes of its own kinds keep it out of reach.
    bool protoOwn = false;
    // Where __proto__ stands among the own properties for for..in: the
    // number of them made before it.
    size_t protoPos = 0;
    int protoFlags = kDontEnum | kDontDelete;
    // Constructors: `new` makes one of the player's own kinds, without the
    // __proto__ and __constructor__ properties a script object gets.
    bool nativeInstances = false;
    // Prototypes: the player fills in some classes' members on the
    // prototype of the first instance made, once per prototype object.
    bool membersFilled = false;
    Value primitive;  // wrappers, Date's time
    // Arrays keep their elements as properties named by index; this is
    // their length, which may run past the highest one. The reference keeps
    // it in 32 signed bits: an element at 2^31 - 1 makes it negative.
    int32_t length = 0;
    std::vector<Value> hidden;  // what a built-in keeps on the object, out of script's reach
    NativeFunction native;      // functions made by the machine
    NativeFunction construct;   // what `new` calls instead of native, when set
    std::unique_ptr<ScriptFunction> script;
    void* clip = nullptr;  // movie clips: the display object's handle
    Value superThis;       // super: the object methods run on
    Object* superBase = nullptr;
    std::vector<Object*> interfaces;  // ImplementsOp
    QHash<QString, Object*> watchers;
    std::unique_ptr<HostData> hostData;

    bool isFunction() const { return kind == ObjectKind::Function; }
    // Clips, text fields and buttons: their display properties are the host's.
    bool isDisplayObject() const {
        return kind == ObjectKind::Clip || kind == ObjectKind::TextField ||
               kind == ObjectKind::Button || kind == ObjectKind::Video;
    }
    bool isArrayLike() const { return kind == ObjectKind::Array || kind == ObjectKind::Arguments; }

    Property* find(const QString& key) {
        long at = position(key);
        return at < 0 ? nullptr : &props_[size_t(at)];
    }
    const Property* find(const QString& key) const {
        long at = position(key);
        return at < 0 ? nullptr : &props_[size_t(at)];
    }
    Property& add(const QString& key, const QString& name) {
        keys_.push_back(key);
        props_.push_back(Property{name, Value(), nullptr, nullptr, 0, 0, 0});
        if (!index_.isEmpty())
            index_.insert(key, int(props_.size() - 1));
        else if (props_.size() > kScanned)
            reindex();
        return props_.back();
    }
    void remove(const QString& key) {
        long at = position(key);
        if (at < 0) return;
        if (size_t(at) < protoPos) --protoPos;
        props_.erase(props_.begin() + at);
        keys_.erase(keys_.begin() + at);
        reindex();
    }
    // Removes every property whose key `pick` accepts, in one pass.
    template <class Pick>
    void removeIf(Pick pick) {
        size_t kept = 0;
        const size_t before = protoPos;
        for (size_t i = 0; i < props_.size(); ++i) {
            if (pick(keys_[i], props_[i])) {
                if (i < before) --protoPos;
                continue;
            }
            if (kept != i) {
                props_[kept] = std::move(props_[i]);
                keys_[kept] = std::move(keys_[i]);
            }
            ++kept;
        }
        if (kept == props_.size()) return;
        props_.resize(kept);
        keys_.resize(kept);
        reindex();
    }
    const std::vector<Property>& properties() const { return props_; }
    std::vector<Property>& properties() { return props_; }

  private:
    // Small objects (a call's locals and arguments, most literals) are
    // searched in order; larger ones through the index.
    static constexpr size_t kScanned = 8;
    long position(const QString& key) const {
        if (index_.isEmpty()) {
            for (size_t i = 0; i < keys_.size(); ++i)
                if (keys_[i] == key) return long(i);
            return -1;
        }
        auto it = index_.constFind(key);
        return it == index_.constEnd() ? -1 : long(*it);
    }
    void reindex() {
        index_.clear();
        if (keys_.size() <= kScanned) return;
        for (size_t i = 0; i < keys_.size(); ++i) index_.insert(keys_[i], int(i));
    }

    std::vector<Property> props_;
    std::vector<QString> keys_;
    QHash<QString, int> index_;
};

}  // namespace swf::avm1
