// Global classes a movie finds whatever it plays on: AsBroadcaster's
// listener rules, what the offline player answers for devices it does not
// have, and which globals a movie's version can see.
#include <QtTest>

#include "platform/swf/avm1/ScriptError.h"
#include "platform/swf/avm1/Vm.h"

using namespace swf::avm1;

Q_DECLARE_METATYPE(swf::avm1::Value)

namespace {
Value global(Vm& vm, const QString& path) {
    Value v = vm.global();
    for (const QString& part : path.split('.')) v = vm.get(v, part);
    return v;
}

// A listener object that writes "name:event" to `log` when told of `event`.
Object* listener(Vm& vm, const QString& name, QStringList& log) {
    Object* o = vm.newObject();
    vm.defineMethod(o, "onPing", [name, &log](Vm&, const Value&, std::vector<Value>&) {
        log << name + ":onPing";
        return Value();
    });
    return o;
}
// What for..in lists of `o` once ASSetPropFlags uncovered its own members,
// in for..in's order.
QStringList uncovered(Vm& vm, Object* o) {
    vm.call(vm.get(vm.global(), "ASSetPropFlags"), Value(), {o, Value(Null{}), 0, 1});
    std::vector<QString> all = vm.enumerableNames(o);
    return QStringList(all.begin(), all.end());
}
}  // namespace

class TestGlobalClasses : public QObject {
    Q_OBJECT
  private slots:
    void broadcasterOrdersItsListeners();
    void broadcastersShareTheirMethods();
    void broadcasterMatchesListenersByEquality();
    void broadcastTellsWhetherAnyoneHeard();
    void devicesAreAbsent();
    void packagesNeedVersion8_data();
    void packagesNeedVersion8();
    void objectMethodsOfVersion6_data();
    void objectMethodsOfVersion6();
    void externalInterfaceXmlRoundTrips();
    void externalInterfaceXmlEndsOnACycle();
    void accessorsCallingEachOtherShareOneDepth();
    void nativeAccessorsTakeTheTablesPairs();
    void nativeTableFindsMathByNumber();
    void classesCallThroughAsNative_data();
    void classesCallThroughAsNative();
    void nativeMethodsTakeTheirNumbersInTurn();
    void setupErrorMakesAnErrorPerName();
    void contextMenuMethodsNeedVersion7_data();
    void contextMenuMethodsNeedVersion7();
    void contextMenuItemKeepsItsSwitches_data();
    void contextMenuItemKeepsItsSwitches();
    void contextMenuItemCopiesFieldByField();
    void instancesHoldTheirPrototype_data();
    void instancesHoldTheirPrototype();
    void errorListsItsMembers();
    void colorLocksWhatItHolds();
    void textFormatListsItsMembers();
    void fileReferencesHoldTheirDetails();
    void fileReferencePostDataIsText_data();
    void fileReferencePostDataIsText();
    void fileListenersArePerInstance_data();
    void fileListenersArePerInstance();
    void textFormatDisplayIsAlwaysAMode_data();
    void textFormatDisplayIsAlwaysAMode();
    void scriptFunctionsHavePrototypes_data();
    void scriptFunctionsHavePrototypes();
    void securityIsMadeByItsConstructor();
    void productLocksItsName();
    void xmlLoadedIsABooleanOnceSet();
    void loaderKeepsItsListenersOutOfSight();
    void connectionsAndSocketsListWhatTheyHold();
    void membersFillThePrototypeOnce_data();
    void membersFillThePrototypeOnce();
    void automationAnswersNothing_data();
    void automationAnswersNothing();
};

void TestGlobalClasses::broadcasterOrdersItsListeners() {
    Vm vm(8);
    QStringList log;
    Object* source = vm.newObject();
    std::vector<Value> init{source};
    vm.callMethod(global(vm, "AsBroadcaster"), "initialize", init);
    Object *a = listener(vm, "a", log), *b = listener(vm, "b", log);
    std::vector<Value> addA{a}, addB{b}, ping{"onPing"};
    vm.callMethod(source, "addListener", addA);
    vm.callMethod(source, "addListener", addB);
    vm.callMethod(source, "addListener", addA);  // again: now last
    vm.callMethod(source, "broadcastMessage", ping);
    QCOMPARE(log, (QStringList{"b:onPing", "a:onPing"}));
    QCOMPARE(vm.toNumber(vm.get(vm.get(source, "_listeners"), "length")), 2.0);
    QVERIFY(vm.toBool(vm.callMethod(source, "removeListener", addB)));
    QVERIFY(!vm.toBool(vm.callMethod(source, "removeListener", addB)));
    log.clear();
    vm.callMethod(source, "broadcastMessage", ping);
    QCOMPARE(log, QStringList{"a:onPing"});
    QVERIFY(vm.enumerableNames(source).empty());
}

void TestGlobalClasses::broadcastersShareTheirMethods() {
    Vm vm(8);
    Object* source = vm.newObject();
    std::vector<Value> init{source};
    vm.callMethod(global(vm, "AsBroadcaster"), "initialize", init);
    for (const char* name : {"addListener", "removeListener", "broadcastMessage"}) {
        QVERIFY(
            Vm::strictEquals(vm.get(source, name), global(vm, QString("AsBroadcaster.") + name)));
        QVERIFY(Vm::strictEquals(global(vm, QString("Stage.") + name),
                                 global(vm, QString("AsBroadcaster.") + name)));
    }
}

// null and undefined are one listener to add and remove; only the first
// match goes.
void TestGlobalClasses::broadcasterMatchesListenersByEquality() {
    Vm vm(8);
    Object* source = vm.newObject();
    std::vector<Value> init{source};
    vm.callMethod(global(vm, "AsBroadcaster"), "initialize", init);
    auto listeners = [&] { return vm.toString(vm.get(source, "_listeners")); };
    std::vector<Value> none{Value()}, null{Value(Null{})}, no{false};
    QVERIFY(vm.toBool(vm.callMethod(source, "addListener", none)));
    QVERIFY(vm.toBool(vm.callMethod(source, "addListener", null)));
    QCOMPARE(listeners(), QString("null"));
    vm.callMethod(source, "addListener", no);
    QCOMPARE(listeners(), QString("null,false"));
    QVERIFY(vm.toBool(vm.callMethod(source, "removeListener", none)));
    QCOMPARE(listeners(), QString("false"));
    QVERIFY(!vm.toBool(vm.callMethod(source, "removeListener", null)));
    QCOMPARE(listeners(), QString("false"));
}

