/*
 * Builds fill outlines as lists of point contours, flattening quadratic, cubic and elliptic curves
 * into straight segments as they are added. Drawing calls share the open_ flag: Current starts a
 * new contour only when none is open, and MoveTo, Close and every Add method clear it, so the next
 * drawing call begins a fresh contour. LineTo, QuadTo, CubicTo and ArcTo append to the open
 * contour, while the Add methods push whole contours. AddStroke builds its band from quads and
 * circles that AddOriented winds one way. Transformed maps every point of a copy through an
 * Affine.
 */
#include "Path.h"

#include <algorithm>
#include <cmath>

namespace Art {
namespace {

// Segments per curve: enough that the chord error stays below a tenth of a pixel.
int Steps(float length) {
    // Half the control-polygon length, rounded up and clamped to 4..96: a curve about 30 units
    // long gets ceil(15) = 15 segments, a 1-unit curve still gets 4, and a 400-unit one only 96.
    return std::clamp(static_cast<int>(std::ceil(length / 2.0f)), 4, 96);
}

// Shoelace sum over every edge, including the closing edge from the last point back to the first
// through the modulo. It is positive when the points turn from +x toward +y, which looks clockwise
// with y pointing down. An empty contour skips the loop and gives 0.
float SignedArea(const Path::Contour& c) {
    float area = 0.0f;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const Point& p = c[i];
        const Point& q = c[(i + 1) % c.size()];
        area += p.x * q.y - q.x * p.y;
    }
    return area * 0.5f;
}

} // namespace

Path::Contour& Path::Current() {
    // A fresh path, or one whose open_ was cleared by MoveTo, Close or an Add call, gets a new
    // empty contour here.
    if (!open_) {
        contours_.emplace_back();
        open_ = true;
    }
    return contours_.back();
}

Path& Path::MoveTo(Point p) {
    // Clearing open_ first makes Current start a new contour, so each MoveTo begins its own
    // contour instead of extending the last one.
    open_ = false;
    Current().push_back(p);
    return *this;
}

Path& Path::LineTo(Point p) {
    Current().push_back(p);
    return *this;
}

Path& Path::QuadTo(Point control, Point end) {
    Contour& c = Current();
    // On an empty contour the curve begins at the control point. Points are appended for i = 1..n
    // only, so an existing start point is not repeated.
    const Point start = c.empty() ? control : c.back();
    const int n = Steps(Length(control - start) + Length(end - control));
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        // De Casteljau evaluation: the point at t between the two lerped legs is the quadratic
        // Bezier point.
        c.push_back(Lerp(Lerp(start, control, t), Lerp(control, end, t), t));
    }
    return *this;
}

Path& Path::CubicTo(Point c1, Point c2, Point end) {
    Contour& c = Current();
    const Point start = c.empty() ? c1 : c.back();
    const int n = Steps(Length(c1 - start) + Length(c2 - c1) + Length(end - c2));
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const Point a = Lerp(start, c1, t);
        const Point b = Lerp(c1, c2, t);
        const Point d = Lerp(c2, end, t);
        c.push_back(Lerp(Lerp(a, b, t), Lerp(b, d, t), t));
    }
    return *this;
}

Path& Path::ArcTo(Point centre, float rx, float ry, float a0, float a1) {
    Contour& c = Current();
    const float sweep = Radians(a1 - a0);
    // Segment count from the approximate arc length, |sweep| in radians times the larger radius.
    const int n = Steps(std::fabs(sweep) * std::max(rx, ry));
    // Unlike the curves, i starts at 0, so the arc's own start point is appended and the contour
    // gains n + 1 points. On a full turn the last point repeats the first.
    for (int i = 0; i <= n; ++i) {
        const float a = Radians(a0) + sweep * static_cast<float>(i) / static_cast<float>(n);
        c.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
    }
    return *this;
}

Path& Path::Close() {
    open_ = false;
    return *this;
}

Path& Path::AddPolygon(const std::vector<Point>& points) {
    open_ = false;
    if (points.size() >= 3) {
        contours_.push_back(points);
    }
    return *this;
}

Path& Path::AddRect(float x, float y, float w, float h) {
    return AddPolygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

Path& Path::AddRoundRect(float x, float y, float w, float h, float radius) {
    // The radius is capped at half the smaller side. For example, 46 x 7 with radius 2 keeps r =
    // 2, while radius 5 on that rect would become 3.5. A zero or negative result gives a plain
    // rectangle.
    const float r = std::min({radius, w * 0.5f, h * 0.5f});
    if (r <= 0.0f) {
        return AddRect(x, y, w, h);
    }
    // Clearing open_ makes the first ArcTo open a new contour. The four quarter arcs run from -90
    // to 270 degrees around the top-right, bottom-right, bottom-left and top-left corners, and the
    // straight sides are the edges between one arc's end and the next one's start.
    open_ = false;
    ArcTo({x + w - r, y + r}, r, r, -90, 0);
    ArcTo({x + w - r, y + h - r}, r, r, 0, 90);
    ArcTo({x + r, y + h - r}, r, r, 90, 180);
    ArcTo({x + r, y + r}, r, r, 180, 270);
    return Close();
}

Path& Path::AddEllipse(Point centre, float rx, float ry) {
    open_ = false;
    ArcTo(centre, rx, ry, 0, 360);
    // contours_.back() is the contour ArcTo just opened, because open_ was cleared above.
    contours_.back().pop_back(); // the last point repeats the first
    return Close();
}

Path& Path::AddPath(const Path& other) {
    open_ = false;
    contours_.insert(contours_.end(), other.contours_.begin(), other.contours_.end());
    return *this;
}

void Path::AddOriented(Contour contour, bool clockwise) {
    // A contour is reversed when the sign of its area disagrees with the wanted direction. An area
    // of exactly 0 counts as not clockwise.
    if ((SignedArea(contour) > 0.0f) != clockwise) {
        std::reverse(contour.begin(), contour.end());
    }
    contours_.push_back(std::move(contour));
}

Path& Path::AddStroke(const std::vector<Point>& points, float width) {
    open_ = false;
    const float h = width * 0.5f;
    // Each segment becomes a quad offset by half the width on both sides. Zero-length segments are
    // skipped because their normal would divide by zero.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Point d = points[i + 1] - points[i];
        const float len = Length(d);
        if (len <= 0.0f) {
            continue;
        }
        // d turned a quarter turn and scaled to length h, so points[i] + n and points[i] - n lie h
        // away on either side of the segment.
        const Point n{-d.y / len * h, d.x / len * h};
        AddOriented({points[i] + n, points[i + 1] + n, points[i + 1] - n, points[i] - n}, true);
    }
    // A circle of radius h at every point, both ends included, gives the round caps and joins.
    // Each circle is built in a temporary Path whose only contour is then reoriented and copied
    // in.
    for (const Point& p : points) {
        Path dot;
        dot.AddCircle(p, h);
        AddOriented(dot.contours_.front(), true);
    }
    return *this;
}

Path Path::Transformed(const Affine& t) const {
    Path out = *this;
    // The copy is closed so that drawing onto it starts a new contour rather than extending one of
    // this path's contours.
    out.open_ = false;
    for (Contour& c : out.contours_) {
        for (Point& p : c) {
            p = t.Apply(p);
        }
    }
    return out;
}

} // namespace Art
