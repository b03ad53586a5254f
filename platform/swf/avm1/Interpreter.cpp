#include "platform/swf/avm1/Interpreter.h"

#include <QDateTime>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/swf/TagRecords.h"
#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ClipHost.h"
#include "platform/swf/avm1/FrameNumber.h"
#include "platform/swf/avm1/Interfaces.h"
#include "platform/swf/avm1/LevelName.h"
#include "platform/swf/avm1/NumberFormat.h"

namespace swf::avm1 {

namespace {
// The machine follows the version of the code it runs, and returns to the
// caller's when that code ends, thrown out of or not.
struct VersionScope {
    VersionScope(Vm& vm, int version) : vm(vm), outer(vm.version()) { vm.setVersion(version); }
    ~VersionScope() { vm.setVersion(outer); }
    VersionScope(const VersionScope&) = delete;
    VersionScope& operator=(const VersionScope&) = delete;
    Vm& vm;
    int outer = 0;
};

// Tells the machine which clip the innermost running script works on, for
// the natives that resolve paths from it.
struct ScriptClipScope {
    ScriptClipScope(Vm& vm, Object* const* clip) : vm(vm), outer(vm.exchangeScriptClip(clip)) {}
    ~ScriptClipScope() { vm.exchangeScriptClip(outer); }
    ScriptClipScope(const ScriptClipScope&) = delete;
    ScriptClipScope& operator=(const ScriptClipScope&) = delete;
    Vm& vm;
    Object* const* outer;
};

constexpr const char* kPropertyNames[] = {
    "_x",           "_y",           "_xscale",       "_yscale",       "_currentframe",
    "_totalframes", "_alpha",       "_visible",      "_width",        "_height",
    "_rotation",    "_target",      "_framesloaded", "_name",         "_droptarget",
    "_url",         "_highquality", "_focusrect",    "_soundbuftime", "_quality",
    "_xmouse",      "_ymouse"};

enum Flags2 : uint16_t {
    kPreloadThis = 0x01,
    kSuppressThis = 0x02,
    kPreloadArguments = 0x04,
    kSuppressArguments = 0x08,
    kPreloadSuper = 0x10,
    kSuppressSuper = 0x20,
    kPreloadRoot = 0x40,
    kPreloadParent = 0x80,
    kPreloadGlobal = 0x100,
};

// Where a path's target ends and its variable name starts: the last ':'
// or dot, unless that dot ends a ".." segment; -1 for none.
qsizetype variableSplit(const QString& name) {
    qsizetype split = std::max(name.lastIndexOf(':'), name.lastIndexOf('.'));
    if (split > 0 && name[split] == '.' && name[split - 1] == '.') split = -1;
    return split;
}

bool isPath(const QString& name) {
    for (QChar c : name)
        if (c == '/' || c == ':' || c == '.') return true;
    return false;
}
}  // namespace

Interpreter::Interpreter(Vm& vm, std::shared_ptr<const std::vector<uint8_t>> code, int version)
    : vm_(vm), code_(std::move(code)), version_(version) {}

void Interpreter::runTopLevel(Vm& vm, std::shared_ptr<const std::vector<uint8_t>> code,
                              Object* clip, int version) {
    if (!code) return;
    Interpreter in(vm, code, version);
    VersionScope running(vm, version);
    in.scope_ = {{vm.global(), ScopeKind::Global}, {clip, ScopeKind::Target}};
    // Each block starts with four empty registers of its own; a block run
    // from inside another gives the outer one its registers back.
    std::array<Value, 4> outer = std::exchange(vm.globalRegisters, {});
    struct Restore {
        Vm& vm;
        std::array<Value, 4>& saved;
        ~Restore() { vm.globalRegisters = std::move(saved); }
    } restore{vm, outer};
    in.registers_ = vm.globalRegisters.data();
    in.registerCount_ = vm.globalRegisters.size();
    in.this_ = clip;
    in.base_ = in.target_ = clip;
    ScriptClipScope working(vm, &in.target_);
    in.execute(0, code->size());
}

Value Interpreter::callFunction(Vm& vm, Object* fn, const Value& self, std::vector<Value>& args,
                                Object* home) {
    const ScriptFunction& f = *fn->script;
    Interpreter in(vm, f.code, f.version);
    Object* activation = vm.newObject(nullptr);
    in.scope_ = f.scope;
    in.scope_.push_back({activation, ScopeKind::Local});
    in.constants_ = f.constants;
    in.this_ = self;
    in.base_ = in.target_ = f.target;
    // Before version 6 a function acts on the clip it is called on, not
    // the one that defined it.
    if (Object* clip = self.asObject(); f.version < 6 && clip && clip->kind == ObjectKind::Clip)
        in.base_ = in.target_ = clip;
    // A function whose timeline has left the stage acts on the clip it is
    // called on, else on the root.
    if (ClipHost* host = vm.host();
        host && in.base_ && in.base_->kind == ObjectKind::Clip && !host->alive(in.base_)) {
        Object* clip = self.asObject();
        bool onClip = clip && clip->kind == ObjectKind::Clip && host->alive(clip);
        in.base_ = in.target_ = onClip ? clip : host->root();
    }
    in.function_ = fn;
    // Functions of the first kind, and registers past a function's own
    // count, use the four registers of the timeline.
    in.localRegisters_.resize(f.defineFunction2 ? size_t(std::clamp(f.registerCount, 0, 256)) : 0);
    in.registers_ = in.localRegisters_.data();
    in.registerCount_ = in.localRegisters_.size();

    Object* arguments = vm.newArray(args);
    arguments->kind = ObjectKind::Arguments;
    vm.define(arguments, "callee", fn);
    vm.define(arguments, "caller", Value(Null{}));
    Object* super = vm.newObject(nullptr);
    super->kind = ObjectKind::Super;
    super->superThis = self;
    super->superBase = home ? home : (self.asObject() ? self.asObject()->proto : nullptr);
    // Found along a prototype chain, a super object leads on to its base's.
    super->proto = super->superBase ? super->superBase->proto : nullptr;

    size_t reg = 1;
    auto preload = [&](uint16_t flag, const Value& v) {
        if ((f.flags & flag) && reg < in.registerCount_) in.registers_[reg++] = v;
    };
    if (!f.defineFunction2 || !(f.flags & kSuppressThis)) vm.define(activation, "this", self, 0);
    if (f.defineFunction2) {
        ClipHost* host = vm.host();
        Object* root = host ? host->rootOf(in.base_) : nullptr;
        Object* parent = host && in.base_ ? host->parent(in.base_) : nullptr;
        preload(kPreloadThis, self);
        preload(kPreloadArguments, arguments);
        preload(kPreloadSuper, super);
        preload(kPreloadRoot, root);
        preload(kPreloadParent, parent);
        preload(kPreloadGlobal, vm.global());
        if (!(f.flags & (kPreloadArguments | kSuppressArguments)))
            vm.define(activation, "arguments", arguments, 0);
        if (!(f.flags & (kPreloadSuper | kSuppressSuper))) vm.define(activation, "super", super, 0);
    } else {
        vm.define(activation, "arguments", arguments, 0);
        vm.define(activation, "super", super, 0);
    }
    for (size_t i = 0; i < f.params.size(); ++i) {
        Value v = i < args.size() ? args[i] : Value();
        uint8_t r = i < f.paramRegisters.size() ? f.paramRegisters[i] : 0;
        if (r && r < in.registerCount_)
            in.registers_[r] = v;
        else if (!r)
            vm.define(activation, f.params[i], v, 0);
    }
    size_t stackBase = vm.stack.size();
    VersionScope running(vm, f.version);
    ScriptClipScope working(vm, &in.target_);
    Completion c = in.execute(f.start, f.start + f.size);
    if (vm.stack.size() > stackBase) vm.stack.resize(stackBase);
    return c.kind == Completion::Return ? c.value : Value();
}

// ---- the stack ----

Value Interpreter::pop() {
    if (vm_.stack.empty()) return Value();
    Value v = std::move(vm_.stack.back());
    vm_.stack.pop_back();
    return v;
}

void Interpreter::push(Value v) {
    if (vm_.stack.size() >= vm_.limits().maxStack) throw ScriptAbort{ScriptAbort::Reason::Memory};
    vm_.stack.push_back(std::move(v));
}

Value& Interpreter::top() {
    if (vm_.stack.empty()) vm_.stack.emplace_back();
    return vm_.stack.back();
}

std::vector<Value> Interpreter::popArgs() {
    double n = vm_.toNumber(pop());
    size_t count = std::isfinite(n) && n > 0 ? size_t(std::min(n, 65535.0)) : 0;
    count = std::min(count, vm_.stack.size());
    std::vector<Value> args;
    args.reserve(count);
    for (size_t i = 0; i < count; ++i) args.push_back(pop());
    return args;
}

Value* Interpreter::reg(size_t i) {
    if (i < registerCount_) return &registers_[i];
    if (i < vm_.globalRegisters.size()) return &vm_.globalRegisters[i];
    return nullptr;
}

// ---- the loop ----

Interpreter::Completion Interpreter::execute(size_t start, size_t end) {
    size_t pc = start;
    Completion done;
    while (pc < end) {
        vm_.spend();
        DecodedAction a;
        if (!ActionDecoder::decode(*code_, pc, end, a)) break;  // a bad record ends the block
        if (a.code == 0) break;
        size_t next = a.next;
        if (!step(a, next, start, end, done)) return done;
        if (next < start || next > end) {
            done.kind = Completion::JumpOut;
            done.target = next;
            return done;
        }
        pc = next;
    }
    return Completion{};
}

bool Interpreter::step(const DecodedAction& a, size_t& pc, size_t start, size_t end,
                       Completion& done) {
    auto resume = [&](Completion c) {
        if (c.kind == Completion::Return) {
            done = c;
            return false;
        }
        if (c.kind == Completion::JumpOut) {
            if (c.target < start || c.target > end) {
                done = c;
                return false;
            }
            pc = c.target;
        }
        return true;
    };
    PayloadReader r(*code_, a);
    switch (static_cast<ActionCode>(a.code)) {
        case ActionCode::Return:
            done.kind = Completion::Return;
            done.value = pop();
            return false;
        case ActionCode::Jump: {
            auto offset = int16_t(r.u16());
            pc = size_t(int64_t(a.next) + offset);
            return true;
        }
        case ActionCode::If: {
            auto offset = int16_t(r.u16());
            if (vm_.toBool(pop())) pc = size_t(int64_t(a.next) + offset);
            return true;
        }
        case ActionCode::DefineFunction:
            defineFunction(a, false, pc);
            return true;
        case ActionCode::DefineFunction2:
            defineFunction(a, true, pc);
            return true;
        case ActionCode::Try:
            return resume(runTry(a, pc));
        case ActionCode::With:
            return resume(runWith(a, pc));
        case ActionCode::Throw:
            throw ScriptThrow{pop()};
        case ActionCode::WaitForFrame:
        case ActionCode::WaitForFrame2: {
            QString frame = a.code == 0x8A ? QString::number(r.u16() + 1) : QString();
            uint8_t skip = r.u8();
            if (a.code == 0x8D) frame = vm_.toString(pop());
            // What is not loaded is skipped: the next `skip` actions.
            for (uint8_t i = 0; i < skip && !FrameNumber::loaded(frame); ++i) {
                DecodedAction next;
                if (!ActionDecoder::decode(*code_, pc, end, next)) break;
                pc = next.next;
            }
            return true;
        }
        default:
            break;
    }
    if (stepStack(a) || stepArithmetic(a.code) || stepStrings(a.code) || stepVariables(a.code) ||
        stepObjects(a.code) || stepMovie(a))
        return true;
    return true;  // unknown actions are skipped
}

// ---- blocks ----

void Interpreter::defineFunction(const DecodedAction& a, bool version2, size_t& pc) {
    PayloadReader r(*code_, a);
    auto f = std::make_unique<ScriptFunction>();
    f->name = r.string(version_);
    uint16_t count = r.u16();
    if (version2) {
        f->registerCount = r.u8();
        f->flags = r.u16();
        f->defineFunction2 = true;
    }
    for (uint16_t i = 0; i < count && !r.bad(); ++i) {
        f->paramRegisters.push_back(version2 ? r.u8() : 0);
        f->params.push_back(r.string(version_));
    }
    f->size = r.u16();
    if (r.bad()) {
        pc = code_->size();  // a damaged definition ends the block
        return;
    }
    f->start = a.next;
    f->size = std::min(f->size, code_->size() - std::min(code_->size(), f->start));
    f->code = code_;
    f->scope = scope_;
    f->constants = constants_;
    f->target = base_;
    // Functions came with version 5; their bodies follow its rules even in older movies.
    f->version = std::max(version_, 5);
    pc = f->start + f->size;
    QString name = f->name;
    Object* fn = vm_.newScriptFunction(std::move(f));
    if (name.isEmpty())
        push(fn);
    else
        defineLocal(name, fn);
}

Interpreter::Completion Interpreter::runTry(const DecodedAction& a, size_t& pc) {
    PayloadReader r(*code_, a);
    uint8_t flags = r.u8();
    size_t trySize = r.u16(), catchSize = r.u16(), finallySize = r.u16();
    QString catchName;
    uint8_t catchRegister = 0;
    if (flags & 0x04)
        catchRegister = r.u8();
    else
        catchName = r.string(version_);
    size_t tryStart = a.next, catchStart = tryStart + trySize,
           finallyStart = catchStart + catchSize;
    size_t finallyEnd = finallyStart + finallySize;
    pc = finallyEnd;
    if (r.bad() || finallyEnd > code_->size()) {
        pc = code_->size();
        return {};
    }
    Completion c;
    std::optional<ScriptThrow> pending;
    size_t stackSize = vm_.stack.size();
    try {
        c = execute(tryStart, catchStart);
    } catch (ScriptThrow& t) {
        if (vm_.stack.size() > stackSize) vm_.stack.resize(stackSize);
        if (flags & 0x01) {
            if (flags & 0x04) {
                if (Value* slot = reg(catchRegister)) *slot = t.value;
            } else {
                setVariable(catchName, t.value);
            }
            try {
                c = execute(catchStart, finallyStart);
            } catch (ScriptThrow& again) {
                pending = again;
            }
        } else {
            pending = t;
        }
    }
    if (flags & 0x02) {
        Completion f = execute(finallyStart, finallyEnd);
        if (f.kind != Completion::Normal) return f;
    }
    if (pending) throw *pending;
    if (c.kind == Completion::JumpOut && c.target >= tryStart && c.target <= finallyEnd)
        c = {};  // a jump to the end of its own block
    return c;
}

Interpreter::Completion Interpreter::runWith(const DecodedAction& a, size_t& pc) {
    PayloadReader r(*code_, a);
    size_t size = r.u16();
    Object* o = vm_.toObject(pop());
    size_t start = a.next, end = std::min(code_->size(), start + size);
    pc = end;
    if (!o) return {};
    scope_.push_back({o, ScopeKind::With});
    Completion c;
    try {
        c = execute(start, end);
    } catch (...) {
        scope_.pop_back();
        throw;
    }
    scope_.pop_back();
    return c;
}

// ---- actions ----

void Interpreter::push(const DecodedAction& a) {
    PayloadReader r(*code_, a);
    while (!r.atEnd() && !r.bad()) {
        uint8_t type = r.u8();
        switch (type) {
            case 0:
                push(r.string(version_));
                break;
            case 1:
                push(double(r.f32()));
                break;
            case 2:
                push(Value(Null{}));
                break;
            case 3:
                push(Value());
                break;
            case 4: {
                uint8_t i = r.u8();
                Value* slot = reg(i);
                push(slot ? *slot : Value());
                break;
            }
            case 5:
                push(r.u8() != 0);
                break;
            case 6:
                push(r.f64());
                break;
            case 7:
                push(double(int32_t(r.u32())));
                break;
            case 8:
            case 9: {
                size_t i = type == 8 ? r.u8() : r.u16();
                push(constants_ && i < constants_->size() ? Value((*constants_)[i]) : Value());
                break;
            }
            default:
                return;  // an unknown type ends the push
        }
    }
}

bool Interpreter::stepStack(const DecodedAction& a) {
    PayloadReader r(*code_, a);
    switch (static_cast<ActionCode>(a.code)) {
        case ActionCode::Push:
            push(a);
            return true;
        case ActionCode::Pop:
            pop();
            return true;
        case ActionCode::PushDuplicate: {
            Value v = top();
            push(v);
            return true;
        }
        case ActionCode::StackSwap: {
            Value b = pop(), c = pop();
            push(b);
            push(c);
            return true;
        }
        case ActionCode::StoreRegister: {
            uint8_t i = r.u8();
            if (Value* slot = reg(i)) *slot = top();
            return true;
        }
        case ActionCode::ConstantPool: {
            auto pool = std::make_shared<std::vector<QString>>();
            uint16_t n = r.u16();
            for (uint16_t i = 0; i < n && !r.bad(); ++i) pool->push_back(r.string(version_));
            constants_ = pool;
            return true;
        }
        default:
            return false;
    }
}

bool Interpreter::stepArithmetic(uint8_t code) {
    auto num = [&](const Value& v) { return vm_.toNumber(v); };
    // Version 4 has no booleans: comparisons give 1 and 0.
    auto swf4Bool = [&](const Value& b) {
        return version_ < 5 && b.isBool() ? Value(b.asBool() ? 1.0 : 0.0) : b;
    };
    switch (static_cast<ActionCode>(code)) {
        case ActionCode::Add:
        case ActionCode::Subtract:
        case ActionCode::Multiply:
        case ActionCode::Divide:
        case ActionCode::Modulo: {
            Value vb = pop(), va = pop();
            double a = num(va), b = num(vb);
            if (code == 0x0A) push(a + b);
            if (code == 0x0B) push(a - b);
            if (code == 0x0C) push(a * b);
            if (code == 0x0D) {
                if (b == 0 && version_ < 5)
                    push("#ERROR#");
                else
                    push(a / b);
            }
            if (code == 0x3F) push(std::fmod(a, b));
            return true;
        }
        case ActionCode::Equals: {  // unlike Less, the right side converts first
            double b = num(pop()), a = num(pop());
            push(swf4Bool(a == b));
            return true;
        }
        case ActionCode::Less: {
            Value vb = pop(), va = pop();
            double a = num(va), b = num(vb);
            push(swf4Bool(a < b));
            return true;
        }
        case ActionCode::And:
        case ActionCode::Or: {
            Value vb = pop(), va = pop();
            bool a = vm_.toBool(va), b = vm_.toBool(vb);
            push(swf4Bool(code == 0x10 ? a && b : a || b));
            return true;
        }
        case ActionCode::Not:
            push(swf4Bool(!vm_.toBool(pop())));
            return true;
        case ActionCode::ToInteger: {
            // The reference truncates into 32 bits with the machine's own
            // conversion: whatever falls outside them comes out as -2^31.
            double n = std::trunc(num(pop()));
            if (std::isnan(n)) n = 0;
            if (n < double(INT32_MIN) || n > double(INT32_MAX)) n = double(INT32_MIN);
            push(n);
            return true;
        }
        case ActionCode::Add2: {
            Value b = pop(), a = pop();
            push(vm_.add(a, b));
            return true;
        }
        case ActionCode::Less2: {
            Value b = pop(), a = pop();
            push(swf4Bool(vm_.lessThan(a, b)));
            return true;
        }
        case ActionCode::Greater: {
            Value b = pop(), a = pop();
            push(vm_.lessThan(b, a));
            return true;
        }
        case ActionCode::Equals2: {
            Value b = pop(), a = pop();
            push(swf4Bool(vm_.looseEquals(a, b)));
            return true;
        }
        case ActionCode::StrictEquals: {
            Value b = pop(), a = pop();
            push(swf4Bool(vm_.strictEqualsClips(a, b)));
            return true;
        }
        case ActionCode::ToNumber:
            push(num(pop()));
            return true;
        case ActionCode::Increment:
            push(num(pop()) + 1);
            return true;
        case ActionCode::Decrement:
            push(num(pop()) - 1);
            return true;
        case ActionCode::BitAnd:
        case ActionCode::BitOr:
        case ActionCode::BitXor:
        case ActionCode::BitLShift:
        case ActionCode::BitRShift:
        case ActionCode::BitURShift: {
            Value vb = pop(), va = pop();
            int32_t a = vm_.toInt32(va), b = vm_.toInt32(vb);
            if (code == 0x60) push(double(a & b));
            if (code == 0x61) push(double(a | b));
            if (code == 0x62) push(double(a ^ b));
            if (code == 0x63) push(double(int32_t(uint32_t(a) << (b & 31))));
            if (code == 0x64) push(double(a >> (b & 31)));
            if (code == 0x65) push(double(int32_t(uint32_t(a) >> (b & 31))));
            return true;
        }
        default:
            return false;
    }
}

bool Interpreter::stepStrings(uint8_t code) {
    auto str = [&](const Value& v) { return vm_.toString(v); };
    switch (static_cast<ActionCode>(code)) {
        case ActionCode::StringEquals:
        case ActionCode::StringLess:
        case ActionCode::StringGreater: {
            Value vb = pop(), va = pop();
            QString a = str(va), b = str(vb);
            bool r = code == 0x13 ? a == b : code == 0x29 ? a < b : a > b;
            push(version_ < 5 ? Value(r ? 1.0 : 0.0) : Value(r));
            return true;
        }
        case ActionCode::StringLength:
        case ActionCode::MBStringLength:
            push(double(str(pop()).size()));
            return true;
        case ActionCode::StringAdd: {
            Value vb = pop(), va = pop();
            QString a = str(va), b = str(vb);
            push(vm_.checkedString(a + b));
            return true;
        }
        case ActionCode::StringExtract:
        case ActionCode::MBStringExtract: {
            double count = vm_.toNumber(pop()), index = vm_.toNumber(pop());
            QString s = str(pop());
            qsizetype from = std::isfinite(index) ? qsizetype(std::max(0.0, index - 1)) : 0;
            qsizetype n =
                std::isfinite(count) && count >= 0 ? qsizetype(std::min(count, 1e9)) : s.size();
            push(s.mid(std::min(from, s.size()), n));
            return true;
        }
        case ActionCode::CharToAscii:
        case ActionCode::MBCharToAscii: {
            QString s = str(pop());
            push(s.isEmpty() ? 0.0 : double(s[0].unicode()));
            return true;
        }
        case ActionCode::AsciiToChar:
        case ActionCode::MBAsciiToChar: {
            double n = vm_.toNumber(pop());
            push(QString(QChar(char16_t(std::isfinite(n) ? uint16_t(int64_t(n)) : 0))));
            return true;
        }
        case ActionCode::ToString:
            push(str(pop()));
            return true;
        case ActionCode::TypeOf:
            push(vm_.typeOf(pop()));
            return true;
        case ActionCode::Trace: {
            Value v = pop();
            // A throw while the value becomes text still prints the line,
            // with the object's type, before it goes on.
            std::optional<ScriptThrow> thrown;
            QString line;
            try {
                line = v.isUndefined() ? QStringLiteral("undefined") : str(v);
            } catch (const ScriptThrow& t) {
                thrown = t;
                line = v.asObject() && v.asObject()->isFunction()
                           ? QStringLiteral("[type Function]")
                           : QStringLiteral("[type Object]");
            }
            line.replace(QStringLiteral("\r\n"), QStringLiteral("\n\n"));
            line.replace('\r', '\n');
            vm_.trace(line);
            if (thrown) throw *thrown;
            return true;
        }
        default:
            return false;
    }
}

bool Interpreter::stepVariables(uint8_t code) {
    switch (static_cast<ActionCode>(code)) {
        case ActionCode::GetVariable: {
            QString name = vm_.toString(pop());
            push(getVariable(name));
            return true;
        }
        case ActionCode::SetVariable: {
            Value v = pop();
            setVariable(vm_.toString(pop()), v);
            return true;
        }
        case ActionCode::DefineLocal: {
            Value v = pop();
            defineLocal(vm_.toString(pop()), v);
            return true;
        }
        case ActionCode::DefineLocal2: {
            QString name = vm_.toString(pop());
            // A name the scope inherits counts as defined.
            if (Object* o = localScope(name); o && !vm_.has(o, name)) vm_.set(o, name, Value());
            return true;
        }
        case ActionCode::Delete: {
            QString name = vm_.toString(pop());
            Object* o = vm_.toObject(pop());
            push(o ? vm_.remove(o, name) : false);
            return true;
        }
        case ActionCode::Delete2:
            push(deleteVariable(vm_.toString(pop())));
            return true;
        case ActionCode::GetMember: {
            QString name = vm_.toString(pop());
            Value o = pop();
            push(vm_.getMember(o, name));
            return true;
        }
        case ActionCode::SetMember: {
            Value v = pop();
            QString name = vm_.toString(pop());
            Value o = pop();
            vm_.set(o, name, v);
            return true;
        }
        case ActionCode::Enumerate:
        case ActionCode::Enumerate2: {
            Value v = pop();
            Value o = code == 0x46 ? getVariable(vm_.toString(v)) : v;
            push(Value());  // the end of the names
            if (Object* obj = o.asObject()) {
                std::vector<QString> names = vm_.enumerableNames(obj);
                if (obj->kind == ObjectKind::Clip && vm_.host())
                    for (QString& child : vm_.host()->childNames(obj)) names.push_back(child);
                for (auto it = names.rbegin(); it != names.rend(); ++it) push(*it);
            }
            return true;
        }
        default:
            return false;
    }
}

bool Interpreter::stepObjects(uint8_t code) {
    switch (static_cast<ActionCode>(code)) {
        case ActionCode::CallFunction: {
            QString name = vm_.toString(pop());
            std::vector<Value> args = popArgs();
            Value self;
            bool found = false;
            Value fn = isPath(name) ? getVariable(name) : lookupScope(name, &self, found);
            push(vm_.call(fn, self, std::move(args)));
            return true;
        }
        case ActionCode::CallMethod: {
            Value name = pop();
            Value o = pop();
            std::vector<Value> args = popArgs();
            QString method = name.isUndefined() ? QString() : vm_.toString(name);
            if (method.isEmpty())  // the value itself is called, on no object
                push(vm_.call(o, Value(), std::move(args)));
            else
                push(vm_.callMethod(o, method, std::move(args)));
            return true;
        }
        case ActionCode::NewObject: {
            QString name = vm_.toString(pop());
            std::vector<Value> args = popArgs();
            push(vm_.construct(getVariable(name), std::move(args)));
            return true;
        }
        case ActionCode::NewMethod: {
            Value name = pop();
            Value o = pop();
            std::vector<Value> args = popArgs();
            QString method = name.isUndefined() ? QString() : vm_.toString(name);
            Value ctor = method.isEmpty() ? o : vm_.get(o, method);
            push(vm_.construct(ctor, std::move(args)));
            return true;
        }
        case ActionCode::InitArray: {
            push(vm_.newArray(popArgs()));
            return true;
        }
        case ActionCode::InitObject: {
            double n = vm_.toNumber(pop());
            // A count the stack cannot hold builds nothing and takes nothing.
            if (!(n >= 0 && n * 2 <= double(vm_.stack.size()))) {
                push(Value());
                return true;
            }
            auto count = size_t(n);
            Object* o = vm_.newObject();
            // Object made it, and says so, hidden from for..in.
            vm_.define(o, "constructor", vm_.objectCtor);
            // A literal's __proto__ comes after its constructor.
            o->protoOwn = true;
            o->protoPos = o->properties().size();
            for (size_t i = 0; i < count && !vm_.stack.empty(); ++i) {
                Value v = pop();
                vm_.set(o, vm_.toString(pop()), v);
            }
            push(o);
            return true;
        }
        case ActionCode::InstanceOf: {
            Value ctor = pop(), o = pop();
            push(vm_.instanceOf(o, ctor));
            return true;
        }
        case ActionCode::CastOp: {
            // A primitive is made an object, as the player does, and then
            // matches no class: `catch (e:String)` does not catch a thrown
            // string.
            Value o = pop(), ctor = pop();
            if (!o.isObject()) {
                vm_.coerceToObject(o);
                push(Null{});
                return true;
            }
            push(vm_.instanceOf(o, ctor) ? o : Value(Null{}));
            return true;
        }
        case ActionCode::ImplementsOp: {
            Value ctor = pop();
            std::vector<Value> ifaces = popArgs();
            Interfaces::implement(vm_, ctor, ifaces);
            return true;
        }
        case ActionCode::Extends: {
            Value superclass = pop(), subclass = pop();
            Object* sub = subclass.asObject();
            Object* superProto = vm_.get(superclass, "prototype").asObject();
            if (!sub || !superclass.asObject()) return true;
            Object* prototype = vm_.newObject(superProto);
            vm_.define(prototype, "__constructor__", superclass);
            if (version_ < 7) vm_.define(prototype, "constructor", superclass);
            vm_.set(sub, "prototype", prototype);
            return true;
        }
        case ActionCode::TargetPath: {
            Value v = pop();
            Object* o = v.asObject();
            if (o && o->kind == ObjectKind::Clip && vm_.host())
                push(vm_.host()->targetPath(o));
            else
                push(Value());
            return true;
        }
        default:
            return false;
    }
}

Object* Interpreter::level(const QString& name) {
    std::optional<int> n = levelNumber(name);
    return n && vm_.host() ? vm_.host()->level(*n) : nullptr;
}

// A url into a level or a clip plays a movie there (an empty one unloads
// it); other windows are the browser's, which the offline player has not.
void Interpreter::getUrl(const QString& url, const QString& window, Object* clip) {
    ClipHost* host = vm_.host();
    if (!host) return;
    if (!url.startsWith(QStringLiteral("FSCommand:"), Qt::CaseInsensitive)) {
        std::optional<int> n = clip ? std::nullopt : levelNumber(window);
        if (clip || n) host->loadMovie(url, clip, n.value_or(-1), nullptr);
        return;
    }
    QString command = url.mid(10);
    vm_.host()->fsCommand(command, window);
    if (command.compare(QStringLiteral("quit"), Qt::CaseInsensitive) == 0)
        throw ScriptAbort{ScriptAbort::Reason::Quit};
}

bool Interpreter::stepMovie(const DecodedAction& a) {
    PayloadReader r(*code_, a);
    ClipHost* host = vm_.host();
    Object* clip = target();
    bool live = host && clip && clip->kind == ObjectKind::Clip;
    switch (static_cast<ActionCode>(a.code)) {
        case ActionCode::NextFrame:
        case ActionCode::PreviousFrame:
            if (live) host->stepFrame(clip, a.code == 0x04 ? 1 : -1);
            return true;
        case ActionCode::Play:
        case ActionCode::Stop:
            if (live) host->setPlaying(clip, a.code == 0x06);
            return true;
        case ActionCode::GotoFrame: {
            // Its frame past the end goes nowhere, but the clip stops.
            double frame = r.u16() + 1;
            Value total;
            if (!live) return true;
            if (host->getProperty(clip, QStringLiteral("_totalframes"), total) &&
                frame <= vm_.toNumber(total))
                host->gotoFrame(clip, frame, false);
            host->setPlaying(clip, false);
            return true;
        }
        case ActionCode::GotoLabel: {
            QString label = r.string(version_);
            if (live) host->gotoFrame(clip, label, false);
            return true;
        }
        case ActionCode::GotoFrame2: {
            uint8_t flags = r.u8();
            uint16_t bias = (flags & 0x02) ? r.u16() : 0;
            Value frame = pop();
            if (!live) return true;
            host->gotoFrameAfter(clip, frame, flags & 0x01, bias);
            return true;
        }
        case ActionCode::SetTarget:
            setTarget(r.string(version_));
            return true;
        case ActionCode::SetTarget2:
            // A clip counts by its path, found again by name like any other.
            setTarget(vm_.toString(pop()));
            return true;
        case ActionCode::GetProperty: {
            double index = std::trunc(vm_.toNumber(pop()));  // -0.8 is property 0
            QString path = vm_.toString(pop());
            Object* o = path.isEmpty() ? clip : resolveTarget(path);
            bool known = index >= 0 && index < std::size(kPropertyNames);
            push(o && known ? vm_.get(o, kPropertyNames[size_t(index)]) : Value());
            return true;
        }
        case ActionCode::SetProperty: {
            Value v = pop();
            double index = std::trunc(vm_.toNumber(pop()));  // -0.8 is property 0
            QString path = vm_.toString(pop());
            Object* o = path.isEmpty() ? clip : resolveTarget(path);
            if (o && index >= 0 && index < std::size(kPropertyNames))
                vm_.set(o, kPropertyNames[size_t(index)], v);
            return true;
        }
        case ActionCode::CloneSprite: {
            Value depth = pop(), name = pop();
            Object* source = resolveTarget(vm_.toString(pop()));
            std::vector<Value> args{name, vm_.toNumber(depth) - 16384};
            Value ignored;
            if (host && source) host->callMethod(source, "duplicateMovieClip", args, ignored);
            return true;
        }
        case ActionCode::RemoveSprite: {
            Object* o = resolveTarget(vm_.toString(pop()));
            std::vector<Value> none;
            Value ignored;
            if (host && o) host->callMethod(o, "removeMovieClip", none, ignored);
            return true;
        }
        case ActionCode::StartDrag: {
            Object* o = resolveTarget(vm_.toString(pop()));
            std::vector<Value> args{pop()};
            if (vm_.toBool(pop())) {
                // The constraint comes bottom first; startDrag takes it left first.
                Value bottom = pop(), right = pop(), top = pop(), left = pop();
                args.insert(args.end(), {left, top, right, bottom});
            }
            Value ignored;
            if (host && o) host->callMethod(o, "startDrag", args, ignored);
            return true;
        }
        case ActionCode::EndDrag: {
            std::vector<Value> none;
            Value ignored;
            if (host && clip) host->callMethod(clip, "stopDrag", none, ignored);
            return true;
        }
        case ActionCode::ToggleQuality:
        case ActionCode::StopSounds:
            return true;
        case ActionCode::RandomNumber: {
            double max = vm_.toNumber(pop());
            int m = std::isfinite(max) && max > 0 ? int(std::min(max, 2147483647.0)) : 0;
            push(m > 0 ? double(vm_.random() % uint32_t(m)) : 0.0);
            return true;
        }
        case ActionCode::GetTime:
            push(std::floor(vm_.clock()));
            return true;
        case ActionCode::GetURL: {
            QString url = r.string(version_), window = r.string(version_);
            getUrl(url, window, nullptr);
            return true;
        }
        case ActionCode::GetURL2: {
            uint8_t flags = r.u8();
            QString window = vm_.toString(pop()), url = vm_.toString(pop());
            if (flags & kLoadVariables)
                loadVariables(vm_, url,
                              flags & kLoadTarget ? resolveTarget(window) : level(window));
            else if (flags & kLoadTarget)
                getUrl(url, window, levelNumber(window) ? nullptr : resolveTarget(window));
            else
                getUrl(url, window, nullptr);
            return true;
        }
        case ActionCode::Call: {  // Call: a frame's actions, now
            Value frame = pop();
            std::vector<Value> args{frame};
            Value ignored;
            // Under a tellTarget that found nothing, the frame is the root's,
            // as the names are.
            if (host && !clip) clip = host->root();
            if (host && clip && clip->kind == ObjectKind::Clip)
                host->callMethod(clip, "__callFrame", args, ignored);
            return true;
        }
        default:
            return false;
    }
}

// ---- variables and paths ----

// A target that cannot be found leaves the movie actions without a clip,
// while names are looked up on the root.
void Interpreter::setTarget(const QString& path) {
    // Once the script's own clip has left the stage no path leads anywhere,
    // not even to the root.
    ClipHost* host = vm_.host();
    bool orphaned = host && base_ && base_->kind == ObjectKind::Clip && !host->alive(base_);
    target_ = path.isEmpty() ? base_ : orphaned ? nullptr : resolveTarget(path);
    Object* names = target_ ? target_ : vm_.host() ? vm_.host()->root() : base_;
    for (Scope& s : scope_)
        if (s.kind == ScopeKind::Target) s.object = names ? names : base_;
}

Object* Interpreter::target() {
    return target_ ? target_ : nullptr;
}

Value Interpreter::lookupScope(const QString& name, Value* holder, bool& found, bool withGlobals) {
    QString k = vm_.key(name);
    found = true;
    if (k == "_global" && version_ >= 6) return vm_.global();
    for (auto it = scope_.rbegin(); it != scope_.rend(); ++it) {
        // Version 4 movies have no global object: only timelines hold names.
        if (it->kind == ScopeKind::Global && (version_ < 5 || !withGlobals)) continue;
        Object* o = it->object;
        // A timeline that has left the stage hands its names over to the root.
        ClipHost* host = vm_.host();
        if (it->kind == ScopeKind::Target && host && o->kind == ObjectKind::Clip && !host->alive(o))
            o = host->root();
        if (!o || !vm_.has(o, name)) continue;
        if (holder) *holder = o;  // even a function's locals: they become `this`
        return vm_.get(o, name);
    }
    // Version 4 has none of the names below: they are variables like others.
    if (version_ < 5) {
        found = false;
        return Value();
    }
    // `this` is a variable like any other: a script can assign it.
    if (k == "this") return this_;
    ClipHost* host = vm_.host();
    if (host && k == "_root") return host->rootOf(base_);
    if (host && namesRootLevel(k)) return host->root();
    if (host && levelNumber(k)) return level(k);
    if (host && k == "_parent" && base_) return host->parent(base_);
    found = false;
    return Value();
}

Object* Interpreter::resolveSegment(Object* from, const QString& segment, bool first) {
    ClipHost* host = vm_.host();
    QString k = vm_.key(segment);
    if (segment == "..") return host && from ? host->parent(from) : nullptr;
    if (k == "_root") return host ? host->rootOf(from) : nullptr;
    if (namesRootLevel(k)) return host ? host->root() : nullptr;
    if (levelNumber(k)) return level(k);
    if (first) {
        // Globals do not start a path.
        bool found = false;
        Value v = lookupScope(segment, nullptr, found, false);
        if (found) return v.asObject();
        return from ? vm_.get(from, segment).asObject() : nullptr;
    }
    return from ? vm_.get(from, segment).asObject() : nullptr;
}

Object* Interpreter::resolveTarget(const QString& path) {
    ClipHost* host = vm_.host();
    Object* at = target() ? target() : base_;
    if (path.isEmpty()) return at;
    qsizetype i = 0;
    bool first = true;
    // Past a slash, dots belong to the names: "a.b/c.d" is a, b, then "c.d".
    bool slashed = false;
    if (path.startsWith('/')) {
        at = host ? host->rootOf(at) : nullptr;
        i = 1;
        first = false;
    }
    while (i < path.size() && at) {
        qsizetype j = i;
        // "..", written as a segment of its own, before dots split names
        bool up = path.mid(i, 2) == ".." &&
                  (i + 2 == path.size() || path[i + 2] == '/' || path[i + 2] == ':');
        if (up)
            j = i + 2;
        else
            while (j < path.size() && path[j] != '/' && path[j] != ':' &&
                   (slashed || path[j] != '.'))
                ++j;
        if (j < path.size() && path[j] == '/') slashed = true;
        QString segment = path.mid(i, j - i);
        if (!segment.isEmpty()) {
            if (first && segment == "..") {
                at = host ? host->parent(at) : nullptr;
            } else {
                at = resolveSegment(at, segment, first);
            }
            first = false;
        }
        i = j + 1;
    }
    return at;
}

Value Interpreter::getVariable(const QString& name) {
    if (isPath(name)) {
        qsizetype split = variableSplit(name);
        if (split >= 0) {
            Object* o = resolveTarget(name.left(split));
            return o ? vm_.get(o, name.mid(split + 1)) : Value();
        }
        if (Object* o = resolveTarget(name)) return o;
    }
    bool found = false;
    return lookupScope(name, nullptr, found);
}

void Interpreter::setVariable(const QString& name, const Value& v) {
    if (isPath(name)) {
        qsizetype split = variableSplit(name);
        if (split >= 0) {
            if (Object* o = resolveTarget(name.left(split))) vm_.set(o, name.mid(split + 1), v);
            return;
        }
    }
    for (auto it = scope_.rbegin(); it != scope_.rend(); ++it) {
        if (it->kind == ScopeKind::Target || vm_.has(it->object, name)) {
            vm_.set(it->object, name, v);
            return;
        }
    }
    if (!scope_.empty()) vm_.set(scope_.back().object, name, v);
}

// Where `var name` lands, with the name it lands under: the innermost
// scope that is not a `with`, or a `with` object that has it; outside functions a path names its
// target, while inside them it is just a local's name. Null when the path leads nowhere.
Object* Interpreter::localScope(QString& name) {
    if (!function_ && isPath(name)) {
        qsizetype split = variableSplit(name);
        if (split >= 0) {
            Object* o = resolveTarget(name.left(split));
            name = name.mid(split + 1);
            return o;
        }
    }
    // A `with` object takes the name only when it has it itself.
    for (auto it = scope_.rbegin(); it != scope_.rend(); ++it)
        if (it->kind != ScopeKind::With || vm_.hasOwn(it->object, name)) return it->object;
    return nullptr;
}

void Interpreter::defineLocal(QString name, const Value& v) {
    if (Object* o = localScope(name)) vm_.set(o, name, v);
}

bool Interpreter::deleteVariable(const QString& name) {
    if (isPath(name)) {
        qsizetype split = variableSplit(name);
        if (split >= 0) {
            Object* o = resolveTarget(name.left(split));
            if (o) return vm_.remove(o, name.mid(split + 1));
            // From version 10 the player says so when the path ends at a
            // string, number or boolean rather than turning it into an object.
            Value at = getVariable(name.left(split));
            if (version_ >= 10 && (at.isString() || at.isNumber() || at.isBool()))
                vm_.trace(
                    QStringLiteral("Parameters of primitive types are no longer coerced "
                                   "into the required type - Object."));
            return false;
        }
    }
    for (auto it = scope_.rbegin(); it != scope_.rend(); ++it)
        if (vm_.hasOwn(it->object, name)) return vm_.remove(it->object, name);
    return false;
}

}  // namespace swf::avm1
