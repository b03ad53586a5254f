// The flash.filters classes on their own: each class's defaults and the
// order for-in shows them, each property's conversion and clamping, clone,
// the gradient arrays that share one count, the convolution matrix that
// follows its size, and the displacement map's point and bitmap.
#include <QtTest>

#include "platform/swf/avm1/Vm.h"

using namespace swf::avm1;

namespace {

// Splits a list's body at its own commas, not those of lists inside it.
QStringList splitItems(const QString& body) {
    QStringList items;
    QString item;
    // Counts the brackets and braces open at this point; only a comma at depth 0 separates items.
    // Quotes are not tracked, so a string inside a list must not hold commas or brackets.
    int depth = 0;
    for (QChar c : body) {
        if (c == ',' && depth == 0) {
            items << item;
            item.clear();
            continue;
        }
        // For "1,[2,3]" the depth is 1 at the second comma, so the items are "1" and "[2,3]".
        depth += c == '[' || c == '{' ? 1 : c == ']' || c == '}' ? -1 : 0;
        item += c;
    }
    // The last item has no comma after it. A blank one is dropped, so the body of "[]" gives no
    // items rather than one empty one.
    if (!item.trimmed().isEmpty()) items << item;
    return items;
}

// A value written as in script: 4, 'text', null, undefined, true, [1,[2]],
// {length:-1}.
Value parse(Vm& vm, QString text) {
    text = text.trimmed();
    if (text.startsWith('[') || text.startsWith('{')) {
        // Drops the outer bracket pair, then each item is parsed by the same function, which is
        // how nested lists work.
        QStringList items = splitItems(text.mid(1, text.size() - 2));
        if (text.startsWith('[')) {
            std::vector<Value> elements;
            for (const QString& item : items) elements.push_back(parse(vm, item));
            return vm.newArray(std::move(elements));
        }
        // Each item is cut at its first colon only: the name is what stands before it, and the
        // value keeps later colons, so an object may hold another object.
        Object* o = vm.newObject();
        for (const QString& item : items)
            vm.set(o, item.section(':', 0, 0).trimmed(), parse(vm, item.section(':', 1)));
        return o;
    }
    // Takes what is between the quotes as it is; there are no escapes.
    if (text.startsWith('\'')) return text.mid(1, text.size() - 2);
    if (text == "null") return Value(Null{});
    if (text == "undefined") return Value();
    if (text == "true" || text == "false") return text == "true";
    // Whatever matched nothing above is read as a number, so a misspelt word in a row becomes 0
    // without complaint.
    return text.toDouble();
}

// What the recorded suite's helper prints: arrays in brackets.
QString show(Vm& vm, const Value& v) {
    // asObject gives null for a value that is no object, and such a value is printed plainly. The
    // brackets make an empty array visible as [] and tell [5] from 5.
    Object* o = v.asObject();
    if (o && o->kind == ObjectKind::Array) return "[" + vm.toString(v) + "]";
    return vm.toString(v);
}

// Walks the globals as a script would, so the tests use the class that scripts see under
// flash.filters.
Value filterClass(Vm& vm, const QString& name) {
    return vm.get(vm.get(vm.get(vm.global(), "flash"), "filters"), name);
}

// Runs the class's constructor. With no arguments every property keeps its default, which is what
// most tests start from.
Value make(Vm& vm, const QString& name, std::vector<Value> args = {}) {
    return vm.construct(filterClass(vm, name), std::move(args));
}

// Every enumerable property, oldest first, as name=value.
QString allProperties(Vm& vm, const Value& f) {
    // The names come newest first, so the loop below walks them backwards to print them in the
    // order they were defined.
    std::vector<QString> names = vm.enumerableNames(f.asObject());
    QStringList out;
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        out << *it + "=" + show(vm, vm.get(f, *it));
    return out.join(", ");
}

// Prints in the order asked for, not the order of definition, so a test can follow the
// constructor's argument order.
QString some(Vm& vm, const Value& f, const QStringList& names) {
    QStringList out;
    for (const QString& n : names) out << n + "=" + show(vm, vm.get(f, n));
    return out.join(", ");
}

// A stand-in for flash.geom.Point or flash.display.BitmapData, which other
// files install: a class whose instances print as (x=.., y=..).
Object* installStandIn(Vm& vm, const char* package, const char* name) {
    Object* proto = vm.newObject();
    // Both coordinates are written even when not given, so an instance has x and y of its own,
    // undefined if need be.
    auto init = [](Vm& vm, const Value& self, std::vector<Value>& args) {
        vm.set(self, "x", args.size() > 0 ? args[0] : Value());
        vm.set(self, "y", args.size() > 1 ? args[1] : Value());
        return Value();
    };
    // The same function serves for a plain call and for construction.
    Object* ctor = vm.newFunction(init, init);
    vm.define(ctor, "prototype", proto);
    // This text is what makes a mapPoint readable in the expected strings, where a plain object
    // would print as [object Object].
    vm.defineMethod(proto, "toString", [](Vm& vm, const Value& self, std::vector<Value>&) {
        return Value("(x=" + vm.toString(vm.get(self, "x")) +
                     ", y=" + vm.toString(vm.get(self, "y")) + ")");
    });
    Object* flash = vm.get(vm.global(), "flash").asObject();
    Object* pkg = vm.get(flash, package).asObject();
    // An existing package is kept and only added to; replacing it would drop the classes already
    // in it.
    if (!pkg) {
        pkg = vm.newObject();
        vm.set(flash, package, pkg);
    }
    vm.set(pkg, name, ctor);
    return ctor;
}

// An object whose valueOf throws `message`.
Value throwing(Vm& vm, const QString& message) {
    Object* o = vm.newObject();
    // A number conversion calls valueOf, so the throw comes from inside the setter under test. The
    // message is captured by copy because the function outlives this call.
    vm.defineMethod(o, "valueOf", [message](Vm&, const Value&, std::vector<Value>&) -> Value {
        throw ScriptThrow{Value(message)};
    });
    return o;
}

}  // namespace

