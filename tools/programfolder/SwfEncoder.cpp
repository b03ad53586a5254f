#include "tools/programfolder/SwfEncoder.h"

#include <cmath>

#include "tools/swfwriter/PathBuilder.h"
#include "tools/swfwriter/SwfWriter.h"

namespace programfolder {

using Kind = PathSegment::Kind;

namespace {

int32_t Twips(double pixels) {
    return static_cast<int32_t>(std::lround(pixels * 20));
}

swf::Rgba Rgba(const QColor& colour) {
    return {static_cast<uint8_t>(colour.red()), static_cast<uint8_t>(colour.green()),
            static_cast<uint8_t>(colour.blue()), static_cast<uint8_t>(colour.alpha())};
}

// Twice the signed area of the contour's polygon (control points included,
// which keeps the sign); positive when it turns clockwise on a y-down stage.
double LargestContourArea(const Outline& outline) {
    double largest = 0, area = 0;
    QPointF start, last;
    auto finish = [&] {
        area += last.x() * start.y() - start.x() * last.y();
        if (std::abs(area) > std::abs(largest)) largest = area;
        area = 0;
    };
    auto add = [&](QPointF p) {
        area += last.x() * p.y() - p.x() * last.y();
        last = p;
    };
    for (const PathSegment& s : outline) {
        if (s.kind == Kind::Move) {
            finish();
            start = last = s.to;
        } else if (s.kind == Kind::Quad) {
            add(s.control1), add(s.to);
        } else if (s.kind == Kind::Cubic) {
            add(s.control1), add(s.control2), add(s.to);
        } else if (s.kind == Kind::Line) {
            add(s.to);
        }
    }
    finish();
    return largest;
}

class ShapeDrawer {
  public:
    explicit ShapeDrawer(swf::PathBuilder& path) : path_(path) {}

    void Draw(const Outline& outline) {
        for (const PathSegment& s : outline) {
            switch (s.kind) {
                case Kind::Move:
                    MoveTo(s.to);
                    break;
                case Kind::Line:
                    LineTo(s.to);
                    break;
                case Kind::Quad:
                    QuadTo(s.control1, s.to);
                    break;
                case Kind::Cubic:
                    CubicTo(s.control1, s.control2, s.to);
                    break;
                case Kind::Close:
                    LineTo(start_);
                    break;
            }
        }
    }

  private:
    void MoveTo(QPointF p) {
        start_ = current_ = p;
        path_.moveTo(Twips(p.x()), Twips(p.y()));
    }
    void LineTo(QPointF p) {
        if (Twips(p.x()) == Twips(current_.x()) && Twips(p.y()) == Twips(current_.y())) return;
        path_.lineTo(Twips(p.x()), Twips(p.y()));
        current_ = p;
    }
    void QuadTo(QPointF control, QPointF p) {
        path_.curveTo(Twips(control.x()), Twips(control.y()), Twips(p.x()), Twips(p.y()));
        current_ = p;
    }
    // The movie format has only quadratic curves: each half of the cubic
    // becomes the quadratic through its midpoint tangents, well within a
    // twip at glyph sizes.
    void CubicTo(QPointF c1, QPointF c2, QPointF p) {
        const QPointF p0 = current_;
        const QPointF a = (p0 + c1) / 2, b = (c1 + c2) / 2, c = (c2 + p) / 2;
        const QPointF ab = (a + b) / 2, bc = (b + c) / 2, mid = (ab + bc) / 2;
        QuadTo((3 * (a + ab) - p0 - mid) / 4, mid);
        QuadTo((3 * (bc + c) - mid - p) / 4, p);
    }

    swf::PathBuilder& path_;
    QPointF start_, current_;
};

}  // namespace

QByteArray SwfEncoder::Encode(const MoviePlan& plan) {
    swf::MovieHeader header;
    header.compression = swf::Compression::Zlib;
    header.stage = {0, plan.stage.width() * 20, 0, plan.stage.height() * 20};
    header.frameRate = plan.frameRate;
    swf::SwfWriter writer(header);
    writer.add(swf::SetBackgroundColor{Rgba(plan.background)});
    for (size_t i = 0; i < plan.shapes.size(); ++i)
        writer.add(Shape(plan.shapes[i], static_cast<uint16_t>(i + 1)));
    const auto soundId = static_cast<uint16_t>(plan.shapes.size() + 1);
    if (plan.sound) {
        swf::DefineSound sound = *plan.sound;
        sound.id = soundId;
        writer.add(std::move(sound));
    }
    for (const PlannedFrame& frame : plan.frames) {
        for (const DisplayChange& change : frame.changes) writer.add(Change(change));
        if (frame.startsSound && plan.sound) {
            swf::StartSound start;
            start.soundId = soundId;
            writer.add(start);
        }
        writer.add(swf::ShowFrame{});
    }
    const swf::Bytes bytes = writer.finish();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

swf::DefineShape SwfEncoder::Shape(const PlannedShape& planned, uint16_t id) {
    swf::DefineShape shape;
    shape.version = 3;
    shape.id = id;
    swf::PathBuilder path;
    if (planned.fill.isValid()) {
        swf::FillStyle fill;
        fill.color = Rgba(planned.fill);
        shape.styles.fills.push_back(fill);
        LargestContourArea(planned.outline) >= 0 ? path.fill1(1) : path.fill0(1);
    }
    if (planned.lineWidth > 0) {
        swf::LineStyle line;
        line.width = static_cast<uint16_t>(Twips(planned.lineWidth));
        line.color = Rgba(planned.lineColour);
        shape.styles.lines.push_back(line);
        path.line(1);
    }
    ShapeDrawer(path).Draw(planned.outline);
    shape.records = path.records();
    shape.bounds = path.bounds(Twips(planned.lineWidth / 2));
    return shape;
}

swf::TagValue SwfEncoder::Change(const DisplayChange& change) {
    if (change.kind == DisplayChange::Kind::Remove)
        return swf::RemoveObject{.version = 2, .depth = static_cast<uint16_t>(change.depth)};
    swf::PlaceObject place;
    place.depth = static_cast<uint16_t>(change.depth);
    place.move = change.kind != DisplayChange::Kind::Place;
    if (change.kind != DisplayChange::Kind::Move)
        place.characterId = static_cast<uint16_t>(change.shape);
    if (change.kind == DisplayChange::Kind::Place && !change.matrix) place.matrix = swf::Matrix{};
    if (change.matrix) place.matrix = Matrix(*change.matrix);
    if (change.tint) place.colorTransform = ColourTransform(*change.tint);
    if (change.clipDepth > 0) place.clipDepth = static_cast<uint16_t>(change.clipDepth);
    return place;
}

swf::Matrix SwfEncoder::Matrix(const QTransform& t) {
    // The file keeps 16.16 fixed factors: rounding here keeps a plan's bytes
    // independent of how the writer rounds.
    auto fixed = [](double v) { return std::round(v * 65536) / 65536; };
    return {fixed(t.m11()), fixed(t.m12()), fixed(t.m21()),
            fixed(t.m22()), Twips(t.dx()),  Twips(t.dy())};
}

swf::ColorTransform SwfEncoder::ColourTransform(const Tint& tint) {
    auto mul = [](double v) { return static_cast<int16_t>(std::lround(v * 256)); };
    auto add = [](int v) { return static_cast<int16_t>(v); };
    return {mul(tint.multiply[0]), mul(tint.multiply[1]), mul(tint.multiply[2]),
            mul(tint.multiply[3]), add(tint.add[0]),      add(tint.add[1]),
            add(tint.add[2]),      add(tint.add[3])};
}

}  // namespace programfolder
