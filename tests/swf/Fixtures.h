#pragma once

#include <QSize>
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
// A red box over the whole 200 x 100 frame, on white, whose first frame sets
// Stage.scaleMode to "noScale".
swf::Bytes unscaledStage();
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
// Lines that ignore one axis of their object's scale, stretched along each.
swf::Bytes oneAxisStroke();
// 1 px black lines a quarter pixel off the grid, pixel-hinted on the top
// row and left column (y 20, x 30) and not (y 60, x 70); a 12 px square
// outline at (125, 25) filled with a 4 px red and blue checkerboard bitmap.
swf::Bytes hintedStrokes();
// A sprite of a 100 x 60 framed box with rounded corners (radius 12, a
// 3 px line) and a scaling grid 15 px in from its sides: at its size at
// (20, 20), scaled 2.5 x 2 at (150, 20), and 1.2 x 0.3 at (20, 120).
// With a blend mode on the stretched box, which then draws on a layer.
swf::Bytes scalingGrid(uint8_t stretchedBlendMode = 0);
// A yellow glow that turns green on frame 2.
swf::Bytes filterChange();

// A short stream coded by the ffmpeg command line's `encoder` (flv1,
// flashsv, flashsv2): picture n has its top half in (20n, 255 - 20n, 128)
// and stripes moving below, with a key frame every 5 pictures. Empty
// frames when ffmpeg is missing or fails.
struct VideoStream {
    uint8_t codec = 0;  // as the file names it
    QSize size;
    std::vector<swf::Bytes> frames;
};
VideoStream encodedVideo(const std::string& encoder, int frames, QSize size, int rate);
// A movie that shows picture N - 1 on frame N, placed at (20, 20) at its
// size and again sheared and tinted red; for a 160 x 120 stream the stage
// is 400 x 200 and the second one at (300, 20). Empty when the stream is.
swf::Bytes videoMovie(const VideoStream& v, int rate);
// Twelve 160 x 120 pictures at 12 frames a second.
swf::Bytes video(const std::string& encoder);

// Every fixture; the video ones only where ffmpeg made their streams.
const std::vector<Fixture>& all();

}  // namespace fixtures