// Each test, and each row of a data-driven one, builds its own Vm, so classes installed or
// properties changed in one cannot show up in another.
class TestFilterClasses : public QObject {
    Q_OBJECT
  private slots:
    void defaultsInPrototypeOrder_data();
    void defaultsInPrototypeOrder();
    void constructorArguments_data();
    void constructorArguments();
    void settersConvert_data();
    void settersConvert();
    void cloneCopies_data();
    void cloneCopies();
    void gradientArraysShareOneCount();
    void convolutionMatrixFollowsItsSize();
    void mapPointTakesBothCoordinates_data();
    void mapPointTakesBothCoordinates();
    void mapPointWithoutPointClass();
    void mapBitmapKeepsOnlyBitmaps();
    void filtersAreBitmapFilters();
    void subclassesStartThroughSuper();
};

void TestFilterClasses::defaultsInPrototypeOrder_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // The default angle reads back as slightly under 45, and the four classes that have an angle
    // share this text. Writing 45 here would fail the comparison.
    QString angle = "angle=44.9999999772279";
    QTest::newRow("blur") << "BlurFilter"
                          << "blurX=4, blurY=4, quality=1, clone=[type Function]";
    // The order is that of definition, not of the constructor's arguments: quality, inner and
    // knockout come before the blur here, and clone comes last.
    QTest::newRow("glow") << "GlowFilter"
                          << "color=16711680, alpha=1, quality=1, inner=false, knockout=false, "
                             "blurX=6, blurY=6, strength=2, clone=[type Function]";
    QTest::newRow("drop shadow")
        << "DropShadowFilter"
        << "distance=4, " + angle +
               ", color=0, alpha=1, quality=1, inner=false, knockout=false, blurX=4, blurY=4, "
               "strength=1, hideObject=false, clone=[type Function]";
    QTest::newRow("bevel") << "BevelFilter"
                           << "distance=4, " + angle +
                                  ", highlightColor=16777215, highlightAlpha=1, shadowColor=0, "
                                  "shadowAlpha=1, quality=1, strength=1, knockout=false, "
                                  "blurX=4, blurY=4, type=inner, clone=[type Function]";
    // The two gradient classes print the same names and defaults in the same order, so one text
    // serves both. Their arrays start empty because there are no stops yet.
    QString gradient = "distance=4, " + angle +
                       ", colors=[], alphas=[], ratios=[], blurX=4, blurY=4, quality=1, "
                       "strength=1, knockout=false, type=inner, clone=[type Function]";
    QTest::newRow("gradient glow") << "GradientGlowFilter" << gradient;
    QTest::newRow("gradient bevel") << "GradientBevelFilter" << gradient;
    // Four rows of five numbers with a 1 at positions 0, 6, 12 and 18: each channel is passed
    // through unchanged.
    QTest::newRow("colour matrix")
        << "ColorMatrixFilter"
        << "matrix=[1,0,0,0,0,0,1,0,0,0,0,0,1,0,0,0,0,0,1,0], clone=[type Function]";
    QTest::newRow("convolution")
        << "ConvolutionFilter"
        << "matrixX=0, matrixY=0, matrix=[], divisor=1, bias=0, preserveAlpha=true, "
           "clamp=true, color=0, alpha=0, clone=[type Function]";
    // The map starts as undefined, but the point starts at the origin and prints as coordinates
    // through the Point class the test installs.
    QTest::newRow("displacement map")
        << "DisplacementMapFilter"
        << "mapBitmap=undefined, mapPoint=(x=0, y=0), componentX=0, componentY=0, scaleX=0, "
           "scaleY=0, mode=wrap, color=0, alpha=0, clone=[type Function]";
    // The base class has no properties of its own, so clone is all that for-in finds.
    QTest::newRow("the base class shows its clone") << "BitmapFilter"
                                                    << "clone=[type Function]";
}

