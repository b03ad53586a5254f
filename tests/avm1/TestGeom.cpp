// flash.geom's Point, Rectangle, Matrix and ColorTransform as script sees
// them: constructors and their defaults, the methods' results as their
// toString prints them, the computed members, and how they treat odd
// arguments and a prototype script has changed.
#include <QtTest>

#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/Vm.h"

using namespace swf::avm1;

namespace {
// Arguments written in a table: numbers and strings as they are, an invalid
// QVariant as undefined.
std::vector<Value> values(const QVariantList& list) {
    std::vector<Value> out;
    for (const QVariant& v : list) {
        if (!v.isValid())
            out.push_back(Value());
        else if (v.typeId() == QMetaType::QString)
            out.push_back(v.toString());
        else
            out.push_back(v.toDouble());
    }
    return out;
}

struct Machine {
    Vm vm{8};
    Value geomClass(const QString& name) {
        return vm.get(vm.get(vm.get(vm.global(), "flash"), "geom"), name);
    }
    Value make(const QString& name, const QVariantList& args) {
        return vm.construct(geomClass(name), values(args));
    }
    QString text(const Value& v) { return vm.toString(v); }
};
}  // namespace

Q_DECLARE_METATYPE(QVariantList)

class TestGeom : public QObject {
    Q_OBJECT
  private slots:
    void constructs_data();
    void constructs();
    void methods_data();
    void methods();
    void staticMethods_data();
    void staticMethods();
    void computedMembers_data();
    void computedMembers();
    void colorTransformKeepsNumbers();
    void methodsUseReplacedPrototypeMembers();
    void superCallInitialisesSubclassObjects();
    void enumeratesColorTransformMembersInOrder();
};

void TestGeom::constructs_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QString>("printed");
    const QVariant undef;
    QTest::newRow("point default") << "Point" << QVariantList{} << "(x=0, y=0)";
    QTest::newRow("point one argument") << "Point" << QVariantList{1} << "(x=1, y=undefined)";
    QTest::newRow("point keeps strings") << "Point" << QVariantList{"a", "2"} << "(x=a, y=2)";
    QTest::newRow("rectangle default") << "Rectangle" << QVariantList{} << "(x=0, y=0, w=0, h=0)";
    QTest::newRow("rectangle partial")
        << "Rectangle" << QVariantList{1, 2} << "(x=1, y=2, w=undefined, h=undefined)";
    QTest::newRow("matrix default")
        << "Matrix" << QVariantList{} << "(a=1, b=0, c=0, d=1, tx=0, ty=0)";
    QTest::newRow("matrix given") << "Matrix" << QVariantList{2, 0.5, "x", undef, 10, -3}
                                  << "(a=2, b=0.5, c=x, d=undefined, tx=10, ty=-3)";
    QTest::newRow("color default")
        << "ColorTransform" << QVariantList{}
        << "(redMultiplier=1, greenMultiplier=1, blueMultiplier=1, alphaMultiplier=1, "
           "redOffset=0, greenOffset=0, blueOffset=0, alphaOffset=0)";
    QTest::newRow("color converts its arguments")
        << "ColorTransform" << QVariantList{"2", 0.5, "x", 1, 10.5}
        << "(redMultiplier=2, greenMultiplier=0.5, blueMultiplier=NaN, alphaMultiplier=1, "
           "redOffset=10.5, greenOffset=0, blueOffset=0, alphaOffset=0)";
}

void TestGeom::constructs() {
    QFETCH(QString, className);
    QFETCH(QVariantList, args);
    QFETCH(QString, printed);
    Machine m;
    Value made = m.make(className, args);
    QVERIFY(made.isObject());
    QVERIFY(m.vm.instanceOf(made, m.geomClass(className).asObject()));
    QCOMPARE(m.text(made), printed);
}