// broadcastMessage answers true once it had listeners to tell, undefined
// without an event name or listeners; an empty name calls each listener
// itself rather than its method named "".
void TestGlobalClasses::broadcastTellsWhetherAnyoneHeard() {
    Vm vm(8);
    Object* source = vm.newObject();
    std::vector<Value> init{source};
    vm.callMethod(global(vm, "AsBroadcaster"), "initialize", init);
    std::vector<Value> ping{"onPing"}, empty{""};
    QVERIFY(vm.callMethod(source, "broadcastMessage", ping).isUndefined());
    QStringList log;
    Object* heard = vm.newFunction([&log](Vm&, const Value&, std::vector<Value>&) {
        log << "itself";
        return Value();
    });
    vm.defineMethod(heard, "onPing", [&log](Vm&, const Value&, std::vector<Value>&) {
        log << "onPing";
        return Value();
    });
    vm.defineMethod(heard, "", [&log](Vm&, const Value&, std::vector<Value>&) {
        log << "named";
        return Value();
    });
    std::vector<Value> add{heard};
    vm.callMethod(source, "addListener", add);
    QVERIFY(vm.callMethod(source, "broadcastMessage", {}).isUndefined());
    QCOMPARE(vm.callMethod(source, "broadcastMessage", ping).asBool(), true);
    QCOMPARE(vm.callMethod(source, "broadcastMessage", empty).asBool(), true);
    QCOMPARE(log, (QStringList{"onPing", "itself"}));
}

void TestGlobalClasses::devicesAreAbsent() {
    Vm vm(8);
    QVERIFY(vm.callMethod(global(vm, "Camera"), "get", {}).isNull());
    QVERIFY(vm.callMethod(global(vm, "Microphone"), "get", {}).isNull());
    QCOMPARE(vm.toNumber(global(vm, "Camera.names.length")), 0.0);
    Value job = vm.construct(global(vm, "PrintJob"), {});
    QCOMPARE(vm.callMethod(job, "start", {}).asBool(), false);
    // With no job started the page sizes are 0, listed on the prototype and
    // deaf to writes.
    std::vector<QString> sizes = vm.enumerableNames(job.asObject());
    QCOMPARE(QStringList(sizes.begin(), sizes.end()),
             QStringList({"orientation", "pageWidth", "pageHeight", "paperWidth", "paperHeight"}));
    vm.set(job, "pageWidth", 600);
    QCOMPARE(vm.toNumber(vm.get(job, "pageWidth")), 0.0);
    QCOMPARE(vm.toBool(vm.callMethod(global(vm, "Accessibility"), "isActive", {})), false);
    QCOMPARE(vm.toString(vm.callMethod(global(vm, "System.IME"), "getConversionMode", {})),
             QString("UNKNOWN"));
    Value connection = vm.construct(global(vm, "NetConnection"), {});
    std::vector<Value> local{Value(Null{})}, remote{"rtmp://example.invalid/app"};
    QCOMPARE(vm.callMethod(connection, "connect", remote).asBool(), false);
    QCOMPARE(vm.get(connection, "isConnected").asBool(), false);
    QCOMPARE(vm.callMethod(connection, "connect", local).asBool(), true);
    QCOMPARE(vm.get(connection, "isConnected").asBool(), true);
    vm.callMethod(connection, "close", {});
    QCOMPARE(vm.get(connection, "isConnected").asBool(), false);
    // A remoting gateway is only noted: no status comes, connected or not.
    Value gateway = vm.construct(global(vm, "NetConnection"), {});
    int statuses = 0;
    vm.set(gateway, "onStatus", vm.newFunction([&statuses](Vm&, const Value&, std::vector<Value>&) {
        ++statuses;
        return Value();
    }));
    QCOMPARE(vm.callMethod(gateway, "connect", {"http://localhost/gateway"}).asBool(), true);
    QCOMPARE(vm.get(gateway, "isConnected").asBool(), false);
    vm.runTimers();
    QCOMPARE(statuses, 0);
}

void TestGlobalClasses::packagesNeedVersion8_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("flashType");
    QTest::newRow("6") << 6 << "undefined";
    QTest::newRow("7") << 7 << "undefined";
    QTest::newRow("8") << 8 << "object";
}

void TestGlobalClasses::objectMethodsOfVersion6_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("type");
    QTest::newRow("5") << 5 << "undefined";
    QTest::newRow("6") << 6 << "function";
    QTest::newRow("8") << 8 << "function";
}

// Objects of movies before version 6 have no hasOwnProperty, watch and the
// rest of the methods version 6 brought; toString they always had.
void TestGlobalClasses::objectMethodsOfVersion6() {
    QFETCH(int, version);
    QFETCH(QString, type);
    Vm vm(version);
    Object* o = vm.newObject(vm.objectProto);
    for (const char* name : {"hasOwnProperty", "isPropertyEnumerable", "isPrototypeOf",
                             "addProperty", "watch", "unwatch"})
        QCOMPARE(vm.typeOf(vm.get(o, name)), type);
    QCOMPARE(vm.typeOf(vm.get(o, "toString")), QString("function"));
}

void TestGlobalClasses::packagesNeedVersion8() {
    QFETCH(int, version);
    QFETCH(QString, flashType);
    Vm vm(version);
    QCOMPARE(vm.typeOf(global(vm, "flash")), flashType);
    QCOMPARE(vm.typeOf(global(vm, "Date")), QString("function"));
    QCOMPARE(vm.typeOf(global(vm, "AsBroadcaster")), QString("function"));
}

// What a page would be sent comes back as the same values, entities and
// all.
void TestGlobalClasses::externalInterfaceXmlRoundTrips() {
    Vm vm(8);
    Value external = global(vm, "flash.external.ExternalInterface");
    Object* inner = vm.newObject();
    vm.set(inner, "x", 2.5);
    std::vector<Value> value{vm.newArray({1.0, "a&b<", true, Value(Null{}), inner})};
    QString xml = vm.toString(vm.callMethod(external, "_toXML", value));
    QCOMPARE(xml, QString("<array><property id=\"0\"><number>1</number></property>"
                          "<property id=\"1\"><string>a&amp;b&lt;</string></property>"
                          "<property id=\"2\"><true/></property>"
                          "<property id=\"3\"><null/></property>"
                          "<property id=\"4\"><object><property id=\"x\"><number>2.5</number>"
                          "</property></object></property></array>"));
    Value doc = vm.construct(global(vm, "XML"), {xml});
    Value back = vm.callMethod(external, "_toAS", {vm.get(doc, "firstChild")});
    QCOMPARE(vm.toNumber(vm.get(back, "length")), 5.0);
    QCOMPARE(vm.toNumber(vm.get(back, "0")), 1.0);
    QCOMPARE(vm.toString(vm.get(back, "1")), QString("a&b<"));
    QCOMPARE(vm.get(back, "2").asBool(), true);
    QVERIFY(vm.get(back, "3").isNull());
    QCOMPARE(vm.toNumber(vm.get(vm.get(back, "4"), "x")), 2.5);
}