void TestFilterClasses::defaultsInPrototypeOrder() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    Vm vm(8);
    // Installed for every row for simplicity of the data, though only the displacement map reads a
    // Point. It must be there before the properties are printed.
    installStandIn(vm, "geom", "Point");
    QCOMPARE(allProperties(vm, make(vm, name)), expected);
}

void TestFilterClasses::constructorArguments_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("properties");
    QTest::addColumn<QString>("expected");
    // The constructor clamps as the setters do: 300 becomes 255.
    QTest::newRow("blur") << "BlurFilter"
                          << "[2,300,3]"
                          << "blurX,blurY,quality"
                          << "blurX=2, blurY=255, quality=3";
    // The arguments put both blurs and strength before quality, unlike the order for-in shows.
    // Alpha is kept in 255ths: 0.5 * 255 = 127.5, cut to 127, and 127 / 255 reads back as
    // 0.498039215686275.
    QTest::newRow("glow") << "GlowFilter"
                          << "[255,0.5,1,2,3,4,true,true]"
                          << "color,alpha,blurX,blurY,strength,quality,inner,knockout"
                          << "color=255, alpha=0.498039215686275, blurX=1, blurY=2, strength=3, "
                             "quality=4, inner=true, knockout=true";
    QTest::newRow("drop shadow")
        << "DropShadowFilter"
        << "[7,90,65280,0,1,2,3,4,true,false,true]"
        << "distance,angle,color,alpha,blurX,blurY,strength,quality,inner,knockout,hideObject"
        << "distance=7, angle=90, color=65280, alpha=0, blurX=1, blurY=2, strength=3, "
           "quality=4, inner=true, knockout=false, hideObject=true";
    // The type comes before knockout among the arguments, while for-in shows knockout first. The
    // two alphas, 1 and 0, are the ends of the range and read back exactly.
    QTest::newRow("bevel")
        << "BevelFilter"
        << "[1,180,16,1,32,0,5,6,7,8,'full',true]"
        << "distance,angle,highlightColor,highlightAlpha,shadowColor,shadowAlpha,blurX,blurY,"
           "strength,quality,type,knockout"
        << "distance=1, angle=180, highlightColor=16, highlightAlpha=1, shadowColor=32, "
           "shadowAlpha=0, blurX=5, blurY=6, strength=7, quality=8, type=full, knockout=true";
    // The list starts with distance and angle, which the row passes but does not print. The
    // colours make two stops, and the alphas and ratios then fill those two.
    QTest::newRow("gradient bevel")
        << "GradientBevelFilter"
        << "[1,0,[1,2],[1,0],[0,255],3,4,5,6,'outer',true]"
        << "colors,alphas,ratios,blurX,blurY,strength,quality,type,knockout"
        << "colors=[1,2], alphas=[1,0], ratios=[0,255], blurX=3, blurY=4, strength=5, "
           "quality=6, type=outer, knockout=true";
    // Two columns times one row need two numbers, so the single 5 is followed by a zero.
    QTest::newRow("convolution sizes before the matrix")
        << "ConvolutionFilter"
        << "[2,1,[5],3,4,false,false,255,1]"
        << "matrixX,matrixY,matrix,divisor,bias,preserveAlpha,clamp,color,alpha"
        << "matrixX=2, matrixY=1, matrix=[5,0], divisor=3, bias=4, preserveAlpha=false, "
           "clamp=false, color=255, alpha=1";
    // A number has no elements to read, so all twenty places become NaN instead of keeping the
    // default matrix.
    QTest::newRow("colour matrix of the wrong kind") << "ColorMatrixFilter"
                                                     << "[-1]"
                                                     << "matrix"
                                                     << "matrix=[NaN,NaN,NaN,NaN,NaN,NaN,NaN,"
                                                        "NaN,NaN,NaN,NaN,NaN,NaN,NaN,NaN,NaN,"
                                                        "NaN,NaN,NaN,NaN]";
    // An undefined argument is skipped without ending the list: blurX, the third, is still set.
    QTest::newRow("undefined keeps the default") << "GlowFilter"
                                                 << "[undefined,undefined,9]"
                                                 << "color,alpha,blurX"
                                                 << "color=16711680, alpha=1, blurX=9";
    // The first two arguments, the map and its point, are left undefined; the seven after them
    // land in the order printed.
    QTest::newRow("displacement map")
        << "DisplacementMapFilter"
        << "[undefined,undefined,1,4,-2.5,3,'clamp',7,1]"
        << "componentX,componentY,scaleX,scaleY,mode,color,alpha"
        << "componentX=1, componentY=4, scaleX=-2.5, scaleY=3, mode=clamp, color=7, alpha=1";
}

