#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/swf/avm1/BitmapFilter.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {

// A class under _global.flash by its package and name, if installed.
Object* flashClass(Vm& vm, const char* package, const char* name) {
    Value flash = vm.get(vm.global(), "flash");
    Object* ctor = vm.get(vm.get(flash, package), name).asObject();
    return ctor && ctor->isFunction() ? ctor : nullptr;
}

// The reference keeps a BitmapData object as it is and ignores any other
// value. Without a BitmapData class any object is taken.
bool isBitmapData(Vm& vm, const Value& v) {
    if (!v.isObject()) return false;
    Object* cls = flashClass(vm, "display", "BitmapData");
    return !cls || vm.instanceOf(v, cls);
}

// A coordinate as the reference's integer: NaN and what overflows become
// the lowest integer, fractions are cut off.
int32_t pointCoordinate(double n) {
    if (!(n > -2147483649.0 && n < 2147483648.0)) return std::numeric_limits<int32_t>::min();
    return int32_t(n);
}

const FilterProperty mapBitmap{"mapBitmap", [](Vm&, const FilterState& f) { return f.mapBitmap; },
                               [](Vm& vm, FilterState& f, const Value& v) {
                                   if (isBitmapData(vm, v)) f.mapBitmap = v;
                               }};

// A new flash.geom.Point each read; a plain object with x and y where that
// class is missing.
const FilterProperty mapPoint{"mapPoint",
                              [](Vm& vm, const FilterState& f) {
                                  Value x(double(f.mapX)), y(double(f.mapY));
                                  if (Object* point = flashClass(vm, "geom", "Point"))
                                      return vm.construct(point, {x, y});
                                  Object* o = vm.newObject();
                                  vm.set(o, "x", x);
                                  vm.set(o, "y", y);
                                  return Value(o);
                              },
                              // Both coordinates are converted even when one throws; the point is
                              // stored, then the first throw goes on. A point without x or y is the
                              // origin.
                              [](Vm& vm, FilterState& f, const Value& v) {
                                  Value px = vm.get(v, "x");
                                  Value py = vm.get(v, "y");
                                  std::optional<ScriptThrow> thrown;
                                  auto number = [&](const Value& c) {
                                      try {
                                          return vm.toNumber(c);
                                      } catch (const ScriptThrow& t) {
                                          if (!thrown) thrown = t;
                                          return std::numeric_limits<double>::quiet_NaN();
                                      }
                                  };
                                  double x = number(px);
                                  double y = number(py);
                                  if (px.isUndefined() || py.isUndefined()) {
                                      f.mapX = f.mapY = 0;
                                  } else {
                                      f.mapX = pointCoordinate(x);
                                      f.mapY = pointCoordinate(y);
                                  }
                                  if (thrown) throw *thrown;
                              }};

const FilterProperty componentX{
    "componentX", [](Vm&, const FilterState& f) { return Value(double(f.componentX)); },
    [](Vm& vm, FilterState& f, const Value& v) { f.componentX = vm.toInt32(v); }};

const FilterProperty componentY{
    "componentY", [](Vm&, const FilterState& f) { return Value(double(f.componentY)); },
    [](Vm& vm, FilterState& f, const Value& v) { f.componentY = vm.toInt32(v); }};

double scale(Vm& vm, const Value& v) {
    double n = vm.toNumber(v);
    return std::isnan(n) ? 0 : std::clamp(n, -65535.0, 65535.0);
}

const FilterProperty scaleX{
    "scaleX", [](Vm&, const FilterState& f) { return Value(f.scaleX); },
    [](Vm& vm, FilterState& f, const Value& v) { f.scaleX = scale(vm, v); }};

const FilterProperty scaleY{
    "scaleY", [](Vm&, const FilterState& f) { return Value(f.scaleY); },
    [](Vm& vm, FilterState& f, const Value& v) { f.scaleY = scale(vm, v); }};

// The four modes by their exact names; anything else wraps.
const FilterProperty mode{"mode", [](Vm&, const FilterState& f) { return Value(f.mode); },
                          [](Vm& vm, FilterState& f, const Value& v) {
                              QString s = vm.toString(v);
                              bool known = s == "clamp" || s == "ignore" || s == "color";
                              f.mode = known ? s : QStringLiteral("wrap");
                          }};

}  // namespace

// flash.filters.DisplacementMapFilter(mapBitmap, mapPoint, componentX,
// componentY, scaleX, scaleY, mode, color, alpha).
FilterClassDef displacementMapFilterClass() {
    FilterClassDef def;
    def.name = "DisplacementMapFilter";
    def.kind = FilterClass::DisplacementMap;
    def.properties = {mapBitmap, mapPoint, componentX,         componentY,        scaleX,
                      scaleY,    mode,     filterprops::color, filterprops::alpha};
    def.arguments = {"mapBitmap", "mapPoint", "componentX", "componentY", "scaleX",
                     "scaleY",    "mode",     "color",      "alpha"};
    def.defaults.kind = def.kind;
    def.defaults.alpha = 0;
    return def;
}

}  // namespace swf::avm1