// An object that holds itself ends the script at the call depth limit, as
// any runaway recursion does, instead of writing forever.
void TestGlobalClasses::externalInterfaceXmlEndsOnACycle() {
    Vm vm(8);
    Object* o = vm.newObject();
    vm.set(o, "self", o);
    std::vector<Value> value{o};
    std::optional<ScriptAbort::Reason> ended;
    try {
        vm.callMethod(global(vm, "flash.external.ExternalInterface"), "_toXML", value);
    } catch (const ScriptAbort& abort) {
        ended = abort.reason;
    }
    QCOMPARE(ended, std::optional(ScriptAbort::Reason::Recursion));
}

// A getter that writes its property and a setter that reads it call each
// other; together they nest as deep as one of them alone would, and a read
// gets the outermost getter's answer.
void TestGlobalClasses::accessorsCallingEachOtherShareOneDepth() {
    Vm vm(7);
    Object* o = vm.newObject();
    int getters = 0, setters = 0;
    Value getter = vm.newFunction([&](Vm& vm, const Value& self, std::vector<Value>&) {
        ++getters;
        vm.set(self, "prop", "h");
        return Value("e");
    });
    Value setter = vm.newFunction([&](Vm& vm, const Value& self, std::vector<Value>&) {
        ++setters;
        return vm.get(self, "prop");
    });
    std::vector<Value> add{"prop", getter, setter};
    QVERIFY(vm.toBool(vm.callMethod(o, "addProperty", add)));
    vm.set(o, "prop", "b");
    QCOMPARE(setters + getters, 65);
    QCOMPARE(setters, 33);
    getters = setters = 0;
    QCOMPARE(vm.toString(vm.get(o, "prop")), QString("e"));
    QCOMPARE(getters + setters, 65);
    QCOMPARE(getters, 33);
}

// ASSetNativeAccessor(o, 200, names, 1): name i reads through
// ASnative(200, 1 + 2i) and writes through the next; a leading version
// ("6".."9", "10") is taken off the name and hides it from older movies, a
// lone leading "1" is dropped; an empty name only takes its pair of
// numbers; spaces are kept; a name the object has keeps its place.
void TestGlobalClasses::nativeAccessorsTakeTheTablesPairs() {
    Vm vm(7);
    Object* o = vm.newObject();
    vm.set(o, "b", "old");
    vm.set(o, "z", "kept");
    std::vector<Value> args{o, 200.0, ",a, b,b,8c,10d,1e,11f,5g", 1.0};
    QVERIFY(vm.call(global(vm, "ASSetNativeAccessor"), Value(), args).isUndefined());
    QStringList names;
    for (const QString& n : vm.enumerableNames(o)) names << n;
    QCOMPARE(names, (QStringList{"5g", "1f", "e", "d", "c", " b", "a", "z", "b"}));
    const Property* a = o->find("a");
    QVERIFY(a && Vm::strictEquals(a->getter, global(vm, "Math.sin")));
    QVERIFY(Vm::strictEquals(a->setter, global(vm, "Math.cos")));
    const Property* b = o->find("b");
    QVERIFY(b && Vm::strictEquals(b->getter, global(vm, "Math.exp")));
    QVERIFY(Vm::strictEquals(b->setter, global(vm, "Math.log")));
    QVERIFY(std::isnan(vm.toNumber(vm.get(o, "a"))));  // sin() of nothing
    QVERIFY(vm.get(o, "c").isUndefined());             // from version 8
    QVERIFY(vm.get(o, "d").isUndefined());             // from version 10
    QCOMPARE(vm.toString(vm.get(o, "z")), QString("kept"));
}

// ASSetNative(o, 103, names, first): name i is ASnative(103, first + i),
// an empty name taking its number too; a new name hides by its version, a
// name the object has takes the function and keeps its flags.
void TestGlobalClasses::nativeMethodsTakeTheirNumbersInTurn() {
    Vm vm(7);
    Object* o = vm.newObject();
    vm.set(o, "old", 1.0);
    std::vector<Value> args{o, 103.0, ",,time,8later,8old", 14.0};
    QVERIFY(vm.call(global(vm, "ASSetNative"), Value(), args).isUndefined());
    QVERIFY(Vm::strictEquals(vm.get(o, "time"), global(vm, "Date.prototype.getTime")));
    QVERIFY(vm.get(o, "later").isUndefined());
    QVERIFY(o->find("later"));
    QVERIFY(Vm::strictEquals(vm.get(o, "old"), global(vm, "Date.prototype.getTimezoneOffset")));
}

// ASnative(200, i) is Math's i-th function as the player numbers them; a
// number past them still reads two numbers and answers NaN; any number of
// a category the player has gives a function, which answers undefined where
// the category has none; an unknown category has nothing.
void TestGlobalClasses::nativeTableFindsMathByNumber() {
    Vm vm(8);
    Value native = global(vm, "ASnative");
    auto at = [&](double category, double index) {
        return vm.call(native, Value(), {category, index});
    };
    QVERIFY(Vm::strictEquals(at(200, 0), global(vm, "Math.abs")));
    QVERIFY(Vm::strictEquals(at(200, 10), global(vm, "Math.round")));
    QVERIFY(Vm::strictEquals(at(200, 17), global(vm, "Math.pow")));
    QVERIFY(Vm::strictEquals(at(103, 16), global(vm, "Date.prototype.getTime")));
    QVERIFY(Vm::strictEquals(at(103, 0), global(vm, "Date.prototype.getFullYear")));
    int read = 0;
    Object* counted = vm.newObject();
    vm.defineMethod(counted, "valueOf", [&read](Vm&, const Value&, std::vector<Value>&) {
        ++read;
        return Value(1.0);
    });
    Value past = at(200, 50);
    QVERIFY(std::isnan(vm.toNumber(vm.call(past, Value(), {counted, counted, counted}))));
    QCOMPARE(read, 2);
    for (double category : {1.0, 2.0, 103.0, 300.0, 2101.0, 2900.0}) {
        Value f = at(category, 9999);
        QVERIFY2(f.asObject() && f.asObject()->isFunction(), qPrintable(QString::number(category)));
        QVERIFY(vm.call(f, Value(), {1.0}).isUndefined());
    }
    for (double category : {0.0, 6.0, 199.0, 2103.0, 9999.0, 1.5, -1.0})
        QVERIFY2(at(category, 0).isUndefined(), qPrintable(QString::number(category)));
}

