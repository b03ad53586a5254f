// AMF0 as the player writes and reads it: what each script value becomes
// on each channel, the class names registered classes give, references,
// and what the reader makes of the bytes again; then the local connections
// and shared objects that carry it.
#include <QtTest>
#include <functional>

#include "platform/swf/avm1/Amf0Reader.h"
#include "platform/swf/avm1/Amf0Writer.h"
#include "platform/swf/avm1/Vm.h"
#include "platform/swf/avm1/XmlNode.h"

using namespace swf::avm1;

using Build = std::function<Value(Vm&)>;
// Lets a Build be a column of a Qt Test data table. The rows hold builders and not finished values
// because a value is made inside a Vm, and the Vm for a row exists only once the test function
// runs.
Q_DECLARE_METATYPE(Build)

namespace {
// Upper-case pairs with a space between them, the form in which the tables spell their expected
// bytes.
QString hex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ')).toUpper();
}

// Writes one value with a writer of its own, so reference numbers start afresh. The room of
// 1,048,576 bytes is far more than any value here takes; overflowIsReported() makes its own small
// writer instead.
QByteArray written(Vm& vm, const Value& v, Amf0Writer::Channel channel) {
    Amf0Writer w(vm, channel, 1 << 20);
    w.write(v);
    return w.bytes();
}

// Looks the class up on the global object at each call, so tests that replace a class there build
// their real instances first.
Value construct(Vm& vm, const char* cls, std::vector<Value> args = {}) {
    return vm.construct(vm.get(vm.global(), cls), std::move(args));
}

// Sets the members in the order listed. The expected bytes depend on that order, since the writer
// keeps it.
Object* withMembers(Vm& vm, std::initializer_list<std::pair<const char*, Value>> members) {
    Object* o = vm.newObject();
    for (const auto& [name, v] : members) vm.set(o, name, v);
    return o;
}

// A constructor made by script's means: a function whose `new` gives an
// object recording it as its __constructor__.
Value scriptClass(Vm& vm) {
    Object* f = vm.newFunction([](Vm&, const Value&, std::vector<Value>&) { return Value(); });
    vm.define(f, "prototype", vm.newObject());
    return f;
}

// Goes through Object.registerClass as a script would, so the tests cover the registration that
// script sees and not an inner table.
void registerClass(Vm& vm, const QString& name, const Value& cls) {
    vm.callMethod(vm.get(vm.global(), "Object"), "registerClass", {name, cls});
}

// Object.prototype.addProperty, which the global object does not inherit.
void addProperty(Vm& vm, Object* o, std::vector<Value> args) {
    QVERIFY(vm.toBool(vm.call(vm.get(vm.objectProto, "addProperty"), o, std::move(args))));
}

Value localConnection(Vm& vm) {
    return construct(vm, "LocalConnection");
}

// A method that records each call's arguments on `calls`.
Object* recorder(Vm& vm, std::vector<std::vector<Value>>& calls) {
    // The function keeps a reference to calls, so the vector must live as long as the Vm may still
    // call it. The arguments are copied and stay readable after the call.
    return vm.newFunction([&calls](Vm&, const Value&, std::vector<Value>& args) {
        calls.push_back(args);
        return Value();
    });
}
}  // namespace