void TestFilterClasses::constructorArguments() {
    QFETCH(QString, name);
    QFETCH(QString, arguments);
    QFETCH(QString, properties);
    QFETCH(QString, expected);
    Vm vm(8);
    // The arguments are written as one script array, whose elements are unpacked here, so a row's
    // text must be a bracketed list even for a single argument.
    std::vector<Value> args = Vm::ownElements(parse(vm, arguments).asObject());
    QCOMPARE(some(vm, make(vm, name, args), properties.split(',')), expected);
}

void TestFilterClasses::settersConvert_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    // The shared conversions, on classes beyond those the recorded suite
    // tries them on.
    QTest::newRow("quality cuts fractions") << "GlowFilter"
                                            << "quality"
                                            << "7.9"
                                            << "7";
    QTest::newRow("quality at most 15") << "BlurFilter"
                                        << "quality"
                                        << "1e9"
                                        << "15";
    QTest::newRow("quality at least 0") << "BevelFilter"
                                        << "quality"
                                        << "-3"
                                        << "0";
    QTest::newRow("blur keeps fractions") << "BlurFilter"
                                          << "blurX"
                                          << "3.25"
                                          << "3.25";
    QTest::newRow("blur at most 255") << "GradientGlowFilter"
                                      << "blurY"
                                      << "1000"
                                      << "255";
    QTest::newRow("blur at least 0") << "DropShadowFilter"
                                     << "blurX"
                                     << "-0.5"
                                     << "0";
    QTest::newRow("strength at most 255") << "GlowFilter"
                                          << "strength"
                                          << "300"
                                          << "255";
    QTest::newRow("strength at least 0") << "GradientBevelFilter"
                                         << "strength"
                                         << "-2"
                                         << "0";
    // 0.25 * 255 = 63.75, cut to 63, and 63 / 255 reads back as 0.247058823529412. Rounding would
    // give 64 and a different text.
    QTest::newRow("alpha in 255ths cut down") << "GlowFilter"
                                              << "alpha"
                                              << "0.25"
                                              << "0.247058823529412";
    QTest::newRow("alpha at most 1") << "ConvolutionFilter"
                                     << "alpha"
                                     << "2"
                                     << "1";
    QTest::newRow("alpha at least 0") << "DisplacementMapFilter"
                                      << "alpha"
                                      << "-2"
                                      << "0";
    QTest::newRow("bevel shadow alpha") << "BevelFilter"
                                        << "shadowAlpha"
                                        << "0.5"
                                        << "0.498039215686275";
    // 4278190335 is 0xFF0000FF; the top byte is dropped and 0x0000FF, or 255, remains.
    QTest::newRow("colour keeps 24 bits") << "DropShadowFilter"
                                          << "color"
                                          << "4278190335"
                                          << "255";
    // All bits of -1 are set, and the low 24 of them make 16777215, or 0xFFFFFF.
    QTest::newRow("negative colour wraps") << "BevelFilter"
                                           << "shadowColor"
                                           << "-1"
                                           << "16777215";
    // 725 - 2 * 360 = 5.
    QTest::newRow("angle wraps at a turn") << "DropShadowFilter"
                                           << "angle"
                                           << "725"
                                           << "5";
    // The remainder keeps the sign of the angle, so this does not turn into 270.
    QTest::newRow("negative angle stays") << "GradientBevelFilter"
                                          << "angle"
                                          << "-90"
                                          << "-90";
    QTest::newRow("distance is free") << "BevelFilter"
                                      << "distance"
                                      << "-12.5"
                                      << "-12.5";
    QTest::newRow("boolean from a number") << "DropShadowFilter"
                                           << "hideObject"
                                           << "1"
                                           << "true";
    // Null is converted like other values here and gives false; it is not a request to leave the
    // property alone.
    QTest::newRow("boolean from null") << "GlowFilter"
                                       << "inner"
                                       << "null"
                                       << "false";
    QTest::newRow("type by exact name") << "GradientGlowFilter"
                                        << "type"
                                        << "'outer'"
                                        << "outer";
    // Names match by case, so 'Outer' is unknown. It sets full, which differs from the default
    // inner, so the write is not simply ignored.
    QTest::newRow("unknown type is full") << "BevelFilter"
                                          << "type"
                                          << "'Outer'"
                                          << "full";
    // Elements are converted to numbers one by one, so the string '3' counts as 3, and the
    // eighteen places not given become NaN.
    QTest::newRow("colour matrix is padded with NaN")
        << "ColorMatrixFilter"
        << "matrix"
        << "[2,'3']"
        << "[2,3,NaN,NaN,NaN,NaN,NaN,NaN,NaN,NaN,NaN,NaN,NaN,NaN,NaN,NaN,NaN,NaN,NaN,NaN]";
    // Null leaves the matrix alone, unlike a number, which fills it with NaN.
    QTest::newRow("colour matrix ignores null") << "ColorMatrixFilter"
                                                << "matrix"
                                                << "null"
                                                << "[1,0,0,0,0,0,1,0,0,0,0,0,1,0,0,0,0,0,1,0]";
    QTest::newRow("convolution divisor is free") << "ConvolutionFilter"
                                                 << "divisor"
                                                 << "-0.5"
                                                 << "-0.5";
    QTest::newRow("convolution side at most 15") << "ConvolutionFilter"
                                                 << "matrixX"
                                                 << "99"
                                                 << "15";
    QTest::newRow("component cuts fractions") << "DisplacementMapFilter"
                                              << "componentY"
                                              << "2.9"
                                              << "2";
    // The limit is 65535, not the 255 of blur and strength.
    QTest::newRow("scale at most 65535") << "DisplacementMapFilter"
                                         << "scaleX"
                                         << "1e6"
                                         << "65535";
    QTest::newRow("scale keeps fractions") << "DisplacementMapFilter"
                                           << "scaleY"
                                           << "-1.5"
                                           << "-1.5";
    QTest::newRow("mode by exact name") << "DisplacementMapFilter"
                                        << "mode"
                                        << "'ignore'"
                                        << "ignore";
    // Mode also matches by case: 'CLAMP' is not clamp, and a name it does not know gives wrap.
    QTest::newRow("unknown mode wraps") << "DisplacementMapFilter"
                                        << "mode"
                                        << "'CLAMP'"
                                        << "wrap";
}

