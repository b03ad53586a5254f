#include "platform/swf/avm1/BitmapFilter.h"
#include "platform/swf/avm1/Vm.h"

namespace swf::avm1 {

namespace {
// Always twenty numbers: what is not there reads as NaN, null and
// undefined leave the matrix as it was.
const FilterProperty matrix{
    "matrix",
    [](Vm& vm, const FilterState& f) {
        return Value(vm.newArray(std::vector<Value>(f.colorMatrix.begin(), f.colorMatrix.end())));
    },
    [](Vm& vm, FilterState& f, const Value& v) {
        if (v.isVoid()) return;
        for (size_t i = 0; i < f.colorMatrix.size(); ++i)
            f.colorMatrix[i] = vm.toNumber(vm.get(v, QString::number(i)));
    }};
}  // namespace

// flash.filters.ColorMatrixFilter(matrix).
FilterClassDef colorMatrixFilterClass() {
    FilterClassDef def;
    def.name = "ColorMatrixFilter";
    def.kind = FilterClass::ColorMatrix;
    def.properties = {matrix};
    def.arguments = {"matrix"};
    def.defaults.kind = def.kind;
    return def;
}

}  // namespace swf::avm1