// Each test makes a Vm of its own, because several of them replace global classes or register
// names that would otherwise show up in the next test.
class TestAmf0 : public QObject {
    Q_OBJECT
  private slots:
    // Each row gives a channel, a builder and the exact bytes expected. The first byte of a value
    // is its type marker; member names carry a 16-bit length, and an object's members end with an
    // empty name and 09, seen as "00 00 09".
    void writesValues_data() {
        QTest::addColumn<int>("channel");
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("bytes");
        const int stored = int(Amf0Writer::Channel::Stored);
        const int remoting = int(Amf0Writer::Channel::Remoting);
        // Marker 00, then the double with its high byte first: 1.5 is 3F F8 followed by six zero
        // bytes.
        QTest::newRow("number") << stored << Build([](Vm&) { return Value(1.5); })
                                << "00 3F F8 00 00 00 00 00 00";
        // 0A marks a strict array: a 32-bit count, here 2, then the bare values without names.
        // Each boolean is 01 and its value.
        QTest::newRow("booleans in an array") << stored << Build([](Vm& vm) {
            return Value(vm.newArray({true, false}));
        }) << "0A 00 00 00 02 01 01 01 00";
        // Null and undefined are a marker alone, 05 and 06, so the two stay apart when read again.
        QTest::newRow("null, undefined") << stored << Build([](Vm& vm) {
            return Value(withMembers(vm, {{"n", Null{}}, {"u", Value()}}));
        }) << "03 00 01 6E 05 00 01 75 06 00 00 09";
        // The low half comes before the high half, so they do not form a pair. Each becomes EF BF
        // BD on its own, which makes the length 6.
        QTest::newRow("unpaired surrogates as U+FFFD")
            << stored << Build([](Vm&) { return Value(QString(QChar(0xDC00)) + QChar(0xD800)); })
            << "02 00 06 EF BF BD EF BF BD";
        // The length counts UTF-8 bytes: 4 here, though the string holds two UTF-16 units and
        // shows one character.
        QTest::newRow("surrogate pair as one character")
            << stored << Build([](Vm&) { return Value(QString::fromUtf8("\xF0\x9F\x98\x80")); })
            << "02 00 04 F0 9F 98 80";
        // The time in milliseconds as a double, 1.0 being 3F F0 and zeros, then two more zero
        // bytes after it.
        QTest::newRow("date") << stored
                              << Build([](Vm& vm) { return construct(vm, "Date", {1.0}); })
                              << "0B 3F F0 00 00 00 00 00 00 00 00";
        // The markup is made anew from the parsed tree, not copied from the source: double quotes
        // and a space before "/>" turn 10 characters into 11, hence the length 0B, held in 32
        // bits.
        QTest::newRow("xml document as its markup")
            << stored << Build([](Vm& vm) { return construct(vm, "XML", {"<a b='c'/>"}); })
            << "0F 00 00 00 0B 3C 61 20 62 3D 22 63 22 20 2F 3E";
        // z is set first and written first; sorting the names would break this row.
        QTest::newRow("members in the order made") << stored << Build([](Vm& vm) {
            return Value(withMembers(vm, {{"z", 1}, {"a", "x"}}));
        }) << "03 00 01 7A 00 3F F0 00 00 00 00 00 00 00 01 61 02 00 01 78 00 00 09";
        // The prototype's b is written as if it were the object's own, after a, so the reader gets
        // one flat object with both.
        QTest::newRow("inherited members after own") << stored << Build([](Vm& vm) {
            Object* base = withMembers(vm, {{"b", 2}});
            Object* o = vm.newObject(base);
            vm.set(o, "a", 1);
            return Value(o);
        }) << "03 00 01 61 00 3F F0 00 00 00 00 00 00 00 01 62 00 40 00 00 00 00 00 00 00 00 00 09";
        // The name f stays and its value becomes 06; compare the next row, where the other channel
        // drops the whole member.
        QTest::newRow("stored function member reads undefined") << stored << Build([](Vm& vm) {
            return Value(withMembers(vm, {{"f", scriptClass(vm)}}));
        }) << "03 00 01 66 06 00 00 09";
        // Nothing of f is left, not even its name, while a keeps its place.
        QTest::newRow("remoting leaves a function member out") << remoting << Build([](Vm& vm) {
            return Value(withMembers(vm, {{"f", scriptClass(vm)}, {"a", Null{}}}));
        }) << "03 00 01 61 05 00 00 09";
        QTest::newRow("clip as undefined") << stored << Build([](Vm& vm) {
            return Value(withMembers(vm, {{"c", vm.newClip(nullptr)}}));
        }) << "03 00 01 63 06 00 00 09";
        // Only index 2 is set, so the length is 3. The count says 3, but one named entry follows,
        // under the string "2"; the holes are not written.
        QTest::newRow("stored sparse array is an ECMA array") << stored << Build([](Vm& vm) {
            Object* a = vm.newArray();
            vm.set(a, "2", "x");
            return Value(a);
        }) << "08 00 00 00 03 00 01 32 02 00 01 78 00 00 09";
        // The same array as in the row above, on the other channel: the two holes are filled with
        // 06 so that "x" keeps index 2 without a name.
        QTest::newRow("remoting sparse array is strict") << remoting << Build([](Vm& vm) {
            Object* a = vm.newArray();
            vm.set(a, "2", "x");
            return Value(a);
        }) << "0A 00 00 00 03 06 06 02 00 01 78";
        // An element that is there but undefined is enough to leave the strict form: it is written
        // under its name "0", where [true, false] above gave plain values.
        QTest::newRow("stored explicit undefined makes an ECMA array")
            << stored << Build([](Vm& vm) { return Value(vm.newArray({Value()})); })
            << "08 00 00 00 01 00 01 30 06 00 00 09";
        // Two entries follow but the count is 1, because it is the array's length and k does not
        // add to it. k comes before 0 since it was set first.
        QTest::newRow("named member makes an ECMA array counting the length")
            << remoting << Build([](Vm& vm) {
                   Object* a = vm.newArray();
                   vm.set(a, "k", 1);
                   vm.set(a, "0", true);
                   return Value(a);
               })
            << "08 00 00 00 01 00 01 6B 00 3F F0 00 00 00 00 00 00 00 01 30 01 01 00 00 09";
        // 07 and a 16-bit number stand for an object already written. The array itself is number
        // 0, so the shared object inside it is number 1.
        QTest::newRow("repeated object is a reference") << stored << Build([](Vm& vm) {
            Object* shared = vm.newObject();
            return Value(vm.newArray({shared, shared}));
        }) << "0A 00 00 00 02 03 00 00 09 07 00 01";
        // An object gets its number before its members are written, so self can point back to
        // number 0 and the writing comes to an end.
        QTest::newRow("cycle is a reference") << stored << Build([](Vm& vm) {
            Object* o = vm.newObject();
            vm.set(o, "self", o);
            return Value(o);
        }) << "03 00 04 73 65 6C 66 07 00 00 00 00 09";
    }
    // Builds the value in the same Vm that writes it, a version 8 one, so the table's bytes hold
    // for that version.
    void writesValues() {
        QFETCH(int, channel);
        QFETCH(Build, build);
        QFETCH(QString, bytes);
        Vm vm(8);
        QCOMPARE(hex(written(vm, build(vm), Amf0Writer::Channel(channel))), bytes);
    }

