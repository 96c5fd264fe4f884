// TGA files from the input: decoded, exercised and written back.

#include "Common/Grafik/CFormatTGA.h"
#include "image_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using NRV::Graphic::CFormatTGA;
    using NRV::Graphic::ImageData;
    std::unique_ptr<NRV::Graphic::ImageSet> set = CFormatTGA::Decode(data, size);
    if (const ImageData* image = ImageFuzz::FirstImage(set.get())) {
        ImageFuzz::Exercise(*image);
        // The lambda adapts the three-argument CFormatTGA::Encode to the two-argument call
        // RoundTrip makes, passing null for its middle argument.
        ImageFuzz::RoundTrip(
            *image,
            [](const ImageData& picture, std::vector<std::uint8_t>& out) {
                return CFormatTGA::Encode(picture, nullptr, out);
            },
            CFormatTGA::Decode);
    }
    return 0;
}