// A method called on a new object: what it returns, or the object itself
// when it returns nothing, as printed.
void TestGeom::methods_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("argClass");  // empty: the arguments are plain values
    QTest::addColumn<QVariantList>("methodArgs");
    QTest::addColumn<QString>("printed");
    const QString none;
    QTest::newRow("point add") << "Point" << QVariantList{1, 2} << "add"
                               << "Point" << QVariantList{3, 4} << "(x=4, y=6)";
    QTest::newRow("point subtract") << "Point" << QVariantList{1, 2} << "subtract"
                                    << "Point" << QVariantList{3, 5} << "(x=-2, y=-3)";
    QTest::newRow("point add strings as numbers")
        << "Point" << QVariantList{"1", 2} << "add"
        << "Point" << QVariantList{"3", 4} << "(x=4, y=6)";
    QTest::newRow("point equals") << "Point" << QVariantList{1, 2} << "equals"
                                  << "Point" << QVariantList{1, 2} << "true";
    QTest::newRow("point differs") << "Point" << QVariantList{1, 2} << "equals"
                                   << "Point" << QVariantList{2, 1} << "false";
    QTest::newRow("point equals a number")
        << "Point" << QVariantList{1, 2} << "equals" << none << QVariantList{1} << "false";
    QTest::newRow("point normalize")
        << "Point" << QVariantList{3, 4} << "normalize" << none << QVariantList{10} << "(x=6, y=8)";
    QTest::newRow("origin stays on normalize")
        << "Point" << QVariantList{0, 0} << "normalize" << none << QVariantList{5} << "(x=0, y=0)";
    QTest::newRow("point offset") << "Point" << QVariantList{1, 2} << "offset" << none
                                  << QVariantList{10, -10} << "(x=11, y=-8)";
    QTest::newRow("point clone keeps raw values")
        << "Point" << QVariantList{"a", 2} << "clone" << none << QVariantList{} << "(x=a, y=2)";
    QTest::newRow("rectangle intersection")
        << "Rectangle" << QVariantList{0, 0, 10, 10} << "intersection"
        << "Rectangle" << QVariantList{5, 5, 10, 10} << "(x=5, y=5, w=5, h=5)";
    QTest::newRow("apart rectangles intersect in nothing")
        << "Rectangle" << QVariantList{0, 0, 10, 10} << "intersection"
        << "Rectangle" << QVariantList{20, 20, 5, 5} << "(x=0, y=0, w=0, h=0)";
    QTest::newRow("touching rectangles do not intersect")
        << "Rectangle" << QVariantList{0, 0, 10, 10} << "intersects"
        << "Rectangle" << QVariantList{10, 0, 5, 5} << "false";
    QTest::newRow("overlapping rectangles intersect")
        << "Rectangle" << QVariantList{0, 0, 10, 10} << "intersects"
        << "Rectangle" << QVariantList{9, 9, 5, 5} << "true";
    QTest::newRow("rectangle union")
        << "Rectangle" << QVariantList{0, 0, 10, 10} << "union"
        << "Rectangle" << QVariantList{5, -5, 10, 10} << "(x=0, y=-5, w=15, h=15)";
    QTest::newRow("union with an empty rectangle")
        << "Rectangle" << QVariantList{0, 0, 0, 10} << "union"
        << "Rectangle" << QVariantList{5, 5, 1, 1} << "(x=5, y=5, w=1, h=1)";
    QTest::newRow("rectangle contains its corner")
        << "Rectangle" << QVariantList{0, 0, 10, 10} << "contains" << none << QVariantList{0, 0}
        << "true";
    QTest::newRow("rectangle leaves out its far edge")
        << "Rectangle" << QVariantList{0, 0, 10, 10} << "contains" << none << QVariantList{10, 5}
        << "false";
    QTest::newRow("rectangle contains a point")
        << "Rectangle" << QVariantList{0, 0, 10, 10} << "containsPoint"
        << "Point" << QVariantList{5, 5} << "true";
    QTest::newRow("rectangle contains a rectangle")
        << "Rectangle" << QVariantList{0, 0, 10, 10} << "containsRectangle"
        << "Rectangle" << QVariantList{0, 0, 10, 10} << "true";
    QTest::newRow("rectangle does not contain a larger one")
        << "Rectangle" << QVariantList{0, 0, 10, 10} << "containsRectangle"
        << "Rectangle" << QVariantList{1, 1, 10, 1} << "false";
    QTest::newRow("rectangle inflate") << "Rectangle" << QVariantList{0, 0, 10, 10} << "inflate"
                                       << none << QVariantList{1, 2} << "(x=-1, y=-2, w=12, h=14)";
    QTest::newRow("rectangle inflatePoint")
        << "Rectangle" << QVariantList{0, 0, 10, 10} << "inflatePoint"
        << "Point" << QVariantList{1, 2} << "(x=-1, y=-2, w=12, h=14)";
    QTest::newRow("rectangle offset") << "Rectangle" << QVariantList{1, 2, 3, 4} << "offset" << none
                                      << QVariantList{10, 20} << "(x=11, y=22, w=3, h=4)";
    QTest::newRow("rectangle isEmpty")
        << "Rectangle" << QVariantList{1, 2, 0, 4} << "isEmpty" << none << QVariantList{} << "true";
    QTest::newRow("rectangle setEmpty") << "Rectangle" << QVariantList{1, 2, 3, 4} << "setEmpty"
                                        << none << QVariantList{} << "(x=0, y=0, w=0, h=0)";
    QTest::newRow("rectangle equals") << "Rectangle" << QVariantList{1, 2, 3, 4} << "equals"
                                      << "Rectangle" << QVariantList{1, 2, 3, 4} << "true";
    QTest::newRow("matrix translate")
        << "Matrix" << QVariantList{2, 0, 0, 2, 1, 1} << "translate" << none << QVariantList{5, 6}
        << "(a=2, b=0, c=0, d=2, tx=6, ty=7)";
    QTest::newRow("matrix scale scales the translation")
        << "Matrix" << QVariantList{1, 0, 0, 1, 10, 10} << "scale" << none << QVariantList{2, 3}
        << "(a=2, b=0, c=0, d=3, tx=20, ty=30)";
    QTest::newRow("matrix invert")
        << "Matrix" << QVariantList{2, 0, 0, 4, 10, 20} << "invert" << none << QVariantList{}
        << "(a=0.5, b=0, c=0, d=0.25, tx=-5, ty=-5)";
    QTest::newRow("matrix concat applies the argument after")
        << "Matrix" << QVariantList{1, 2, 3, 4, 5, 6} << "concat"
        << "Matrix" << QVariantList{2, 0, 0, 2, 1, 1} << "(a=2, b=4, c=6, d=8, tx=11, ty=13)";
    QTest::newRow("matrix createBox")
        << "Matrix" << QVariantList{} << "createBox" << none << QVariantList{2, 3, 0, 4, 5}
        << "(a=2, b=0, c=0, d=3, tx=4, ty=5)";
    QTest::newRow("matrix createGradientBox centres the square")
        << "Matrix" << QVariantList{} << "createGradientBox" << none
        << QVariantList{1638.4, 819.2, 0, 10, 20} << "(a=1, b=0, c=0, d=0.5, tx=829.2, ty=429.6)";
    QTest::newRow("matrix transformPoint")
        << "Matrix" << QVariantList{2, 0, 0, 3, 10, 20} << "transformPoint"
        << "Point" << QVariantList{1, 1} << "(x=12, y=23)";
    QTest::newRow("matrix deltaTransformPoint leaves out translation")
        << "Matrix" << QVariantList{2, 0, 0, 3, 10, 20} << "deltaTransformPoint"
        << "Point" << QVariantList{1, 1} << "(x=2, y=3)";
    QTest::newRow("matrix identity")
        << "Matrix" << QVariantList{2, 3, 4, 5, 6, 7} << "identity" << none << QVariantList{}
        << "(a=1, b=0, c=0, d=1, tx=0, ty=0)";
    QTest::newRow("color concat")
        << "ColorTransform" << QVariantList{0.5, 0.5, 0.5, 0.5, 10, 20, 30, 40} << "concat"
        << "ColorTransform" << QVariantList{0.5, 0.5, 0.5, 0.5, 50, 60, 70, 80}
        << "(redMultiplier=0.25, greenMultiplier=0.25, blueMultiplier=0.25, alphaMultiplier=0.25, "
           "redOffset=35, greenOffset=50, blueOffset=65, alphaOffset=80)";
    QTest::newRow("color concat of a plain object changes nothing")
        << "ColorTransform" << QVariantList{2} << "concat" << none << QVariantList{}
        << "(redMultiplier=2, greenMultiplier=1, blueMultiplier=1, alphaMultiplier=1, "
           "redOffset=0, greenOffset=0, blueOffset=0, alphaOffset=0)";
}