    // A registered class's objects carry the name it was last registered
    // with; what counts is the object's own record of its maker, not the
    // prototype it was given.
    void typedObjects_data() {
        // how picks a branch in typedObjects(), and an empty alias means the object must be
        // written as a plain one.
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("alias");
        QTest::newRow("made by new") << 8 << "new"
                                     << "pkg.A";
        QTest::newRow("own constructor set") << 8 << "forged constructor"
                                             << "pkg.A";
        QTest::newRow("prototype given") << 8 << "forged prototype"
                                         << "";
        QTest::newRow("registered twice: the last") << 8 << "twice"
                                                    << "pkg.Second";
        QTest::newRow("unregistered") << 8 << "unregistered"
                                      << "";
        // The later class takes the name over: the first one has none left.
        QTest::newRow("name taken again before 7 ignores case") << 6 << "taken again"
                                                                << "";
        QTest::newRow("name taken again from 7 is another") << 8 << "taken again"
                                                            << "pkg.A";
    }
    void typedObjects() {
        QFETCH(int, version);
        QFETCH(QString, how);
        QFETCH(QString, alias);
        Vm vm(version);
        Value cls = scriptClass(vm);
        Value other = scriptClass(vm);
        registerClass(vm, "pkg.A", cls);
        Object* o = nullptr;
        // cls is registered and other is not, so the two rows differ only in which of them makes
        // the object.
        if (how == "new" || how == "unregistered") {
            o = vm.construct(how == "new" ? cls : other, {}).asObject();
        } else if (how == "forged constructor") {
            // Made by Object and not by cls; setting constructor afterwards is enough for the
            // writer to take it for an instance of cls.
            o = construct(vm, "Object").asObject();
            vm.set(o, "constructor", cls);
        } else if (how == "forged prototype") {
            o = construct(vm, "Object").asObject();
            // The reverse case: the object inherits from cls's prototype, yet gets no name,
            // because its own record does not point to cls.
            vm.set(o, "__proto__", vm.get(cls, "prototype"));
        } else if (how == "twice") {
            registerClass(vm, "pkg.Second", cls);
            o = vm.construct(cls, {}).asObject();
        } else if (how == "taken again") {
            // Registers a second class under the name in other letters. Before version 7 that is
            // the same name and cls loses it; in version 8 both names stand side by side.
            registerClass(vm, "PKG.A", other);
            o = vm.construct(cls, {}).asObject();
        }
        // Also catches a row whose how matches no branch above, which would leave o null.
        QVERIFY(o);
        QCOMPARE(Amf0Writer::aliasOf(vm, o), alias);
        QByteArray bytes = written(vm, o, Amf0Writer::Channel::Stored);
        // The name must show in the bytes as well as in aliasOf(): marker 10 starts an object with
        // a class name, 03 one without.
        QCOMPARE(uint8_t(bytes[0]), alias.isEmpty() ? uint8_t(0x03) : uint8_t(0x10));
    }

