#include "platform/swf/GlobalProperties.h"

#include <cmath>

#include "platform/swf/PropertyValues.h"
#include "platform/swf/avm1/Vm.h"

namespace swf {

namespace {
const char* const kQualityNames[] = {"LOW", "MEDIUM", "HIGH", "BEST"};
}

bool GlobalProperties::get(const QString& key, avm1::Value& out) const {
    if (key == "_quality") return out = kQualityNames[int(quality_)], true;
    if (key == "_highquality") {
        // Medium is high quality without smoothing.
        return out = quality_ == Quality::Low ? 0.0 : quality_ == Quality::Best ? 2.0 : 1.0, true;
    }
    if (key == "_soundbuftime") return out = double(soundBufferTime_), true;
    return false;
}

bool GlobalProperties::set(avm1::Vm& vm, const QString& key, const avm1::Value& v) {
    if (key == "_quality") {
        const QString name = vm.toString(v).toUpper();
        for (int i = 0; i < 4; ++i)
            if (name == QLatin1String(kQualityNames[i])) quality_ = Quality(i);
        return true;
    }
    if (key != "_highquality" && key != "_soundbuftime") return false;
    const double n = vm.toNumber(v);
    if (std::isnan(n)) return true;
    if (key == "_soundbuftime") {
        soundBufferTime_ = PropertyValues::whole(n);
    } else {
        // Low below one either way, best from two, high between.
        quality_ = n >= 2 ? Quality::Best : std::abs(n) < 1 ? Quality::Low : Quality::High;
    }
    return true;
}

}  // namespace swf
