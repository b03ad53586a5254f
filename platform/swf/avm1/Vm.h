#pragma once

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/swf/avm1/Object.h"
#include "platform/swf/avm1/ScriptError.h"
#include "platform/swf/avm1/Value.h"

namespace swf::avm1 {

class ClipHost;

// Bounds that keep a hostile script from running forever or filling memory.
struct VmLimits {
    int actionsPerRun = 200'000;  // actions in one frame's scripts
    int maxCallDepth = 256;
    size_t maxObjects = 2'000'000;
    int maxStringLength = 16 << 20;     // UTF-16 units
    size_t maxArrayLength = 1'000'000;  // each element is a property of its own
    size_t maxStack = 100'000;
};

// The ActionScript 1/2 machine of one movie: its heap, its global object
// and built-ins, the rules of the movie's format version, and the budget
// that bounds each frame's scripts.
class Vm {
  public:
    explicit Vm(int swfVersion, ClipHost* host = nullptr);
    ~Vm();
    Vm(const Vm&) = delete;
    Vm& operator=(const Vm&) = delete;

    int version() const { return version_; }
    // The version of the code running now: a movie loaded into another runs
    // by its own, which the interpreter sets while that code runs. Names
    // keep the case rule of the machine's own version: one heap holds them.
    // Movies before version 7 and those from 7 on each see a world of their
    // own, a global object and built-in classes, made the first time code of
    // that kind runs.
    void setVersion(int version);
    // Called once a further world's built-ins are made, to add the host's.
    void setWorldMade(std::function<void()> made) { worldMade_ = std::move(made); }
    // The MovieClip prototype of the world a movie of `version` sees.
    Object* clipProtoFor(int version);
    // The global member named as `o` is, in each world made so far: Key,
    // Mouse and Stage tell the listeners of every world.
    std::vector<Object*> inEveryWorld(Object* o) const;
    ClipHost* host() const { return host_; }
    VmLimits& limits() { return limits_; }
    void setTrace(std::function<void(const QString&)> sink) { trace_ = std::move(sink); }
    void trace(const QString& line) {
        if (trace_) trace_(line);
    }
    // Milliseconds of movie time: getTimer, Date and intervals read it.
    void setClock(double ms) { clock_ = ms; }
    double clock() const { return clock_; }
    // A fixed seed keeps trace runs repeatable.
    uint32_t random();

    // Runs one block of actions with `clip` as its timeline. A script error
    // ends the block; thrown values that nobody catches are dropped.
    // `version` is that of the movie the code is from; 0: the one running now.
    void runBlock(std::shared_ptr<const std::vector<uint8_t>> code, Object* clip, int version = 0);
    // Writes the log line the player writes for a throw nobody caught.
    void reportUncaught(const Value& thrown);
    // Starts a fresh action budget (once per frame).
    void resetBudget() { actionsLeft_ = limits_.actionsPerRun; }
    // Starts a frame: a fresh budget, and an empty stack, since what one
    // frame's scripts leave there is gone by the next.
    void beginFrame() {
        resetBudget();
        stack.clear();
    }
    // Runs intervals and timeouts that are due at the current clock.
    void runTimers();