void TestGeom::methods() {
    QFETCH(QString, className);
    QFETCH(QVariantList, args);
    QFETCH(QString, method);
    QFETCH(QString, argClass);
    QFETCH(QVariantList, methodArgs);
    QFETCH(QString, printed);
    Machine m;
    Value self = m.make(className, args);
    std::vector<Value> callArgs =
        argClass.isEmpty() ? values(methodArgs) : std::vector<Value>{m.make(argClass, methodArgs)};
    Value result = m.vm.callMethod(self, method, callArgs);
    QCOMPARE(m.text(result.isUndefined() ? self : result), printed);
}

void TestGeom::staticMethods_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("args");  // points' coordinates in pairs, then numbers
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("printed");
    QTest::newRow("distance") << "distance" << QVariantList{0, 0, 3, 4} << 2 << "5";
    QTest::newRow("distance of nothing") << "distance" << QVariantList{} << 0 << "undefined";
    QTest::newRow("interpolate from the second point")
        << "interpolate" << QVariantList{10, 20, 0, 0, 0.25} << 2 << "(x=2.5, y=5)";
    QTest::newRow("polar") << "polar" << QVariantList{2, 0} << 0 << "(x=2, y=0)";
}

void TestGeom::staticMethods() {
    QFETCH(QString, method);
    QFETCH(QVariantList, args);
    QFETCH(int, points);
    QFETCH(QString, printed);
    Machine m;
    std::vector<Value> callArgs;
    for (int i = 0; i < points; ++i) callArgs.push_back(m.make("Point", args.mid(2 * i, 2)));
    for (const Value& v : values(args.mid(2 * points))) callArgs.push_back(v);
    QCOMPARE(m.text(m.vm.callMethod(m.geomClass("Point"), method, callArgs)), printed);
}

