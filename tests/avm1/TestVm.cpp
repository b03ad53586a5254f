// The script machine on its own: number printing and parsing by format
// version, and hand-assembled action blocks for what the recorded suite
// does not reach: damaged bytes, runaway loops and recursion, registers.
#include <QtTest>
#include <cmath>

#include "platform/swf/avm1/NumberFormat.h"
#include "platform/swf/avm1/Vm.h"

using namespace swf::avm1;

namespace {
// A tiny assembler for test blocks.
struct Asm {
    std::vector<uint8_t> bytes;
    Asm& op(uint8_t code) {
        bytes.push_back(code);
        return *this;
    }
    Asm& record(uint8_t code, const std::vector<uint8_t>& payload) {
        bytes.push_back(code);
        bytes.push_back(uint8_t(payload.size()));
        bytes.push_back(uint8_t(payload.size() >> 8));
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        return *this;
    }
    static std::vector<uint8_t> text(const std::string& s) {
        std::vector<uint8_t> out(s.begin(), s.end());
        out.push_back(0);
        return out;
    }
    Asm& push(const std::string& s) {
        std::vector<uint8_t> p{0};
        auto t = text(s);
        p.insert(p.end(), t.begin(), t.end());
        return record(0x96, p);
    }
    Asm& push(int32_t n) {
        auto u = uint32_t(n);
        return record(0x96, {7, uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)});
    }
    Asm& pushUndefined() { return record(0x96, {3}); }
    Asm& jump(int16_t offset) {
        auto u = uint16_t(offset);
        return record(0x99, {uint8_t(u), uint8_t(u >> 8)});
    }
    Asm& trace() { return op(0x26); }
    // function name() { body } with no parameters.
    Asm& function(const std::string& name, const Asm& body) {
        std::vector<uint8_t> def = text(name);
        def.insert(def.end(), {0, 0, uint8_t(body.bytes.size()), uint8_t(body.bytes.size() >> 8)});
        record(0x9B, def);
        bytes.insert(bytes.end(), body.bytes.begin(), body.bytes.end());
        return *this;
    }
    // name() with no arguments, its result left on the stack.
    Asm& callNamed(const std::string& name) { return push(0).push(name).op(0x3D); }
    std::shared_ptr<const std::vector<uint8_t>> done() {
        return std::make_shared<const std::vector<uint8_t>>(bytes);
    }
};

QStringList run(int version, const std::vector<std::shared_ptr<const std::vector<uint8_t>>>& blocks,
                int budget = 10'000) {
    Vm vm(version);
    vm.limits().actionsPerRun = budget;
    QStringList lines;
    vm.setTrace([&](const QString& l) { lines << l; });
    Object* timeline = vm.newObject();
    for (const auto& b : blocks) {
        vm.resetBudget();
        vm.runBlock(b, timeline);
    }
    return lines;
}
// A class as ImplementsOp and instanceof see one: an object whose own
// prototype member is a fresh object.
Object* newClass(Vm& vm) {
    Object* c = vm.newObject();
    vm.set(c, "prototype", vm.newObject());
    return c;
}

// ImplementsOp: the class named `ctor` implements the variables named in
// `interfaces` ("" pushes undefined), all read from `timeline`.
void implement(Vm& vm, Object* timeline, const std::string& ctor,
               const std::vector<std::string>& interfaces) {
    Asm a;
    for (const std::string& name : interfaces) {
        if (name.empty())
            a.pushUndefined();
        else
            a.push(name).op(0x1C);
    }
    a.push(int32_t(interfaces.size())).push(ctor).op(0x1C).op(0x2C);
    vm.resetBudget();
    vm.runBlock(a.done(), timeline);
}
}  // namespace

class TestVm : public QObject {
    Q_OBJECT
  private slots:
    void printsNumbers_data();
    void printsNumbers();
    void printsRadix_data();
    void printsRadix();
    void parsesStrings_data();
    void parsesStrings();
    void comparesLoosely();
    void enumeratesPrototypeMembersFirst();
    void runsBlocks_data();
    void runsBlocks();
    void runawayLoopEndsItsBlockOnly();
    void propFlagsShowProto();
    void forInListsFarthestPrototypeFirst();
    void asNewTellsAConstructorCall();
    void deepRecursionStops();
    void collectionKeepsWhatIsReachable();
    void watchersBefore7_data();
    void watchersBefore7();
    void parsesIntegers_data();
    void parsesIntegers();
    void arrayMethodsRewriteElements_data();
    void arrayMethodsRewriteElements();
    void arrayMethodsWorkOnPlainObjects();
    void sortWithAShufflingCompareKeepsEveryElement();
    void sortOnReadsOwnFieldsOnly();
    void lengthWritesDropElements();
    void superIntoArrayMakesAnArray();
    void elementNamesWrapTheLength_data();
    void elementNamesWrapTheLength();
    void unshiftKeepsWhatCannotBeDeleted();
    void constructorKeepsANegativeLength();
    void hugeArraysAreBounded();
    void growingLongStringsSpendsTheBudget();
    void addAsksTheRightOperandFirst();
    void registersStartEmptyInEachBlock();
    void traceOfAThrowingToStringStillPrints();
    void implementsKeepsTheFirstList_data();
    void implementsKeepsTheFirstList();
    void interfacesMatchByPrototype();
};

void TestVm::printsNumbers_data() {
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0";
    // The sign of negative zero is not printed.
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("integer") << 42.0 << "42";
    QTest::newRow("fraction") << 0.1 << "0.1";
    QTest::newRow("third: 15 digits") << 1.0 / 3 << "0.333333333333333";
    // The double sum is 0.30000000000000004; rounded to 15 significant digits it becomes 0.3.
    QTest::newRow("rounded sum") << 0.1 + 0.2 << "0.3";
    QTest::newRow("largest plain") << 123456789012345.0 << "123456789012345";
    // 123456789012345 has 15 digits and is still written out; 1e15 would need 16.
    QTest::newRow("1e15 switches to exponent") << 1e15 << "1e+15";
    QTest::newRow("big with mantissa") << 1.5e21 << "1.5e+21";
    // The switch at the small end lies between this 1e-5 and the 1.5e-6 in the next row.
    QTest::newRow("smallest plain") << 0.00001 << "0.00001";
    QTest::newRow("small exponent") << 0.0000015 << "1.5e-6";
    QTest::newRow("negative") << -2.5 << "-2.5";
    QTest::newRow("NaN") << double(NAN) << "NaN";
    QTest::newRow("Infinity") << double(INFINITY) << "Infinity";
    QTest::newRow("-Infinity") << double(-INFINITY) << "-Infinity";
    // The digits go on with 57 after 1.79769313486231, so rounding would give
    // 1.79769313486232e308, which is above the largest double.
    QTest::newRow("largest: cut, since rounding up passes it")
        << 1.7976931348623157e308 << "1.79769313486231e+308";
}

