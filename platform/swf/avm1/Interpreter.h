#pragma once

#include <memory>
#include <vector>

#include "platform/swf/avm1/ActionDecoder.h"
#include "platform/swf/avm1/Object.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

// Runs action bytes: one Interpreter per block or function call, with its
// scope chain, registers, constant pool and `this`.
class Interpreter {
  public:
    static void runTopLevel(Vm& vm, std::shared_ptr<const std::vector<uint8_t>> code, Object* clip,
                            int version);
    static Value callFunction(Vm& vm, Object* fn, const Value& self, std::vector<Value>& args,
                              Object* home);

  private:
    // How a stretch of actions ended.
    struct Completion {
        enum Kind { Normal, Return, JumpOut } kind = Normal;
        Value value;
        size_t target = 0;
    };

    Interpreter(Vm& vm, std::shared_ptr<const std::vector<uint8_t>> code, int version);
    Completion execute(size_t start, size_t end);
    // One action; false when the stretch ends here with `done`.
    bool step(const DecodedAction& a, size_t& pc, size_t start, size_t end, Completion& done);
    bool stepStack(const DecodedAction& a);
    bool stepArithmetic(uint8_t code);
    bool stepStrings(uint8_t code);
    bool stepVariables(uint8_t code);
    bool stepObjects(uint8_t code);
    bool stepMovie(const DecodedAction& a);
    void push(const DecodedAction& a);
    void defineFunction(const DecodedAction& a, bool version2, size_t& pc);
    Completion runTry(const DecodedAction& a, size_t& pc);
    Completion runWith(const DecodedAction& a, size_t& pc);
    void getUrl(const QString& url, const QString& target, Object* clip);
    Object* level(const QString& name);
    // GetURL2's flags.
    static constexpr uint8_t kLoadTarget = 0x40, kLoadVariables = 0x80;

    Value pop();
    void push(Value v);
    std::vector<Value> popArgs();
    Value& top();

    Value getVariable(const QString& name);
    void setVariable(const QString& name, const Value& v);
    Object* localScope(QString& name);
    void defineLocal(QString name, const Value& v);
    bool deleteVariable(const QString& name);
    void setTarget(const QString& path);
    Object* resolveTarget(const QString& path);
    Object* resolveSegment(Object* from, const QString& segment, bool first);
    Value lookupScope(const QString& name, Value* holder, bool& found, bool withGlobals = true);
    Object* target();
    // A register by number, or null past every register there is.
    Value* reg(size_t i);

    Vm& vm_;
    std::shared_ptr<const std::vector<uint8_t>> code_;
    int version_;
    std::vector<Scope> scope_;
    std::vector<Value> localRegisters_;
    Value* registers_ = nullptr;
    size_t registerCount_ = 0;
    std::shared_ptr<const std::vector<QString>> constants_;
    Value this_;
    Object* base_ = nullptr;      // the timeline the code belongs to
    Object* target_ = nullptr;    // SetTarget's, or the base
    Object* function_ = nullptr;  // the function running, if any
};

}  // namespace swf::avm1
