/*
 * Builds the framework's own asset objects and answers the game's by-name asset queries through
 * whichever loader is registered as the "AssetLoader" service. BuildAssets registers the loader
 * and reads the text database. For each built kind it then reads every asset element into a new
 * object, which built_ owns and the loader's slot points to. DetachBuilt undoes this by clearing
 * only the slots that still point at those objects, then deleting them. Every accessor goes
 * through Loader, which caches the cast of the service, and through Find, which either casts the
 * slot's object or asks it for a named part, and writes the accessor's error message when nothing
 * is found. Each built animation is copied into animations_, whose index becomes its id; tile
 * positions point into that list.
 */
#include "framework/FrameworkAssets.h"

#include "assets/AppPath.h"
#include "assets/FrameworkAssetObjects.h"
#include "assets/XAssetLoader.h"
#include "core/IEnvironment.h"
#include "platform/DebugOutput.h"
#include "util/FileStream.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <unordered_set>

namespace NRV::Gamebase {

using namespace Zandrel::Asset;

namespace {

constexpr const char* SERVICE_NAME = "AssetLoader";

// The kinds the framework builds, in the order their objects are released.
constexpr int BUILT_KINDS[] = {AT_SPLINE,  AT_LAYERED_MAP,     AT_ANIMATION,
                               AT_TILESET, AT_PARAMETER_TABLE, AT_VALUE_TABLE};

// No texture, at (0, 0), 0 x 0 pixels.
Zandrel::tImageSection EmptySection() {
    Zandrel::tImageSection section;
    section.Width = 0;
    section.Height = 0;
    section.Right = 0;
    section.Bottom = 0;
    return section;
}

} // namespace

// Uses the process-wide XAssetLoader::Instance() as the loader that BuildAssets registers.
FrameworkAssets::FrameworkAssets(IEnvironment& registry)
    : FrameworkAssets(registry, XAssetLoader::Instance()) {}

FrameworkAssets::FrameworkAssets(IEnvironment& registry, XAssetLoader& loader)
    : registry_(registry), loader_(loader) {}

FrameworkAssets::~FrameworkAssets() {
    // Clears the loader slots that still hold built objects before built_ frees them, so the
    // loader keeps no pointer to a deleted object; builtWith_ must still be alive at this point.
    DetachBuilt();
}

IAssetLoader* FrameworkAssets::Loader(const char* missingMessage) {
    // Built once, so the lookup that runs on every accessor call does not construct a new string
    // each time.
    static const std::string name = SERVICE_NAME;
    NRV::IService* service = registry_.GetService(name);
    // typeid of the dereferenced service gives its dynamic class, so a different service that
    // comes to live at a freed address is told apart from the old one.
    const std::type_info* serviceClass = service != nullptr ? &typeid(*service) : nullptr;
    // The dynamic_cast is redone only when the pointer or the class changes; a service that is not
    // an IAssetLoader caches null and is treated as no loader.
    if (service != lastService_ || serviceClass != lastClass_) {
        lastService_ = service;
        lastClass_ = serviceClass;
        lastLoader_ = dynamic_cast<IAssetLoader*>(service);
    }
    IAssetLoader* loader = lastLoader_;
    // With a null message a missing loader is silent; BuildAssets, the tile animation calls and
    // Section rely on this.
    if (loader == nullptr && missingMessage != nullptr) {
        NRV::Error("%s", missingMessage);
    }
    return loader;
}

template <typename T, typename Key, typename... Args>
T* FrameworkAssets::Find(int kind, const Key& key, const char* part, const char* missingService,
                         const char* missingAsset, Args... args) {
    IAssetLoader* loader = Loader(missingService);
    if (loader == nullptr) {
        return nullptr;
    }
    XAsset* asset = loader->AssetInfo(kind, key);
    T* found = nullptr;
    // Chosen at compile time: asset classes such as XAssetTileset are the slot's object itself,
    // while anything else (a section, a texture, an id) is a part the object hands out by name and
    // is cast to T without a check.
    if constexpr (std::is_base_of_v<XAsset, T>) {
        found = dynamic_cast<T*>(asset);
    } else if (asset != nullptr) {
        found = static_cast<T*>(asset->Get(part));
    }
    if (found == nullptr) {
        // Without arguments the message is passed as data under "%s", so a percent sign in it is
        // printed rather than read as a format.
        if constexpr (sizeof...(Args) == 0) {
            NRV::Error("%s", missingAsset);
        } else {
            NRV::Error(missingAsset, args...);
        }
    }
    return found;
}

XAsset* FrameworkAssets::Attach(IAssetLoader& loader, int kind, int index,
                                std::unique_ptr<XAsset> object) {
    XAsset* raw = object.get();
    // built_ takes ownership before the slot is set, so DetachBuilt can find every object that a
    // slot may point to.
    built_.push_back(std::move(object));
    loader.SetAssetInfo(kind, index, raw);
    return raw;
}

template <typename T, typename Made>
void FrameworkAssets::BuildAll(IAssetLoader& loader, int kind, Made made) {
    for (int i = 0; i < loader.AssetCount(kind); ++i) {
        auto object = std::make_unique<T>();
        // Each object reads the element with the same kind and index and is attached back to that
        // index, so the slot of asset i holds the object built from asset i.
        object->Read(*loader.AssetElement(kind, i));
        made(*object);
        Attach(loader, kind, i, std::move(object));
    }
}

bool FrameworkAssets::BuildAssets() {
    // Registers only when a different service sits under the name, so an existing registration of
    // this loader is left untouched.
    if (registry_.GetService(SERVICE_NAME) != &loader_) {
        registry_.SetService(SERVICE_NAME, &loader_);
    }
    IAssetLoader* loader = Loader(nullptr);
    if (loader == nullptr) {
        return false;
    }
    // Objects built into another loader are detached first; building again into the same loader
    // keeps the earlier objects in built_, while the new ones take over their slots.
    if (builtWith_ != nullptr && builtWith_ != loader) {
        DetachBuilt();
    }
    builtWith_ = loader;

    // Only the first Textbase asset is read; a missing file is reported, but the build goes on and
    // still returns true.
    if (loader->AssetCount(AT_TEXTBASE) > 0) {
        std::string file = loader->AssetAttribute(AT_TEXTBASE, 0, "File");
        IO::FileStream stream(AppPath("%s", file.c_str()), 1);
        if (stream.IsGood()) {
            textDatabase_.Load(stream);
        } else {
            NRV::Error("Framework::BuildAssets Textbase %s not found", file.c_str());
        }
    }
    auto nothing = [](auto&) {};
    BuildAll<XAssetSpline>(*loader, AT_SPLINE, nothing);
    BuildAll<XAssetLayeredMap>(*loader, AT_LAYERED_MAP, nothing);
    // The id is the animation's index before the push: with two animations already built, the
    // third gets AnimationId 2, and the copy stored in animations_ is what AdvanceAnimationPos
    // walks.
    BuildAll<XAssetAnimation>(*loader, AT_ANIMATION, [this](XAssetAnimation& animation) {
        animation.AnimationId = std::uint32_t(animations_.size());
        animations_.push_back(animation.Animation);
    });
    BuildAll<XAssetTileset>(*loader, AT_TILESET, nothing);
    BuildAll<XAssetValueList>(*loader, AT_PARAMETER_TABLE, nothing);
    BuildAll<XAssetValueTable>(*loader, AT_VALUE_TABLE, nothing);
    return true;
}

void FrameworkAssets::DetachBuilt() {
    // Only slots whose current object is one of ours are cleared, so an object that something else
    // attached to the same slot after the build stays attached.
    if (builtWith_ != nullptr && !built_.empty()) {
        std::unordered_set<const XAsset*> mine;
        for (const auto& object : built_) {
            mine.insert(object.get());
        }
        for (int kind : BUILT_KINDS) {
            for (int i = 0; i < builtWith_->AssetCount(kind); ++i) {
                if (mine.contains(builtWith_->AssetInfo(kind, i))) {
                    builtWith_->SetAssetInfo(kind, i, nullptr);
                }
            }
        }
    }
    // Runs even when there was no loader or nothing was built, so the owned objects are always
    // freed and the next build starts fresh.
    built_.clear();
    builtWith_ = nullptr;
}

void FrameworkAssets::ReleaseFrameworkAssets() {
    DetachBuilt();
    // Removes the service only when it is this loader, leaving a loader registered by something
    // else in place.
    if (registry_.GetService(SERVICE_NAME) == &loader_) {
        registry_.RemoveService(SERVICE_NAME);
    }
    // The loader's assets are released whether or not it was still registered.
    loader_.ReleaseAssets();
}

std::string FrameworkAssets::AnimationFrameName(const tAnimationPos& position) const {
    if (position.AnimationId >= animations_.size()) {
        return {};
    }
    const auto& frames = animations_[position.AnimationId].Frames;
    if (frames.empty()) {
        return {};
    }
    // An out-of-range frame reads as frame 0 without changing the position; AdvanceAnimationPos
    // resets it instead.
    std::size_t frame = position.Frame < frames.size() ? position.Frame : 0;
    return frames[frame].Section;
}

std::string FrameworkAssets::AdvanceAnimationPos(tAnimationPos& position,
                                                 float milliseconds) const {
    if (position.AnimationId >= animations_.size()) {
        return {};
    }
    const auto& frames = animations_[position.AnimationId].Frames;
    if (frames.empty()) {
        return {};
    }
    if (position.Frame >= frames.size()) {
        position.Frame = 0;
    }
    // A looping animation is cut down to at most two whole cycles first, so
    // a long pause or very short frames cannot keep the walk below going for
    // millions of frames, nor stall it where the remaining time is too large
    // for a frame's length to change it. The last cycles are walked frame
    // by frame, so the frame reached stays the same.
    double remaining = milliseconds;
    // cycle becomes the sum of all frame lengths, or 0 when any frame's length is 0 or less (or
    // NaN), because such a frame is never left and so no cycle repeats.
    double cycle = 0;
    for (const auto& frame : frames) {
        if (!(frame.Length > 0)) {
            cycle = 0;
            break;
        }
        cycle += frame.Length;
    }
    // The rest is taken by fmod, which is exact: subtracting a multiple of
    // the cycle rounds where the time is very many cycles long, and could
    // leave countless cycles to walk.
    if (cycle > 0 && std::isfinite(cycle) && remaining > 2 * cycle) {
        // Frames of 100 and 50 ms give a cycle of 150; 1000 ms becomes fmod(1000, 150) + 150 =
        // 250. From frame 0 at time 0, both 1000 and 250 end on frame 0 at time 100.
        remaining = std::fmod(remaining, cycle) + cycle;
    }
    while (remaining != 0) {
        float length = frames[position.Frame].Length;
        if (!(length > 0)) {
            break;
        }
        // Time that reaches a frame's end exactly stays in that frame; only time beyond it moves
        // on, carrying the rest over. At time 80 of a 100 ms frame, 30 ms leaves 10 ms for the
        // next frame, which starts at time 0.
        if (position.Time + remaining > length) {
            remaining -= double(length) - position.Time;
            // After the last frame the walk wraps to frame 0.
            position.Frame = position.Frame + 1 < frames.size() ? position.Frame + 1 : 0;
            position.Time = 0;
        } else {
            position.Time = float(position.Time + remaining);
            remaining = 0;
        }
    }
    return frames[position.Frame].Section;
}

FrameworkAssets::tImageSection FrameworkAssets::AnimationSection(const tAnimationPos& position) {
    return Section(AnimationFrameName(position));
}

void FrameworkAssets::StartTileAnimations() {
    IAssetLoader* loader = Loader(nullptr);
    if (loader == nullptr) {
        return;
    }
    // Every tileset is scanned on each call; slots that hold no XAssetTileset, including unbuilt
    // ones, are skipped.
    for (int i = 0; i < loader->AssetCount(AT_TILESET); ++i) {
        if (auto* tileset = dynamic_cast<XAssetTileset*>(loader->AssetInfo(AT_TILESET, i))) {
            for (tTile& tile : tileset->Tiles) {
                if (!tile.Animation.empty()) {
                    // Restarts the tile at frame 0, time 0 of the animation found by name; a name
                    // that is not found gives the default position after the error message.
                    tile.Position = AnimationPos(tile.Animation);
                }
            }
        }
    }
}

void FrameworkAssets::AdvanceTileAnimations(float milliseconds) {
    IAssetLoader* loader = Loader(nullptr);
    if (loader == nullptr) {
        return;
    }
    for (int i = 0; i < loader->AssetCount(AT_TILESET); ++i) {
        if (auto* tileset = dynamic_cast<XAssetTileset*>(loader->AssetInfo(AT_TILESET, i))) {
            for (tTile& tile : tileset->Tiles) {
                if (!tile.Animation.empty()) {
                    // The returned frame name is dropped; Tile reads the position again when the
                    // tile is asked for.
                    AdvanceAnimationPos(tile.Position, milliseconds);
                }
            }
        }
    }
}

std::string FrameworkAssets::ParameterList(const std::string& list, const std::string& key) {
    auto* values = Find<XAssetValueList>(
        AT_PARAMETER_TABLE, list, nullptr, "Framework::ParameterList Missing AssetLoader Service",
        "Framework::ParameterList ValueList %s not found", list.c_str());
    if (values == nullptr) {
        return {};
    }
    // A key that is not in the list gives "" without a message, unlike a missing list.
    auto it = values->Values.find(key);
    return it == values->Values.end() ? std::string() : it->second;
}

std::string FrameworkAssets::ParameterList(const std::string& list, int index) {
    auto* values = Find<XAssetValueList>(
        AT_PARAMETER_TABLE, list, nullptr, "Framework::ParameterList Missing AssetLoader Service",
        "Framework::ParameterList ValueList %s not found", list.c_str());
    if (values == nullptr || index < 0 || std::size_t(index) >= values->Values.size()) {
        return {};
    }
    // std::next steps index entries from the smallest key, so the cost grows with the index.
    return std::next(values->Values.begin(), index)->first;
}

int FrameworkAssets::ParameterListCount(const std::string& list) {
    auto* values =
        Find<XAssetValueList>(AT_PARAMETER_TABLE, list, nullptr,
                              "Framework::ParameterListCount Missing AssetLoader Service",
                              "Framework::ParameterListCount ValueList %s not found", list.c_str());
    return values == nullptr ? 0 : int(values->Values.size());
}

std::string FrameworkAssets::ValueList(const std::string& table, int index) {
    auto* values = Find<XAssetValueTable>(
        AT_VALUE_TABLE, table, nullptr, "Framework::ValueList Missing AssetLoader Service",
        "Framework::ValueList ValueList %s not found", table.c_str());
    if (values == nullptr || index < 0 || std::size_t(index) >= values->Values.size()) {
        return {};
    }
    return values->Values[std::size_t(index)];
}

int FrameworkAssets::ValueListInt(const std::string& table, int index) {
    return ParseDecimal(ValueList(table, index));
}

int FrameworkAssets::ValueTableCount(const std::string& table) {
    auto* values = Find<XAssetValueTable>(
        AT_VALUE_TABLE, table, nullptr, "Framework::ValueTableCount Missing AssetLoader Service",
        "Framework::ValueTableCount ValueList %s not found", table.c_str());
    return values == nullptr ? 0 : int(values->Values.size());
}

std::string FrameworkAssets::LayeredMapFile(int index) {
    auto* map = Find<XAssetLayeredMap>(AT_LAYERED_MAP, index, nullptr,
                                       "Framework::LayeredMapFile Missing AssetLoader Service",
                                       "Framework::LayeredMapFile Map not found");
    return map == nullptr ? std::string() : map->DataFile;
}

std::string FrameworkAssets::LayeredMapName(int index) {
    // Reported under LayeredMapFile, as the shell always has.
    auto* map = Find<XAssetLayeredMap>(AT_LAYERED_MAP, index, nullptr,
                                       "Framework::LayeredMapFile Missing AssetLoader Service",
                                       "Framework::LayeredMapFile Map not found");
    return map == nullptr ? std::string() : map->Name;
}

std::string FrameworkAssets::LayeredMapFile(const std::string& name) {
    // Searches by name here instead of through Find, so only a missing loader is reported; a name
    // that matches no map gives "" silently.
    IAssetLoader* loader = Loader("Framework::LayeredMapFile Missing AssetLoader Service");
    if (loader == nullptr) {
        return {};
    }
    for (int i = 0; i < loader->AssetCount(AT_LAYERED_MAP); ++i) {
        auto* map = dynamic_cast<XAssetLayeredMap*>(loader->AssetInfo(AT_LAYERED_MAP, i));
        if (map != nullptr && map->Name == name) {
            return map->DataFile;
        }
    }
    return {};
}

int FrameworkAssets::LayeredMapCount() {
    IAssetLoader* loader = Loader("Framework::LayeredMapCount Missing AssetLoader Service");
    return loader == nullptr ? 0 : loader->AssetCount(AT_LAYERED_MAP);
}

FrameworkAssets::tImageSection FrameworkAssets::Section(const std::string& name) {
    // With no service message a missing loader is silent here; only a missing section is reported,
    // and both cases give the empty section.
    auto* section = Find<tImageSection>(AT_IMAGE_SECTION, name, "Section", nullptr,
                                        "XFrameApp::Section Section (%s) not found", name.c_str());
    return section == nullptr ? EmptySection() : *section;
}

Zandrel::XTexture* FrameworkAssets::Texture(const std::string& name) {
    return Find<Zandrel::XTexture>(AT_IMAGE, name, "Texture",
                                   "XFrameApp::Texture No AssetLoader found",
                                   "XFrameApp::Texture Texture %s not found", name.c_str());
}

Zandrel::XFont* FrameworkAssets::Font(const std::string& name) {
    return Find<Zandrel::XFont>(AT_FONT, name, "Font", "XFrameApp::Font No AssetLoader found",
                                "XFrameApp::Font Font %s not found", name.c_str());
}

std::intptr_t FrameworkAssets::Sound(const std::string& name) {
    auto* handle =
        Find<std::intptr_t>(AT_SOUND, name, "Sound", "XFrameApp::Sound No AssetLoader found",
                            "XFrameApp::Sound Sound %s not found", name.c_str());
    // A missing sound gives handle 0.
    return handle == nullptr ? 0 : *handle;
}

void* FrameworkAssets::VertexBuffer(const std::string& name) {
    // VertexBuffer and Mesh read different parts of the same AT_MESH asset.
    return Find<void>(AT_MESH, name, "VertexBuffer", "XFrameApp::VertexBuffer No AssetLoader found",
                      "XFrameApp::VertexBuffer VertexBuffer %s not found", name.c_str());
}

void* FrameworkAssets::Mesh(const std::string& name) {
    return Find<void>(AT_MESH, name, "Mesh", "XFrameApp::Mesh No AssetLoader found",
                      "XFrameApp::Mesh Mesh %s not found", name.c_str());
}

tBoundingBox FrameworkAssets::MeshBounds(const std::string& name) {
    auto* box = Find<tBoundingBox>(AT_MESH, name, "BoundingBox",
                                   "XFrameApp::MeshBounds No AssetLoader found",
                                   "XFrameApp::MeshBounds MeshBounds %s not found", name.c_str());
    return box == nullptr ? tBoundingBox{} : *box;
}

tSpline FrameworkAssets::Spline(const std::string& name) {
    auto* spline =
        Find<tSpline>(AT_SPLINE, name, "Spline", "XFrameApp::Spline No AssetLoader found",
                      "XFrameApp::Spline Spline %s not found", name.c_str());
    return spline == nullptr ? tSpline{} : *spline;
}

FrameworkAssets::tImageSection FrameworkAssets::Tile(const std::string& tileset, int index) {
    auto* tiles = Find<XAssetTileset>(AT_TILESET, tileset, nullptr,
                                      "CXFrameApp::Tile Missing AssetLoader Service",
                                      "CXFrameApp::Tile Tileset %s not found", tileset.c_str());
    if (tiles == nullptr) {
        return EmptySection();
    }
    // A bad index is reported separately from a missing tileset, naming the index.
    if (index < 0 || std::size_t(index) >= tiles->Tiles.size()) {
        NRV::Error("CXFrameApp::Tile Tile %d not found", index);
        return EmptySection();
    }
    const tTile& tile = tiles->Tiles[std::size_t(index)];
    // An animated tile shows the section of the frame its Position stands on, as moved by
    // AdvanceTileAnimations.
    return tile.Animation.empty() ? Section(tile.Section) : AnimationSection(tile.Position);
}

std::string FrameworkAssets::TileName(const std::string& tileset, int index) {
    auto* tiles = Find<XAssetTileset>(AT_TILESET, tileset, nullptr,
                                      "CXFrameApp::TileName Missing AssetLoader Service",
                                      "CXFrameApp::TileName Tileset %s not found", tileset.c_str());
    if (tiles == nullptr || index < 0 || std::size_t(index) >= tiles->Tiles.size()) {
        return {};
    }
    return tiles->Tiles[std::size_t(index)].Section;
}

int FrameworkAssets::TilesetCount(const std::string& tileset) {
    auto* tiles = Find<XAssetTileset>(
        AT_TILESET, tileset, nullptr, "CXFrameApp::TilesetCount Missing AssetLoader Service",
        "CXFrameApp::TilesetCount Tileset %s not found", tileset.c_str());
    return tiles == nullptr ? 0 : int(tiles->Tiles.size());
}

int FrameworkAssets::TileFlags(const std::string& tileset, int index) {
    // A missing tileset is reported with the tile's index, as the shell
    // always has.
    auto* tiles = Find<XAssetTileset>(AT_TILESET, tileset, nullptr,
                                      "CXFrameApp::TileFlags Missing AssetLoader Service",
                                      "CXFrameApp::TileFlags Tile %d not found", index);
    if (tiles == nullptr || index < 0 || std::size_t(index) >= tiles->Tiles.size()) {
        return 0;
    }
    return tiles->Tiles[std::size_t(index)].Flags;
}

FrameworkAssets::tAnimation FrameworkAssets::Animation(const std::string& name) {
    auto* animation = Find<tAnimation>(
        AT_ANIMATION, name, "Animation", "CXFrameApp::Animation Missing AssetLoader Service",
        "CXFrameApp::Animation Animation %s not found", name.c_str());
    return animation == nullptr ? tAnimation{} : *animation;
}

FrameworkAssets::tAnimationPos FrameworkAssets::AnimationPos(const std::string& name) {
    // Reads the AnimationID part, which BuildAssets set to the animation's index in animations_.
    auto* id = Find<std::uint32_t>(
        AT_ANIMATION, name, "AnimationID", "CXFrameApp2d::AnimationPos Missing AssetLoader Service",
        "CXFrameApp2d::AnimationPos Animation %s not found", name.c_str());
    if (id == nullptr) {
        return {};
    }
    return {*id, 0, 0};
}

} // namespace NRV::Gamebase