void TestVm::printsRadix_data() {
    QTest::addColumn<double>("number");
    QTest::addColumn<int>("radix");
    QTest::addColumn<QString>("text");
    QTest::newRow("hex") << 255.0 << 16 << "ff";
    QTest::newRow("negative binary") << -5.0 << 2 << "-101";
    // The fraction is cut, not rounded: -123.9 becomes -123, and 123 is 3 * 36 + 15, written 3f.
    QTest::newRow("fraction dropped") << -123.9 << 36 << "-3f";
    // 4294967297 is 2^32 + 1, so 1 remains after wrapping.
    QTest::newRow("wraps to 32 bits") << 4294967297.0 << 2 << "1";
    QTest::newRow("radix out of range prints decimal") << 12.5 << 37 << "12.5";
    // NaN becomes the lowest 32-bit integer, whose digits come out negative.
    QTest::newRow("NaN in binary") << double(NAN) << 2 << "-/0000000000000000000000000000000";
    // 2^31 is 2 * 8^10, so the leading digit is -2 and ten zeros follow. The character two places
    // before '0' is '.', just as the '/' in the binary row is one place before it.
    QTest::newRow("NaN in octal") << double(NAN) << 8 << "-.0000000000";
}

void TestVm::printsRadix() {
    QFETCH(double, number);
    QFETCH(int, radix);
    QFETCH(QString, text);
    QCOMPARE(numberToRadix(number, radix), text);
}

void TestVm::printsNumbers() {
    QFETCH(double, number);
    QFETCH(QString, text);
    QCOMPARE(numberToString(number), text);
}

void TestVm::parsesStrings_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("version");
    QTest::addColumn<double>("number");  // NaN where none
    QTest::newRow("empty, version 4") << "" << 4 << 0.0;
    QTest::newRow("empty, version 7") << "" << 7 << double(NAN);
    QTest::newRow("leading blanks") << "  12" << 7 << 12.0;
    QTest::newRow("trailing letters") << "12abc" << 7 << double(NAN);
    QTest::newRow("exponent") << "1e3" << 7 << 1000.0;
    QTest::newRow("hex from 6") << "0x10" << 6 << 16.0;
    // 0xFFFFFFFF is 4294967295, and less 2^32 that is -1.
    QTest::newRow("hex wraps to 32 bits") << "0xFFFFFFFF" << 7 << -1.0;
    QTest::newRow("hex before 6") << "0x10" << 5 << double(NAN);
    QTest::newRow("octal from 6") << "010" << 6 << 8.0;
    QTest::newRow("octal before 6 is decimal") << "010" << 5 << 10.0;
    // The digit 8 rules out octal, so the text is read as decimal and the leading zero has no
    // effect.
    QTest::newRow("not octal with 8") << "018" << 7 << 18.0;
    QTest::newRow("point only") << "." << 7 << double(NAN);
    // Version 4 skips the blank, reads 2.5e1 and stops at the x, where version 7 gives NaN for
    // trailing letters.
    QTest::newRow("version 4 reads the leading number") << " 2.5e1x" << 4 << 25.0;
    QTest::newRow("version 4: no number is 0") << "ab" << 4 << 0.0;
    // The leading number is the 0 before the x, so the result is 0 here as well.
    QTest::newRow("version 4 has no hex") << "0x96" << 4 << 0.0;
    QTest::newRow("hex with a sign after the prefix") << "0x-10" << 6 << -16.0;
    QTest::newRow("hex has no fraction") << "0x10.5" << 6 << double(NAN);
}

void TestVm::parsesStrings() {
    QFETCH(QString, text);
    QFETCH(int, version);
    QFETCH(double, number);
    double got = Vm::stringToNumber(text, version);
    // NaN is unequal even to itself, so it needs its own check; the message shows the number that
    // came back instead.
    if (std::isnan(number))
        QVERIFY2(std::isnan(got), qPrintable(QString::number(got)));
    else
        QCOMPARE(got, number);
}

void TestVm::comparesLoosely() {
    Vm vm(7);
    Object* bare = vm.newObject(nullptr);  // no valueOf, no toString
    Object* plain = vm.newObject();
    struct Case {
        const char* name;
        Value a, b;
        bool equal;
    };
    // "1.0" differs from "1" when both are strings but equals the number 1, because the mixed pair
    // is compared as numbers.
    const Case cases[] = {
        {"NaN numbers are equal", double(NAN), double(NAN), true},
        {"NaN read from a string is not", "NaN", double(NAN), false},
        {"undefined and null", Value(), Value(Null{}), true},
        {"bare object is undefined, so null", bare, Value(Null{}), true},
        {"plain object stays an object", plain, Value(Null{}), false},
        {"boolean as a number", true, "1", true},
        {"strings compare as text", "1.0", "1", false},
        {"string and number as numbers", "1.0", 1, true},
    };
    // Each pair is compared both ways round, since the conversion depends on the operand types and
    // must not depend on which side they stand.
    for (const Case& c : cases) {
        QVERIFY2(vm.looseEquals(c.a, c.b) == c.equal, c.name);
        QVERIFY2(vm.looseEquals(c.b, c.a) == c.equal, c.name);
    }
}

