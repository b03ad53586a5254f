/*
 * Builds ActionScript bytecode for test movies by appending to one byte buffer. Pushes, opcodes
 * and spliced-in bytes return the same object, so calls chain in the order the player runs them.
 * The member and method helpers are made of those pushes, so a value or an argument list is itself
 * a Code whose bytes land where the stack needs them. No end action is added; whoever fills a tag
 * appends it.
 */
#pragma once

#include <string>

#include "tests/swf/FixtureBuilders.h"

namespace fixtures {

// Action bytes, written the way the compiler lays them out.
struct Code {
    swf::Bytes b;
    Code& str(const std::string& s) {
        // The length counts the type byte, the text and the closing 0, and its high byte is fixed
        // at 0, so a string may hold at most 253 bytes.
        b.insert(b.end(), {0x96, uint8_t(s.size() + 2), 0, 0});
        b.insert(b.end(), s.begin(), s.end());
        b.push_back(0);
        return *this;
    }
    Code& num(int32_t n) {
        auto u = uint32_t(n);
        b.insert(b.end(),
                 {0x96, 5, 0, 7, uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)});
        return *this;
    }
    Code& undefined() {
        b.insert(b.end(), {0x96, 1, 0, 3});
        return *this;
    }
    Code& op(uint8_t code) {
        b.push_back(code);
        return *this;
    }
    Code& then(const Code& more) {
        b.insert(b.end(), more.b.begin(), more.b.end());
        return *this;
    }
    Code& get(const std::string& path) { return str(path).op(0x1C); }
    Code& trace() { return op(0x26); }
    // obj.name = <value pushed by `value`>
    Code& set(const std::string& obj, const std::string& name, const Code& value) {
        get(obj).str(name);
        b.insert(b.end(), value.b.begin(), value.b.end());
        return op(0x4F);
    }
    // obj.method(args), the arguments pushed last first by `args`.
    Code& call(const std::string& obj, const std::string& method, int count,
               const Code& args = {}) {
        b.insert(b.end(), args.b.begin(), args.b.end());
        num(count).get(obj).str(method);
        // The method's result stays on the stack until a later action uses or pops it.
        return op(0x52);
    }
    // function () { body }, left on the stack.
    static Code function(const Code& body) {
        Code fn;
        // The length 5 covers an empty name, no parameters and the body's size, low byte first;
        // the body follows outside it.
        fn.b = {0x9B, 5, 0, 0, 0, 0, uint8_t(body.b.size()), uint8_t(body.b.size() >> 8)};
        fn.b.insert(fn.b.end(), body.b.begin(), body.b.end());
        return fn;
    }
    // obj.name = function () { trace(line); }
    Code& handler(const std::string& obj, const std::string& name, const std::string& line) {
        Code body;
        body.str(line).trace();
        return set(obj, name, function(body));
    }
};

}  // namespace fixtures
