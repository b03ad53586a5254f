#include "platform/swf/CharacterCache.h"

#include "platform/swf/MorphBlender.h"
#include "platform/swf/ShapeCompiler.h"

namespace swf {

const CompiledShape& CharacterCache::shape(const DefineShape& s) {
    auto it = shapes_.find(&s);
    if (it == shapes_.end())
        it = shapes_.emplace(&s, ShapeCompiler::compile(s.styles, s.records)).first;
    return it->second;
}

const CompiledShape& CharacterCache::morph(const DefineMorphShape& m, uint16_t ratio) {
    auto key = std::pair{static_cast<const void*>(&m), ratio};
    auto it = morphs_.find(key);
    if (it != morphs_.end()) return it->second;
    if (morphs_.size() >= kMorphEntries) morphs_.clear();
    DefineShape s = MorphBlender::blend(m, ratio);
    return morphs_.emplace(key, ShapeCompiler::compile(s.styles, s.records)).first->second;
}

// Glyphs name fill style 1 on one side of their edges; any fill draws.
const std::vector<QPainterPath>& CharacterCache::glyphs(const DefineFont& f) {
    auto it = glyphs_.find(&f);
    if (it != glyphs_.end()) return it->second;
    ShapeStyles styles;
    styles.fills.resize(1);
    std::vector<QPainterPath> paths;
    for (const auto& records : f.glyphs) {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        for (const ShapePart& p : ShapeCompiler::compile(styles, records).parts)
            if (!p.stroke) path.addPath(p.path);
        paths.push_back(path);
    }
    return glyphs_.emplace(&f, std::move(paths)).first->second;
}

void CharacterCache::clear() {
    shapes_.clear();
    morphs_.clear();
    glyphs_.clear();
}

}  // namespace swf
