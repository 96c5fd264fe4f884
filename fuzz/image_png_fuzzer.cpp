// PNG files from the input: decoded through libpng and exercised, mask
// included; the size read from the header alone must be the decoded one.

#include "Common/Grafik/CFormatPNG.h"
#include "image_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int width = 0;
    int height = 0;
    const bool sized = NRV::Graphic::CFormatPNG::HeaderSize(data, size, width, height);
    std::unique_ptr<NRV::Graphic::ImageSet> set = NRV::Graphic::CFormatPNG::Decode(data, size);
    if (const NRV::Graphic::ImageData* image = ImageFuzz::FirstImage(set.get())) {
        if (!sized || width != image->Width() || height != image->Height()) {
            __builtin_trap();
        }
        ImageFuzz::Exercise(*image);
        if (const NRV::Graphic::ImageData* mask = set->Frames[0]->Layers[0]->Mask.get()) {
            if (mask->Width() != image->Width() || mask->Height() != image->Height()) {
                __builtin_trap();
            }
            ImageFuzz::Exercise(*mask);
        }
    }
    return 0;
}