    // A local connection's top-level arguments: a function goes as an
    // object, a clip as undefined.
    void argumentsOfAConnection() {
        // writeArgument() treats a function differently from write(): here it gives the empty
        // object 03 00 00 09, while the stored member f in the table gave 06. The three arguments
        // follow one another with no count before them.
        Vm vm(8);
        Amf0Writer w(vm, Amf0Writer::Channel::Stored, 1 << 20);
        w.writeArgument(scriptClass(vm));
        w.writeArgument(vm.newClip(nullptr));
        w.writeArgument("s");
        QCOMPARE(hex(w.bytes()), QString("03 00 00 09 06 02 00 01 73"));
    }

    // A string past 65,535 bytes is a long string, its length in 32 bits.
    void longString() {
        // 70000 is 0x11170, more than 16 bits can hold, so the marker changes from 02 to 0C and
        // the length takes four bytes. With the marker that makes 5 bytes ahead of the text, one
        // byte for each letter.
        Vm vm(8);
        QByteArray bytes = written(vm, QString(70000, 'a'), Amf0Writer::Channel::Stored);
        QCOMPARE(bytes.size(), 5 + 70000);
        QCOMPARE(hex(bytes.left(5)), QString("0C 00 01 11 70"));
    }

    // Past its room the writer stops, and says so.
    void overflowIsReported() {
        // The string would need 23 bytes, 3 for marker and length and 20 for its text, but the
        // room is 10. What is kept must not go past that room either.
        Vm vm(8);
        Amf0Writer w(vm, Amf0Writer::Channel::Stored, 10);
        w.write(QString(20, 'x'));
        QVERIFY(w.overflowed());
        QVERIFY(w.bytes().size() <= 10);
    }