void TestVm::runsBlocks_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<std::shared_ptr<const std::vector<uint8_t>>>("code");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("undefined prints empty before 7, in a string")
        << 6 << Asm().push("[").pushUndefined().op(0x47).push("]").op(0x47).trace().done()
        << QStringList{"[]"};
    QTest::newRow("undefined prints as a word from 7")
        << 7 << Asm().push("[").pushUndefined().op(0x47).push("]").op(0x47).trace().done()
        << QStringList{"[undefined]"};
    QTest::newRow("names ignore case before 7")
        << 6 << Asm().push("Abc").push(1).op(0x1D).push("aBC").op(0x1C).trace().done()
        << QStringList{"1"};
    QTest::newRow("names keep case from 7")
        << 7 << Asm().push("Abc").push(1).op(0x1D).push("aBC").op(0x1C).trace().done()
        << QStringList{"undefined"};
    QTest::newRow("version 4 comparisons give numbers")
        << 4 << Asm().push(1).push(2).op(0x0F).trace().done() << QStringList{"1"};
    QTest::newRow("version 4 divides by zero into an error string")
        << 4 << Asm().push(1).push(0).op(0x0D).trace().done() << QStringList{"#ERROR#"};
    QTest::newRow("int() truncates within 32 bits")
        << 8 << Asm().push("-10.5").op(0x18).trace().push("2147483647.9").op(0x18).trace().done()
        << QStringList{"-10", "2147483647"};
    QTest::newRow("int() of what 32 bits cannot hold is -2^31")
        << 8
        << Asm()
               .push("4294967295")
               .op(0x18)
               .trace()
               .push("-2147483649")
               .op(0x18)
               .trace()
               .push(1)
               .push(0)
               .op(0x0D)
               .op(0x18)
               .trace()
               .done()
        << QStringList{"-2147483648", "-2147483648", "-2147483648"};
    QTest::newRow("int() of NaN is 0")
        << 8 << Asm().push(0).push(0).op(0x0D).op(0x18).trace().done() << QStringList{"0"};
    // A push whose length runs past the block: the block ends there, what ran stays.
    auto truncated = Asm().push("before").trace();
    truncated.bytes.insert(truncated.bytes.end(), {0x96, 0x40, 0x00, 0x00, 'x'});
    QTest::newRow("record past the end ends the block")
        << 7 << truncated.done() << QStringList{"before"};
    QTest::newRow("popping an empty stack gives undefined")
        << 7 << Asm().trace().done() << QStringList{"undefined"};
    auto unknownType = Asm().push("kept").trace().record(0x96, {0x42, 1, 2}).push("after").trace();
    QTest::newRow("unknown push type is skipped")
        << 7 << unknownType.done() << QStringList{"kept", "after"};
    QTest::newRow("an uncaught throw writes the player's warning")
        << 7 << Asm().push("oops").op(0x2A).push("not reached").trace().done()
        << QStringList{"Warning: Uncaught exception, oops"};
    QTest::newRow("this can be assigned like a variable")
        << 7 << Asm().push("this").push("t").op(0x1D).push("this").op(0x1C).trace().done()
        << QStringList{"t"};
    QTest::newRow("version 4 movies see no globals")
        << 4 << Asm().push("NaN").op(0x1C).trace().done() << QStringList{"undefined"};
    QTest::newRow("escape writes every other byte as one %XX")
        << 7 << Asm().push("a b!\xC3\xA9").push(1).push("escape").op(0x3D).trace().done()
        << QStringList{"a%20b%21%C3%A9"};
    QTest::newRow("an object literal holds its constructor") << 8
                                                             << Asm()
                                                                    .push("constructor")
                                                                    .push(1)
                                                                    .push(0)
                                                                    .op(0x43)
                                                                    .push("hasOwnProperty")
                                                                    .op(0x52)
                                                                    .trace()
                                                                    .done()
                                                             << QStringList{"true"};
    // o = {__resolve: function () { return "asked"; }}; trace(o.x); trace(o.__resolve == o.y)
    Asm answer;
    answer.push("asked").op(0x3E);
    Asm resolving;
    resolving.push("o").push("__resolve").function("", answer).push(1).op(0x43).op(0x1D);
    resolving.push("o").op(0x1C).push("x").op(0x4E).trace();
    resolving.push("o").op(0x1C).push("x").push(5).op(0x4F);
    resolving.push("o").op(0x1C).push("x").op(0x4E).trace();
    QTest::newRow("a missing member asks __resolve")
        << 8 << resolving.done() << QStringList{"asked", "5"};
    QTest::newRow("carriage returns print as new lines")
        << 7 << Asm().push("a\rb").trace().done() << QStringList{"a\nb"};
}

void TestVm::runsBlocks() {
    QFETCH(int, version);
    QFETCH(std::shared_ptr<const std::vector<uint8_t>>, code);
    QFETCH(QStringList, lines);
    QCOMPARE(run(version, {code}), lines);
}

// A loop that never ends spends the budget; the next frame's block runs.
void TestVm::runawayLoopEndsItsBlockOnly() {
    // The jump lands on itself, so "start" is traced once and the loop then spends the rest of the
    // 1000 actions.
    auto loop = Asm().push("start").trace().jump(-5).done();
    auto next = Asm().push("next frame").trace().done();
    QCOMPARE(run(7, {loop, next}, 1000), (QStringList{"start", "next frame"}));
}

// function f() { trace("in"); f(); } f(); trace("after") -- the call chain
// stops at the depth limit and the rest of the block does not run.
void TestVm::deepRecursionStops() {
    Asm body;
    // In order: trace "in", push an argument count of 0 and the name, call f, and drop its result
    // with 0x17, which is Pop.
    body.push("in").trace().push(0).push("f").op(0x3D).op(0x17);
    Asm a;
    // The payload of DefineFunction: the name "f" with its closing zero, a two-byte parameter
    // count of 0, then the two-byte size of the body.
    std::vector<uint8_t> def{'f', 0, 0, 0};
    def.push_back(uint8_t(body.bytes.size()));
    def.push_back(uint8_t(body.bytes.size() >> 8));
    a.record(0x9B, def);
    // The body follows the record and is not part of the record's own length; the size in the
    // payload tells the machine how far to skip when it defines f.
    a.bytes.insert(a.bytes.end(), body.bytes.begin(), body.bytes.end());
    a.push(0).push("f").op(0x3D).op(0x17).push("after").trace();
    // The budget is far above what the calls need: about five actions a level, so under 2000 for
    // 300 levels. The chain is thus ended by the depth limit, not by the action count.
    QStringList lines = run(7, {a.done(), Asm().push("next").trace().done()}, 1'000'000);
    // Each level traces one "in", so the number of lines shows the depth reached; the window
    // allows small changes to the limit.
    QVERIFY(lines.size() > 200);
    QVERIFY(lines.size() < 300);
    QCOMPARE(lines.back(), QString("next"));
    QVERIFY(!lines.contains("after"));
}

// keep = ["kept"]; then 50 arrays nobody keeps; a collection frees those
// and keep still reads back.
// Before version 7 a watcher does not run again for its own property while
// it runs, and that property reads and writes the value beneath its getter
// and setter meanwhile; from 7 on watchers nest and accessors run.
void TestVm::watchersBefore7_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<QStringList>("heard");
    QTest::newRow("6") << 6
                       << QStringList{"watch 1", "inside reads ", "then reads w", "set r",
                                      "after reads g"};
    QTest::newRow("7") << 7
                       << QStringList{"watch 1",      "inside reads g", "watch 2",      "set w",
                                      "then reads g", "set r",          "after reads g"};
}

