// Outlines to fill: one or more closed contours of straight edges. Curves are
// flattened when they are added, finely enough for images of a few hundred
// pixels. Contours of one path combine by the path's fill rule, so a hole is a
// contour inside another with the even-odd rule, or wound the other way with
// the non-zero rule.
#pragma once

#include "Geometry.h"

#include <vector>

namespace Art {

enum class FillRule { NonZero, EvenOdd };

class Path {
public:
    using Contour = std::vector<Point>;

    Path& MoveTo(Point p);
    Path& LineTo(Point p);
    Path& QuadTo(Point control, Point end);
    Path& CubicTo(Point c1, Point c2, Point end);
    // Elliptic arc around centre from angle a0 to a1 in degrees (0 = +x, 90 = +y).
    Path& ArcTo(Point centre, float rx, float ry, float a0, float a1);
    Path& Close();

    Path& AddPolygon(const std::vector<Point>& points);
    Path& AddRect(float x, float y, float w, float h);
    Path& AddRoundRect(float x, float y, float w, float h, float radius);
    Path& AddEllipse(Point centre, float rx, float ry);
    Path& AddCircle(Point centre, float r) { return AddEllipse(centre, r, r); }
    Path& AddPath(const Path& other);

    // A round-capped, round-joined band of the given width along the points;
    // every piece is wound the same way so the pieces unite under NonZero.
    Path& AddStroke(const std::vector<Point>& points, float width);

    Path Transformed(const Affine& t) const;
    Path& SetFillRule(FillRule rule) {
        rule_ = rule;
        return *this;
    }

    const std::vector<Contour>& Contours() const { return contours_; }
    FillRule Rule() const { return rule_; }
    bool Empty() const { return contours_.empty(); }

private:
    Contour& Current();
    void AddOriented(Contour contour, bool clockwise);

    std::vector<Contour> contours_;
    bool open_ = false;
    FillRule rule_ = FillRule::NonZero;
};

} // namespace Art