void TestFilterClasses::settersConvert() {
    QFETCH(QString, name);
    QFETCH(QString, property);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    Vm vm(8);
    Value f = make(vm, name);
    // The value goes in through the property and is read back through it, so what is compared is
    // the stored, converted form and not what the script wrote.
    vm.set(f, property, parse(vm, value));
    QCOMPARE(show(vm, vm.get(f, property)), expected);
}

// Each row moves one property off its default, so a clone that merely built a fresh filter would
// print differently from its source.
void TestFilterClasses::cloneCopies_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value");
    QTest::newRow("blur") << "BlurFilter"
                          << "blurX"
                          << "9";
    QTest::newRow("glow") << "GlowFilter"
                          << "color"
                          << "255";
    QTest::newRow("drop shadow") << "DropShadowFilter"
                                 << "hideObject"
                                 << "true";
    QTest::newRow("bevel") << "BevelFilter"
                           << "type"
                           << "'outer'";
    // Setting three colours also creates three alphas and three ratios, so this row checks that
    // the clone takes over the shared count.
    QTest::newRow("gradient glow") << "GradientGlowFilter"
                                   << "colors"
                                   << "[1,2,3]";
    QTest::newRow("gradient bevel") << "GradientBevelFilter"
                                    << "colors"
                                    << "[4]";
    QTest::newRow("colour matrix") << "ColorMatrixFilter"
                                   << "matrix"
                                   << "[5]";
    // The sizes stay 0 while the matrix holds two numbers, so the clone must copy the matrix
    // itself and not rebuild its length from the sizes.
    QTest::newRow("convolution") << "ConvolutionFilter"
                                 << "matrix"
                                 << "[1,2]";
    QTest::newRow("displacement map") << "DisplacementMapFilter"
                                      << "mode"
                                      << "'color'";
}

// A clone is a new object of the same class with the same values, and
// changing one leaves the other as it was.
void TestFilterClasses::cloneCopies() {
    QFETCH(QString, name);
    QFETCH(QString, property);
    QFETCH(QString, value);
    Vm vm(8);
    // Needed for the displacement map's row: with it mapPoint prints as coordinates, so the
    // comparison sees the point's values.
    installStandIn(vm, "geom", "Point");
    Value f = make(vm, name);
    vm.set(f, property, parse(vm, value));
    Value copy = vm.callMethod(f, "clone", {});
    QVERIFY(copy.isObject());
    QVERIFY(copy.asObject() != f.asObject());
    QVERIFY(vm.instanceOf(copy, filterClass(vm, name).asObject()));
    // The text is taken before the copy is changed, and serves twice: the copy must equal it now,
    // and the source must still equal it at the end.
    QString before = allProperties(vm, f);
    QCOMPARE(allProperties(vm, copy), before);
    // No class has all four properties, but each class in the rows has at least one of them that
    // this moves. Where a class lacks one, the write just lands on the copy and does not touch the
    // source.
    vm.set(copy, "alpha", 0.0);
    vm.set(copy, "blurX", 0.0);
    vm.set(copy, "matrix", Value(vm.newArray({1.0, 1.0, 1.0})));
    vm.set(copy, "mode", "clamp");
    QCOMPARE(allProperties(vm, f), before);
}