void TestVm::watchersBefore7() {
    QFETCH(int, version);
    QFETCH(QStringList, heard);
    Vm vm(version);
    QStringList log;
    Object* o = vm.newObject();
    Object* getter =
        vm.newFunction([](Vm&, const Value&, std::vector<Value>&) { return Value("g"); });
    Object* setter = vm.newFunction([&](Vm& vm, const Value&, std::vector<Value>& a) {
        log << "set " + vm.toString(a.at(0));
        return Value();
    });
    vm.callMethod(o, "addProperty", {"p", getter, setter});
    int calls = 0;
    Object* watcher = vm.newFunction([&](Vm& vm, const Value&, std::vector<Value>& a) {
        log << "watch " + QString::number(++calls);
        if (calls > 1) return a.at(2);
        log << "inside reads " + vm.toString(vm.get(o, "p"));
        vm.set(o, "p", "w");
        log << "then reads " + vm.toString(vm.get(o, "p"));
        return Value("r");
    });
    vm.callMethod(o, "watch", {"p", watcher});
    vm.set(o, "p", "x");
    log << "after reads " + vm.toString(vm.get(o, "p"));
    QCOMPARE(log, heard);
}

// keep = ["kept"]; then 50 arrays nobody keeps; a collection frees those
// and keep still reads back.
void TestVm::collectionKeepsWhatIsReachable() {
    Vm vm(7);
    QStringList lines;
    vm.setTrace([&](const QString& l) { lines << l; });
    Object* timeline = vm.newObject();
    Asm make;
    // 0x42 builds an array from the count on top and the elements below it. That leaves "keep" and
    // ["kept"] on the stack for the SetVariable that follows.
    make.push("keep").push("kept").push(1).op(0x42).op(0x1D);
    // Each round builds an empty array and pops it at once, so nothing refers to it any more.
    for (int i = 0; i < 50; ++i) make.push(0).op(0x42).op(0x17);
    vm.runBlock(make.done(), timeline);
    size_t before = vm.heapSize();
    // The timeline is the one root given, so the array in keep survives just because the
    // timeline's variable leads to it.
    vm.collect({timeline});
    // At least the 50 dropped arrays must be gone; the comparison leaves room for other unused
    // objects freed along with them.
    QVERIFY(vm.heapSize() + 50 <= before);
    // 0x4E reads a member, here element "0" of the array.
    vm.runBlock(Asm().push("keep").op(0x1C).push("0").op(0x4E).trace().done(), timeline);
    QCOMPARE(lines, QStringList{"kept"});
}

namespace {
// A value from a table cell: numbers stay numbers, text stays text.
Value valueOf(const QVariant& v) {
    if (!v.isValid()) return Value();
    if (v.typeId() == QMetaType::QString) return v.toString();
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    return v.toDouble();
}

// for..in's names of `o` in its order, joined by commas.
QString keysOf(Vm& vm, Object* o) {
    QStringList names;
    for (const QString& n : vm.enumerableNames(o)) names << n;
    return names.join(',');
}
}  // namespace

// ASSetPropFlags reaches __proto__ as any property: cleared DontEnum shows
// it to for..in, set hides it again; an object's own __proto__ hides its
// prototype's whatever its flags. `new` makes it the oldest property.
void TestVm::propFlagsShowProto() {
    Vm vm(8);
    Value objectClass = vm.get(vm.global(), "Object");
    Object* o = vm.construct(objectClass, {}).asObject();
    Object* child = vm.construct(objectClass, {}).asObject();
    QVERIFY(o && child);
    vm.set(child, "__proto__", o);
    Value setFlags = vm.get(vm.global(), "ASSetPropFlags");
    vm.call(setFlags, Value(), {o, Value(Null{}), 0.0, 1.0});
    QCOMPARE(keysOf(vm, o), QString("__constructor__,__proto__"));
    QCOMPARE(keysOf(vm, child), QString());
    vm.set(o, "a", 1.0);
    QCOMPARE(keysOf(vm, o), QString("a,__constructor__,__proto__"));
    vm.call(setFlags, Value(), {o, "__proto__", 1.0, 0.0});
    QCOMPARE(keysOf(vm, o), QString("a,__constructor__"));
}

// Each object's names newest first, the farthest prototype's before the
// nearer ones'; a name an object holds itself is listed with it, not with
// the prototype it hides.
void TestVm::forInListsFarthestPrototypeFirst() {
    Vm vm(8);
    Object* base = vm.newObject();
    vm.set(base, "x", 1.0);
    Object* middle = vm.newObject(base);
    vm.set(middle, "a", 1.0);
    vm.set(middle, "b", 1.0);
    Object* o = vm.newObject(middle);
    vm.set(o, "c", 1.0);
    vm.set(o, "a", 1.0);
    QCOMPARE(keysOf(vm, o), QString("x,b,a,c"));
}

// ASnative(2, 0) answers for the script function calling it, through the
// built-ins between them (Function.call), not for one that function calls.
void TestVm::asNewTellsAConstructorCall() {
    Asm report;
    report.callNamed("isNew").trace();
    Asm viaCall;
    viaCall.push(0).push("isNew").op(0x1C).push("call").op(0x52).trace();
    Asm outer;
    outer.callNamed("report").op(0x17);
    outer.bytes.insert(outer.bytes.end(), viaCall.bytes.begin(), viaCall.bytes.end());
    Asm main;
    main.push("isNew").push(0).push(2).push(2).push("ASnative").op(0x3D).op(0x1D);
    main.function("report", report).function("outer", outer);
    main.callNamed("report").op(0x17);
    main.push(0).push("report").op(0x40).op(0x17);
    main.callNamed("outer").op(0x17);
    main.push(0).push("outer").op(0x40).op(0x17);
    main.callNamed("isNew").trace();
    QCOMPARE(run(8, {main.done()}),
             (QStringList{"false", "true", "false", "false", "false", "true", "false"}));
}

