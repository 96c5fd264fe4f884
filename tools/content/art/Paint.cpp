/*
 * Builds each paint as a closure over its parameters. Gradients map a point to a 0..1 position and
 * look up that position in their stop list with Sample.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace Art {

// Stops must be sorted by position. Before the first stop or after the last, the end colour is
// kept; between two stops the colour mixes linearly. With stops at 0 and 0.5, t = 0.25 mixes them
// halfway, and two stops at the same position give the later colour.
Rgba Sample(const Stops& stops, float t) {
    if (stops.empty()) {
        return {};
    }
    if (t <= stops.front().first) {
        return stops.front().second;
    }
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].first) {
            const float span = stops[i].first - stops[i - 1].first;
            const float u = span > 0.0f ? (t - stops[i - 1].first) / span : 1.0f;
            return Mix(stops[i - 1].second, stops[i].second, u);
        }
    }
    return stops.back().second;
}

Paint Solid(Rgba colour) {
    return [colour](Point) { return colour; };
}

Paint Linear(Point p0, Point p1, Stops stops) {
    const Point d = p1 - p0;
    // The floor prevents division by zero when p0 equals p1.
    const float len2 = std::max(1e-6f, d.x * d.x + d.y * d.y);
    return [p0, d, len2, stops = std::move(stops)](Point p) {
        const float t = ((p.x - p0.x) * d.x + (p.y - p0.y) * d.y) / len2;
        return Sample(stops, std::clamp(t, 0.0f, 1.0f));
    };
}

Paint Linear(Point p0, Point p1, Rgba c0, Rgba c1) {
    return Linear(p0, p1, Stops{{0, c0}, {1, c1}});
}

Paint Radial(Point centre, float rx, float ry, Stops stops) {
    return [centre, rx, ry, stops = std::move(stops)](Point p) {
        // Dividing by the radii puts the ellipse's rim at distance 1, so rx and ry must not be
        // zero.
        const float dx = (p.x - centre.x) / rx;
        const float dy = (p.y - centre.y) / ry;
        return Sample(stops, std::min(1.0f, std::sqrt(dx * dx + dy * dy)));
    };
}

} // namespace Art
