#include <algorithm>
#include <cmath>

#include "platform/swf/avm1/BitmapFilter.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {

// The matrix never holds fewer numbers than its columns times rows; the
// missing ones are zeros. It may hold more.
void fitMatrix(FilterState& f) {
    size_t cells = size_t(f.matrixX) * size_t(f.matrixY);
    if (f.matrix.size() < cells) f.matrix.resize(cells, 0.0);
}

int side(Vm& vm, const Value& v) {
    double n = vm.toNumber(v);
    if (std::isnan(n)) return 0;
    return int(std::clamp(n, 0.0, double(FilterState::kMaxMatrixSide)));
}

Value numberOf(double n) {
    return Value(n);
}

const FilterProperty matrixX{"matrixX", [](Vm&, const FilterState& f) { return Value(f.matrixX); },
                             [](Vm& vm, FilterState& f, const Value& v) {
                                 f.matrixX = side(vm, v);
                                 fitMatrix(f);
                             }};

const FilterProperty matrixY{"matrixY", [](Vm&, const FilterState& f) { return Value(f.matrixY); },
                             [](Vm& vm, FilterState& f, const Value& v) {
                                 f.matrixY = side(vm, v);
                                 fitMatrix(f);
                             }};

// As many numbers as the value's length says, each read by index.
const FilterProperty matrix{
    "matrix",
    [](Vm& vm, const FilterState& f) {
        std::vector<Value> out;
        out.reserve(f.matrix.size());
        std::transform(f.matrix.begin(), f.matrix.end(), std::back_inserter(out), numberOf);
        return Value(vm.newArray(std::move(out)));
    },
    [](Vm& vm, FilterState& f, const Value& v) {
        if (v.isVoid()) return;
        double length = vm.toNumber(vm.get(v, "length"));
        int n = std::isnan(length)
                    ? 0
                    : int(std::clamp(length, 0.0, double(FilterState::kMaxMatrixLength)));
        std::vector<double> cells(size_t(n), 0.0);
        for (int i = 0; i < n; ++i) {
            vm.spend();
            cells[size_t(i)] = vm.toNumber(vm.get(v, QString::number(i)));
        }
        f.matrix = std::move(cells);
        fitMatrix(f);
    }};

const FilterProperty divisor{
    "divisor", [](Vm&, const FilterState& f) { return Value(f.divisor); },
    [](Vm& vm, FilterState& f, const Value& v) { f.divisor = vm.toNumber(v); }};

const FilterProperty bias{"bias", [](Vm&, const FilterState& f) { return Value(f.bias); },
                          [](Vm& vm, FilterState& f, const Value& v) { f.bias = vm.toNumber(v); }};

const FilterProperty preserveAlpha{
    "preserveAlpha", [](Vm&, const FilterState& f) { return Value(f.preserveAlpha); },
    [](Vm& vm, FilterState& f, const Value& v) { f.preserveAlpha = vm.toBool(v); }};

const FilterProperty clamp{"clamp", [](Vm&, const FilterState& f) { return Value(f.clamp); },
                           [](Vm& vm, FilterState& f, const Value& v) { f.clamp = vm.toBool(v); }};

}  // namespace

// flash.filters.ConvolutionFilter(matrixX, matrixY, matrix, divisor, bias,
// preserveAlpha, clamp, color, alpha).
FilterClassDef convolutionFilterClass() {
    FilterClassDef def;
    def.name = "ConvolutionFilter";
    def.kind = FilterClass::Convolution;
    def.properties = {
        matrixX,           matrixY, matrix, divisor, bias, preserveAlpha, clamp, filterprops::color,
        filterprops::alpha};
    def.arguments = {"matrixX",       "matrixY", "matrix", "divisor", "bias",
                     "preserveAlpha", "clamp",   "color",  "alpha"};
    def.defaults.kind = def.kind;
    def.defaults.alpha = 0;
    return def;
}

}  // namespace swf::avm1