// Camera, Microphone, NetConnection, FileReference, System.Product and
// RemoteLSOUsage fetch their natives through whatever ASnative the script
// sees, at each call, and pass it what the reference's script passes; the
// machine's own ASnative answers as the offline player.
void TestGlobalClasses::classesCallThroughAsNative_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("seen");
    QTest::addColumn<QString>("answered");
    QTest::newRow("Camera.get") << "camera"
                                << "2102,200(3)"
                                << "null";
    QTest::newRow("Microphone.get") << "microphone"
                                    << "2104,200(undefined)"
                                    << "null";
    QTest::newRow("new NetConnection") << "netconnection"
                                       << "2100,200(object)"
                                       << "undefined";
    QTest::newRow("new FileReference") << "filereference"
                                       << "2204,200(object)"
                                       << "undefined";
    QTest::newRow("isRunning") << "isRunning"
                               << "2201,0(p)"
                               << "false";
    QTest::newRow("isInstalled") << "isInstalled"
                                 << "2201,1(p)"
                                 << "false";
    QTest::newRow("launch") << "launch"
                            << "2201,2(p,x)"
                            << "false";
    QTest::newRow("download") << "download"
                              << "2201,3(object,p,x)"
                              << "true";
    QTest::newRow("installedVersion") << "installedVersion"
                                      << "2201,4(p)"
                                      << "undefined";
    QTest::newRow("getURLPageSupport") << "lso"
                                       << "2198,101()"
                                       << "undefined";
    // A stream's methods name themselves; given no arguments they pass all
    // of theirs, else as many as given, times in milliseconds.
    QTest::newRow("play, nothing given") << "play"
                                         << "2101,202(object,play,null,undefined,NaN,NaN,undefined)"
                                         << "undefined";
    QTest::newRow("play, two given") << "play x 2"
                                     << "2101,202(object,play,null,x,2000)"
                                     << "undefined";
    QTest::newRow("seek") << "seek 1.5"
                          << "2101,202(object,seek,null,1500)"
                          << "undefined";
    QTest::newRow("publish, past its own") << "publish a b c"
                                           << "2101,202(object,publish,null,a,b)"
                                           << "undefined";
}

void TestGlobalClasses::classesCallThroughAsNative() {
    QFETCH(QString, call);
    QFETCH(QString, seen);
    QFETCH(QString, answered);
    Vm vm(10);
    Value real = global(vm, "ASnative");
    QStringList log;
    // Logs each number asked for and what the native is given, then
    // answers through the real one.
    auto spy = [&log, real](Vm& vm, const Value&, std::vector<Value>& args) {
        QString name = vm.toString(args.at(0)) + "," + vm.toString(args.at(1));
        Value native = vm.call(real, Value(), args);
        return Value(vm.newFunction(
            [&log, name, native](Vm& vm, const Value& self, std::vector<Value>& given) {
                QStringList parts;
                for (const Value& v : given) parts << (v.isObject() ? "object" : vm.toString(v));
                log << name + "(" + parts.join(',') + ")";
                return vm.call(native, self, given);
            }));
    };
    // The stream asks its connection for itself once made; what the
    // connection answers goes to the stream's native.
    Object* connection = vm.newObject();
    vm.defineMethod(connection, "call", [&log](Vm& vm, const Value&, std::vector<Value>& args) {
        log << "call:" + vm.toString(args.at(0));
        return vm.callMethod(args.at(1), "onResult", {7.0});
    });
    Value stream = vm.construct(global(vm, "NetStream"), {connection});
    QCOMPARE(log, QStringList{"call:createStream"});
    log.clear();
    auto run = [&] {
        if (call == "camera") return vm.callMethod(global(vm, "Camera"), "get", {3.0});
        if (call == "microphone") return vm.callMethod(global(vm, "Microphone"), "get", {});
        if (call == "netconnection")
            return vm.construct(global(vm, "NetConnection"), {"a"}), Value();
        if (call == "filereference")
            return vm.construct(global(vm, "flash.net.FileReference"), {}), Value();
        if (call == "lso")
            return vm.callMethod(global(vm, "RemoteLSOUsage"), "getURLPageSupport", {"u"});
        if (call.contains(' ')) {
            QStringList words = call.split(' ');
            std::vector<Value> given;
            for (const QString& w : words.mid(1)) {
                bool number = false;
                double n = w.toDouble(&number);
                given.push_back(number ? Value(n) : Value(w));
            }
            return vm.callMethod(stream, words[0], std::move(given));
        }
        if (call == "play") return vm.callMethod(stream, "play", {});
        Value product = vm.construct(global(vm, "System.Product"), {"p"});
        return vm.callMethod(product, call, {"x", "y"});
    };
    // Without a spy the machine's own natives answer.
    QCOMPARE(vm.toString(run()), answered);
    QVERIFY(log.isEmpty());
    vm.set(vm.global(), "ASnative", vm.newFunction(spy));
    QCOMPARE(vm.toString(run()), answered);
    QCOMPARE(log, QStringList{seen});
    log.clear();
    vm.construct(global(vm, "NetStream"), {connection});
    QCOMPARE(log,
             (QStringList{"2101,200(object,object,0)", "call:createStream", "2101,201(object,7)"}));
}

// AsSetupError splits its argument by the value's own split(","), then
// makes an Error per name, looking Error up again each time, and names and
// words it by the name; it keeps nothing.
void TestGlobalClasses::setupErrorMakesAnErrorPerName() {
    Vm vm(8);
    QStringList log;
    Object* names = vm.newObject();
    vm.defineMethod(names, "split", [&log](Vm& vm, const Value&, std::vector<Value>& args) {
        log << "split(" + vm.toString(args.empty() ? Value() : args[0]) + ")";
        return Value(vm.newArray({"Foo", "Bar"}));
    });
    std::vector<Object*> made;
    auto errorNamed = [&](const QString& tag) {
        return vm.newFunction([&, tag](Vm& vm, const Value& self, std::vector<Value>& args) {
            log << tag + QString::number(args.size());
            made.push_back(self.asObject());
            // The first replaces itself: the next name finds the new one.
            vm.set(vm.global(), "Error", vm.get(vm.global(), "SecondError"));
            return Value();
        });
    };
    vm.set(vm.global(), "SecondError", errorNamed("second"));
    vm.set(vm.global(), "Error", errorNamed("first"));
    std::vector<Value> args{names};
    QVERIFY(vm.call(global(vm, "AsSetupError"), Value(), args).isUndefined());
    QCOMPARE(log, (QStringList{"split(,)", "first0", "second0"}));
    QCOMPARE(made.size(), size_t(2));
    QCOMPARE(vm.toString(vm.get(made[0], "name")), QString("Foo"));
    QCOMPARE(vm.toString(vm.get(made[1], "message")), QString("Bar"));
    QVERIFY(global(vm, "Foo").isUndefined());
    std::vector<Value> none{Value()};
    QVERIFY(vm.call(global(vm, "AsSetupError"), Value(), none).isUndefined());
    QCOMPARE(made.size(), size_t(2));
}

