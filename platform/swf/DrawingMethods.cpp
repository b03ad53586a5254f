#include "platform/swf/DrawingMethods.h"

#include <cmath>

#include "platform/swf/ClipDrawing.h"
#include "platform/swf/avm1/BitmapSurface.h"
#include "platform/swf/avm1/Builtins.h"
#include "platform/swf/avm1/Vm.h"

namespace swf {

using avm1::arg;
using avm1::Value;

namespace {
constexpr double kTwips = 20;

// Coordinates past what a shape can hold are pinned; NaN counts as 0.
int32_t pinned(double pixels) {
    double n = pixels * kTwips;
    if (std::isnan(n)) return 0;
    return int32_t(std::clamp(n, -1e9, 1e9));
}

int32_t twips(avm1::Vm& vm, const Value& v) {
    return pinned(vm.toNumber(v));
}

Rgba color(avm1::Vm& vm, const Value& rgb, const Value& alpha) {
    uint32_t c = uint32_t(vm.toInt32(rgb));
    double a = alpha.isUndefined() ? 100 : vm.toNumber(alpha);
    if (std::isnan(a)) a = 0;
    return Rgba{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c),
                uint8_t(std::lround(std::clamp(a, 0.0, 100.0) * 2.55))};
}

double number(avm1::Vm& vm, avm1::Object* o, const char* name, double fallback = 0) {
    double n = vm.toNumber(vm.get(o, name));
    return std::isfinite(n) ? n : fallback;
}

// The gradient square (32768 twips wide, centred) onto the shape: from a
// {matrixType: "box", x, y, w, h, r} box or a plain {a, b, c, d, tx, ty}.
Matrix gradientMatrix(avm1::Vm& vm, const Value& v) {
    Matrix m;
    avm1::Object* o = v.asObject();
    if (!o) return m;
    if (vm.toString(vm.get(o, "matrixType")) == QLatin1String("box")) {
        double w = number(vm, o, "w"), h = number(vm, o, "h"), r = number(vm, o, "r");
        double sx = w * kTwips / 32768, sy = h * kTwips / 32768;
        m.a = sx * std::cos(r);
        m.b = sx * std::sin(r);
        m.c = -sy * std::sin(r);
        m.d = sy * std::cos(r);
        m.tx = pinned(number(vm, o, "x") + w / 2);
        m.ty = pinned(number(vm, o, "y") + h / 2);
        return m;
    }
    // The plain matrix maps a 1638.4-pixel square.
    constexpr double kUnit = 32768 / kTwips / 1638.4;
    m.a = number(vm, o, "a", 1) * kUnit;
    m.b = number(vm, o, "b") * kUnit;
    m.c = number(vm, o, "c") * kUnit;
    m.d = number(vm, o, "d", 1) * kUnit;
    m.tx = pinned(number(vm, o, "tx"));
    m.ty = pinned(number(vm, o, "ty"));
    return m;
}
}  // namespace

bool DrawingMethods::handles(const QString& name) {
    static const QStringList kNames = {"lineStyle",       "lineGradientStyle",
                                       "beginFill",       "beginGradientFill",
                                       "beginBitmapFill", "endFill",
                                       "moveTo",          "lineTo",
                                       "curveTo",         "clear"};
    return kNames.contains(name);
}

bool DrawingMethods::call(avm1::Vm& vm, ClipDrawing& d, const QString& name,
                          std::vector<Value>& args) {
    if (name == "lineStyle") {
        lineStyle(vm, d, args);
    } else if (name == "lineGradientStyle") {
        if (std::optional<FillStyle> fill = gradient(vm, args)) d.lineFill(*fill);
    } else if (name == "beginFill") {
        beginFill(vm, d, args);
    } else if (name == "beginGradientFill") {
        beginGradientFill(vm, d, args);
    } else if (name == "beginBitmapFill") {
        beginBitmapFill(vm, d, args);
    } else if (name == "endFill") {
        d.endFill();
    } else if (name == "moveTo" || name == "lineTo") {
        if (args.size() < 2) return true;
        int32_t x = twips(vm, args[0]), y = twips(vm, args[1]);
        name == "moveTo" ? d.moveTo(x, y) : d.lineTo(x, y);
    } else if (name == "curveTo") {
        if (args.size() < 4) return true;
        d.curveTo(twips(vm, args[0]), twips(vm, args[1]), twips(vm, args[2]), twips(vm, args[3]));
    } else if (name == "clear") {
        d.clear();
    } else {
        return false;
    }
    return true;
}

