// Global classes a movie finds whatever it plays on: AsBroadcaster's
// listener rules, what the offline player answers for devices it does not
// have, and which globals a movie's version can see.
#include <QtTest>

#include "platform/swf/avm1/Vm.h"

using namespace swf::avm1;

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
}  // namespace

class TestGlobalClasses : public QObject {
    Q_OBJECT
  private slots:
    void broadcasterOrdersItsListeners();
    void broadcastersShareTheirMethods();
    void devicesAreAbsent();
    void packagesNeedVersion8_data();
    void packagesNeedVersion8();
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

void TestGlobalClasses::devicesAreAbsent() {
    Vm vm(8);
    QVERIFY(vm.callMethod(global(vm, "Camera"), "get", {}).isNull());
    QVERIFY(vm.callMethod(global(vm, "Microphone"), "get", {}).isNull());
    QCOMPARE(vm.toNumber(global(vm, "Camera.names.length")), 0.0);
    Value job = vm.construct(global(vm, "PrintJob"), {});
    QCOMPARE(vm.callMethod(job, "start", {}).asBool(), false);
    QCOMPARE(vm.toBool(vm.callMethod(global(vm, "Accessibility"), "isActive", {})), false);
    QCOMPARE(vm.toString(vm.callMethod(global(vm, "System.IME"), "getConversionMode", {})),
             QString("UNKNOWN"));
    Value connection = vm.construct(global(vm, "NetConnection"), {});
    std::vector<Value> local{Value(Null{})}, remote{"rtmp://example.invalid/app"};
    QCOMPARE(vm.callMethod(connection, "connect", remote).asBool(), false);
    QCOMPARE(vm.get(connection, "isConnected").asBool(), false);
    QCOMPARE(vm.callMethod(connection, "connect", local).asBool(), true);
    QCOMPARE(vm.get(connection, "isConnected").asBool(), true);
}

void TestGlobalClasses::packagesNeedVersion8_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("flashType");
    QTest::newRow("6") << 6 << "undefined";
    QTest::newRow("7") << 7 << "undefined";
    QTest::newRow("8") << 8 << "object";
}

void TestGlobalClasses::packagesNeedVersion8() {
    QFETCH(int, version);
    QFETCH(QString, flashType);
    Vm vm(version);
    QCOMPARE(vm.typeOf(global(vm, "flash")), flashType);
    QCOMPARE(vm.typeOf(global(vm, "Date")), QString("function"));
    QCOMPARE(vm.typeOf(global(vm, "AsBroadcaster")), QString("function"));
}

QTEST_GUILESS_MAIN(TestGlobalClasses)
#include "TestGlobalClasses.moc"