    // Writes one object with most kinds of member and reads it twice, with references followed and
    // not followed, to show that only the repeated member depends on that setting.
    void readsBack() {
        Vm vm(8);
        Object* inner = withMembers(vm, {{"k", "v"}});
        // Indices 0 and 3 and a named member: the length must come back as 4 from the highest
        // index, and name must not change it.
        Object* sparse = vm.newArray();
        vm.set(sparse, "0", "a");
        vm.set(sparse, "3", "d");
        vm.set(sparse, "name", 1);
        Object* o = withMembers(vm, {{"n", 2.5},
                                     {"s", QString(QChar(0xE9))},
                                     {"b", true},
                                     {"z", Null{}},
                                     {"inner", inner},
                                     {"again", inner},
                                     {"sparse", sparse},
                                     {"list", vm.newArray({1, "two"})},
                                     {"when", construct(vm, "Date", {86400000.0})},
                                     {"doc", construct(vm, "XML", {"<r id='x'><c/></r>"})}});
        QByteArray bytes = written(vm, o, Amf0Writer::Channel::Stored);
        // inner is written in full the first time and as a reference under again. A reader told to
        // follow references gives the same object for both; otherwise again is undefined and the
        // rest is read as usual.
        for (bool references : {true, false}) {
            Amf0Reader r(vm, bytes, references);
            Value back = r.read();
            QVERIFY(!r.failed());
            // Shows that the reader used up all the bytes, so no member was cut short or skipped.
            QVERIFY(r.atEnd());
            QCOMPARE(vm.toNumber(vm.get(back, "n")), 2.5);
            QCOMPARE(vm.toString(vm.get(back, "s")), QString(QChar(0xE9)));
            QCOMPARE(vm.get(back, "b").isBool(), true);
            QVERIFY(vm.get(back, "z").isNull());
            Value again = vm.get(back, "again");
            if (references)
                QVERIFY(Vm::strictEquals(again, vm.get(back, "inner")));
            else
                QVERIFY(again.isUndefined());
            Object* a = vm.get(back, "sparse").asObject();
            QVERIFY(a && a->kind == ObjectKind::Array);
            QCOMPARE(vm.toNumber(vm.get(a, "length")), 4.0);
            // A hole must come back as a hole. Reading index 1 would give undefined in either
            // case, so the test asks whether the member exists.
            QVERIFY(!vm.hasOwn(a, "1"));
            QCOMPARE(vm.toString(vm.get(a, "3")), QString("d"));
            QCOMPARE(vm.toNumber(vm.get(a, "name")), 1.0);
            QCOMPARE(vm.toString(vm.get(back, "list")), QString("1,two"));
            QCOMPARE(vm.toNumber(vm.callMethod(vm.get(back, "when"), "getTime", {})), 86400000.0);
            Value doc = vm.get(back, "doc");
            // The text is the writer's form of the markup, with double quotes and a space before
            // "/>", parsed and printed once more without change.
            QCOMPARE(vm.toString(doc), QString("<r id=\"x\"><c /></r>"));
            QCOMPARE(vm.toNumber(vm.get(doc, "status")), 0.0);
            QVERIFY(vm.instanceOf(doc, vm.get(vm.global(), "XML")));
        }
    }

    // Arrays and documents take the prototype the global class holds when
    // they are read, as stored past any getter, without the class being
    // called; a class that is gone leaves them without one.
    void readObjectsTakeTheClassOfTheirTime() {
        Vm vm(8);
        Amf0Writer w(vm, Amf0Writer::Channel::Stored, 1 << 20);
        // All three values are written before any class is changed, so the bytes are the same as
        // in an untouched Vm and only the reading can differ. One reader then takes them in this
        // order.
        w.write(vm.newArray({1}));
        w.write(construct(vm, "Date", {5.0}));
        w.write(construct(vm, "XML", {"<a/>"}));
        int calls = 0;
        Object* replacement = vm.newFunction([&calls](Vm&, const Value&, std::vector<Value>&) {
            ++calls;
            return Value();
        });
        Object* proto = vm.newObject(vm.arrayProto);
        // A prototype that can be told from the built-in one, yet inherits from it, so the array
        // still works as one.
        vm.set(replacement, "prototype", proto);
        vm.set(vm.global(), "Array", replacement);
        Object* getter = vm.newFunction([&calls](Vm&, const Value&, std::vector<Value>&) {
            ++calls;
            return Value();
        });
        // Puts a getter over the Array just stored. The reader must find the replacement beneath
        // it; both functions add to calls, so running either of them would show.
        addProperty(vm, vm.global(), {"Array", getter, Null{}});
        // Takes the XML class away while the Date class stays as it was, giving one case of each
        // kind next to the replaced Array.
        vm.set(vm.global(), "XML", Value());
        Amf0Reader r(vm, w.bytes(), false);
        Object* a = r.read().asObject();
        Object* d = r.read().asObject();
        Object* doc = r.read().asObject();
        QVERIFY(a && d && doc);
        QCOMPARE(calls, 0);
        QCOMPARE(a->proto, proto);
        QCOMPARE(vm.toString(vm.get(a, "0")), QString("1"));
        QCOMPARE(d->proto, vm.dateProto);
        // Without the class the document has no prototype, but XmlNode::of() still finds its node:
        // the markup is parsed without help from the global class.
        QCOMPARE(doc->proto, nullptr);
        QVERIFY(XmlNode::of(doc));
    }

