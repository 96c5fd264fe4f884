/*
 * Compares a screenshot with a reference picture. Both are loaded with the project's image
 * manager. An unreadable file or a size mismatch is reported through the problem text. Otherwise
 * every pixel in the region, cut to the picture, is checked, and a pixel counts as differing when
 * its largest channel difference exceeds the tolerance. Within then compares that count with the
 * allowed share of all pixels, and Describe turns either outcome into a message.
 */
#include "ScreenCompare.h"

#include "Common/Grafik/ImageData.h"
#include "Common/Grafik/ImageFormatManager.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace E2E {

namespace {

using NRV::Graphic::ImageData;

// GetPixel reads every depth a screenshot or reference is stored in.
std::unique_ptr<ImageData> LoadPicture(const std::string& fileName) {
    // A file that cannot be read yields null, which CompareScreens reports as a problem.
    return NRV::Graphic::ImageFormatManager::Instance().LoadImage(fileName);
}

// Only the low three bytes are compared, so the top byte plays no part; 0x001E00 against 0 gives
// 30.
int ChannelDifference(std::uint32_t a, std::uint32_t b) {
    int largest = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int difference = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        largest = std::max(largest, difference);
    }
    return largest;
}

} // namespace

bool ScreenDifference::Within(const ScreenTolerance& tolerance) const {
    // With 100 pixels and a share of 0.01, one differing pixel passes and two fail. The max keeps
    // an empty region from scaling by zero.
    return problem.empty() &&
           double(differingPixels) <= tolerance.share * double(std::max(totalPixels, 1L));
}

std::string ScreenDifference::Describe() const {
    if (!problem.empty()) {
        return problem;
    }
    std::ostringstream text;
    text << differingPixels << " of " << totalPixels
         << " pixels differ; largest channel difference " << largestChannelDifference;
    return text.str();
}

ScreenDifference CompareScreens(const std::string& actualFile, const std::string& referenceFile,
                                const ScreenTolerance& tolerance, const ScreenRegion& region) {
    ScreenDifference result;
    std::unique_ptr<ImageData> actual = LoadPicture(actualFile);
    std::unique_ptr<ImageData> reference = LoadPicture(referenceFile);
    // Both files are loaded first, and a failed screenshot is reported before a failed reference.
    if (actual == nullptr) {
        result.problem = "cannot read the screenshot " + actualFile;
        return result;
    }
    if (reference == nullptr) {
        result.problem = "cannot read the reference " + referenceFile +
                         " (TINMARCH_UPDATE_REFERENCES=1 writes it)";
        return result;
    }
    if (actual->Width() != reference->Width() || actual->Height() != reference->Height()) {
        std::ostringstream text;
        text << "the screenshot is " << actual->Width() << "x" << actual->Height()
             << ", the reference " << reference->Width() << "x" << reference->Height();
        result.problem = text.str();
        return result;
    }
    // The default INT_MAX right and bottom are cut to the picture's width and height. A region
    // with right at or left of left gives no pixels.
    const int left = std::max(region.left, 0);
    const int top = std::max(region.top, 0);
    const int right = std::min(region.right, actual->Width());
    const int bottom = std::min(region.bottom, actual->Height());
    // The product is taken in long to avoid int overflow.
    result.totalPixels = long(std::max(right - left, 0)) * std::max(bottom - top, 0);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const int difference =
                ChannelDifference(actual->GetPixel(x, y), reference->GetPixel(x, y));
            result.largestChannelDifference = std::max(result.largestChannelDifference, difference);
            // The test is strictly greater, so a difference equal to the tolerance (32) still
            // matches.
            if (difference > tolerance.channel) {
                ++result.differingPixels;
            }
        }
    }
    return result;
}

} // namespace E2E