// Colours set how many stops there are, alphas fill the stops there are,
// ratios cut the count to theirs; stops past the count keep their values.
void TestFilterClasses::gradientArraysShareOneCount() {
    Vm vm(8);
    for (const char* name : {"GradientGlowFilter", "GradientBevelFilter"}) {
        Value f = make(vm, name);
        const QStringList arrays{"colors", "alphas", "ratios"};
        // Sets one array and prints all three, because a write to one can change how much the
        // others show.
        auto step = [&](const char* property, const char* value) {
            vm.set(f, property, parse(vm, value));
            return some(vm, f, arrays);
        };
        // With no colours there are no stops, so an alpha has nowhere to go.
        QCOMPARE(step("alphas", "[0.5]"), "colors=[], alphas=[], ratios=[]");
        // 16777216 is one past 24 bits and wraps to 0; -1 wraps to 16777215. The stops made this
        // way start with alpha and ratio 0.
        QCOMPARE(step("colors", "[16777216,-1,3]"),
                 "colors=[0,16777215,3], alphas=[0,0,0], ratios=[0,0,0]");
        // The 0.5 becomes 128 / 255 here, not the 127 / 255 of a plain alpha property. The 2 is
        // held to 1, and the third stop, for which no alpha is given, gets 1 as well.
        QCOMPARE(step("alphas", "[0.5,2]"),
                 "colors=[0,16777215,3], alphas=[0.501960784313725,1,1], ratios=[0,0,0]");
        // There are three stops, so the fourth ratio is dropped: ratios can lower the count but
        // not raise it. 300 is held to 255.
        QCOMPARE(step("ratios", "[10,300,20,40]"),
                 "colors=[0,16777215,3], alphas=[0.501960784313725,1,1], ratios=[10,255,20]");
        // One ratio cuts the count to one, and all three arrays shorten together.
        QCOMPARE(step("ratios", "[7]"), "colors=[0], alphas=[0.501960784313725], ratios=[7]");
        // Undefined is ignored; the count and the values stay.
        QCOMPARE(step("colors", "undefined"), "colors=[0], alphas=[0.501960784313725], ratios=[7]");
        // The string's length of 4 sets the count, and its characters give colour 0. The second
        // and third stops show again the alphas 1, 1 and ratios 255, 20 they had before the cut;
        // the fourth was not set before and shows 0.
        QCOMPARE(step("colors", "'abcd'"),
                 "colors=[0,0,0,0], alphas=[0.501960784313725,1,1,0], ratios=[7,255,20,0]");
        // A number has no length, so the count falls to 0, unlike undefined, which changes
        // nothing.
        QCOMPARE(step("colors", "12"), "colors=[], alphas=[], ratios=[]");
        // Sixteen stops are the most a gradient holds; the seventeenth colour is dropped.
        QString seventeen = "[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17]";
        vm.set(f, "colors", parse(vm, seventeen));
        QCOMPARE(show(vm, vm.get(f, "colors")), "[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16]");
    }
}

// The matrix takes the length its value gives, then is padded with zeros
// to its columns times rows; shrinking the size keeps what is there.
void TestFilterClasses::convolutionMatrixFollowsItsSize() {
    Vm vm(8);
    Value f = make(vm, "ConvolutionFilter");
    // Prints the sizes along with the matrix, since writing a size can lengthen the matrix.
    auto step = [&](const char* property, const char* value) {
        vm.set(f, property, parse(vm, value));
        return some(vm, f, {"matrixX", "matrixY", "matrix"});
    };
    // The sizes ask for no numbers at all, yet the three given are kept.
    QCOMPARE(step("matrix", "[1,2,3]"), "matrixX=0, matrixY=0, matrix=[1,2,3]");
    // Two columns times zero rows is still 0, so nothing is added.
    QCOMPARE(step("matrixX", "2"), "matrixX=2, matrixY=0, matrix=[1,2,3]");
    // 2.7 is cut to 2, and 2 * 2 = 4 calls for one more number: a zero is appended after the
    // three.
    QCOMPARE(step("matrixY", "2.7"), "matrixX=2, matrixY=2, matrix=[1,2,3,0]");
    // The string has length 5, which is more than the four needed and is not cut. Its elements are
    // no numbers, so each becomes NaN.
    QCOMPARE(step("matrix", "'xyzzy'"), "matrixX=2, matrixY=2, matrix=[NaN,NaN,NaN,NaN,NaN]");
    // A negative length counts as 0, which empties the matrix; the padding then supplies four
    // zeros.
    QCOMPARE(step("matrix", "{length:-4}"), "matrixX=2, matrixY=2, matrix=[0,0,0,0]");
    // Three elements are converted, '1' and true to 1 and null to NaN, and only the fourth place
    // is padding. A place that was given becomes NaN, a place that was not becomes 0.
    QCOMPARE(step("matrix", "['1',null,true]"), "matrixX=2, matrixY=2, matrix=[1,NaN,1,0]");
    // A side below 0 becomes 0. The product is then 0, but the four numbers stay.
    QCOMPARE(step("matrixX", "-1"), "matrixX=0, matrixY=2, matrix=[1,NaN,1,0]");
    // A length far past any matrix is held to a bound.
    vm.set(f, "matrix", parse(vm, "{length:1e12}"));
    // The array read back has 65536 elements, so a script cannot make the filter allocate whatever
    // length it names.
    QCOMPARE(vm.toNumber(vm.get(vm.get(f, "matrix"), "length")), 65536.0);
}

