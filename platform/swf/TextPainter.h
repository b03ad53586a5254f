#pragma once

#include <QPainter>

#include "platform/swf/CharacterCache.h"
#include "platform/swf/ColorMath.h"
#include "platform/swf/Movie.h"

namespace swf {

// Draws static text and the initial text of edit fields from the glyph
// shapes embedded in the movie; text in a font without glyphs draws nothing.
class TextPainter {
  public:
    TextPainter(const Movie& movie, CharacterCache& cache) : movie_(movie), cache_(cache) {}
    void drawText(QPainter& p, const DefineText& text, const CxForm& cx);
    void drawEditText(QPainter& p, const DefineEditText& text, const CxForm& cx);

  private:
    struct Line {
        std::vector<uint32_t> glyphs;
        double width = 0;
    };
    const DefineFont* font(uint16_t id) const;
    static double emSize(const DefineFont& f) { return f.version == 3 ? 20480.0 : 1024.0; }
    double advance(const DefineFont& f, uint32_t glyph, double scale) const;
    std::vector<Line> layOut(const DefineEditText& t, const DefineFont& f, double scale) const;
    void glyph(QPainter& p, const DefineFont& f, uint32_t index, double x, double y, double scale,
               const QColor& c);

    const Movie& movie_;
    CharacterCache& cache_;
};

}  // namespace swf
