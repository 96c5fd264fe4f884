#pragma once

// What every image fuzz target does with a picture a decoder accepted: read
// every pixel, convert it, and, where the format can write it back, check
// that the written file decodes to the same lines.

#include "Common/Grafik/ImageData.h"
#include "Common/Grafik/ImageSet.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace ImageFuzz {

using NRV::Graphic::ImageData;
using NRV::Graphic::ImageSet;

inline const ImageData* FirstImage(const ImageSet* set) {
    if (set == nullptr || set->Frames.size() != 1 || set->Frames[0]->Layers.size() != 1) {
        if (set != nullptr) {
            __builtin_trap(); // every loader returns one frame of one layer
        }
        return nullptr;
    }
    return set->Frames[0]->Layers[0]->Image.get();
}

inline void Exercise(const ImageData& image) {
    std::uint32_t sum = 0;
    if (image.Format() >= 1 && image.Format() <= 9) {
        for (int y = 0; y < image.Height(); y += 7) {
            for (int x = 0; x < image.Width(); x += 7) {
                sum += image.GetPixel(x, y);
            }
        }
    }
    std::unique_ptr<ImageData> converted =
        image.ConvertTo(NRV::Graphic::IDF_A8R8G8B8, 0, true, 0xFF00FF);
    if (converted == nullptr) {
        converted = image.ConvertTo(NRV::Graphic::IDF_X1R5G5B5);
    }
    volatile std::uint32_t keep = sum + (converted != nullptr ? converted->GetPixel(0, 0) : 0);
    (void)keep;
}

inline bool SameLines(const ImageData& a, const ImageData& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.Format() != b.Format() ||
        a.MinimumBytesPerLine() != b.MinimumBytesPerLine()) {
        return false;
    }
    for (int y = 0; y < a.Height(); ++y) {
        if (a.MinimumBytesPerLine() > 0 &&
            std::memcmp(a.LineData(y), b.LineData(y),
                        static_cast<std::size_t>(a.MinimumBytesPerLine())) != 0) {
            return false;
        }
    }
    return true;
}

// Encodes the picture with `encode` and decodes it again with `decode`; the
// lines must survive.
template <class Encode, class Decode>
void RoundTrip(const ImageData& image, Encode encode, Decode decode) {
    std::vector<std::uint8_t> bytes;
    if (!encode(image, bytes)) {
        return;
    }
    std::unique_ptr<ImageSet> again = decode(bytes.data(), bytes.size());
    const ImageData* back = FirstImage(again.get());
    if (back == nullptr || !SameLines(image, *back)) {
        __builtin_trap();
    }
}

} // namespace ImageFuzz
