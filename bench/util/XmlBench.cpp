// Parse time of a generated document of about 1 MB, shaped like the
// program's GUI documents and asset project (nested elements, several quoted
// attributes, entity references, comments), for our reader and for tinyxml2
// side by side. XmlParseAgainstTinyxml2 parses with both in every iteration
// and reports the ratio of our time to theirs as the counter
// "ours_per_tinyxml2" (below 1 means we are faster).

#include "util/XML.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <chrono>
#include <string>

namespace {

const std::string& Document() {
    static const std::string document = [] {
        std::string text =
            "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n<Project name=\"bench\">\r\n";
        int group = 0;
        while (text.size() < 1024 * 1024) {
            text += "  <!-- group " + std::to_string(group) + " -->\r\n";
            text += "  <Group id=\"" + std::to_string(group) + "\" kind='gui' visible=\"1\">\r\n";
            for (int i = 0; i < 20; ++i) {
                std::string n = std::to_string(i);
                text += "    <Button id=\"b" + n + "\" x=\"" + n + "0\" y='" + n +
                        "5' width=\"120\" height=\"24\" caption=\"Start &amp; go " + n +
                        "\">Press &lt;Enter&gt; to go</Button>\r\n";
                text += "    <Image file=\"gfx/tile" + n + ".png\" />\r\n";
            }
            text += "  </Group>\r\n";
            ++group;
        }
        text += "</Project>\r\n";
        return text;
    }();
    return document;
}

void XmlParse(benchmark::State& state) {
    const std::string& text = Document();
    for (auto _ : state) {
        NRV::Strings::XML xml;
        bool ok = xml.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(XmlParse)->Unit(benchmark::kMillisecond);

void Tinyxml2Parse(benchmark::State& state) {
    const std::string& text = Document();
    for (auto _ : state) {
        tinyxml2::XMLDocument xml;
        auto error = xml.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(error);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(Tinyxml2Parse)->Unit(benchmark::kMillisecond);

void XmlParseAgainstTinyxml2(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::string& text = Document();
    Clock::duration ours{};
    Clock::duration theirs{};
    for (auto _ : state) {
        auto start = Clock::now();
        {
            NRV::Strings::XML xml;
            bool ok = xml.Parse(text.data(), text.size());
            benchmark::DoNotOptimize(ok);
        }
        auto middle = Clock::now();
        {
            tinyxml2::XMLDocument xml;
            auto error = xml.Parse(text.data(), text.size());
            benchmark::DoNotOptimize(error);
        }
        auto end = Clock::now();
        ours += middle - start;
        theirs += end - middle;
    }
    state.counters["ours_per_tinyxml2"] =
        theirs.count() > 0 ? static_cast<double>(ours.count()) / static_cast<double>(theirs.count())
                           : 0.0;
}
BENCHMARK(XmlParseAgainstTinyxml2)->Unit(benchmark::kMillisecond);

} // namespace