void DrawingMethods::lineStyle(avm1::Vm& vm, ClipDrawing& d, std::vector<Value>& args) {
    double width = vm.toNumber(arg(args, 0));
    if (args.empty() || arg(args, 0).isVoid() || std::isnan(width))
        return d.lineStyle(std::nullopt);
    LineStyle line;
    line.width = uint16_t(std::clamp(width, 0.0, 255.0) * kTwips);
    line.color = color(vm, arg(args, 1), arg(args, 2));
    // Flash 8's arguments: pixelHinting, noScale, capsStyle, jointStyle,
    // miterLimit. Names it does not know keep the defaults.
    line.pixelHinting = vm.toBool(arg(args, 3));
    QString scale = vm.toString(arg(args, 4));
    line.noHScale = scale == QLatin1String("none") || scale == QLatin1String("horizontal");
    line.noVScale = scale == QLatin1String("none") || scale == QLatin1String("vertical");
    QString caps = vm.toString(arg(args, 5)), joint = vm.toString(arg(args, 6));
    CapStyle cap = caps == QLatin1String("none")     ? CapStyle::None
                   : caps == QLatin1String("square") ? CapStyle::Square
                                                     : CapStyle::Round;
    line.startCap = line.endCap = cap;
    line.join = joint == QLatin1String("miter")   ? JoinStyle::Miter
                : joint == QLatin1String("bevel") ? JoinStyle::Bevel
                                                  : JoinStyle::Round;
    double limit = vm.toNumber(arg(args, 7));
    if (std::isfinite(limit)) line.miterLimit = std::clamp(limit, 1.0, 255.0);
    d.lineStyle(line);
}

void DrawingMethods::beginFill(avm1::Vm& vm, ClipDrawing& d, std::vector<Value>& args) {
    if (arg(args, 0).isVoid()) return d.endFill();
    FillStyle fill;
    fill.color = color(vm, args[0], arg(args, 1));
    d.beginFill(fill);
}

void DrawingMethods::beginGradientFill(avm1::Vm& vm, ClipDrawing& d, std::vector<Value>& args) {
    if (std::optional<FillStyle> fill = gradient(vm, args)) d.beginFill(*fill);
}

// (type, colors, alphas, ratios, matrix): beginGradientFill's and
// lineGradientStyle's gradient; none without stops.
std::optional<FillStyle> DrawingMethods::gradient(avm1::Vm& vm, std::vector<Value>& args) {
    avm1::Object *colors = arg(args, 1).asObject(), *alphas = arg(args, 2).asObject(),
                 *ratios = arg(args, 3).asObject();
    if (!colors || !alphas || !ratios) return std::nullopt;
    FillStyle fill;
    bool radial = vm.toString(arg(args, 0)) == QLatin1String("radial");
    fill.kind = radial ? FillKind::RadialGradient : FillKind::LinearGradient;
    fill.gradient.matrix = gradientMatrix(vm, arg(args, 4));
    int n = std::min({vm.toInt32(vm.get(colors, "length")), vm.toInt32(vm.get(alphas, "length")),
                      vm.toInt32(vm.get(ratios, "length")), 15});
    for (int i = 0; i < n; ++i) {
        QString at = QString::number(i);
        double ratio = std::clamp(vm.toNumber(vm.get(ratios, at)), 0.0, 255.0);
        fill.gradient.stops.push_back(
            GradientStop{uint8_t(std::isnan(ratio) ? 0 : ratio),
                         color(vm, vm.get(colors, at), vm.get(alphas, at))});
    }
    if (fill.gradient.stops.empty()) return std::nullopt;
    return fill;
}

// beginBitmapFill(bitmap, matrix, repeat, smoothing): the matrix takes the
// bitmap's pixels to the clip's; a fill that does not repeat shows its edge
// pixels beyond the bitmap.
void DrawingMethods::beginBitmapFill(avm1::Vm& vm, ClipDrawing& d, std::vector<Value>& args) {
    std::shared_ptr<avm1::BitmapSurface> surface = avm1::sharedSurface(arg(args, 0));
    if (!surface) return;
    FillStyle fill;
    bool repeat = args.size() < 3 || vm.toBool(args[2]);
    bool smooth = args.size() > 3 && vm.toBool(args[3]);
    fill.kind = repeat ? (smooth ? FillKind::RepeatingBitmap : FillKind::HardRepeatingBitmap)
                       : (smooth ? FillKind::ClippedBitmap : FillKind::HardClippedBitmap);
    fill.surface = std::move(surface);
    Matrix& m = fill.bitmapMatrix;
    m.a = m.d = kTwips;
    if (avm1::Object* o = arg(args, 1).asObject()) {
        m.a = number(vm, o, "a", 1) * kTwips;
        m.b = number(vm, o, "b") * kTwips;
        m.c = number(vm, o, "c") * kTwips;
        m.d = number(vm, o, "d", 1) * kTwips;
        m.tx = pinned(number(vm, o, "tx"));
        m.ty = pinned(number(vm, o, "ty"));
    }
    d.beginFill(fill);
}

}  // namespace swf
