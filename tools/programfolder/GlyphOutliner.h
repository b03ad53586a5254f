#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <QString>
#include <map>
#include <mutex>

#include "tools/programfolder/Outline.h"

namespace programfolder {

// Glyph outlines of a font file, read through FreeType, for text that a movie
// or picture draws as shapes of its own. Safe to share between threads.
class GlyphOutliner {
  public:
    // Throws InputError when the font cannot be opened.
    explicit GlyphOutliner(const QString& fontPath, int faceIndex = 0);
    ~GlyphOutliner();
    GlyphOutliner(const GlyphOutliner&) = delete;
    GlyphOutliner& operator=(const GlyphOutliner&) = delete;

    // The text set on one line, `size` pixels to the em, starting at x = 0
    // with the baseline at y = 0 and y pointing down. The advance goes to
    // `width`. Characters the font lacks take no room.
    Outline Line(const QString& text, double size, double* width = nullptr) const;
    const QString& FontPath() const { return fontPath_; }

  private:
    struct Glyph {
        Outline outline;  // em = 1
        double advance = 0;
    };
    const Glyph& GlyphFor(char32_t character) const;
    Glyph LoadGlyph(char32_t character) const;

    QString fontPath_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    mutable std::mutex mutex_;
    mutable std::map<char32_t, Glyph> glyphs_;
};

}  // namespace programfolder