// A member written, then another read, on Rectangle(10, 20, 30, 40) or
// Point(3, 4).
void TestGeom::computedMembers_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("written");     // empty: nothing written
    QTest::addColumn<QVariantList>("value");  // a number, or a point's coordinates
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("printed");
    QTest::newRow("length") << "Point"
                            << "" << QVariantList{} << "length"
                            << "5";
    QTest::newRow("right") << "Rectangle"
                           << "" << QVariantList{} << "right"
                           << "40";
    QTest::newRow("bottom") << "Rectangle"
                            << "" << QVariantList{} << "bottom"
                            << "60";
    QTest::newRow("topLeft") << "Rectangle"
                             << "" << QVariantList{} << "topLeft"
                             << "(x=10, y=20)";
    QTest::newRow("bottomRight") << "Rectangle"
                                 << "" << QVariantList{} << "bottomRight"
                                 << "(x=40, y=60)";
    QTest::newRow("size") << "Rectangle"
                          << "" << QVariantList{} << "size"
                          << "(x=30, y=40)";
    QTest::newRow("left keeps the right side") << "Rectangle"
                                               << "left" << QVariantList{0} << "width"
                                               << "40";
    QTest::newRow("top keeps the bottom side") << "Rectangle"
                                               << "top" << QVariantList{30} << "height"
                                               << "30";
    QTest::newRow("right keeps the left side") << "Rectangle"
                                               << "right" << QVariantList{100} << "width"
                                               << "90";
    QTest::newRow("bottom keeps the top side") << "Rectangle"
                                               << "bottom" << QVariantList{30} << "height"
                                               << "10";
    QTest::newRow("topLeft keeps the far corner")
        << "Rectangle"
        << "topLeft" << QVariantList{0, 0} << "bottomRight"
        << "(x=40, y=60)";
    QTest::newRow("bottomRight keeps the near corner")
        << "Rectangle"
        << "bottomRight" << QVariantList{20, 30} << "size"
        << "(x=10, y=10)";
    QTest::newRow("size keeps the corner") << "Rectangle"
                                           << "size" << QVariantList{1, 2} << "toString"
                                           << "(x=10, y=20, w=1, h=2)";
}

