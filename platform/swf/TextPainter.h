#pragma once

#include <QPainter>

#include "platform/swf/CharacterCache.h"
#include "platform/swf/ColorMath.h"
#include "platform/swf/Movie.h"
#include "platform/swf/TextFieldState.h"
#include "platform/swf/TextLayout.h"

namespace swf {

// Draws static text and text fields. Glyphs come from the movie's fonts;
// static text in a font without outlines, and fields that do not embed
// their font, are drawn in a matching installed font (DeviceFonts).
class TextPainter {
  public:
    TextPainter(const Movie& movie, CharacterCache& cache) : movie_(movie), cache_(cache) {}
    void drawText(QPainter& p, const DefineText& text, const CxForm& cx);
    // A field's current text, background and border, in its own space.
    void drawField(QPainter& p, const TextFieldState& field, const CxForm& cx);

  private:
    const DefineFont* font(uint16_t id) const;
    void glyph(QPainter& p, const DefineFont& f, uint32_t index, double x, double y, double scale,
               const QColor& c);
    // A glyph of a font without outlines, by its character code.
    void deviceGlyph(QPainter& p, const DefineFont& f, uint32_t index, double x, double y,
                     double height, const QColor& c);
    static std::vector<const TextFormatData*> formatsOf(const TextFieldState& t);
    static size_t firstShown(const TextFieldState& t, const TextLayout& layout);
    static void underline(QPainter& p, double x, double baseline, double width,
                          const QColor& color);
    // Each character's colour, from its run, through the colour transform.
    static std::vector<QColor> colors(const TextFieldState& t, const CxForm& cx);
    void drawEmbedded(QPainter& p, const TextFieldState& t, const std::vector<QColor>& shades);
    void drawDevice(QPainter& p, const TextFieldState& t, const std::vector<QColor>& colors);
    // Where a line of `width` starts, by the field's alignment.
    static double lineStart(const TextFieldState& t, double width);

    const Movie& movie_;
    CharacterCache& cache_;
};

}  // namespace swf
