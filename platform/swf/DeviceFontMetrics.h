#pragma once

#include <QChar>
#include <QString>

namespace swf {

// How wide and tall text in a device font is, the same with or without
// installed fonts: the standard metrics of the faces the reference's
// machines have, to which the common free faces are matched (a sans face
// like Arial and Helvetica, a serif one like Times New Roman, a fixed one
// like Courier New). Chinese, Japanese and Korean characters are a full em
// wide; other characters outside ASCII half an em.
class DeviceFontMetrics {
  public:
    enum class Face { Sans, Serif, Fixed };

    // The face a font name stands for ("_sans", "Times New Roman", ...).
    static Face faceOf(const QString& name);
    // In ems.
    static double advance(Face face, QChar c);
    static double ascent(Face face);
    static double descent(Face face);
};

}  // namespace swf
