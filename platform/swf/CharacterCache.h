#pragma once

#include <map>
#include <unordered_map>
#include <vector>

#include "platform/swf/CompiledShape.h"
#include "platform/swf/TagRecords.h"

namespace swf {

// Paths built once per character definition: shapes, glyphs, and morph
// shapes per ratio (those kept for the last few ratios only, as a morph
// usually moves on every frame).
class CharacterCache {
  public:
    const CompiledShape& shape(const DefineShape& s);
    const CompiledShape& morph(const DefineMorphShape& m, uint16_t ratio);
    // One filled path per glyph, on the font's em square.
    const std::vector<QPainterPath>& glyphs(const DefineFont& f);
    void clear();

  private:
    static constexpr size_t kMorphEntries = 64;
    std::unordered_map<const void*, CompiledShape> shapes_;
    std::map<std::pair<const void*, uint16_t>, CompiledShape> morphs_;
    std::unordered_map<const void*, std::vector<QPainterPath>> glyphs_;
};

}  // namespace swf
