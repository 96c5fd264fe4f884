#pragma once

// The framework's side of the assets: the objects it builds from the asset
// project (animations, splines, tilesets, layered maps, parameter and value
// tables), the text database read from the "Textbase" asset, the animation
// list, and the accessors through which the game asks for assets by name.
// The shell makes it part of the application object and calls BuildAssets
// once the window exists, StartTileAnimations right after, and
// AdvanceTileAnimations once a frame.
//
// Every accessor looks the service "AssetLoader" up in the registry on each
// call. A failed lookup returns the empty result (empty section, null, 0,
// "", empty record) and writes an error message naming the accessor the way
// the game's shell names it ("XFrameApp::Section ...", "CXFrameApp::Tile
// ...", "Framework::ParameterList ..."). Media assets (images, sections,
// fonts, sounds, meshes) are read from the objects the plug-ins attach
// (assets/MediaAssets.h); the game uses no meshes, so without a mesh object
// the mesh accessors report the mesh missing.
//
// Ownership: the objects BuildAssets builds belong to this class; they stay
// attached to their assets until ReleaseFrameworkAssets or destruction. The
// loader that was registered when building must outlive this object.
//
// Main thread only.

#include "assets/AssetRecords.h"
#include "framework/Database.h"
#include "plugins/RenderTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace NRV {
class IEnvironment;
class IService;
} // namespace NRV
namespace Zandrel::Asset {
class IAssetLoader;
class XAsset;
class XAssetLoader;
class XAssetTileset;
} // namespace Zandrel::Asset

namespace NRV::Gamebase {

class FrameworkAssets {
public:
    using tAnimation = Zandrel::Asset::tAnimation;
    using tAnimationPos = Zandrel::Asset::tAnimationPos;
    using tImageSection = Zandrel::tImageSection;

    // The loader is registered in that registry as "AssetLoader" by
    // BuildAssets; by default the process-wide one.
    explicit FrameworkAssets(IEnvironment& registry);
    FrameworkAssets(IEnvironment& registry, Zandrel::Asset::XAssetLoader& loader);
    // Detaches whatever it built that is still attached.
    ~FrameworkAssets();
    FrameworkAssets(const FrameworkAssets&) = delete;
    FrameworkAssets& operator=(const FrameworkAssets&) = delete;

    // Registers the loader as "AssetLoader", loads the text database from the
    // first Textbase asset's "File" (relative to the program's folder) and
    // builds and attaches the objects of the kinds Spline, Layered Map,
    // Animation, Tileset, ParameterTable and ValueTable. False when no
    // loader is registered afterwards. Building again appends a second set
    // of animations with new ids.
    bool BuildAssets();
    // Detaches and deletes every object it built, removes the service
    // "AssetLoader" (when it is this loader) and releases the loader's
    // assets.
    void ReleaseFrameworkAssets();

    // Every animated tile of every tileset starts its animation.
    void StartTileAnimations();
    // Every animated tile of every tileset moves on by that many ms.
    void AdvanceTileAnimations(float milliseconds);

    Database::Database& TextDatabase() { return textDatabase_; }
    // An animation's id is its index here.
    const std::vector<tAnimation>& Animations() const { return animations_; }

    // Moves the position on by that many milliseconds and gives the section
    // name of the frame it then stands on; "" when the position names no
    // animation with frames. A frame of length 0 or less is never left.
    std::string AdvanceAnimationPos(tAnimationPos& position, float milliseconds) const;
    std::string AnimationFrameName(const tAnimationPos& position) const;
    tImageSection AnimationSection(const tAnimationPos& position);

    // Framework accessors.
    std::string ParameterList(const std::string& list, const std::string& key);
    // The key at that index, keys in ascending order; "" out of range.
    std::string ParameterList(const std::string& list, int index);
    int ParameterListCount(const std::string& list);
    std::string ValueList(const std::string& table, int index);
    // The value read as a decimal integer; 0 when it is not a number.
    int ValueListInt(const std::string& table, int index);
    int ValueTableCount(const std::string& table);
    std::string LayeredMapFile(int index);
    std::string LayeredMapName(int index);
    // The data file of the first layered map with exactly that name, or "".
    std::string LayeredMapFile(const std::string& name);
    int LayeredMapCount();

    // Shell accessors.
    tImageSection Section(const std::string& name);
    Zandrel::XTexture* Texture(const std::string& name);
    Zandrel::XFont* Font(const std::string& name);
    std::intptr_t Sound(const std::string& name);
    void* VertexBuffer(const std::string& name);
    void* Mesh(const std::string& name);
    Zandrel::Asset::tBoundingBox MeshBounds(const std::string& name);
    Zandrel::Asset::tSpline Spline(const std::string& name);
    // A still tile's section, or the current frame's section of an animated
    // tile.
    tImageSection Tile(const std::string& tileset, int index);
    // "" for an animated tile.
    std::string TileName(const std::string& tileset, int index);
    int TilesetCount(const std::string& tileset);
    int TileFlags(const std::string& tileset, int index);
    tAnimation Animation(const std::string& name);
    // The animation's id, frame 0, time 0 (id 0 when it is missing).
    tAnimationPos AnimationPos(const std::string& name);

private:
    // The registered loader, or null after writing missingMessage (when it
    // is not null).
    Zandrel::Asset::IAssetLoader* Loader(const char* missingMessage);
    // What the asset of that kind and key (name or index) carries: the
    // object built for it when T is an asset class, otherwise the part it
    // hands out under that part name. Null after writing missingService
    // (unless null) when there is no loader, or missingAsset, formatted with
    // args, when there is no such object.
    template <typename T, typename Key, typename... Args>
    T* Find(int kind, const Key& key, const char* part, const char* missingService,
            const char* missingAsset, Args... args);
    Zandrel::Asset::XAsset* Attach(Zandrel::Asset::IAssetLoader& loader, int kind, int index,
                                   std::unique_ptr<Zandrel::Asset::XAsset> object);
    // Builds a T from every asset of the kind and attaches it; made is told
    // of each one before it is attached.
    template <typename T, typename Made>
    void BuildAll(Zandrel::Asset::IAssetLoader& loader, int kind, Made made);
    void DetachBuilt();

    IEnvironment& registry_;
    // The service last found under the loader's name, its class, and what
    // it is as a loader: units ask for their pictures every frame, and the
    // cast across the service's classes cost more than the lookup. (Another
    // service of another class may come to live at the same address.)
    NRV::IService* lastService_ = nullptr;
    const std::type_info* lastClass_ = nullptr;
    Zandrel::Asset::IAssetLoader* lastLoader_ = nullptr;
    Zandrel::Asset::XAssetLoader& loader_;
    // The loader the built objects are attached to.
    Zandrel::Asset::IAssetLoader* builtWith_ = nullptr;
    std::vector<std::unique_ptr<Zandrel::Asset::XAsset>> built_;
    std::vector<tAnimation> animations_;
    Database::Database textDatabase_;
};

} // namespace NRV::Gamebase
