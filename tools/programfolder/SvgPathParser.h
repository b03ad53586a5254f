#pragma once

#include <QByteArrayView>
#include <QString>
#include <stdexcept>

#include "tools/programfolder/Outline.h"

namespace programfolder {

// The path text does not parse; the message names the offending place.
class PathSyntaxError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Parses the absolute SVG path commands the stroke data uses: M, L, Q, C and
// Z, with implicit repetition of a command's coordinates. Anything else is an
// error: a relative or elliptic command would need a meaning we never tested.
class SvgPathParser {
  public:
    static Outline Parse(QByteArrayView text);

  private:
    explicit SvgPathParser(QByteArrayView text) : text_(text) {}
    Outline ParseAll();
    void ParseCommand(char command, Outline& outline);
    QPointF Point();
    double Number();
    void SkipSeparators();
    bool AtNumber();
    [[noreturn]] void Fail(const QString& what) const;

    QByteArrayView text_;
    qsizetype position_ = 0;
};

}  // namespace programfolder