// A coordinate of undefined means the property is absent, and "throw a" means converting it throws
// 'a'. An empty thrown column means that nothing may be thrown.
void TestFilterClasses::mapPointTakesBothCoordinates_data() {
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QString>("thrown");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole numbers") << "5"
                                   << "-6"
                                   << ""
                                   << "(x=5, y=-6)";
    QTest::newRow("fractions are cut") << "2.9"
                                       << "-2.9"
                                       << ""
                                       << "(x=2, y=-2)";
    // Coordinates are not cut to 16 bits.
    QTest::newRow("past 16 bits") << "70000"
                                  << "-70000"
                                  << ""
                                  << "(x=70000, y=-70000)";
    // Out of 32-bit range the result is the lowest integer, not a wrapped one: wrapping 3000000000
    // would give -1294967296.
    QTest::newRow("past 32 bits") << "3e9"
                                  << "1"
                                  << ""
                                  << "(x=-2147483648, y=1)";
    // Without y the whole point is reset, so the x of 5 is not used either.
    QTest::newRow("no y is the origin") << "5"
                                        << "undefined"
                                        << ""
                                        << "(x=0, y=0)";
    // The string '4' converts to 4, while 'b' is not a number and takes the same lowest integer as
    // a value out of range.
    QTest::newRow("a string") << "'4'"
                              << "'b'"
                              << ""
                              << "(x=4, y=-2147483648)";
    // The failed x is stored as the lowest integer, and y is still converted and kept as 8.
    QTest::newRow("x throws") << "throw a"
                              << "8"
                              << "a"
                              << "(x=-2147483648, y=8)";
    QTest::newRow("y throws") << "1"
                              << "throw b"
                              << "b"
                              << "(x=1, y=-2147483648)";
    // Both conversions run, but only the first throw reaches the script.
    QTest::newRow("both throw, x first") << "throw a"
                                         << "throw b"
                                         << "a"
                                         << "(x=-2147483648, y=-2147483648)";
    // The throw from x surfaces even though the absent y makes the point the origin.
    QTest::newRow("x throws, no y") << "throw a"
                                    << "undefined"
                                    << "a"
                                    << "(x=0, y=0)";
}

// Both coordinates are converted even when one throws; the point is kept,
// then the first throw goes on to the script.
void TestFilterClasses::mapPointTakesBothCoordinates() {
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(QString, thrown);
    QFETCH(QString, expected);
    Vm vm(8);
    installStandIn(vm, "geom", "Point");
    Value f = make(vm, "DisplacementMapFilter");
    // Starts from a point that no row expects, so a setter that left the old value in place would
    // be noticed.
    vm.set(f, "mapPoint", parse(vm, "{x:3,y:4}"));
    Object* point = vm.newObject();
    auto coordinate = [&](const QString& text) {
        // The six characters of "throw " are cut off, leaving the message.
        return text.startsWith("throw ") ? throwing(vm, text.mid(6)) : parse(vm, text);
    };
    // An absent coordinate is not written at all, so the setter meets an object without that
    // property.
    if (x != "undefined") vm.set(point, "x", coordinate(x));
    if (y != "undefined") vm.set(point, "y", coordinate(y));
    // Stays empty when the setter returns normally, which matches the rows that expect no throw.
    QString caught;
    try {
        vm.set(f, "mapPoint", point);
    } catch (const ScriptThrow& t) {
        caught = vm.toString(t.value);
    }
    QCOMPARE(caught, thrown);
    // Read after the throw was caught, so this shows that the point was stored before the
    // exception left the setter.
    QCOMPARE(vm.toString(vm.get(f, "mapPoint")), expected);
}

// Each read is a new point; changing it changes nothing. Without a Point
// class the point is a plain object with x and y.
void TestFilterClasses::mapPointWithoutPointClass() {
    // No Point class is installed here, so the getter has to fall back on a plain object.
    Vm vm(8);
    Value f = make(vm, "DisplacementMapFilter");
    vm.set(f, "mapPoint", parse(vm, "{x:7,y:-8}"));
    Value p = vm.get(f, "mapPoint");
    QVERIFY(p.isObject());
    QCOMPARE(some(vm, p, {"x", "y"}), "x=7, y=-8");
    // Writes to the object the getter returned. The next read must be another object and still
    // hold 7 and -8.
    vm.set(p, "x", 100.0);
    QVERIFY(vm.get(f, "mapPoint").asObject() != p.asObject());
    QCOMPARE(some(vm, vm.get(f, "mapPoint"), {"x", "y"}), "x=7, y=-8");
    // A value without x and y puts the point back at the origin; it is not ignored as a wrong
    // mapBitmap is.
    vm.set(f, "mapPoint", true);
    QCOMPARE(some(vm, vm.get(f, "mapPoint"), {"x", "y"}), "x=0, y=0");
}