void TestGeom::computedMembers() {
    QFETCH(QString, className);
    QFETCH(QString, written);
    QFETCH(QVariantList, value);
    QFETCH(QString, read);
    QFETCH(QString, printed);
    Machine m;
    Value self =
        className == "Point" ? m.make("Point", {3, 4}) : m.make("Rectangle", {10, 20, 30, 40});
    if (!written.isEmpty())
        m.vm.set(self, written, value.size() == 2 ? m.make("Point", value) : values(value).front());
    Value out = read == "toString" ? self : m.vm.get(self, read);
    QCOMPARE(m.text(out), printed);
}

// Its members are numbers kept inside the object: what is written is
// converted, and rgb reads and writes the offsets.
void TestGeom::colorTransformKeepsNumbers() {
    Machine m;
    Value c = m.make("ColorTransform", {});
    m.vm.set(c, "redMultiplier", "Test123");
    QVERIFY(std::isnan(m.vm.get(c, "redMultiplier").asNumber()));
    m.vm.set(c, "greenOffset", "12");
    QCOMPARE(m.vm.get(c, "greenOffset").asNumber(), 12.0);
    m.vm.set(c, "rgb", 0x203040);
    QCOMPARE(m.text(c), QString("(redMultiplier=0, greenMultiplier=0, blueMultiplier=0, "
                                "alphaMultiplier=1, redOffset=32, greenOffset=48, "
                                "blueOffset=64, alphaOffset=0)"));
    m.vm.set(c, "redOffset", 255);
    QCOMPARE(m.vm.get(c, "rgb").asNumber(), double(0xFF3040));
    QVERIFY(!c.asObject()->find(m.vm.key("redOffset")));
}

// Methods read members and make results through the object and the global
// object, so what a movie replaces is what they use.
void TestGeom::methodsUseReplacedPrototypeMembers() {
    Machine m;
    Object* proto = m.vm.get(m.geomClass("Point"), "prototype").asObject();
    m.vm.defineMethod(proto, "subtract", [](Vm& vm, const Value&, std::vector<Value>&) {
        Object* o = vm.newObject();
        vm.set(o, "length", 42);
        return Value(o);
    });
    Value a = m.make("Point", {0, 0}), b = m.make("Point", {3, 4});
    QCOMPARE(m.text(m.vm.callMethod(m.geomClass("Point"), "distance", {a, b})), QString("42"));

    Object* rectangle = m.make("Rectangle", {1, 2, 3, 4}).asObject();
    Object* getterHolder = m.vm.newObject();
    Property& x = getterHolder->add(m.vm.key("x"), "x");
    x.getter = m.vm.newFunction([](Vm&, const Value&, std::vector<Value>&) { return Value(100); });
    rectangle->remove(m.vm.key("x"));
    rectangle->proto = getterHolder;
    getterHolder->proto = m.vm.get(m.geomClass("Rectangle"), "prototype").asObject();
    QCOMPARE(m.text(m.vm.get(rectangle, "right")), QString("103"));
}

// A subclass's constructor calls the class as a function on its own object.
void TestGeom::superCallInitialisesSubclassObjects() {
    Machine m;
    for (const char* name : {"Point", "ColorTransform", "Matrix", "Rectangle"}) {
        Value ctor = m.geomClass(name);
        Object* own = m.vm.newObject(m.vm.get(ctor, "prototype").asObject());
        m.vm.call(ctor, own, {});
        QCOMPARE(m.text(own), m.text(m.make(name, {})));
    }
}

// The reference lists the members of ColorTransform.prototype to for..in.
void TestGeom::enumeratesColorTransformMembersInOrder() {
    Machine m;
    Object* proto = m.vm.get(m.geomClass("ColorTransform"), "prototype").asObject();
    std::vector<QString> names = m.vm.enumerableNames(proto);
    QStringList listed(names.begin(), names.end());
    QCOMPARE(listed, QStringList({"toString", "concat", "rgb", "blueOffset", "greenOffset",
                                  "redOffset", "alphaOffset", "blueMultiplier", "greenMultiplier",
                                  "redMultiplier", "alphaMultiplier"}));
}

QTEST_GUILESS_MAIN(TestGeom)
#include "TestGeom.moc"
