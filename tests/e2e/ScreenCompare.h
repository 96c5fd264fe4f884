#pragma once

// Compares a screenshot with a reference picture, loosely enough that the
// small differences between compilers (a gradient rounded one step the other
// way, a moving sprite a pixel off) pass and a broken screen does not.

#include <climits>
#include <string>

namespace E2E {

struct ScreenTolerance {
    // A pixel differs when one of its channels differs by more than this.
    int channel = 32;
    // The comparison fails when more than this share of pixels differs.
    double share = 0.01;
};

struct ScreenDifference {
    // Empty when both pictures were read and have the same size.
    std::string problem;
    long differingPixels = 0;
    long totalPixels = 0;
    int largestChannelDifference = 0;

    bool Within(const ScreenTolerance& tolerance) const;
    std::string Describe() const;
};

// The part of the pictures compared: pixels from left/top up to, not
// including, right/bottom; cut to the pictures. The whole picture by default.
struct ScreenRegion {
    int left = 0;
    int top = 0;
    int right = INT_MAX;
    int bottom = INT_MAX;
};

// Reads both files with the project's image codecs.
ScreenDifference CompareScreens(const std::string& actualFile, const std::string& referenceFile,
                                const ScreenTolerance& tolerance, const ScreenRegion& region = {});

} // namespace E2E
