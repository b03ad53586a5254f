#include "tools/programfolder/SvgPathParser.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace programfolder {

using Kind = PathSegment::Kind;

Outline SvgPathParser::Parse(QByteArrayView text) {
    return SvgPathParser(text).ParseAll();
}

Outline SvgPathParser::ParseAll() {
    Outline outline;
    SkipSeparators();
    while (position_ < text_.size()) {
        const char command = text_[position_++];
        if (outline.empty() && command != 'M') Fail(QStringLiteral("path must start with M"));
        ParseCommand(command, outline);
        SkipSeparators();
    }
    return outline;
}

void SvgPathParser::ParseCommand(char command, Outline& outline) {
    if (command == 'Z') {
        outline.push_back({Kind::Close, {}, {}, {}});
        return;
    }
    do {
        switch (command) {
            case 'M':
                outline.push_back({Kind::Move, Point(), {}, {}});
                command = 'L';
                break;
            case 'L':
                outline.push_back({Kind::Line, Point(), {}, {}});
                break;
            case 'Q': {
                const QPointF control = Point();
                outline.push_back({Kind::Quad, Point(), control, {}});
                break;
            }
            case 'C': {
                const QPointF first = Point(), second = Point();
                outline.push_back({Kind::Cubic, Point(), first, second});
                break;
            }
            default:
                --position_;
                Fail(QStringLiteral("unknown path command '%1'").arg(QLatin1Char(command)));
        }
    } while (AtNumber());
}

QPointF SvgPathParser::Point() {
    const double x = Number();
    return {x, Number()};
}

double SvgPathParser::Number() {
    SkipSeparators();
    double value = 0;
    const char* begin = text_.data() + position_;
    const auto [end, error] = std::from_chars(begin, text_.data() + text_.size(), value);
    if (error != std::errc() || !std::isfinite(value)) Fail(QStringLiteral("number expected"));
    position_ += end - begin;
    return value;
}

void SvgPathParser::SkipSeparators() {
    while (position_ < text_.size() &&
           (std::isspace(static_cast<unsigned char>(text_[position_])) || text_[position_] == ','))
        ++position_;
}

bool SvgPathParser::AtNumber() {
    SkipSeparators();
    if (position_ >= text_.size()) return false;
    const char c = text_[position_];
    return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
}

void SvgPathParser::Fail(const QString& what) const {
    throw PathSyntaxError(
        qPrintable(what + QStringLiteral(" at offset ") + QString::number(position_)));
}

}  // namespace programfolder