// The map is the very object given; what is not a BitmapData leaves it.
void TestFilterClasses::mapBitmapKeepsOnlyBitmaps() {
    Vm vm(8);
    Object* bitmapClass = installStandIn(vm, "display", "BitmapData");
    Value bitmap = vm.construct(bitmapClass, {});
    Value f = make(vm, "DisplacementMapFilter", {bitmap});
    // Compares the object pointers: the getter must return the same object, not a copy as mapPoint
    // does.
    QCOMPARE(vm.get(f, "mapBitmap").asObject(), bitmap.asObject());
    // A number, a string, an object of another class and null are each ignored, so null does not
    // clear the map either.
    for (Value other : {Value(45.0), Value("map"), Value(vm.newObject()), Value(Null{})}) {
        vm.set(f, "mapBitmap", other);
        QCOMPARE(vm.get(f, "mapBitmap").asObject(), bitmap.asObject());
    }
    // The clone shares the map.
    Value copy = vm.callMethod(f, "clone", {});
    QCOMPARE(vm.get(copy, "mapBitmap").asObject(), bitmap.asObject());
    // The collector keeps a map that only a filter refers to.
    vm.set(vm.global(), "kept", f);
    vm.collect({});
    QCOMPARE(vm.get(vm.get(vm.global(), "kept"), "mapBitmap").asObject(), bitmap.asObject());
}

// Every class is a BitmapFilter; BitmapFilter's own clone gives nothing,
// and properties read on another object give undefined.
void TestFilterClasses::filtersAreBitmapFilters() {
    Vm vm(8);
    Object* base = filterClass(vm, "BitmapFilter").asObject();
    // Checked first because the loop below passes this pointer to instanceOf.
    QVERIFY(base);
    for (const char* name : {"BlurFilter", "GlowFilter", "DropShadowFilter", "BevelFilter",
                             "GradientGlowFilter", "GradientBevelFilter", "ColorMatrixFilter",
                             "ConvolutionFilter", "DisplacementMapFilter"}) {
        Value f = make(vm, name);
        // The class name is given as the message so that a failure in the loop says which class it
        // was.
        QVERIFY2(vm.instanceOf(f, base), name);
        QCOMPARE(vm.toString(f), QString("[object Object]"));
    }
    // A filter made from the base class has nothing to copy, so its clone gives undefined where
    // the other classes give a new object.
    QVERIFY(vm.callMethod(make(vm, "BitmapFilter"), "clone", {}).isUndefined());
    // The object inherits the class's properties without having been through its constructor, so
    // there are no filter values behind it.
    Object* plain = vm.newObject(vm.get(filterClass(vm, "BlurFilter"), "prototype").asObject());
    QVERIFY(vm.get(plain, "blurX").isUndefined());
    // The write finds the inherited property and is swallowed. Had it made an ordinary property on
    // the object, the next read would give 3.
    vm.set(plain, "blurX", 3.0);
    QVERIFY(vm.get(plain, "blurX").isUndefined());
}

// A script subclass's constructor calls the class on its new object; a
// call on an object that is no plain one, or holds other data, does nothing.
void TestFilterClasses::subclassesStartThroughSuper() {
    Vm vm(8);
    Value blur = filterClass(vm, "BlurFilter");
    // The inner object acts as the subclass's prototype and the outer one as its new instance, two
    // steps away from BlurFilter's own prototype.
    Object* sub = vm.newObject(vm.newObject(vm.get(blur, "prototype").asObject()));
    // A plain call with the new object as this is what super(2, 3, 4) amounts to: the class must
    // set up the object it is given, not make another.
    vm.call(blur, sub, {2.0, 3.0, 4.0});
    QCOMPARE(some(vm, sub, {"blurX", "blurY", "quality"}), "blurX=2, blurY=3, quality=4");
    Object* array = vm.newArray();
    vm.call(blur, array, {2.0});
    // An array is not a plain object, so the call must attach no filter data to it.
    QVERIFY(!array->hostData);
    Value glow = make(vm, "GlowFilter");
    // The object already holds a glow's data, which must not be replaced or written to: blurX
    // stays at the glow's default of 6 and does not become 9.
    vm.call(blur, glow, {9.0});
    QCOMPARE(show(vm, vm.get(glow, "blurX")), "6");
}

// Runs the tests under a core application without a window system, which is enough as they only
// use the script machine.
QTEST_GUILESS_MAIN(TestFilterClasses)
#include "TestFilterClasses.moc"