void TestVm::parsesIntegers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("radix");  // invalid: none given
    QTest::addColumn<QString>("number");
    QVariant none;
    QTest::newRow("decimal") << "123" << none << "123";
    QTest::newRow("hex by its prefix") << "0x1f" << none << "31";
    QTest::newRow("a sign after the prefix") << "0x-100" << none << "-256";
    QTest::newRow("blanks after the prefix") << "0x -100" << none << "-256";
    QTest::newRow("a sign before the prefix") << "-0x100" << none << "NaN";
    QTest::newRow("a sign and prefix are dropped with a radix")
        << "-0x100" << QVariant(36) << "1540944";
    QTest::newRow("a blank before the prefix keeps it a digit")
        << " 0x100" << QVariant(36) << "1540944";
    QTest::newRow("the prefix is skipped with any radix") << "0x100" << QVariant(36) << "1296";
    QTest::newRow("the x is a digit after a sign") << "+0x123" << QVariant(33) << "NaN";
    QTest::newRow("octal when all of it is octal") << "-0100" << none << "-64";
    QTest::newRow("decimal with a blank before") << "  077" << none << "77";
    QTest::newRow("decimal with anything after") << "-0100z" << none << "-100";
    QTest::newRow("a second prefix stops the digits") << "0x+0X100" << none << "0";
    QTest::newRow("undefined radix") << "100" << QVariant(QString("undefined")) << "NaN";
    QTest::newRow("radix 1") << "100" << QVariant(1) << "NaN";
    QTest::newRow("radix 36") << "zz" << QVariant(36) << "1295";
    QTest::newRow("no digits") << "0x" << none << "NaN";
}

void TestVm::parsesIntegers() {
    QFETCH(QString, text);
    QFETCH(QVariant, radix);
    QFETCH(QString, number);
    Vm vm(8);
    std::vector<Value> args{text};
    if (radix.typeId() == QMetaType::QString)
        args.push_back(Value());
    else if (radix.isValid())
        args.push_back(radix.toDouble());
    QCOMPARE(vm.toString(vm.callMethod(vm.global(), "parseInt", args)), number);
}

void TestVm::arrayMethodsRewriteElements_data() {
    QTest::addColumn<QVariantList>("elements");  // an invalid entry is a hole
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("keys");  // for..in order after the call
    QTest::addColumn<QString>("returned");
    QVariant hole;
    QTest::newRow("reverse makes holes elements, low one of each pair first")
        << QVariantList{hole, hole, 2.0, 3.0, hole, 5.0} << "reverse" << QVariantList{}
        << "5,undefined,3,2,undefined,undefined"
        << "3,2,4,1,5,0"
        << "5,undefined,3,2,undefined,undefined";
    QTest::newRow("reverse leaves the middle element in its place")
        << QVariantList{1.0, 2.0, 3.0} << "reverse" << QVariantList{} << "3,2,1"
        << "2,0,1"
        << "3,2,1";
    QTest::newRow("shift makes every element again")
        << QVariantList{hole, hole, 2.0, 3.0, hole, 5.0} << "shift" << QVariantList{}
        << "undefined,2,3,undefined,5"
        << "4,3,2,1,0"
        << "undefined";
    QTest::newRow("shift of nothing") << QVariantList{} << "shift" << QVariantList{} << ""
                                      << ""
                                      << "undefined";
    // Elements move up from the top, then the new ones go in: each a fresh
    // property, so for..in meets the bottom first.
    QTest::newRow("unshift") << QVariantList{1.0, hole} << "unshift" << QVariantList{"a"}
                             << "a,1,undefined"
                             << "0,1,2"
                             << "3";
    QTest::newRow("unshift two onto a hole")
        << QVariantList{hole, 1.0} << "unshift" << QVariantList{"a", "b"} << "a,b,undefined,1"
        << "1,0,2,3"
        << "4";
    QTest::newRow("push past a hole")
        << QVariantList{hole} << "push" << QVariantList{"a", "b"} << "undefined,a,b"
        << "2,1"
        << "3";
    QTest::newRow("pop deletes the last")
        << QVariantList{1.0, 2.0} << "pop" << QVariantList{} << "1"
        << "0"
        << "2";
    QTest::newRow("splice removes and inserts")
        << QVariantList{1.0, 2.0, 3.0, 4.0} << "splice" << QVariantList{1.0, 2.0, "x"} << "1,x,4"
        << "2,1,0"
        << "2,3";
    QTest::newRow("splice from the end")
        << QVariantList{1.0, 2.0, 3.0} << "splice" << QVariantList{-1.0} << "1,2"
        << "1,0"
        << "3";
    QTest::newRow("splice with a negative count changes nothing")
        << QVariantList{1.0, 2.0, 3.0} << "splice" << QVariantList{1.0, -1.0, "x"} << "1,2,3"
        << "2,1,0"
        << "undefined";
    QTest::newRow("sort as text") << QVariantList{10.0, 9.0, hole} << "sort" << QVariantList{}
                                  << "10,9,undefined"
                                  << "2,1,0"
                                  << "10,9,undefined";
    QTest::newRow("sort by number, descending")
        << QVariantList{10.0, 9.0, 11.0} << "sort" << QVariantList{16.0 + 2.0} << "11,10,9"
        << "2,1,0"
        << "11,10,9";
    // Equal elements end where the reference's quicksort leaves them; a
    // stable sort gives A,a,b,B.
    QTest::newRow("equal elements as the quicksort leaves them")
        << QVariantList{"b", "A", "a", "B"} << "sort" << QVariantList{1.0} << "a,A,b,B"
        << "3,2,1,0"
        << "a,A,b,B";
    QTest::newRow("sort by neither function nor flags sorts nothing")
        << QVariantList{2.0, 1.0} << "sort" << QVariantList{true} << "2,1"
        << "1,0"
        << "undefined";
    QTest::newRow("sort(undefined) sorts nothing")
        << QVariantList{2.0, 1.0} << "sort" << QVariantList{hole} << "2,1"
        << "1,0"
        << "undefined";
    QTest::newRow("sort flags in second place win")
        << QVariantList{2.0, 3.0, 1.0} << "sort" << QVariantList{2.0, 16.0} << "1,2,3"
        << "2,1,0"
        << "1,2,3";
    QTest::newRow("sort flags in first place with undefined after")
        << QVariantList{2.0, 3.0, 1.0} << "sort" << QVariantList{2.0, hole} << "3,2,1"
        << "2,1,0"
        << "3,2,1";
    QTest::newRow("unique sort with equal elements leaves them")
        << QVariantList{2.0, 1.0, 2.0} << "sort" << QVariantList{4.0} << "2,1,2"
        << "2,1,0"
        << "0";
    QTest::newRow("indexed sort leaves the elements")
        << QVariantList{"b", "a", "c"} << "sort" << QVariantList{8.0} << "b,a,c"
        << "2,1,0"
        << "1,0,2";
    QTest::newRow("slice copies holes as undefined")
        << QVariantList{1.0, hole, 3.0} << "slice" << QVariantList{-2.0} << "1,undefined,3"
        << "2,0"
        << "undefined,3";
}

