#include "platform/swf/ShapeCompiler.h"

#include <algorithm>

namespace swf {

CompiledShape ShapeCompiler::compile(const ShapeStyles& styles,
                                     const std::vector<ShapeRecord>& records) {
    CompiledShape out;
    Group group{styles, {}, {}, {}};
    Pen pen;
    for (const ShapeRecord& r : records) {
        if (const auto* c = std::get_if<StyleChange>(&r)) {
            if (c->newStyles) {
                flushGroup(out, group);
                group = Group{*c->newStyles, {}, {}, {}};
                pen.fill0 = pen.fill1 = pen.line = 0;
            }
            if (c->moveTo) pen.at = {c->moveTo->first, c->moveTo->second};
            if (c->fill0) pen.fill0 = *c->fill0;
            if (c->fill1) pen.fill1 = *c->fill1;
            if (c->line) pen.line = *c->line;
            pen.chain0 = pen.chain1 = -1;  // any style change ends the open chains
            continue;
        }
        Segment s;
        if (const auto* e = std::get_if<StraightEdge>(&r)) {
            s.to = {pen.at.x + e->dx, pen.at.y + e->dy};
        } else {
            const auto& c = std::get<CurvedEdge>(r);
            s.curve = true;
            s.control = {pen.at.x + c.controlDx, pen.at.y + c.controlDy};
            s.to = {s.control.x + c.anchorDx, s.control.y + c.anchorDy};
        }
        edge(group, pen, s);
        pen.at = s.to;
    }
    flushGroup(out, group);
    for (const ShapePart& p : out.parts) out.bounds |= p.path.boundingRect();
    return out;
}

void ShapeCompiler::edge(Group& g, Pen& pen, const Segment& s) {
    // A fill on both sides adds nothing to either outline.
    if (pen.fill0 != pen.fill1) {
        if (pen.fill0) extend(g, pen.fill0, pen.chain0, pen.at, s, true);
        if (pen.fill1) extend(g, pen.fill1, pen.chain1, pen.at, s, false);
    }
    if (pen.line) stroke(g, pen, s);
}

void ShapeCompiler::extend(Group& g, uint32_t fill, int& chain, const Point& from, const Segment& s,
                           bool reverse) {
    std::vector<Chain>& chains = g.fills[fill];
    if (chain < 0 || chains[chain].segments.back().to != from) {
        chains.push_back(Chain{from, {}, reverse});
        chain = static_cast<int>(chains.size()) - 1;
    }
    chains[chain].segments.push_back(s);
}

void ShapeCompiler::stroke(Group& g, const Pen& pen, const Segment& s) {
    QPainterPath& path = g.lines[pen.line];
    auto end = g.lineEnds.find(pen.line);
    if (end == g.lineEnds.end() || end->second != pen.at) path.moveTo(pen.at.x, pen.at.y);
    append(path, s);
    g.lineEnds[pen.line] = s.to;
}

ShapeCompiler::Chain ShapeCompiler::reversed(const Chain& c) {
    Chain r{c.segments.back().to, {}, false};
    for (size_t i = c.segments.size(); i-- > 0;) {
        Point to = i == 0 ? c.from : c.segments[i - 1].to;
        r.segments.push_back({c.segments[i].control, to, c.segments[i].curve});
    }
    return r;
}

void ShapeCompiler::append(QPainterPath& path, const Segment& s) {
    if (s.curve) {
        path.quadTo(s.control.x, s.control.y, s.to.x, s.to.y);
    } else {
        path.lineTo(s.to.x, s.to.y);
    }
}

// Joins chains end to start: from each unused chain, follow the chain that
// starts where the contour has got to, until the contour closes. Each chain
// is taken once, so a hostile pile of edges on one point stays linear.
QPainterPath ShapeCompiler::join(const std::vector<Chain>& chains) {
    std::map<Point, std::vector<size_t>> byStart;
    for (size_t i = chains.size(); i-- > 0;) byStart[chains[i].from].push_back(i);
    std::vector<bool> used(chains.size(), false);
    auto take = [&](const Point& at) -> size_t {
        auto it = byStart.find(at);
        if (it == byStart.end()) return SIZE_MAX;
        auto& v = it->second;
        while (!v.empty() && used[v.back()]) v.pop_back();
        if (v.empty()) return SIZE_MAX;
        size_t c = v.back();
        v.pop_back();
        return c;
    };
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (size_t i = 0; i < chains.size(); ++i) {
        if (used[i]) continue;
        Point start = chains[i].from;
        path.moveTo(start.x, start.y);
        for (size_t c = i; c != SIZE_MAX;) {
            used[c] = true;
            for (const Segment& s : chains[c].segments) append(path, s);
            Point at = chains[c].segments.back().to;
            c = at == start ? SIZE_MAX : take(at);
        }
        path.closeSubpath();
    }
    return path;
}

void ShapeCompiler::flushGroup(CompiledShape& out, Group& g) {
    for (auto& [index, chains] : g.fills) {
        if (index == 0 || index > g.styles.fills.size()) continue;
        // The fill0 side's edges run the other way round the area.
        for (Chain& c : chains)
            if (c.reverse) c = reversed(c);
        ShapePart part;
        part.fill = g.styles.fills[index - 1];
        part.path = join(chains);
        out.parts.push_back(std::move(part));
    }
    for (auto& [index, path] : g.lines) {
        if (index == 0 || index > g.styles.lines.size()) continue;
        ShapePart part;
        part.stroke = true;
        part.line = g.styles.lines[index - 1];
        part.path = std::move(path);
        out.parts.push_back(std::move(part));
    }
}

}  // namespace swf
