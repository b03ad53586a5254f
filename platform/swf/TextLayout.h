#pragma once

#include <QFont>
#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "platform/swf/TextFieldState.h"

namespace swf {

// A field's text broken into lines in the device font its format names,
// in twips. Without installed fonts (no QGuiApplication) widths are
// estimated from the size alone, so scripts still read plausible sizes.
class TextLayout {
  public:
    struct Line {
        QString text;
        double width = 0;
        int start = 0;  // where in the field's text it begins
    };

    explicit TextLayout(const TextFieldState& field);

    const QFont& font() const { return font_; }
    const std::vector<Line>& lines() const { return lines_; }
    double ascent() const { return ascent_; }
    // From one line's top to the next's, leading included.
    double lineHeight() const { return lineHeight_ + leading_; }
    // What textWidth and textHeight read, in pixels.
    double textWidth() const;
    double textHeight() const;
    // The last line scroll can bring to the top: the first from which the
    // rest fit the field's height.
    double maxScroll(const TextFieldState& field) const;
    // How far, in pixels, the widest line reaches past the field's width.
    double maxHScroll(const TextFieldState& field) const;
    // The embedded font a field that embeds its fonts draws with: the
    // movie's font of the format's name, else the field's own font record.
    static const DefineFont* embeddedFont(const TextFieldState& field);
    // An auto-sized field's box around its text, two pixels clear on each
    // side, kept at its left, right or centre as autoSize says; a
    // wrapping field grows in height only.
    static void fit(TextFieldState& field);
    // A format's size in pixels as fields lay it out: script may ask for
    // any, the layout takes 0 to 100,000.
    static double pixelSize(const TextFormatData& format);
    // The text as shown: password fields show stars.
    static QString shown(const TextFieldState& field);

    // The width of `s` on one line, in twips.
    double measure(const QString& s) const;

  private:
    double lineWidth(const QString& line) const;
    double heightInTwips() const;
    void breakLine(const QString& paragraph, double otherRoom, double firstRoom);

    QFont font_;
    std::optional<double> estimate_;  // twips per character when no fonts exist
    // Embedded fonts: each character's advance, in whole twips as the
    // reference counts them, and the letter spacing added to each.
    const DefineFont* embedded_ = nullptr;
    std::map<char16_t, int> advances_;
    double letterSpacing_ = 0;
    double leading_ = 0;
    bool trimTrailing_ = false;
    bool missing_ = false;  // embeds a font the movie lacks
    std::vector<Line> lines_;
    double ascent_ = 0;
    double lineHeight_ = 0;
};

}  // namespace swf