// Every method on one array, then its text, its for..in order and what the
// method gave back.
void TestVm::arrayMethodsRewriteElements() {
    QFETCH(QVariantList, elements);
    QFETCH(QString, method);
    QFETCH(QVariantList, args);
    QFETCH(QString, after);
    QFETCH(QString, keys);
    QFETCH(QString, returned);
    Vm vm(8);
    Object* a = vm.newArray();
    for (int i = 0; i < elements.size(); ++i)
        if (elements[i].isValid()) vm.set(a, QString::number(i), valueOf(elements[i]));
    vm.set(a, "length", double(elements.size()));
    std::vector<Value> values;
    for (const QVariant& v : args) values.push_back(valueOf(v));
    Value result = vm.callMethod(a, method, values);
    QCOMPARE(vm.toString(a), after);
    QCOMPARE(keysOf(vm, a), keys);
    QCOMPARE(vm.toString(result), returned);
}

// The shuffle idiom: a compare function that answers at random, here
// mostly "less". The sort must neither lose nor repeat an element, nor
// reach past the array.
void TestVm::sortWithAShufflingCompareKeepsEveryElement() {
    Vm vm(8);
    constexpr int kCount = 200;
    Object* a = vm.newArray();
    for (int i = 0; i < kCount; ++i) vm.set(a, QString::number(i), double(i));
    uint32_t seed = 12345;
    Object* shuffle = vm.newFunction([&seed](Vm&, const Value&, std::vector<Value>&) {
        seed = seed * 1664525u + 1013904223u;
        return Value((seed >> 29) < 7 ? -1.0 : 1.0);  // "less" seven times in eight
    });
    std::vector<Value> args;
    args.emplace_back(shuffle);
    vm.callMethod(a, "sort", std::move(args));
    QStringList elements = vm.toString(a).split(',');
    QCOMPARE(elements.size(), kCount);
    std::sort(elements.begin(), elements.end(),
              [](const QString& x, const QString& y) { return x.toInt() < y.toInt(); });
    for (int i = 0; i < kCount; ++i) QCOMPARE(elements[i].toInt(), i);
}

// sortOn compares the fields elements hold themselves: a field their
// prototype has, or a getter, counts as none (and the getter is not
// called), so the elements keep their order. Without arguments it sorts
// nothing.
void TestVm::sortOnReadsOwnFieldsOnly() {
    Vm vm(8);
    int getterCalls = 0;
    Object* getter = vm.newFunction([&getterCalls](Vm&, const Value&, std::vector<Value>&) {
        ++getterCalls;
        return Value(1.0);
    });
    Object* inherited = vm.newObject();
    vm.set(inherited, "order", 0.0);
    Object* second = vm.newObject();
    second->proto = inherited;
    vm.set(second, "name", "second");
    Object* first = vm.newObject();
    vm.set(first, "name", "first");
    vm.callMethod(first, "addProperty", {Value("order"), Value(getter), Value()});
    Object* third = vm.newObject();
    vm.set(third, "name", "third");
    vm.set(third, "order", -1.0);
    Object* a = vm.newArray({Value(first), Value(second), Value(third)});
    auto names = [&] {
        QStringList out;
        for (int i = 0; i < 3; ++i)
            out << vm.toString(vm.get(vm.get(a, QString::number(i)), "name"));
        return out.join(',');
    };
    QVERIFY(vm.callMethod(a, "sortOn", {}).isUndefined());
    vm.callMethod(a, "sortOn", {Value("order"), Value(16.0)});
    QCOMPARE(names(), QString("third,first,second"));
    QCOMPARE(getterCalls, 0);
}

// Array.prototype's methods read and write any object's length and
// numbered properties.
void TestVm::arrayMethodsWorkOnPlainObjects() {
    Vm vm(8);
    Object* o = vm.newObject();
    vm.set(o, "0", "a");
    vm.set(o, "1", "b");
    vm.set(o, "length", 2.0);
    Value push = vm.get(vm.arrayProto, "push");
    QCOMPARE(vm.toNumber(vm.call(push, o, {"c"})), 3.0);
    QCOMPARE(vm.toString(vm.get(o, "2")), QString("c"));
    QCOMPARE(vm.toNumber(vm.get(o, "length")), 3.0);
    Value reverse = vm.get(vm.arrayProto, "reverse");
    vm.call(reverse, o, {});
    Value join = vm.get(vm.arrayProto, "join");
    QCOMPARE(vm.toString(vm.call(join, o, {"-"})), QString("c-b-a"));
    // Without a length there is nothing to work on.
    Object* empty = vm.newObject();
    QCOMPARE(vm.toString(vm.call(join, empty, {})), QString());
    // Only the elements the object holds itself are read: not its
    // prototype's, nor a getter's.
    Object* inheriting = vm.newObject();
    inheriting->proto = vm.newArray({"x", "y", "z"});
    vm.set(inheriting, "length", 3.0);
    vm.set(inheriting, "0", "a");
    Object* getter =
        vm.newFunction([](Vm&, const Value&, std::vector<Value>&) { return Value("g"); });
    vm.callMethod(inheriting, "addProperty", {Value("2"), Value(getter), Value()});
    QCOMPARE(vm.toString(vm.get(inheriting, "1")), QString("y"));
    QCOMPARE(vm.toString(vm.call(join, inheriting, {})), QString("a,undefined,undefined"));
}

// A shorter length deletes the elements past it, except those that may not
// be deleted; a longer one makes no elements.
void TestVm::lengthWritesDropElements() {
    Vm vm(8);
    Object* a = vm.newArray({1.0, 2.0, 3.0, 4.0});
    a->find("3")->flags |= kDontDelete;
    vm.set(a, "length", 2.0);
    QCOMPARE(keysOf(vm, a), QString("3,1,0"));
    QCOMPARE(vm.toNumber(vm.get(a, "length")), 2.0);
    vm.set(a, "length", 5.0);
    QVERIFY(!vm.hasOwn(a, "4"));
    QVERIFY(vm.hasOwn(a, "3"));
    // A name that only reads as a number moves the length on, but is no
    // element: a shorter length leaves it.
    vm.set(a, "07", "x");
    QCOMPARE(vm.toNumber(vm.get(a, "length")), 8.0);
    QVERIFY(!vm.hasOwn(a, "7"));
    vm.set(a, "9", "y");
    QCOMPARE(vm.toNumber(vm.get(a, "length")), 10.0);
    vm.set(a, "length", 1.0);
    QVERIFY(vm.hasOwn(a, "07"));
}

