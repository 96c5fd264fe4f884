// Reading a generated asset project the size of the game's (about 400
// assets: images, sections, animations with frames, sounds, tilesets and
// parameter tables). AssetProjectLoad parses the text and fills the loader;
// AssetProjectParseOnly parses the same text without the loader, so the two
// show what the loader adds to the XML reader (compare the bytes per second
// with util's XmlParse as well).

#include "assets/XAssetLoader.h"
#include "util/XML.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Built once on first call and shared by both benchmarks: 8 images, 240 sections, 60 animations,
// 20 sounds, 60 parameter tables and one tileset, 389 assets in all, with CRLF line ends.
const std::string& Project() {
    static const std::string project = [] {
        std::string text = "<?xml version=\"1.0\"?>\r\n<AssetProject>\r\n";
        text += "  <AssetGroup Type=\"Image\">\r\n";
        for (int i = 0; i < 8; ++i) {
            std::string n = std::to_string(i);
            text += "    <Image Name=\"sheet" + n + "\" File=\"gfx/sheet" + n + ".png\"/>\r\n";
        }
        text += "  </AssetGroup>\r\n  <AssetGroup Type=\"ImageSection\">\r\n";
        for (int i = 0; i < 240; ++i) {
            std::string n = std::to_string(i);
            // Sections lie on a grid of 68-pixel steps offset by 2, seven to a row: section 9 is
            // at X 2*68+2 = 138, Y 1*68+2 = 70, 64 by 64.
            text += "    <Section Name=\"Tile.Section." + n + "\" Image=\"sheet" +
                    std::to_string(i % 8) + "\" X=\"" + std::to_string(i % 7 * 68 + 2) + "\" Y=\"" +
                    std::to_string(i / 7 * 68 + 2) + "\" W=\"64\" H=\"64\"/>\r\n";
        }
        text += "  </AssetGroup>\r\n  <AssetGroup Type=\"Animation\">\r\n";
        for (int i = 0; i < 60; ++i) {
            text += "    <Animation Name=\"Unit.Anim." + std::to_string(i) + "\">\r\n";
            // Animation i uses sections 4i to 4i+7, so neighbouring animations share four
            // sections; animation 1 uses 4 to 11.
            for (int f = 0; f < 8; ++f) {
                text += "      <Frame Section=\"Tile.Section." + std::to_string(i * 4 + f) +
                        "\" Length=\"80\"/>\r\n";
            }
            text += "    </Animation>\r\n";
        }
        text += "  </AssetGroup>\r\n  <AssetGroup Type=\"Sound\">\r\n";
        for (int i = 0; i < 20; ++i) {
            std::string n = std::to_string(i);
            text += "    <Sound Name=\"Sound" + n + "\" File=\"sounds/s" + n + ".wav\"/>\r\n";
        }
        text += "  </AssetGroup>\r\n  <AssetGroup Type=\"ParameterTable\">\r\n";
        for (int i = 0; i < 60; ++i) {
            text += "    <Table Name=\"Unit.Kind." + std::to_string(i) + "\">\r\n";
            // Every table holds the same five keys, each with the value 12.
            for (const char* key : {"Bounds.L", "Bounds.T", "Bounds.W", "Bounds.H", "Animation"}) {
                text += std::string("      <Value Name=\"") + key + "\" Value=\"12\"/>\r\n";
            }
            text += "    </Table>\r\n";
        }
        text += "  </AssetGroup>\r\n  <AssetGroup Type=\"Tileset\">\r\n    <Tileset "
                "Name=\"Level\">\r\n";
        // One Tileset asset with 26 tiles whose Type is their own index.
        for (int i = 0; i < 26; ++i) {
            text += "      <Tile Section=\"Tile.Section." + std::to_string(i) + "\" Type=\"" +
                    std::to_string(i) + "\"/>\r\n";
        }
        text += "    </Tileset>\r\n  </AssetGroup>\r\n</AssetProject>\r\n";
        return text;
    }();
    return project;
}

void AssetProjectLoad(benchmark::State& state) {
    const std::string& text = Project();
    for (auto _ : state) {
        NRV::Strings::XML xml;
        // A fresh loader each iteration instead of Instance(), so every pass starts empty and its
        // destructor's release, with nothing attached and so nothing reported, falls inside the
        // timing.
        Zandrel::Asset::XAssetLoader loader;
        // LoadDocument runs only when parsing succeeded; either failure leaves ok false.
        bool ok = xml.Parse(text.data(), text.size()) && loader.LoadDocument(xml);
        benchmark::DoNotOptimize(ok);
    }
    // Throughput counts the whole text once per iteration.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(AssetProjectLoad)->Unit(benchmark::kMicrosecond);

// Same text and parse as AssetProjectLoad without the loader, so the gap between the two is the
// loader's own cost.
void AssetProjectParseOnly(benchmark::State& state) {
    const std::string& text = Project();
    for (auto _ : state) {
        NRV::Strings::XML xml;
        bool ok = xml.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(AssetProjectParseOnly)->Unit(benchmark::kMicrosecond);

} // namespace
