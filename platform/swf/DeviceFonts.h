#pragma once

#include <QFont>
#include <QString>

namespace swf {

// Finds installed fonts for text a movie draws without embedded glyphs.
// A name is looked up in this order: the generic names "_sans", "_serif"
// and "_typewriter" through fontconfig's sans-serif, serif and monospace;
// an installed family of that name (case ignored); the Chinese faces'
// names (宋体, SimSun, 黑体, ...) as a Song/Ming or Hei face of the machine;
// any other name as fontconfig substitutes it, hinted serif. When the face
// found lacks characters of the text (Chinese, most often), an installed
// face for Simplified Chinese, else Traditional Chinese, Japanese or
// Korean, of the same style where there is one, follows it.
// Without a QGuiApplication there are no fonts: available() is false.
class DeviceFonts {
  public:
    static bool available();
    // A font of `pixelSize` pixels for `text` in the font `name`.
    static QFont font(const QString& name, int pixelSize, bool bold, bool italic,
                      const QString& text);
    // The installed family `name` comes to, before any fallback.
    static QString family(const QString& name);
    // An installed face for Chinese text, serif (Song/Ming) or sans (Hei);
    // empty when there is none.
    static QString cjkFamily(bool serif);
    // The families of installed fonts, for TextField.getFontList.
    static QStringList families();

  private:
    static QString lookUp(const QString& name);
    static QString findCjk(bool serif);
    static bool serifName(const QString& name);
};

}  // namespace swf