// super() into Array, as a class whose prototype names Array its
// __constructor__ calls it, makes the object an array; calling Array as a
// function with the object as `this` leaves it alone.
void TestVm::superIntoArrayMakesAnArray() {
    Vm vm(8);
    Object* base = vm.newObject(vm.arrayProto);
    vm.set(base, "__constructor__", vm.arrayCtor);
    Object* upgraded = vm.newObject(vm.arrayProto);
    Object* super = vm.newObject();
    super->kind = ObjectKind::Super;
    super->superThis = upgraded;
    super->superBase = base;
    vm.call(super, Value(), {});
    Object* untouched = vm.newObject(vm.arrayProto);
    vm.call(vm.arrayCtor, untouched, {});
    for (Object* o : {upgraded, untouched}) vm.set(o, "5", "x");
    QCOMPARE(vm.toNumber(vm.get(upgraded, "length")), 6.0);
    QVERIFY(vm.get(untouched, "length").isUndefined());
}

void TestVm::elementNamesWrapTheLength_data() {
    QTest::addColumn<QStringList>("written");  // into an array of four
    QTest::addColumn<double>("length");
    QTest::addColumn<QString>("keys");
    QTest::newRow("negative") << QStringList{"-5"} << 4.0 << "-5,3,2,1,0";
    QTest::newRow("2^31 counts as -2^31")
        << QStringList{"2147483648"} << 4.0 << "2147483648,3,2,1,0";
    QTest::newRow("2^31 - 1: the length wraps, the elements go")
        << QStringList{"2147483647"} << -2147483648.0 << "2147483647";
    QTest::newRow("2^32 - 1 counts as -1")
        << QStringList{"2147483647", "4294967295"} << 0.0 << "4294967295,2147483647";
    QTest::newRow("2^32 counts as 0")
        << QStringList{"2147483647", "4294967296"} << 1.0 << "4294967296,2147483647";
    QTest::newRow("-2^32 counts as 0")
        << QStringList{"2147483647", "-4294967296"} << 1.0 << "-4294967296,2147483647";
    QTest::newRow("2^78 + 2^31 - 1, digit by digit")
        << QStringList{"302231454903659441160191"} << -2147483648.0 << "302231454903659441160191";
    QTest::newRow("leading zeros") << QStringList{"007"} << 8.0 << "007,3,2,1,0";
    QTest::newRow("leading white") << QStringList{" \t5"} << 6.0 << " \t5,3,2,1,0";
    QTest::newRow("plus sign") << QStringList{"+5"} << 6.0 << "+5,3,2,1,0";
    QTest::newRow("trailing white: no number") << QStringList{"5 "} << 4.0 << "5 ,3,2,1,0";
    QTest::newRow("sign alone: no number") << QStringList{"+"} << 4.0 << "+,3,2,1,0";
}

// An element's name moves the length as a 32-bit signed index would: its
// digits taken modulo 2^32, the length one past it, wrapping too.
void TestVm::elementNamesWrapTheLength() {
    QFETCH(QStringList, written);
    QFETCH(double, length);
    QFETCH(QString, keys);
    Vm vm(8);
    Object* a = vm.newArray({1.0, 2.0, 3.0, 4.0});
    for (const QString& name : written) vm.set(a, name, "x");
    QCOMPARE(vm.toNumber(vm.get(a, "length")), length);
    QCOMPARE(keysOf(vm, a), keys);
}

// An element that cannot be deleted keeps its place in for..in order and
// takes its new value; one that cannot be written either keeps its value.
void TestVm::unshiftKeepsWhatCannotBeDeleted() {
    Vm vm(8);
    Object* kept = vm.newArray({1.0, 2.0, 3.0});
    kept->find("0")->flags |= kDontDelete;
    vm.callMethod(kept, "unshift", {"a", "b", "c"});
    QCOMPARE(vm.toString(kept), QString("a,b,c,1,2,3"));
    QCOMPARE(keysOf(vm, kept), QString("2,1,3,4,5,0"));
    Object* fixed = vm.newArray({1.0, 2.0, 3.0});
    fixed->find("1")->flags |= kDontDelete | kReadOnly;
    vm.callMethod(fixed, "unshift", {"a", "b", "c"});
    QCOMPARE(vm.toString(fixed), QString("a,2,c,1,2,3"));
    QCOMPARE(keysOf(vm, fixed), QString("2,0,3,4,5,1"));
}

void TestVm::constructorKeepsANegativeLength() {
    Vm vm(8);
    Value a = vm.construct(vm.get(vm.global(), "Array"), {-1.0});
    QCOMPARE(vm.toNumber(vm.get(a, "length")), -1.0);
    QCOMPARE(vm.toString(a), QString(""));
    QVERIFY(vm.enumerableNames(a.asObject()).empty());
    Value fraction = vm.construct(vm.get(vm.global(), "Array"), {-1.5});
    QCOMPARE(vm.toString(fraction), QString("-1.5"));
}

// A length past the cap ends the script; a pass over a long array costs
// actions, so the frame's budget ends it before it makes a million elements.
void TestVm::hugeArraysAreBounded() {
    Vm vm(8);
    vm.limits().actionsPerRun = 10'000;
    vm.resetBudget();
    Object* a = vm.newArray();
    auto stopsFor = [](auto&& f) {
        try {
            f();
        } catch (const ScriptAbort& e) {
            return e.reason;
        }
        return ScriptAbort::Reason::Quit;
    };
    QCOMPARE(stopsFor([&] { vm.set(a, "length", 1e9); }), ScriptAbort::Reason::Memory);
    vm.set(a, "length", 1e6);
    QCOMPARE(stopsFor([&] { vm.callMethod(a, "reverse", {}); }), ScriptAbort::Reason::Budget);
    QVERIFY(a->properties().size() < 1000);
    // An element far out makes a long array without its elements: a pass over
    // it stops at the cap.
    Object* sparse = vm.newArray();
    vm.set(sparse, "2147483646", 1.0);
    QCOMPARE(vm.toNumber(vm.get(sparse, "length")), 2147483647.0);
    QCOMPARE(stopsFor([&] { vm.callMethod(sparse, "join", {}); }), ScriptAbort::Reason::Memory);
    // Sorted input costs the quicksort n*n/2 comparisons: they count too.
    vm.resetBudget();
    Object* sorted = vm.newArray();
    for (int i = 0; i < 2000; ++i) vm.set(sorted, Vm::indexName(size_t(i)), double(i));
    QCOMPARE(stopsFor([&] { vm.callMethod(sorted, "sort", {Value(16.0)}); }),
             ScriptAbort::Reason::Budget);
}

