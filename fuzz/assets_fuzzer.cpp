// Feeds outside bytes to the asset project loader as a project file, then
// builds the framework's asset objects from whatever it stored and asks
// every accessor about the first assets of each kind, so a slip in the
// project reader or in the per-kind readers shows as a crash or a hang.

#include "assets/XAssetLoader.h"
#include "core/Environment.h"
#include "framework/FrameworkAssets.h"
#include "platform/DebugOutput.h"
#include "util/XML.h"
#include "util/XMLElement.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Zandrel::Asset;
using NRV::Strings::XML;
using NRV::Strings::XMLElement;

namespace {

// Text bases name files of the machine; the fuzzer must not open them.
void DropTextbases(XML& xml) {
    XMLElement* project = xml.FindElement("AssetProject");
    if (project == nullptr) {
        return;
    }
    for (std::size_t i = project->ChildCount(); i-- > 0;) {
        XMLElement* group = project->ChildAt(i);
        if (group->Attribute("Type") == "Textbase") {
            project->RemoveChild(group);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) {
        return 0;
    }
    NRV::DebugSettings::Instance().Flags = 0;
    XML xml;
    if (!xml.Parse(data, size)) {
        return 0;
    }
    DropTextbases(xml);

    NRV::Service::Environment registry;
    XAssetLoader loader;
    if (!loader.LoadDocument(xml)) {
        return 0;
    }
    int total = 0;
    for (int kind = AT_NONE; kind <= AT_VALUE_TABLE + 1; ++kind) {
        int count = loader.AssetCount(kind);
        total += count;
        if (count > 0 && loader.AssetElement(kind, -1) == nullptr) {
            std::abort();
        }
        for (int i = 0; i < count; ++i) {
            if (loader.AssetElement(kind, i) == nullptr ||
                loader.AssetName(kind, i) != loader.AssetAttribute(kind, i, "Name")) {
                std::abort();
            }
        }
    }
    if (total > 2000) {
        return 0;
    }

    {
        NRV::Gamebase::FrameworkAssets assets(registry, loader);
        if (!assets.BuildAssets()) {
            std::abort();
        }
        assets.StartTileAnimations();
        assets.AdvanceTileAnimations(16.7f);
        assets.AdvanceTileAnimations(1e9f);
        for (int kind : {AT_ANIMATION, AT_TILESET, AT_PARAMETER_TABLE, AT_VALUE_TABLE, AT_SPLINE,
                         AT_LAYERED_MAP}) {
            for (int i = 0; i < loader.AssetCount(kind) && i < 4; ++i) {
                std::string name = loader.AssetName(kind, i);
                Zandrel::Asset::tAnimationPos position = assets.AnimationPos(name);
                assets.AdvanceAnimationPos(position, 123.4f);
                assets.AnimationSection(position);
                assets.Tile(name, 0);
                assets.TileName(name, 1);
                assets.TileFlags(name, 0);
                assets.ParameterList(name, "Name");
                assets.ParameterList(name, 0);
                assets.ValueList(name, 0);
                assets.ValueListInt(name, 1);
                assets.Spline(name);
                assets.LayeredMapFile(name);
                assets.LayeredMapFile(i);
            }
        }
        assets.ReleaseFrameworkAssets();
    }
    if (loader.AssetCount(AT_ANIMATION) != 0) {
        std::abort();
    }
    return 0;
}
