#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/swf/ShapeRecords.h"
#include "platform/swf/avm1/Value.h"

namespace swf {

namespace avm1 {
class Vm;
}
class ClipDrawing;

// The movie clip drawing methods as script calls them, in pixels, colours
// as 0xRRGGBB and alphas in percent, onto a clip's drawing.
class DrawingMethods {
  public:
    static bool handles(const QString& name);
    // False when `name` is none of them.
    static bool call(avm1::Vm& vm, ClipDrawing& d, const QString& name,
                     std::vector<avm1::Value>& args);

  private:
    static void lineStyle(avm1::Vm& vm, ClipDrawing& d, std::vector<avm1::Value>& args);
    static void beginFill(avm1::Vm& vm, ClipDrawing& d, std::vector<avm1::Value>& args);
    static void beginGradientFill(avm1::Vm& vm, ClipDrawing& d, std::vector<avm1::Value>& args);
    static void beginBitmapFill(avm1::Vm& vm, ClipDrawing& d, std::vector<avm1::Value>& args);
    static std::optional<FillStyle> gradient(avm1::Vm& vm, std::vector<avm1::Value>& args);
};

}  // namespace swf