// A string a megabyte long grown by one character at a time: each copy
// counts, and the frame's budget ends the loop after a few of them.
void TestVm::growingLongStringsSpendsTheBudget() {
    Vm vm(8);
    vm.limits().actionsPerRun = 10'000;
    vm.resetBudget();
    Value s = QString(1 << 20, 'x');
    int grown = 0;
    try {
        for (; grown < 1000; ++grown) s = vm.add(s, QString("y"));
    } catch (const ScriptAbort& e) {
        QCOMPARE(e.reason, ScriptAbort::Reason::Budget);
    }
    QCOMPARE(grown, 9);  // 1,024 actions a copy of 2^20 units and more
}

// valueOf is asked of the right operand first; one that gives an object
// makes the operand convert again from itself.
void TestVm::addAsksTheRightOperandFirst() {
    Vm vm(8);
    QStringList asked;
    auto operand = [&](const QString& name, Value gives) {
        Object* o = vm.newObject();
        vm.define(o, "valueOf", vm.newFunction([&asked, name, gives](Vm&, const Value&, auto&) {
            asked << name;
            return gives;
        }));
        return o;
    };
    Object* one = operand("one", 1.0);
    Object* text = operand("text", "x");
    Object* self = operand("self", Value(vm.newObject()));
    QCOMPARE(vm.toString(vm.add(one, text)), QString("1x"));
    QCOMPARE(asked, (QStringList{"text", "one"}));
    asked.clear();
    QVERIFY(std::isnan(vm.toNumber(vm.add(one, self))));
    QCOMPARE(asked, (QStringList{"self", "one", "self"}));
    asked.clear();
    // An object without a valueOf of its own adds as undefined.
    Object* bare = vm.newObject();
    vm.define(bare, "valueOf", Value());
    QCOMPARE(vm.toString(vm.add("a", bare)), QString("aundefined"));
}

// Registers belong to the block: the next frame's block finds them empty.
void TestVm::registersStartEmptyInEachBlock() {
    auto store = Asm().push(42).record(0x87, {0}).op(0x17).record(0x96, {4, 0}).trace().done();
    auto read = Asm().record(0x96, {4, 0}).trace().done();
    QCOMPARE(run(7, {store, read}), (QStringList{"42", "undefined"}));
}

// A toString that throws: trace still prints the line, then the throw goes
// on uncaught.
void TestVm::traceOfAThrowingToStringStillPrints() {
    Vm vm(8);
    QStringList lines;
    vm.setTrace([&](const QString& l) { lines << l; });
    Object* o = vm.newObject();
    Property& p = o->add("toString", "toString");
    p.getter = vm.newFunction([](Vm&, const Value&, auto&) -> Value { throw ScriptThrow{"boom"}; });
    vm.define(vm.global(), "o", o);
    vm.runBlock(Asm().push("o").op(0x1C).trace().push("after").trace().done(), vm.newObject());
    QCOMPARE(lines, (QStringList{"[type Object]", "Warning: Uncaught exception, boom"}));
}

// for..in lists what an object inherits before what it holds itself, each
// object's names newest first; a name the object holds hides the inherited
// one, listed or not.
void TestVm::enumeratesPrototypeMembersFirst() {
    Vm vm(8);
    Object* base = vm.newObject();
    Object* proto = vm.newObject(base);
    Object* o = vm.newObject(proto);
    for (const char* name : {"b1", "shared", "b2"}) vm.set(base, name, 1);
    for (const char* name : {"p1", "p2", "hidden"}) vm.set(proto, name, 1);
    for (const char* name : {"o1", "shared", "o2"}) vm.set(o, name, 1);
    vm.define(o, "hidden", 1, kDontEnum);
    QCOMPARE(keysOf(vm, o), QString("b2,b1,p2,p1,o2,shared,o1"));
}

// A class's first list of interfaces stands, even one of nothing usable;
// an empty list is none.
void TestVm::implementsKeepsTheFirstList_data() {
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<bool>("secondCounts");
    QTest::newRow("nothing first") << QStringList{} << true;
    QTest::newRow("undefined first") << QStringList{""} << false;
    QTest::newRow("another first") << QStringList{"B"} << false;
}
void TestVm::implementsKeepsTheFirstList() {
    QFETCH(QStringList, first);
    QFETCH(bool, secondCounts);
    Vm vm(8);
    Object* timeline = vm.newObject();
    Object* c = newClass(vm);
    for (const char* name : {"A", "B"}) vm.set(timeline, name, newClass(vm));
    vm.set(timeline, "C", c);
    std::vector<std::string> names;
    for (const QString& n : first) names.push_back(n.toStdString());
    implement(vm, timeline, "C", names);
    implement(vm, timeline, "C", {"A"});
    Object* obj = vm.newObject(vm.get(c, "prototype").asObject());
    QCOMPARE(vm.instanceOf(obj, vm.get(timeline, "A")), secondCounts);
    QCOMPARE(vm.instanceOf(obj, vm.get(timeline, "B")), first == QStringList{"B"});
}

// An interface is its prototype as it was when implemented, read past a
// getter over it without calling it: any object holding that prototype
// matches, an interface's own interfaces count, its prototype chain does
// not, and a prototype given later does not.
void TestVm::interfacesMatchByPrototype() {
    Vm vm(8);
    Object* timeline = vm.newObject();
    Object *c = newClass(vm), *a = newClass(vm), *nested = newClass(vm), *x = newClass(vm);
    Object* late = vm.newObject();
    Object* fake = vm.newObject();
    vm.set(fake, "prototype", vm.get(a, "prototype"));
    int getterCalls = 0;
    Object* getter = vm.newFunction([&getterCalls](Vm&, const Value&, std::vector<Value>&) {
        ++getterCalls;
        return Value(42);
    });
    vm.callMethod(a, "addProperty", {"prototype", getter, Value(Null{})});
    for (auto [name, o] : {std::pair{"C", c}, {"A", a}, {"N", nested}, {"L", late}})
        vm.set(timeline, name, o);
    implement(vm, timeline, "C", {"A", "L"});
    implement(vm, timeline, "A", {"N"});
    vm.set(late, "prototype", vm.newObject());
    vm.get(nested, "prototype").asObject()->proto = vm.get(x, "prototype").asObject();
    Object* obj = vm.newObject(vm.get(c, "prototype").asObject());
    QVERIFY(vm.instanceOf(obj, a));
    QVERIFY(vm.instanceOf(obj, fake));
    QVERIFY(vm.instanceOf(obj, nested));
    QVERIFY(!vm.instanceOf(obj, x));
    QVERIFY(!vm.instanceOf(obj, late));
    QCOMPARE(getterCalls, 0);
}

QTEST_GUILESS_MAIN(TestVm)
#include "TestVm.moc"
