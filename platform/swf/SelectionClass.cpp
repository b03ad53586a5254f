/*
 * Gives script a global object whose methods read and move the shared keyboard focus and the
 * selected range of the text field holding it. The methods keep a reference to that focus, so it
 * must live as long as script can call them.
 */
#include "platform/swf/SelectionClass.h"

#include <algorithm>

#include "platform/swf/TextFieldHost.h"
#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/ListenerList.h"

namespace swf {

using avm1::arg;
using avm1::Null;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

void SelectionClass::install(Vm& vm, KeyboardFocus& focus) {
    Object* s = vm.newObject();
    vm.define(vm.global(), "Selection", s);
    avm1::ListenerList::attach(vm, s);
    focus.setSelection(s);
    vm.defineMethod(s, "getFocus", [&focus](Vm& vm, const Value&, std::vector<Value>&) {
        Object* o = focus.current();
        return o ? Value(vm.toString(o)) : Value(Null{});
    });
    // A path names the object as well as the object itself does.
    vm.defineMethod(s, "setFocus", [&focus](Vm& vm, const Value&, std::vector<Value>& args) {
        Value to = arg(args, 0);
        Object* next = to.isString() ? focus.resolve(to.asString()) : to.asObject();
        if (next && !next->isDisplayObject()) next = nullptr;
        // Null and undefined go on to the focus as a null target; any other value that yields no
        // display object returns false with the focus untouched.
        if (!next && !to.isNull() && !to.isUndefined()) return Value(false);
        (void)vm;
        return Value(focus.set(next, KeyboardFocus::By::Script));
    });
    auto index = [&vm, &focus, s](const char* name, int which) {
        vm.defineMethod(s, name, [&focus, which](Vm&, const Value&, std::vector<Value>&) {
            TextFieldState* f = TextFieldHost::field(focus.current());
            if (!f) return Value(-1);
            return Value(which == 0 ? f->selectionBegin : f->selectionEnd);
        });
    };
    index("getBeginIndex", 0);
    index("getEndIndex", 1);
    // The caret is reported as the end of the range.
    index("getCaretIndex", 1);
    vm.defineMethod(s, "setSelection", [&focus](Vm& vm, const Value&, std::vector<Value>& args) {
        TextFieldState* f = TextFieldHost::field(focus.current());
        if (!f) return Value();
        int length = int(f->text().size());
        f->selectionBegin = std::clamp(vm.toInt32(arg(args, 0)), 0, length);
        // Clamping to the begin just stored keeps the range from reversing: with five characters,
        // (4, 2) gives 4..4 and (-3, 9) gives 0..5.
        f->selectionEnd = std::clamp(vm.toInt32(arg(args, 1)), f->selectionBegin, length);
        return Value();
    });
}

}  // namespace swf