    // A date asks for Date as script reads it, and keeps its time only on
    // Date's own prototype.
    void readDatesAskForDate() {
        Vm vm(8);
        // The same bytes are read twice, first with the built-in Date and then with a replacement,
        // so any difference comes from the class found while reading.
        QByteArray bytes = written(vm, construct(vm, "Date", {5.0}), Amf0Writer::Channel::Stored);
        Object* d = Amf0Reader(vm, bytes, false).read().asObject();
        QVERIFY(d && d->kind == ObjectKind::Date && d->proto == vm.dateProto);
        QCOMPARE(vm.toNumber(vm.callMethod(d, "getTime", {})), 5.0);

        Object* replacement =
            vm.newFunction([](Vm&, const Value&, std::vector<Value>&) { return Value(); });
        // Inherits from Date's prototype without being it. That is the point of the case: being
        // derived is not enough to keep the time.
        Object* proto = vm.newObject(vm.dateProto);
        vm.set(replacement, "prototype", proto);
        int asked = 0;
        Object* getter =
            vm.newFunction([&asked, replacement](Vm&, const Value&, std::vector<Value>&) {
                ++asked;
                return Value(replacement);
            });
        addProperty(vm, vm.global(), {"Date", getter, Null{}});
        d = Amf0Reader(vm, bytes, false).read().asObject();
        // The opposite of the arrays and documents above: the getter does run, and just once for
        // one date.
        QCOMPARE(asked, 1);
        // The object is plain and carries no time, so getTime, which it still inherits, has
        // nothing to work on and gives undefined.
        QVERIFY(d && d->kind == ObjectKind::Plain && d->proto == proto);
        QVERIFY(vm.callMethod(d, "getTime", {}).isUndefined());
    }

    void readsBadInputAsUndefined_data() {
        QTest::addColumn<QByteArray>("bytes");
        // The first two rows fail on the marker itself, the others on what follows a known marker.
        QTest::newRow("unsupported marker") << QByteArray::fromHex("0D");
        QTest::newRow("unknown marker") << QByteArray::fromHex("11");
        // A number needs eight bytes after its marker; two are there.
        QTest::newRow("truncated number") << QByteArray::fromHex("00 3F F0");
        QTest::newRow("string past the end") << QByteArray::fromHex("02 00 09 61");
        // The count claims 4,294,967,295 values and a single byte follows. The reader has to stop
        // at the end of its input and not trust the count.
        QTest::newRow("strict array counting past the end")
            << QByteArray::fromHex("0A FF FF FF FF 06");
        // The member a is complete, but the bytes end where another name or "00 00 09" is due. A
        // half-read object is not handed out.
        QTest::newRow("object without its end") << QByteArray::fromHex("03 00 01 61 06");
        // Asks for object number 5 when none has been read yet.
        QTest::newRow("reference to nothing") << QByteArray::fromHex("07 00 05");
        // Each group of four bytes opens an object whose member a is the next object, so the input
        // nests 1000 deep and never closes.
        QTest::newRow("nesting without end") << QByteArray::fromHex("03 00 01 61").repeated(1000);
    }
    void readsBadInputAsUndefined() {
        QFETCH(QByteArray, bytes);
        Vm vm(8);
        // References are followed here so that the reference row is really looked up; with false
        // it would come back undefined for another reason.
        Amf0Reader r(vm, bytes, true);
        QVERIFY(r.read().isUndefined());
    }

