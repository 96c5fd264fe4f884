#pragma once

// What an image file holds: frames of layers. Every loader of the program
// returns one frame with one layer; only the PNG loader fills the mask, an
// IDF_PALETTED8 picture holding one alpha byte per pixel. Each level owns
// what it holds, so destroying a set destroys everything in it.

#include "Common/Grafik/ImageData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace NRV::Graphic {

struct ImageLayer {
    std::unique_ptr<ImageData> Image;
    std::unique_ptr<ImageData> Mask; // or null
};

struct ImageFrame {
    std::vector<std::unique_ptr<ImageLayer>> Layers;
    std::uint32_t DisplayTime = 0; // milliseconds
};

struct ImageSet {
    std::vector<std::unique_ptr<ImageFrame>> Frames;

    // A set of one frame holding one layer.
    static std::unique_ptr<ImageSet> Single(std::unique_ptr<ImageData> image,
                                            std::unique_ptr<ImageData> mask = nullptr) {
        auto layer = std::make_unique<ImageLayer>();
        layer->Image = std::move(image);
        layer->Mask = std::move(mask);
        auto frame = std::make_unique<ImageFrame>();
        frame->Layers.push_back(std::move(layer));
        auto set = std::make_unique<ImageSet>();
        set->Frames.push_back(std::move(frame));
        return set;
    }
};

} // namespace NRV::Graphic
