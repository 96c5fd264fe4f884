/*
 * Turns a Path into a Mask of per-pixel coverage by scanline. The edges of all contours are
 * gathered with a direction. Each pixel row in the path's vertical range is sampled on 16
 * sub-rows. The crossings of each sub-row are sorted, and every span the fill rule counts as
 * inside is added exactly along x. Mask also combines masks for clipping through Multiply and
 * Subtract.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace Art {
namespace {

constexpr int SubRows = 16;

struct Edge {
    float x0, y0, x1, y1;
    int winding;
};

struct Crossing {
    float x;
    int winding;
};

std::vector<Edge> EdgesOf(const Path& path) {
    std::vector<Edge> edges;
    for (const Path::Contour& c : path.Contours()) {
        for (std::size_t i = 0; i < c.size(); ++i) {
            const Point& p = c[i];
            const Point& q = c[(i + 1) % c.size()];
            // Horizontal edges are dropped: a sub-row never falls inside their empty half-open
            // range, and the interpolation would divide by zero.
            if (p.y == q.y) {
                continue;
            }
            // Edges are stored top to bottom. An edge drawn downward counts +1 and one drawn
            // upward counts -1, which is what NonZero sums.
            if (p.y < q.y) {
                edges.push_back({p.x, p.y, q.x, q.y, 1});
            } else {
                edges.push_back({q.x, q.y, p.x, p.y, -1});
            }
        }
    }
    return edges;
}

// Adds weight times the part of each pixel of row that lies inside [a, b).
void AddSpan(std::vector<float>& row, float a, float b, float weight) {
    const float width = static_cast<float>(row.size());
    a = std::clamp(a, 0.0f, width);
    b = std::clamp(b, 0.0f, width);
    if (b <= a) {
        return;
    }
    // For example, with a = 2.25 and b = 4.5, pixel 2 gets 0.75, pixel 3 gets 1 and pixel 4 gets
    // 0.5, each times weight. last is capped because b may equal the row width.
    const int first = static_cast<int>(a);
    const int last = std::min(static_cast<int>(b), static_cast<int>(row.size()) - 1);
    for (int x = first; x <= last; ++x) {
        const float lo = std::max(a, static_cast<float>(x));
        const float hi = std::min(b, static_cast<float>(x + 1));
        if (hi > lo) {
            row[static_cast<std::size_t>(x)] += (hi - lo) * weight;
        }
    }
}

} // namespace

void Mask::Multiply(const Mask& other) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // Both combinations run over this mask's size and read other through At, so where
            // other is smaller it reads 0: Multiply clears those pixels and Subtract leaves them
            // unchanged.
            Ref(x, y) *= other.At(x, y);
        }
    }
}

void Mask::Subtract(const Mask& other) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            Ref(x, y) = std::max(0.0f, At(x, y) - other.At(x, y));
        }
    }
}

Mask Rasterise(const Path& path, int width, int height) {
    Mask mask(width, height);
    const std::vector<Edge> edges = EdgesOf(path);
    if (edges.empty() || width <= 0 || height <= 0) {
        return mask;
    }
    float top = edges.front().y0;
    float bottom = edges.front().y1;
    for (const Edge& e : edges) {
        top = std::min(top, e.y0);
        bottom = std::max(bottom, e.y1);
    }
    const int firstRow = std::max(0, static_cast<int>(std::floor(top)));
    // Rows come from the edges' top and bottom, rounded outward and clamped to the image, so
    // shapes partly off the image still rasterise.
    const int lastRow = std::min(height - 1, static_cast<int>(std::ceil(bottom)));

    std::vector<float> row(static_cast<std::size_t>(width));
    std::vector<Crossing> crossings;
    const float weight = 1.0f / SubRows;
    for (int y = firstRow; y <= lastRow; ++y) {
        std::fill(row.begin(), row.end(), 0.0f);
        for (int s = 0; s < SubRows; ++s) {
            // Samples are taken at sub-row centres. For example, s = 0 samples at y + 1/32.
            const float sy = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) * weight;
            crossings.clear();
            for (const Edge& e : edges) {
                // Each range is half-open, so a vertex shared by an edge ending and one starting
                // is counted once.
                if (sy >= e.y0 && sy < e.y1) {
                    const float t = (sy - e.y0) / (e.y1 - e.y0);
                    crossings.push_back({e.x0 + (e.x1 - e.x0) * t, e.winding});
                }
            }
            std::sort(crossings.begin(), crossings.end(),
                      [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
            int winding = 0;
            for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
                // Even-odd counts every crossing, while NonZero sums the signed windings. The span
                // from crossing i to crossing i + 1 is filled when the count after crossing i is
                // inside.
                winding += path.Rule() == FillRule::EvenOdd ? 1 : crossings[i].winding;
                const bool inside =
                    path.Rule() == FillRule::EvenOdd ? (winding & 1) != 0 : winding != 0;
                if (inside) {
                    AddSpan(row, crossings[i].x, crossings[i + 1].x, weight);
                }
            }
        }
        for (int x = 0; x < width; ++x) {
            // The sum of 16 weights of 1/16 can pass 1 only by float rounding, and the cap removes
            // that excess.
            mask.Ref(x, y) = std::min(1.0f, row[static_cast<std::size_t>(x)]);
        }
    }
    return mask;
}

} // namespace Art
