/*
 * Turns text into vector outlines using a font opened through FreeType. Line asks GlyphFor for
 * each character's glyph, scales it and places it after the previous one. GlyphFor loads a glyph
 * on first use and keeps it in em units, so one cached outline serves text of any size. The mutex
 * guards both that cache and the FreeType face.
 */
#include "tools/programfolder/GlyphOutliner.h"

#include FT_OUTLINE_H

#include <QFile>

#include "tools/programfolder/InputFile.h"

namespace programfolder {

namespace {

using Kind = PathSegment::Kind;

// Collects FreeType's decomposition in em units with y pointing down.
struct Collector {
    Outline outline;
    double unitsPerEm = 1;

    // With 2048 units per em, the font point (1024, 512) becomes (0.5, -0.25).
    QPointF Map(const FT_Vector* v) const { return {v->x / unitsPerEm, -v->y / unitsPerEm}; }
    void Add(Kind kind, QPointF to, QPointF c1 = {}, QPointF c2 = {}) {
        // FreeType reports no end of a contour, so the next Move closes the one before it;
        // LoadGlyph closes the last.
        if (kind == Kind::Move && !outline.empty()) outline.push_back({Kind::Close, {}, {}, {}});
        outline.push_back({kind, to, c1, c2});
    }
};

Collector& Of(void* user) {
    return *static_cast<Collector*>(user);
}

// Returning 0 tells FreeType to carry on; another value would stop the decomposition.
int MoveTo(const FT_Vector* to, void* user) {
    Of(user).Add(Kind::Move, Of(user).Map(to));
    return 0;
}
int LineTo(const FT_Vector* to, void* user) {
    Of(user).Add(Kind::Line, Of(user).Map(to));
    return 0;
}
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    Of(user).Add(Kind::Quad, Of(user).Map(to), Of(user).Map(control));
    return 0;
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    Collector& collector = Of(user);
    collector.Add(Kind::Cubic, collector.Map(to), collector.Map(c1), collector.Map(c2));
    return 0;
}

}  // namespace

GlyphOutliner::GlyphOutliner(const QString& fontPath, int faceIndex) : fontPath_(fontPath) {
    if (FT_Init_FreeType(&library_) != 0) throw InputError("FreeType cannot start");
    if (FT_New_Face(library_, QFile::encodeName(fontPath).constData(), faceIndex, &face_) != 0) {
        // The destructor does not run when a constructor throws, so the library has to be released
        // here.
        FT_Done_FreeType(library_);
        throw InputError(qPrintable(fontPath + QStringLiteral(": cannot open the font")));
    }
}

GlyphOutliner::~GlyphOutliner() {
    // The face belongs to the library and is released before it.
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
}

Outline GlyphOutliner::Line(const QString& text, double size, double* width) const {
    Outline line;
    double x = 0;
    for (char32_t character : text.toUcs4()) {
        // References into a std::map survive later insertions, so this one stays valid after
        // GlyphFor has released its lock.
        const Glyph& glyph = GlyphFor(character);
        // The matrix scales by size and then shifts by x. At size 20, an advance of 0.5 moves the
        // next glyph 10 to the right.
        const Outline placed = Transformed(glyph.outline, QTransform(size, 0, 0, size, x, 0));
        line.insert(line.end(), placed.begin(), placed.end());
        x += glyph.advance * size;
    }
    if (width) *width = x;
    return line;
}

const GlyphOutliner::Glyph& GlyphOutliner::GlyphFor(char32_t character) const {
    // Held during loading too, because FreeType loads every glyph of a face into the same slot.
    std::lock_guard lock(mutex_);
    auto it = glyphs_.find(character);
    if (it == glyphs_.end()) it = glyphs_.emplace(character, LoadGlyph(character)).first;
    return it->second;
}

GlyphOutliner::Glyph GlyphOutliner::LoadGlyph(char32_t character) const {
    const FT_UInt index = FT_Get_Char_Index(face_, character);
    // Index 0 means the font has no such character. The empty glyph with advance 0 is cached like
    // any other. FT_LOAD_NO_SCALE keeps coordinates in font units, which is why outline and
    // advance are divided by unitsPerEm.
    if (index == 0 || FT_Load_Glyph(face_, index, FT_LOAD_NO_SCALE) != 0) return {};
    Collector collector;
    collector.unitsPerEm = face_->units_per_EM;
    const FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    FT_Outline_Decompose(&face_->glyph->outline, &funcs, &collector);
    if (!collector.outline.empty()) collector.outline.push_back({Kind::Close, {}, {}, {}});
    return {collector.outline, face_->glyph->advance.x / collector.unitsPerEm};
}

}  // namespace programfolder