void TestGlobalClasses::contextMenuMethodsNeedVersion7_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("type");
    QTest::newRow("6") << 6 << "undefined";
    QTest::newRow("7") << 7 << "function";
}

// The menu classes are there from version 6, their methods from 7; the
// methods are neither listed nor deleted.
void TestGlobalClasses::contextMenuMethodsNeedVersion7() {
    QFETCH(int, version);
    QFETCH(QString, type);
    Vm vm(version);
    QCOMPARE(vm.typeOf(global(vm, "ContextMenuItem")), QString("function"));
    for (const char* path : {"ContextMenu.prototype.copy", "ContextMenu.prototype.hideBuiltInItems",
                             "ContextMenuItem.prototype.copy"}) {
        QCOMPARE(vm.typeOf(global(vm, path)), type);
        QString owner = QString(path).section('.', 0, 1);
        Object* proto = global(vm, owner).asObject();
        QVERIFY(vm.enumerableNames(proto).empty());
        QVERIFY(!vm.remove(proto, QString(path).section('.', 2)));
    }
}

void TestGlobalClasses::contextMenuItemKeepsItsSwitches_data() {
    QTest::addColumn<int>("count");  // arguments passed, each `value`
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("fields");  // separatorBefore, enabled, visible
    QTest::newRow("none passed") << 0 << QVariant() << "false,true,true";
    QTest::newRow("undefined") << 5 << QVariant() << "false,true,true";
    QTest::newRow("null") << 5 << QVariant(QString("null")) << "false,true,true";
    QTest::newRow("zero, unconverted") << 5 << QVariant(0.0) << "0,0,0";
    QTest::newRow("empty text, unconverted") << 5 << QVariant(QString("")) << ",,";
    QTest::newRow("true") << 5 << QVariant(true) << "true,true,true";
}

// The switches keep what is passed as it is; undefined and null leave them
// at their defaults.
void TestGlobalClasses::contextMenuItemKeepsItsSwitches() {
    QFETCH(int, count);
    QFETCH(QVariant, value);
    QFETCH(QString, fields);
    Vm vm(8);
    Value v;
    if (value.typeId() == QMetaType::QString)
        v = value.toString() == "null" ? Value(Null{}) : Value(value.toString());
    else if (value.typeId() == QMetaType::Bool)
        v = value.toBool();
    else if (value.isValid())
        v = value.toDouble();
    Value item = vm.construct(global(vm, "ContextMenuItem"), std::vector<Value>(size_t(count), v));
    QStringList shown;
    for (const char* name : {"separatorBefore", "enabled", "visible"})
        shown << vm.toString(vm.get(item, name));
    QCOMPARE(shown.join(','), fields);
}

// copy makes an item from the ContextMenuItem the global object holds now,
// with no arguments, and sets the fields on it one by one as it reads them.
void TestGlobalClasses::contextMenuItemCopiesFieldByField() {
    Vm vm(8);
    QStringList log;
    Value item = vm.construct(global(vm, "ContextMenuItem"), {});
    for (const char* name : {"caption", "onSelect", "separatorBefore", "enabled", "visible"}) {
        QString field = name;
        std::vector<Value> args{
            field, vm.newFunction([&log, field](Vm&, const Value&, std::vector<Value>&) {
                log << "get " + field;
                return Value(field);
            }),
            Value(Null{})};
        vm.callMethod(item, "addProperty", args);
    }
    vm.set(item, "extra", true);
    vm.set(vm.global(), "ContextMenuItem",
           vm.newFunction([&log](Vm&, const Value&, std::vector<Value>& args) {
               log << QString("new with %1").arg(args.size());
               return Value();
           }));
    Value copy = vm.callMethod(item, "copy", {});
    QCOMPARE(log, QStringList({"new with 0", "get caption", "get onSelect", "get separatorBefore",
                               "get enabled", "get visible"}));
    std::vector<QString> names = vm.enumerableNames(copy.asObject());
    QCOMPARE(QStringList(names.begin(), names.end()),
             QStringList({"visible", "enabled", "separatorBefore", "onSelect", "caption"}));
    QCOMPARE(vm.toString(vm.get(copy, "caption")), QString("caption"));
}

void TestGlobalClasses::instancesHoldTheirPrototype_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("own");  // __proto__ and __constructor__ are the object's
    QTest::newRow("Object") << "Object" << true;
    QTest::newRow("Point") << "flash.geom.Point" << true;
    QTest::newRow("BitmapFilter") << "flash.filters.BitmapFilter" << true;
    QTest::newRow("ContextMenu") << "ContextMenu" << true;
    QTest::newRow("Function") << "Function" << true;
    QTest::newRow("Error") << "Error" << true;
    QTest::newRow("Array") << "Array" << false;
    QTest::newRow("Sound") << "Sound" << false;
    QTest::newRow("XML") << "XML" << false;
    QTest::newRow("BlurFilter") << "flash.filters.BlurFilter" << false;
    QTest::newRow("ColorTransform") << "flash.geom.ColorTransform" << false;
    QTest::newRow("LoadVars") << "LoadVars" << false;
}