    // Objects.
    Object* newObject(Object* proto);
    Object* newObject() { return newObject(objectProto); }
    Object* newArray(std::vector<Value> elements = {});
    // Array elements for built-ins. The length of any object as Array's
    // methods read it (an array's own, else its "length" converted and
    // capped), its elements up to that length (holes read undefined), and
    // a new last element.
    size_t arrayLength(Object* o);
    std::vector<Value> arrayValues(Object* o);
    // One element as those methods read it: an array's own element by its
    // stored value, past any getter added over it.
    Value arrayElement(Object* o, size_t i);
    void arrayPush(Object* o, const Value& v);
    // Writes an array's or an object's length: an array drops the elements
    // past it that can be deleted.
    void setArrayLength(Object* o, double length);
    static QString indexName(size_t i);
    // An array's own elements, without getters or prototypes: for the
    // machine's own lists (listeners, child nodes), holes as undefined.
    static std::vector<Value> ownElements(const Object* a);
    // Replaces an array's elements, or adds one at its end, directly.
    static void replaceElements(Object* a, const std::vector<Value>& values);
    static void appendElement(Object* a, const Value& v);
    // Whether `name` is an element's name: digits without a leading zero.
    static bool isArrayIndex(const QString& name, size_t& index);
    Object* newFunction(NativeFunction f, NativeFunction construct = {});
    // A clip object with `proto`, the clip prototype of its movie's world;
    // the running world's when none is given.
    Object* newClip(void* handle, Object* proto = nullptr);
    Object* newScriptFunction(std::unique_ptr<ScriptFunction> f);
    // Frees the objects nothing reachable refers to: from the global object,
    // the stack, the registers, the timers and `roots`. Only between
    // scripts, when nothing runs.
    void collect(const std::vector<Object*>& roots);
    // Whether enough was made since the last collection to pay for one.
    bool wantsCollection() const { return heap_.size() > 2 * liveAfterCollect_ + 50'000; }
    size_t heapSize() const { return heap_.size(); }
    Object* global() const { return global_; }
    void setGlobal(Object* g) { global_ = g; }

    // The key a name is stored under: names ignore case before version 7.
    QString key(const QString& name) const { return caseVersion_ < 7 ? name.toLower() : name; }
    // Whether `name` is `builtIn` under the names rule of the code running.
    bool sameName(const QString& name, QLatin1String builtIn) const {
        return name.compare(builtIn, caseVersion_ < 7 ? Qt::CaseInsensitive : Qt::CaseSensitive) ==
               0;
    }
    // The same for an instance name as the file keeps it (UTF-8), against
    // `utf8`, the name asked for; without a string made where case counts.
    bool sameName(const std::string& instance, const QString& name, const std::string& utf8) const {
        if (caseVersion_ >= 7) return instance == utf8;
        return QString::fromStdString(instance).compare(name, Qt::CaseInsensitive) == 0;
    }
    Value get(const Value& target, const QString& name);
    // What script's `o.name` reads: get, and a missing name asks __resolve.
    Value getMember(const Value& target, const QString& name);
    void set(const Value& target, const QString& name, const Value& value);
    // Sets without setters or watchers; for built-ins.
    void define(Object* o, const QString& name, const Value& value, int flags = kDontEnum);
    void defineMethod(Object* o, const QString& name, NativeFunction f, int flags = kDontEnum);
    bool remove(Object* o, const QString& name);
    bool has(Object* o, const QString& name);
    bool hasOwn(Object* o, const QString& name);
    // The property found by `name` along the prototype chain, and its holder.
    Property* lookup(Object* o, const QString& name, Object** holder = nullptr);
    std::vector<QString> enumerableNames(Object* o);

    Value call(const Value& function, const Value& self, std::vector<Value> args,
               Object* home = nullptr);
    Value callMethod(const Value& target, const QString& name, std::vector<Value> args);
    Value construct(const Value& function, std::vector<Value> args);
    // Whether the innermost script function running was called by `new`;
    // the built-ins it calls answer for it.
    bool constructing() const { return !constructing_.empty() && constructing_.back(); }
    // instanceof, and CastOp's test; `coerceClass` makes a primitive class
    // an object first.
    bool instanceOf(const Value& v, const Value& constructor, bool coerceClass = true);
    // A primitive as an object, made by the global constructor of its type.
    Object* coerceToObject(const Value& v);

    // Conversions as the movie's version has them.
    double toNumber(const Value& v);
    QString toString(const Value& v);
    bool toBool(const Value& v);
    Value toPrimitive(const Value& v, bool preferString = false);
    Object* toObject(const Value& v);
    int32_t toInt32(const Value& v);
    QString typeOf(const Value& v);
    static double stringToNumber(const QString& s, int version);

    // Operators shared by the interpreter and the built-ins.
    bool looseEquals(const Value& a, const Value& b);
    static bool strictEquals(const Value& a, const Value& b);
    // What the === action finds: strictEquals, and two clips at one path.
    bool strictEqualsClips(const Value& a, const Value& b);
    // Less-than with undefined for NaN comparisons.
    Value lessThan(const Value& a, const Value& b);
    Value add(const Value& a, const Value& b);

    // Limits: each action spends one; each call one level.
    void spend(int actions = 1) {
        actionsLeft_ -= actions;
        if (actionsLeft_ < 0) throw ScriptAbort{ScriptAbort::Reason::Budget};
    }
    int depth() const { return depth_; }
    // A value the object holds without a property: an array's or string's
    // length, a clip's display properties. `found` says whether it has one.
    Value getOwnSpecial(Object* o, const QString& name, bool& found);
    struct DepthGuard {
        Vm& vm;
        explicit DepthGuard(Vm& v);
        ~DepthGuard() { --vm.depth_; }
    };
    QString checkedString(QString s);
    void checkArrayLength(size_t n);

    // The operand stack, shared by all blocks as the reference player does.
    std::vector<Value> stack;
    std::array<Value, 4> globalRegisters;

    // Interval timers.
    struct Timer {
        int id;
        Value function;
        Value self;
        QString method;
        std::vector<Value> args;
        double interval;
        double due;
        bool repeat;
    };
    int addTimer(Timer t);
    void removeTimer(int id);

    // Set by a native constructor that refuses its arguments: `new` then
    // gives undefined, as the reference's BitmapData does for sizes it
    // cannot hold.
    bool constructionRefused = false;

    Object* objectProto = nullptr;
    Object* functionProto = nullptr;
    Object* arrayProto = nullptr;
    Object* stringProto = nullptr;
    Object* numberProto = nullptr;
    Object* booleanProto = nullptr;
    Object* dateProto = nullptr;
    // The clip the innermost running script works on (its SetTarget's, or
    // its own timeline), null when none runs.
    Object* scriptClip() const { return scriptClip_ ? *scriptClip_ : nullptr; }
    Object* const* exchangeScriptClip(Object* const* clip) {
        return std::exchange(scriptClip_, clip);
    }

    Object* clipProto = nullptr;
    Object* errorProto = nullptr;
    Object* objectCtor = nullptr;
    Object* arrayCtor = nullptr;

  private:
    static constexpr size_t kWorldRoots = 12;
    // The global object, the prototypes and the constructors of a world.
    struct World {
        bool made = false;
        std::array<Object*, kWorldRoots> roots{};
    };
    static int worldOf(int version) { return version >= 7 ? 1 : 0; }
    std::array<Object**, kWorldRoots> rootSlots();
    World current();
    void enterWorld(int world);
    std::array<World, 2> worlds_{};
    int world_ = 0;
    std::function<void()> worldMade_;

    bool clipGone(Object* clip);
    // Counts one getter or setter call of a property while it runs.
    struct AccessorGuard {
        AccessorGuard(Vm& vm, Object* holder, const QString& key);
        ~AccessorGuard();
        AccessorGuard(const AccessorGuard&) = delete;
        AccessorGuard& operator=(const AccessorGuard&) = delete;
        Vm& vm;
        Object* holder;
        QString key;
        bool entered = false;
    };
    std::vector<std::pair<Object*, QString>> watching_;  // watchers running now
    int watchDepth(Object* o, const QString& key) const;
    bool watchBypassesAccessors(Object* o, const QString& key) const;
    void storeThroughSetter(Object* holder, const QString& key, Object* setter, const Value& target,
                            const Value& v);
    // The clip a reference to a removed clip now means, or null.
    Object* successor(Object* o);
    bool setOwnSpecial(Object* o, const QString& name, const Value& value);
    Value callScript(Object* fn, const Value& self, std::vector<Value>& args, Object* home);

    Object* const* scriptClip_ = nullptr;
    std::vector<bool> constructing_;  // per script function running
    bool nextConstructs_ = false;     // the next script function is made by `new`
    int version_;
    int caseVersion_ = version_;  // what key() follows
    ClipHost* host_;
    VmLimits limits_;
    std::vector<std::unique_ptr<Object>> heap_;
    Object* global_ = nullptr;
    std::function<void(const QString&)> trace_;
    double clock_ = 0;
    uint32_t seed_ = 0x2545F491;
    int actionsLeft_ = 0;
    int depth_ = 0;
    std::vector<Timer> timers_;
    int nextTimer_ = 1;
    size_t liveAfterCollect_ = 0;
};

}  // namespace swf::avm1