    // Messages go on a later frame: the sender hears first whether anyone
    // listens, then the receiver's method runs with what was sent.
    void localConnectionDelivers() {
        Vm vm(8);
        Value receiver = localConnection(vm);
        Value sender = localConnection(vm);
        std::vector<std::vector<Value>> got, statuses;
        vm.set(receiver, "onMessage", recorder(vm, got));
        vm.set(sender, "onStatus", recorder(vm, statuses));
        // Connected as "Channel" and sent to as "channel" below: names match without regard to
        // case.
        QVERIFY(vm.toBool(vm.callMethod(receiver, "connect", {"Channel"})));
        Object* payload = withMembers(vm, {{"v", 1}});
        QVERIFY(vm.toBool(vm.callMethod(sender, "send", {"channel", "onMessage", payload, "x"})));
        vm.set(payload, "v", 2);  // written when sent
        // Neither send() nor the change to payload runs any handler; both wait for runTimers(),
        // which stands in for the later frame.
        QVERIFY(got.empty() && statuses.empty());
        vm.runTimers();
        QCOMPARE(statuses.size(), size_t(1));
        QCOMPARE(vm.toString(vm.get(statuses[0][0], "level")), QString("status"));
        QCOMPARE(got.size(), size_t(1));
        // Two arguments, not four: the connection's name and the method's name are used up in
        // finding the receiver.
        QCOMPARE(got[0].size(), size_t(2));
        QCOMPARE(vm.toNumber(vm.get(got[0][0], "v")), 1.0);
        // The receiver gets a copy read back from the written bytes. That is why v is still 1
        // after the sender set it to 2.
        QVERIFY(!Vm::strictEquals(got[0][0], payload));
        QCOMPARE(vm.toString(got[0][1]), QString("x"));

        // With the listener gone send() still returns true, which only means that the message was
        // accepted. The failure comes through onStatus as "error", and got stays at one call.
        vm.callMethod(receiver, "close", {});
        QVERIFY(vm.toBool(vm.callMethod(sender, "send", {"channel", "onMessage"})));
        vm.runTimers();
        QCOMPARE(statuses.size(), size_t(2));
        QCOMPARE(vm.toString(vm.get(statuses[1][0], "level")), QString("error"));
        QCOMPARE(got.size(), size_t(1));
    }

    // A message finds its receiver where it was sent: a listener that
    // connects only after the send does not get it.
    void localConnectionListenerMustBeThereWhenSent() {
        Vm vm(8);
        Value receiver = localConnection(vm);
        Value sender = localConnection(vm);
        std::vector<std::vector<Value>> got, statuses;
        vm.set(receiver, "onMessage", recorder(vm, got));
        vm.set(sender, "onStatus", recorder(vm, statuses));
        // Accepted though nobody listens. The connect on the next line is in time for the delivery
        // but too late for the send, and the send is what counts.
        QVERIFY(vm.toBool(vm.callMethod(sender, "send", {"late", "onMessage"})));
        QVERIFY(vm.toBool(vm.callMethod(receiver, "connect", {"late"})));
        vm.runTimers();
        QCOMPARE(statuses.size(), size_t(1));
        QCOMPARE(vm.toString(vm.get(statuses[0][0], "level")), QString("error"));
        QVERIFY(got.empty());
    }

    // A subclass's instance gets its connection through super(), called as
    // a function on the instance.
    void localConnectionSubclassConnects() {
        Vm vm(8);
        Value instance = vm.newObject();
        // A plain object stands for the subclass's instance. The call gives it its connection, and
        // connect is borrowed from a real LocalConnection because the plain object does not
        // inherit it.
        vm.call(vm.get(vm.global(), "LocalConnection"), instance, {});
        QVERIFY(vm.toBool(vm.call(vm.get(localConnection(vm), "connect"), instance, {"sub"})));
    }