// An object `new` makes holds __proto__ beside __constructor__, hidden and
// undeletable until ASSetPropFlags clears that; one of the player's own
// kinds holds neither, whatever ASSetPropFlags uncovers.
void TestGlobalClasses::instancesHoldTheirPrototype() {
    QFETCH(QString, path);
    QFETCH(bool, own);
    Vm vm(8);
    Object* o = vm.construct(global(vm, path), {}).asObject();
    QVERIFY(o);
    QCOMPARE(vm.hasOwn(o, "__proto__"), own);
    QCOMPARE(vm.hasOwn(o, "__constructor__"), own);
    auto names = [&] {
        std::vector<QString> all = vm.enumerableNames(o);
        return QStringList(all.begin(), all.end());
    };
    QVERIFY(!names().contains("__proto__"));
    Value flags = vm.get(vm.global(), "ASSetPropFlags");
    vm.call(flags, Value(), {o, Value(Null{}), 0, 1});
    QCOMPARE(names().contains("__proto__"), own);
    QCOMPARE(names().contains("__constructor__"), own);
    if (!own) return;
    QVERIFY(!vm.remove(o, "__proto__"));
    QVERIFY(vm.get(o, "__proto__").isObject());
    vm.call(flags, Value(), {o, "__proto__", 4, 0});
    vm.set(o, "__proto__", "kept out");
    QVERIFY(vm.get(o, "__proto__").isObject());
    vm.call(flags, Value(), {o, "__proto__", 0, 6});
    QVERIFY(vm.remove(o, "__proto__"));
    QVERIFY(!vm.hasOwn(o, "__proto__"));
    QVERIFY(vm.get(o, "__proto__").isUndefined());
}

// Error is script in the reference: for..in lists its members, and its
// toString is a script function with a prototype.
void TestGlobalClasses::errorListsItsMembers() {
    Vm vm(8);
    Object* error = vm.construct(global(vm, "Error"), {"oops"}).asObject();
    QVERIFY(error);
    std::vector<QString> all = vm.enumerableNames(error);
    QStringList names(all.begin(), all.end());
    QCOMPARE(names, QStringList({"toString", "name", "message"}));
    QCOMPARE(vm.toString(vm.callMethod(error, "toString", {})), QString("oops"));
    QVERIFY(vm.get(global(vm, "Error.prototype.toString"), "prototype").isObject());
}

// A Color holds its target, and it and the object's __proto__ and
// __constructor__ are hidden, read-only and undeletable.
void TestGlobalClasses::colorLocksWhatItHolds() {
    Vm vm(8);
    Object* color = vm.construct(global(vm, "Color"), {"clip"}).asObject();
    QVERIFY(color);
    QVERIFY(vm.hasOwn(color, "target"));
    Value proto = vm.get(color, "__proto__");
    for (const char* name : {"target", "__proto__", "__constructor__"}) {
        Value before = vm.get(color, name);
        vm.set(color, name, "changed");
        QVERIFY2(vm.strictEquals(vm.get(color, name), before), name);
        QVERIFY2(!vm.remove(color, name), name);
    }
    QCOMPARE(vm.toString(vm.get(color, "target")), QString("clip"));
    QVERIFY(vm.get(color, "__proto__").asObject() == proto.asObject());
    vm.call(vm.get(vm.global(), "ASSetPropFlags"), Value(), {color, Value(Null{}), 0, 1});
    std::vector<QString> all = vm.enumerableNames(color);
    QCOMPARE(QStringList(all.begin(), all.end()),
             QStringList({"target", "__constructor__", "__proto__"}));
}

// A format holds its own getTextExtent, listed first by for..in, then its
// members in the reference's order; the format keeps what it was given.
void TestGlobalClasses::textFormatListsItsMembers() {
    Vm vm(8);
    Object* format = vm.construct(global(vm, "TextFormat"), {"Arial", 12}).asObject();
    QVERIFY(format);
    QVERIFY(vm.hasOwn(format, "getTextExtent"));
    QCOMPARE(vm.typeOf(vm.get(format, "getTextExtent")), QString("function"));
    std::vector<QString> all = vm.enumerableNames(format);
    QStringList names(all.rbegin(), all.rend());
    QCOMPARE(names.mid(0, 7),
             QStringList({"getTextExtent", "font", "size", "color", "url", "target", "bold"}));
    QCOMPARE(names.last(), QString("letterSpacing"));
    QCOMPARE(vm.toString(vm.get(format, "font")), QString("Arial"));
    QCOMPARE(vm.toNumber(vm.get(format, "size")), 12.0);
}

// A FileReference holds the chosen file's details and its postData as
// members of its own, listed before its listeners; with no file chosen
// the details read undefined whatever is written, and go when deleted.
void TestGlobalClasses::fileReferencesHoldTheirDetails() {
    Vm vm(8);
    Object* file = vm.construct(global(vm, "flash.net.FileReference"), {}).asObject();
    QVERIFY(file);
    std::vector<QString> all = vm.enumerableNames(file);
    QCOMPARE(QStringList(all.begin(), all.end()),
             QStringList({"_listeners", "postData", "creator", "creationDate", "modificationDate",
                          "size", "type", "name"}));
    QVERIFY(
        !vm.hasOwn(vm.get(global(vm, "flash.net.FileReference"), "prototype").asObject(), "name"));
    vm.set(file, "name", "changed");
    QVERIFY(vm.get(file, "name").isUndefined());
    QVERIFY(vm.remove(file, "name"));
    QVERIFY(!vm.hasOwn(file, "name"));
}

void TestGlobalClasses::fileReferencePostDataIsText_data() {
    QTest::addColumn<Value>("written");
    QTest::addColumn<QString>("read");
    QTest::newRow("text") << Value("a=1") << "a=1";
    QTest::newRow("number") << Value(5) << "5";
    QTest::newRow("undefined") << Value() << "undefined";
    QTest::newRow("null") << Value(Null{}) << "undefined";
}
void TestGlobalClasses::fileReferencePostDataIsText() {
    QFETCH(Value, written);
    QFETCH(QString, read);
    Vm vm(8);
    Object* file = vm.construct(global(vm, "flash.net.FileReference"), {}).asObject();
    QVERIFY(vm.get(file, "postData").isUndefined());
    vm.set(file, "postData", written);
    Value got = vm.get(file, "postData");
    QVERIFY(got.isString());
    QCOMPARE(got.asString(), read);
}

// Each FileReference and FileReferenceList has a listener list of its own,
// enumerable; one whose own list was deleted adds to its prototype's.
void TestGlobalClasses::fileListenersArePerInstance_data() {
    QTest::addColumn<QString>("cls");
    QTest::newRow("FileReference") << "flash.net.FileReference";
    QTest::newRow("FileReferenceList") << "flash.net.FileReferenceList";
}
void TestGlobalClasses::fileListenersArePerInstance() {
    QFETCH(QString, cls);
    Vm vm(8);
    QStringList log;
    Object *a = vm.construct(global(vm, cls), {}).asObject(),
           *b = vm.construct(global(vm, cls), {}).asObject();
    QVERIFY(a && b);
    QVERIFY(vm.hasOwn(a, "_listeners"));
    QVERIFY(vm.get(a, "_listeners").asObject() != vm.get(b, "_listeners").asObject());
    QVERIFY(vm.toBool(vm.callMethod(a, "isPropertyEnumerable", {"_listeners"})));
    Object* proto = vm.get(global(vm, cls), "prototype").asObject();
    QVERIFY(vm.remove(a, "_listeners"));
    QVERIFY(vm.toBool(vm.callMethod(a, "addListener", {listener(vm, "a", log)})));
    QCOMPARE(vm.toNumber(vm.get(vm.get(proto, "_listeners"), "length")), 1.0);
    vm.callMethod(a, "broadcastMessage", {"onPing"});
    vm.callMethod(b, "broadcastMessage", {"onPing"});
    QCOMPARE(log, QStringList{"a:onPing"});
}

