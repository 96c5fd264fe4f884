// IGF files from the input: decoded, exercised and written back.

#include "Common/Grafik/CFormatIGF.h"
#include "image_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using NRV::Graphic::CFormatIGF;
    std::unique_ptr<NRV::Graphic::ImageSet> set = CFormatIGF::Decode(data, size);
    if (const NRV::Graphic::ImageData* image = ImageFuzz::FirstImage(set.get())) {
        ImageFuzz::Exercise(*image);
        ImageFuzz::RoundTrip(*image, CFormatIGF::Encode, CFormatIGF::Decode);
    }
    return 0;
}
