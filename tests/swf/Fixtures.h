#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/swf/TagRecords.h"

// Movies made by our writer, one per feature, shared by the tests, the
// benchmarks, the fuzz corpus and the reference comparison.
namespace fixtures {

struct Fixture {
    std::string name;
    swf::Bytes bytes;
    int frames;  // frames worth comparing, from 1
};

// A stroke-order style movie: a character outline of a few hundred curved
// edges and a red stroke revealed by a growing clip layer, at 1006 x 654.
swf::Bytes strokeOrder(swf::Compression c = swf::Compression::Zlib);
// Thousands of edges, linear, radial and focal gradients, and a bitmap fill.
swf::Bytes busy(swf::Compression c = swf::Compression::Zlib);
swf::Bytes solidShapes();
swf::Bytes lines();
swf::Bytes gradients();
swf::Bytes bitmaps();
// The same blue picture as DefineBits with JPEGTables, DefineBitsJPEG2 and
// DefineBitsJPEG3 at half alpha, side by side.
swf::Bytes jpegs();
swf::Bytes morph();
swf::Bytes sprites();
swf::Bytes clipLayers();
swf::Bytes colorTransforms();
swf::Bytes text();
swf::Bytes editText();
// Two fields in fonts without outlines, "_sans" and 宋体 (Chinese text),
// which the machine's fonts draw: blue Latin text at (10, 10) 200 x 36 and
// red Chinese text at (10, 60) 200 x 44.
swf::Bytes deviceText();
// Static text "A字" in green, 40 px high from (20, 60), in a "_serif" font
// record without outlines.
swf::Bytes deviceStaticText();
swf::Bytes button();
// A button whose release goes to frame 2, where a blue bar shows on the left.
swf::Bytes pressButton();
swf::Bytes actions();
// Alpha JPEGs (DefineBitsJPEG3 and 4) of a varied picture over bars.
swf::Bytes alphaJpegs();
// Gradients with no stop or one, and clipped bitmaps smaller than their shape.
swf::Bytes gradientEdges();
// Every blend mode over four known colours; subtract and erase inside layers.
swf::Bytes blendModes();
// Alpha and multiply inside sprites drawn as layers, on the third row.
swf::Bytes blendInLayer();
// Shadow, blur, glow, bevel and colour matrix filters, the inner, knockout
// and hidden-object flags, and two filters in a row, blurring with this many
// passes.
swf::Bytes filters(int passes);
// Gradient glow, gradient bevel and convolution filters.
swf::Bytes gradientFilters();
// The stroke-order movie with a blurred, glowing stroke: the still stroke
// under its growing clip, or (growing) the clip's morph drawn itself.
swf::Bytes glowingStrokeOrder(bool growing);
// Caps, joins, miter limits, a gradient-filled stroke, and a 2 px and a
// hairline outline under a fourfold scale.
swf::Bytes strokes();
// A 2 px non-scaling outline placed four times and half its size.
swf::Bytes nonScalingStroke();
// A yellow glow that turns green on frame 2.
swf::Bytes filterChange();

const std::vector<Fixture>& all();

}  // namespace fixtures