void TestGlobalClasses::textFormatDisplayIsAlwaysAMode_data() {
    QTest::addColumn<QVariant>("written");  // a string, null for null, none for undefined
    QTest::addColumn<QString>("read");
    QTest::newRow("inline") << QVariant(QString("inline")) << "inline";
    QTest::newRow("none") << QVariant(QString("none")) << "none";
    QTest::newRow("block") << QVariant(QString("block")) << "block";
    QTest::newRow("unknown") << QVariant(QString("sideways")) << "block";
    QTest::newRow("undefined") << QVariant() << "block";
    QTest::newRow("null") << QVariant::fromValue(nullptr) << "block";
}

// A format's display is listed among its members and never null: a new
// format lays out as a block, and a mode it does not know goes back to one.
void TestGlobalClasses::textFormatDisplayIsAlwaysAMode() {
    QFETCH(QVariant, written);
    QFETCH(QString, read);
    Value value = written.isNull() ? (written.isValid() ? Value(Null{}) : Value())
                                   : Value(written.toString());
    Vm vm(8);
    Object* format = vm.construct(global(vm, "TextFormat"), {}).asObject();
    QVERIFY(format);
    QCOMPARE(vm.typeOf(vm.get(format, "display")), QString("string"));
    QCOMPARE(vm.toString(vm.get(format, "display")), QString("block"));
    vm.set(format, "display", "inline");
    vm.set(format, "display", value);
    QCOMPARE(vm.toString(vm.get(format, "display")), read);
    QVERIFY(!vm.hasOwn(format, "display"));
    std::vector<QString> all = vm.enumerableNames(format);
    QStringList names(all.rbegin(), all.rend());
    QCOMPARE(names.indexOf("display"), names.indexOf("bullet") + 1);
}

void TestGlobalClasses::scriptFunctionsHavePrototypes_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("AsSetupError") << "AsSetupError";
    QTest::newRow("addRequestHeader") << "addRequestHeader";
    QTest::newRow("clearRequestHeaders") << "clearRequestHeaders";
    QTest::newRow("RemoteLSOUsage") << "RemoteLSOUsage";
    QTest::newRow("AssetCache") << "AssetCache";
    QTest::newRow("PolicyFileResolver") << "System.security.PolicyFileResolver";
    QTest::newRow("Product") << "System.Product";
}

// Globals the reference writes in script are functions with prototypes,
// hidden on their holder, and `new` makes script objects of them.
void TestGlobalClasses::scriptFunctionsHavePrototypes() {
    QFETCH(QString, path);
    Vm vm(8);
    Value f = global(vm, path);
    QCOMPARE(vm.typeOf(f), QString("function"));
    QVERIFY(vm.get(f, "prototype").isObject());
    Object* holder = global(vm, path.section('.', 0, -2)).asObject();
    if (!path.contains('.')) holder = vm.global();
    QVERIFY(holder);
    std::vector<QString> listed = vm.enumerableNames(holder);
    QVERIFY(std::find(listed.begin(), listed.end(), path.section('.', -1)) == listed.end());
    Object* made = vm.construct(f, {}).asObject();
    QVERIFY(made);
    QVERIFY(vm.strictEquals(vm.get(made, "__constructor__"), f));
}

// System.security is an object its own constructor made: it holds that
// constructor and its prototype, hidden; its resolver lists its method.
void TestGlobalClasses::securityIsMadeByItsConstructor() {
    Vm vm(8);
    Object* security = global(vm, "System.security").asObject();
    QVERIFY(security);
    QVERIFY(vm.hasOwn(security, "__proto__"));
    Value ctor = vm.get(security, "__constructor__");
    QCOMPARE(vm.typeOf(ctor), QString("function"));
    QVERIFY(vm.strictEquals(vm.get(security, "__proto__"), vm.get(ctor, "prototype")));
    QCOMPARE(vm.typeOf(vm.get(security, "allowDomain")), QString("function"));
    Object* resolver =
        vm.construct(global(vm, "System.security.PolicyFileResolver"), {}).asObject();
    QVERIFY(resolver);
    QCOMPARE(uncovered(vm, resolver), QStringList({"resolve", "__constructor__", "__proto__"}));
    QVERIFY(!vm.hasOwn(resolver, "resolve"));
}

// A product keeps its name, and locks it with __proto__ and __constructor__;
// offline, no product is installed, but a download is taken.
void TestGlobalClasses::productLocksItsName() {
    Vm vm(8);
    Object* product = vm.construct(global(vm, "System.Product"), {"viewer"}).asObject();
    QVERIFY(product);
    QVERIFY(vm.enumerableNames(product).empty());
    for (const char* name : {"name", "__proto__", "__constructor__"}) {
        Value before = vm.get(product, name);
        vm.set(product, name, "changed");
        QVERIFY2(vm.strictEquals(vm.get(product, name), before), name);
        QVERIFY2(!vm.remove(product, name), name);
    }
    QCOMPARE(vm.toString(vm.get(product, "name")), QString("viewer"));
    QCOMPARE(uncovered(vm, product), QStringList({"name", "__constructor__", "__proto__"}));
    QCOMPARE(vm.callMethod(product, "isInstalled", {}).asBool(), false);
    QCOMPARE(vm.callMethod(product, "isRunning", {}).asBool(), false);
    QCOMPARE(vm.callMethod(product, "launch", {"x"}).asBool(), false);
    QCOMPARE(vm.callMethod(product, "download", {"x"}).asBool(), true);
    QVERIFY(vm.callMethod(product, "installedVersion", {}).isUndefined());
}

