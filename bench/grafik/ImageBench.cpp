// Decoding speed of the image codecs per megapixel, beside stb_image on the
// same files. Each codec has three benchmarks: ours, stb_image's, and one
// that runs both in turn and reports ours / stb as "ratio" (below 1 means
// ours is faster).

#include "Common/Grafik/CFormatBMP.h"
#include "Common/Grafik/CFormatPNG.h"
#include "Common/Grafik/CFormatTGA.h"
#include "tests/Common/Grafik/PngWriter.h"

#include <benchmark/benchmark.h>
#include <stb/stb_image.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace NRV::Graphic;
using Bytes = std::vector<std::uint8_t>;

// SIDE * SIDE is 1,048,576 pixels, so each decode counts as 1.048576 megapixels in
// SetPerMegapixel, not exactly one.
constexpr int SIDE = 1024; // one megapixel

// Smooth gradients with some texture, so PNG compresses as it would on
// game art rather than on noise or flat colour.
ImageData Picture() {
    ImageData image;
    image.CreateData(SIDE, SIDE, IDF_R8G8B8);
    std::uint32_t seed = 12345;
    for (int y = 0; y < SIDE; ++y) {
        std::uint8_t* line = image.LineData(y);
        for (int x = 0; x < SIDE; ++x) {
            // Linear congruential step: the multiply and add wrap modulo 2^32 through unsigned
            // overflow, and bits 24 to 26 give a grain of 0 to 7.
            seed = seed * 1664525u + 1013904223u;
            std::uint8_t grain = static_cast<std::uint8_t>((seed >> 24) & 7);
            // The cast keeps the low byte, so x / 4 + grain can wrap: x = 1023 with grain 7 gives
            // 262, which is stored as 6.
            line[3 * x] = static_cast<std::uint8_t>(x / 4 + grain);
            line[3 * x + 1] = static_cast<std::uint8_t>(y / 4 + grain);
            line[3 * x + 2] = static_cast<std::uint8_t>((x + y) / 8);
        }
    }
    return image;
}

const Bytes& BmpFile() {
    // The file is encoded once, on the first call, and kept for the rest of the program; each
    // benchmark calls this before its timed loop, so encoding never enters the timings.
    static Bytes bytes = [] {
        Bytes out;
        CFormatBMP::Encode(Picture(), out);
        return out;
    }();
    return bytes;
}

const Bytes& TgaFile() {
    static Bytes bytes = [] {
        Bytes out;
        CFormatTGA::Encode(Picture(), nullptr, out);
        return out;
    }();
    return bytes;
}

const Bytes& PngFile() {
    static Bytes bytes = [] {
        ImageData picture = Picture();
        GrafikTest::PngSpec spec;
        spec.width = SIDE;
        spec.height = SIDE;
        spec.colourType = PNG_COLOR_TYPE_RGB;
        // Each pixel's three bytes go in reverse order, and rows are packed with no padding at
        // 3,072 bytes each.
        for (int y = 0; y < SIDE; ++y) {
            const std::uint8_t* line = picture.LineData(y);
            for (int x = 0; x < SIDE; ++x) {
                spec.rows.insert(spec.rows.end(), {line[3 * x + 2], line[3 * x + 1], line[3 * x]});
            }
        }
        return GrafikTest::EncodePng(spec);
    }();
    return bytes;
}

using Decoder = std::unique_ptr<ImageSet> (*)(const std::uint8_t*, std::size_t);

// Aborting on a null set ends the run rather than timing a failing decoder; the read below needs
// at least one frame with one layer.
void DecodeOurs(const Bytes& file, Decoder decode) {
    std::unique_ptr<ImageSet> set = decode(file.data(), file.size());
    if (set == nullptr) {
        std::abort();
    }
    benchmark::DoNotOptimize(set->Frames[0]->Layers[0]->Image->Data());
}

void DecodeStb(const Bytes& file) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument 0 asks stb_image for the file's own channel count, so no conversion is
    // added to its time.
    stbi_uc* pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width,
                                            &height, &channels, 0);
    if (pixels == nullptr) {
        std::abort();
    }
    benchmark::DoNotOptimize(pixels);
    // Freeing inside the timed call matches DecodeOurs, whose unique_ptr frees its set on return.
    stbi_image_free(pixels);
}

void SetPerMegapixel(benchmark::State& state) {
    // The value is multiplied by the iterations and divided by the elapsed time: 200 decodes in 2
    // s give 104.9 MP/s.
    state.counters["MP/s"] =
        benchmark::Counter(SIDE * SIDE / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// The file getter and the decoder are template arguments, so each instantiation is its own
// benchmark function with both fixed at compile time.
template <const Bytes& (*FILE_OF)(), Decoder DECODE>
void Ours(benchmark::State& state) {
    const Bytes& file = FILE_OF();
    for (auto _ : state) {
        DecodeOurs(file, DECODE);
    }
    SetPerMegapixel(state);
}

template <const Bytes& (*FILE_OF)()>
void Stb(benchmark::State& state) {
    const Bytes& file = FILE_OF();
    for (auto _ : state) {
        DecodeStb(file);
    }
    SetPerMegapixel(state);
}

template <const Bytes& (*FILE_OF)(), Decoder DECODE>
void Ratio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const Bytes& file = FILE_OF();
    Clock::duration ours{};
    Clock::duration stb{};
    // Both decoders run in each iteration, ours first, so drift in the machine weighs on both sums
    // alike.
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        DecodeOurs(file, DECODE);
        Clock::time_point middle = Clock::now();
        DecodeStb(file);
        ours += middle - start;
        stb += Clock::now() - middle;
    }
    // Ours at 8 ms and stb at 10 ms, summed over the run, give 0.8; if no stb time was measured
    // the counter is 0.
    state.counters["ratio"] =
        stb.count() > 0 ? static_cast<double>(ours.count()) / static_cast<double>(stb.count())
                        : 0.0;
}

BENCHMARK(Ours<PngFile, CFormatPNG::Decode>)
    ->Name("ImageDecode/PNG/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Stb<PngFile>)->Name("ImageDecode/PNG/stb_image")->Unit(benchmark::kMillisecond);
BENCHMARK(Ratio<PngFile, CFormatPNG::Decode>)
    ->Name("ImageDecode/PNG/ratio")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Ours<TgaFile, CFormatTGA::Decode>)
    ->Name("ImageDecode/TGA/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Stb<TgaFile>)->Name("ImageDecode/TGA/stb_image")->Unit(benchmark::kMillisecond);
BENCHMARK(Ratio<TgaFile, CFormatTGA::Decode>)
    ->Name("ImageDecode/TGA/ratio")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Ours<BmpFile, CFormatBMP::Decode>)
    ->Name("ImageDecode/BMP/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Stb<BmpFile>)->Name("ImageDecode/BMP/stb_image")->Unit(benchmark::kMillisecond);
BENCHMARK(Ratio<BmpFile, CFormatBMP::Decode>)
    ->Name("ImageDecode/BMP/ratio")
    ->Unit(benchmark::kMillisecond);

} // namespace
