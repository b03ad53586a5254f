#pragma once

#include <map>

#include "platform/swf/CompiledShape.h"

namespace swf {

// Rebuilds fill areas from edge records. Each edge borders up to two fills,
// fill0 on one side and fill1 on the other; the edges of one fill, those of
// fill0 turned around, are joined end to start into closed contours and
// filled with the non-zero rule. Lines are gathered per line style.
class ShapeCompiler {
  public:
    static CompiledShape compile(const ShapeStyles& styles,
                                 const std::vector<ShapeRecord>& records);

  private:
    struct Point {
        int64_t x = 0;
        int64_t y = 0;
        bool operator==(const Point&) const = default;
        auto operator<=>(const Point&) const = default;
    };
    struct Segment {
        Point control;
        Point to;
        bool curve = false;
    };
    struct Chain {
        Point from;
        std::vector<Segment> segments;  // never empty
        bool reverse = false;           // a fill0 chain
    };
    struct Group {
        ShapeStyles styles;
        std::map<uint32_t, std::vector<Chain>> fills;
        std::map<uint32_t, QPainterPath> lines;
        std::map<uint32_t, Point> lineEnds;
    };
    struct Pen {
        Point at;
        uint32_t fill0 = 0, fill1 = 0, line = 0;
        int chain0 = -1, chain1 = -1;  // open chains in the current group
    };

    static void edge(Group& g, Pen& pen, const Segment& s);
    static void extend(Group& g, uint32_t fill, int& chain, const Point& from, const Segment& s,
                       bool reverse);
    static void stroke(Group& g, const Pen& pen, const Segment& s);
    static Chain reversed(const Chain& c);
    static QPainterPath join(const std::vector<Chain>& chains);
    static void append(QPainterPath& path, const Segment& s);
    static void flushGroup(CompiledShape& out, Group& g);
};

}  // namespace swf
