// Bitmap files from the input: decoded, exercised and written back.

#include "Common/Grafik/CFormatBMP.h"
#include "image_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using NRV::Graphic::CFormatBMP;
    std::unique_ptr<NRV::Graphic::ImageSet> set = CFormatBMP::Decode(data, size);
    if (const NRV::Graphic::ImageData* image = ImageFuzz::FirstImage(set.get())) {
        ImageFuzz::Exercise(*image);
        ImageFuzz::RoundTrip(*image, CFormatBMP::Encode, CFormatBMP::Decode);
    }
    return 0;
}