// A document's loaded is undefined until something sets it, then a
// boolean whatever it was given; it stays on the prototype.
void TestGlobalClasses::xmlLoadedIsABooleanOnceSet() {
    Vm vm(8);
    Object* doc = vm.construct(global(vm, "XML"), {}).asObject();
    QVERIFY(doc);
    QVERIFY(vm.get(doc, "loaded").isUndefined());
    vm.set(doc, "loaded", "yes");
    QCOMPARE(vm.typeOf(vm.get(doc, "loaded")), QString("boolean"));
    QCOMPARE(vm.get(doc, "loaded").asBool(), true);
    vm.set(doc, "loaded", 0);
    QCOMPARE(vm.get(doc, "loaded").asBool(), false);
    QVERIFY(!vm.hasOwn(doc, "loaded"));
    Object* other = vm.construct(global(vm, "XML"), {}).asObject();
    QVERIFY(vm.get(other, "loaded").isUndefined());
    std::vector<QString> listed = vm.enumerableNames(doc);
    QVERIFY(std::find(listed.begin(), listed.end(), "loaded") != listed.end());
}

// A loader shows no members of its own, even uncovered, yet it is its own
// first listener and each loader tells only its own listeners.
void TestGlobalClasses::loaderKeepsItsListenersOutOfSight() {
    Vm vm(8);
    QStringList log;
    Object* loader = vm.construct(global(vm, "MovieClipLoader"), {}).asObject();
    Object* other = vm.construct(global(vm, "MovieClipLoader"), {}).asObject();
    QVERIFY(loader && other);
    QVERIFY(uncovered(vm, loader).isEmpty());
    vm.defineMethod(loader, "onPing", [&log](Vm&, const Value&, std::vector<Value>&) {
        log << "loader:onPing";
        return Value();
    });
    std::vector<Value> addB{listener(vm, "b", log)}, ping{"onPing"}, self{loader};
    QVERIFY(vm.toBool(vm.callMethod(loader, "addListener", addB)));
    vm.callMethod(other, "broadcastMessage", ping);
    QVERIFY(log.isEmpty());
    vm.callMethod(loader, "broadcastMessage", ping);
    QCOMPARE(log, (QStringList{"loader:onPing", "b:onPing"}));
    QVERIFY(vm.toBool(vm.callMethod(loader, "removeListener", self)));
    log.clear();
    vm.callMethod(loader, "broadcastMessage", ping);
    QCOMPARE(log, QStringList{"b:onPing"});
    vm.collect({loader});
    log.clear();
    vm.callMethod(loader, "broadcastMessage", ping);
    QCOMPARE(log, QStringList{"b:onPing"});
}

// A connection lists only its content type; whether it is connected is
// the prototype's to answer. A socket lists its timeout.
void TestGlobalClasses::connectionsAndSocketsListWhatTheyHold() {
    Vm vm(8);
    Object* connection = vm.construct(global(vm, "NetConnection"), {}).asObject();
    QVERIFY(connection);
    QCOMPARE(uncovered(vm, connection), QStringList{"contentType"});
    QCOMPARE(vm.typeOf(vm.get(connection, "contentType")), QString("string"));
    QCOMPARE(vm.get(connection, "isConnected").asBool(), false);
    QVERIFY(!vm.hasOwn(connection, "isConnected"));
    Object* socket = vm.construct(global(vm, "XMLSocket"), {}).asObject();
    QVERIFY(socket);
    std::vector<QString> listed = vm.enumerableNames(socket);
    QCOMPARE(QStringList(listed.begin(), listed.end()), QStringList{"timeout"});
    QVERIFY(vm.toNumber(vm.get(socket, "timeout")) > 0);
}

void TestGlobalClasses::membersFillThePrototypeOnce_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("member");
    QTest::addColumn<bool>("connected");  // made with a connected NetConnection
    QTest::newRow("NetStream, connected") << "NetStream"
                                          << "time" << true;
    QTest::newRow("NetStream, unconnected") << "NetStream"
                                            << "time" << false;
}

// A stream made on a connected NetConnection gives the prototype of the
// first one made its members, listed, once per prototype object: deleted,
// they do not come back.
void TestGlobalClasses::membersFillThePrototypeOnce() {
    QFETCH(QString, path);
    QFETCH(QString, member);
    QFETCH(bool, connected);
    Vm vm(8);
    Value ctor = global(vm, path);
    Object* connection = vm.construct(global(vm, "NetConnection"), {}).asObject();
    std::vector<Value> local{Value(Null{})};
    if (connected) vm.callMethod(connection, "connect", local);
    Object* fresh = vm.newObject();
    vm.set(ctor, "prototype", fresh);
    QVERIFY(!vm.hasOwn(fresh, member));
    Object* made = vm.construct(ctor, {connection}).asObject();
    QVERIFY(made);
    QCOMPARE(vm.hasOwn(fresh, member), connected);
    QVERIFY(!vm.hasOwn(made, member));
    if (!vm.hasOwn(fresh, member)) return;
    std::vector<QString> listed = vm.enumerableNames(fresh);
    QVERIFY(std::find(listed.begin(), listed.end(), member) != listed.end());
    QCOMPARE(vm.typeOf(vm.get(made, member)), QString("number"));
    QVERIFY(vm.remove(fresh, member));
    vm.construct(ctor, {connection});
    QVERIFY(!vm.hasOwn(fresh, member));
}

void TestGlobalClasses::automationAnswersNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");  // the instance as text
    QTest::addColumn<QString>("listed");
    QTest::newRow("Configuration")
        << "Configuration"
        << "[AutomationConfiguration]"
        << "toString,valueOf,setDeviceConfiguration,getDeviceConfiguration,"
           "getTestAutomationConfiguration";
    QTest::newRow("ActionGenerator") << "ActionGenerator"
                                     << "undefined"
                                     << "toString,valueOf,generateActions,generateAction";
    QTest::newRow("StageCapture") << "StageCapture"
                                  << "undefined"
                                  << "";
}

// Without a harness the automation classes answer undefined; for..in lists
// their prototypes' methods, and a configuration alone names itself.
void TestGlobalClasses::automationAnswersNothing() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, listed);
    Vm vm(8);
    Value ctor = global(vm, "flash.automation." + name);
    QVERIFY(vm.get(ctor, "prototype").isObject());
    Object* o = vm.construct(ctor, {}).asObject();
    QVERIFY(o);
    QVERIFY(vm.hasOwn(o, "__constructor__"));
    QCOMPARE(vm.toString(vm.add("", o)), text);
    std::vector<QString> all = vm.enumerableNames(o);
    QCOMPARE(QStringList(all.begin(), all.end()).join(","), listed);
    for (const QString& method : QStringList(all.begin(), all.end()))
        if (method != "valueOf" && method != "toString")
            QVERIFY2(vm.callMethod(o, method, {}).isUndefined(), qPrintable(method));
}

QTEST_GUILESS_MAIN(TestGlobalClasses)
#include "TestGlobalClasses.moc"