    // Goes through the refusals in turn. a keeps "name" throughout, so b is refused for its own
    // arguments or for the name being taken, until a closes at the end.
    void localConnectionRefuses() {
        Vm vm(8);
        Value a = localConnection(vm);
        Value b = localConnection(vm);
        QVERIFY(vm.toBool(vm.callMethod(a, "connect", {"name"})));
        QVERIFY(!vm.toBool(vm.callMethod(a, "connect", {"other"})));  // already listening
        QVERIFY(!vm.toBool(vm.callMethod(b, "connect", {"NAME"})));   // taken
        QVERIFY(!vm.toBool(vm.callMethod(b, "connect", {""})));
        QVERIFY(!vm.toBool(vm.callMethod(b, "connect", {"a:b"})));
        // A send needs a method name too; with the connection's name alone it is refused, although
        // someone listens there.
        QVERIFY(!vm.toBool(vm.callMethod(b, "send", {"name"})));
        // A built-in method of the connection may not be called from outside, and an empty method
        // name is no better.
        QVERIFY(!vm.toBool(vm.callMethod(b, "send", {"name", "close"})));
        QVERIFY(!vm.toBool(vm.callMethod(b, "send", {"name", ""})));
        // 50,000 characters are more than one message may carry, so send() says no at once and
        // does not report through onStatus.
        QVERIFY(!vm.toBool(vm.callMethod(b, "send", {"name", "m", QString(50000, 'x')})));
        Value plain = vm.newObject();
        // The method is the right one, but the object it is called on never went through
        // LocalConnection, so it has no connection to send with.
        QVERIFY(!vm.toBool(vm.call(vm.get(a, "send"), plain, {"name", "m"})));
        vm.callMethod(a, "close", {});
        // The same name that was refused to b above is free once a has closed.
        QVERIFY(vm.toBool(vm.callMethod(b, "connect", {"name"})));
    }

    // Only so many messages wait for their frame; once delivered, there is
    // room again.
    void localConnectionMessagesWaitingAreBounded() {
        Vm vm(8);
        Value sender = localConnection(vm);
        int sent = 0;
        while (sent < 10000 && vm.toBool(vm.callMethod(sender, "send", {"n", "m", "x"}))) ++sent;
        // The 10,000 is only the test's own stop, so that a missing bound ends in a failure and
        // not an endless loop. The real bound is left open and need only lie below it.
        QVERIFY(sent > 0 && sent < 10000);
        vm.runTimers();
        QVERIFY(vm.toBool(vm.callMethod(sender, "send", {"n", "m", "x"})));
    }

    // getSize counts the file the reference writes: its header with the
    // name, then each member, its value and a closing byte.
    void sharedObjectSize() {
        Vm vm(8);
        Value so = vm.callMethod(vm.get(vm.global(), "SharedObject"), "getLocal", {"ab"});
        // 24 bytes with no members yet, for a header holding the two-letter name. The sizes below
        // build on it: 24 + 6 = 30, then 30 + 5 = 35.
        QCOMPARE(vm.toNumber(vm.callMethod(so, "getSize", {})), 24.0);
        // The size follows the members as they are now; nothing has to be flushed before getSize
        // is asked again.
        vm.set(vm.get(so, "data"), "k", true);
        // + 00 01 "k" 01 01 00
        QCOMPARE(vm.toNumber(vm.callMethod(so, "getSize", {})), 30.0);
        vm.set(vm.get(so, "data"), "f", scriptClass(vm));
        // + 00 01 "f" 06 00: a function is kept as undefined
        QCOMPARE(vm.toNumber(vm.callMethod(so, "getSize", {})), 35.0);
    }
};

// Starts the tests with a QCoreApplication, so they run without a display.
QTEST_GUILESS_MAIN(TestAmf0)
#include "TestAmf0.moc"
