// Anti-aliased coverage of a path: for every pixel the fraction of its area the
// path covers, 0..1. Coverage is exact horizontally and sampled on 16 sub-rows
// vertically, which is smooth at every angle for images of this size.
#pragma once

#include "Path.h"

#include <vector>

namespace Art {

class Mask {
public:
    Mask() = default;
    Mask(int width, int height, float value = 0.0f)
        : width_(width), height_(height),
          values_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), value) {}

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Outside the mask reads as 0.
    float At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) {
            return 0.0f;
        }
        return values_[Index(x, y)];
    }
    float& Ref(int x, int y) { return values_[Index(x, y)]; }

    // Combinations used for clipping: intersection and difference.
    void Multiply(const Mask& other);
    void Subtract(const Mask& other);

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<float> values_;
};

Mask Rasterise(const Path& path, int width, int height);

} // namespace Art
