/*
 * Builds a fixed 640 x 480 preview by looking sections up by name in the artwork and compositing
 * them onto a screen image through a small Scene helper. The scene first lays down the backdrop
 * section if there is one. DrawMockUp then places tiles on a grid of 32-pixel cells, 20 wide and
 * 15 high, and finally places units, so units are drawn over tiles and each call covers what came
 * before. A missing section is skipped without notice, so the mock-up still renders with part of
 * the artwork absent.
 */
#include "MockUp.h"

#include <cstdint>
#include <string>

namespace Art {
namespace {

// Searches linearly for an exact name, and the first match wins when names repeat. The pointer
// points into art.sections, so it stays valid only while that vector is unchanged.
const Image* Find(const Artwork& art, const std::string& name) {
    for (const Section& s : art.sections) {
        if (s.name == name) {
            return &s.image;
        }
    }
    return nullptr;
}

// Keeps a reference to the artwork, so the Artwork must outlive the Scene.
class Scene {
public:
    explicit Scene(const Artwork& art) : art_(art), screen_(640, 480) {
        // The backdrop is drawn unscaled at the origin, under everything placed later.
        if (const Image* backdrop = Find(art_, "Background.Play")) {
            screen_.Draw(*backdrop, 0, 0);
        }
    }

    // A tile of the given section at cell (cx, cy), tinted like the game does.
    void Tile(const std::string& name, int cx, int cy, std::uint32_t argb) {
        const Image* img = Find(art_, name);
        if (img == nullptr) {
            return;
        }
        // argb holds alpha in its top byte and the colour in its low 24 bits. For example,
        // 0xFF6FB04A gives colour 0x6FB04A with alpha 1.
        const Rgba tint = Hex(argb & 0xFFFFFF, static_cast<float>(argb >> 24) / 255.0f);
        // The section is tinted before it is halved, then placed at (32 cx, 32 cy), so a 64 x 64
        // section exactly fills its cell.
        screen_.Draw(img->Tinted(tint).HalfSize(), cx * 32, cy * 32);
    }

    // A unit whose feet stand at world pixel (x, y).
    void Unit(const std::string& name, int x, int y) {
        const Image* img = Find(art_, name);
        if (img == nullptr) {
            return;
        }
        // The halved image is centred horizontally on x with its bottom edge on y. For example, a
        // 64 x 96 section becomes 32 x 48 and is drawn at (x - 16, y - 48).
        const Image half = img->HalfSize();
        screen_.Draw(half, x - half.Width() / 2, y - half.Height());
    }

    // Returns the screen by value, so the Scene can be discarded afterwards.
    Image Result() const { return screen_; }

private:
    const Artwork& art_;
    Image screen_;
};

} // namespace

Image DrawMockUp(const Artwork& art) {
    // The tints are ARGB with full alpha in the top byte, the layout that Tile unpacks.
    constexpr std::uint32_t Grass = 0xFF6FB04A;
    constexpr std::uint32_t Wood = 0xFFD8A060;
    constexpr std::uint32_t Stone = 0xFFB8B8C8;
    constexpr std::uint32_t Player = 0xFFA1A1FF;
    constexpr std::uint32_t Water = 0xFF0000FF;
    constexpr std::uint32_t Brick = 0xFFE07050;
    Scene s(art);

    // Ground: long blocks along the bottom, with a pool of water.
    for (int x = 0; x < 20; x += 2) {
        if (x == 8 || x == 10) {
            s.Tile("Tile.Block", x, 14, Water);
            s.Tile("Tile.Block", x + 1, 14, Water);
            continue;
        }
        s.Tile("Tile.BlockL", x, 14, Grass);
        s.Tile("Tile.BlockR", x + 1, 14, Grass);
    }
    // A bridge of the player's over the water.
    s.Tile("Tile.Bridge.L", 8, 13, Player);
    s.Tile("Tile.Bridge.R", 9, 13, Player);
    s.Tile("Tile.Bridge.L", 10, 13, Player);
    s.Tile("Tile.Bridge.R", 11, 13, Player);
    // Steps and ramps.
    s.Tile("Tile.Stairs.R", 2, 13, Wood);
    s.Tile("Tile.Block", 3, 13, Wood);
    s.Tile("Tile.Stairs.R", 3, 12, Wood);
    s.Tile("Tile.Block.Diagonal.TLBRU", 4, 12, Stone);
    s.Tile("Tile.Block", 4, 13, Stone);
    s.Tile("Tile.Block.DiagonalSlow.TRBLU.1", 13, 13, Brick);
    s.Tile("Tile.Block.DiagonalSlow.TRBLU.2", 14, 13, Brick);
    s.Tile("Tile.Block.Diagonal.TRBLU", 15, 12, Player);
    s.Tile("Tile.Block", 15, 13, Brick);
    s.Tile("Tile.BlockL", 16, 12, Brick);
    s.Tile("Tile.BlockR", 17, 12, Brick);
    s.Tile("Tile.BlockT", 16, 10, Player);
    s.Tile("Tile.BlockB", 16, 11, Player);
    s.Tile("Tile.Stairs.L", 12, 13, Stone);
    // Rolls and a ceiling.
    s.Tile("Tile.Block.Roll.T", 6, 12, Wood);
    s.Tile("Tile.Block.Roll.B", 6, 13, Wood);
    s.Tile("Tile.Block.Roll", 18, 13, Grass);
    // Row 0 is filled with stone blocks as a ceiling, and the downward diagonals below it hang
    // from it.
    for (int x = 0; x < 20; ++x) {
        s.Tile("Tile.Block", x, 0, Stone);
    }
    s.Tile("Tile.Block.Diagonal.TRBLD", 1, 1, Stone);
    s.Tile("Tile.Block.Diagonal.TLBRD", 18, 1, Stone);
    s.Tile("Tile.Block.DiagonalSlow.TRBLD.1", 4, 1, Stone);
    s.Tile("Tile.Block.DiagonalSlow.TRBLD.2", 5, 1, Stone);
    s.Tile("Tile.Block.DiagonalSlow.TLBRD.1", 13, 1, Stone);
    s.Tile("Tile.Block.DiagonalSlow.TLBRD.2", 14, 1, Stone);
    s.Tile("Tile.Block.DiagonalSlow.TLBRU.1", 6, 7, Player);
    s.Tile("Tile.Block.DiagonalSlow.TLBRU.2", 7, 7, Player);
    // A floating platform with every kind of block in a row.
    const char* row[] = {"Tile.Block",
                         "Tile.Block.Diagonal.TRBLU",
                         "Tile.Block.Diagonal.TLBRU",
                         "Tile.Stairs.R",
                         "Tile.Stairs.L",
                         "Tile.Block.Roll"};
    // Six blocks go into cells 9 to 14 of row 7, with the tint alternating from Brick at even
    // indices to Grass at odd ones.
    for (int i = 0; i < 6; ++i) {
        s.Tile(row[i], 9 + i, 7, i % 2 == 0 ? Brick : Grass);
    }

    // Units.
    s.Unit("Unit.StartSoldier.Red.Wave.0", 48, 448);
    s.Unit("Unit.StartSoldier.Blue.Wave.1", 304, 224);
    s.Unit("Unit.Exit.Blue.Wave.0", 552, 384);
    s.Unit("Unit.Exit.Red.Wave.2", 560, 448);
    s.Unit("Unit.TinSoldier.Red.R.0", 140, 448);
    s.Unit("Unit.TinSoldier.Red.R.3", 224, 448);
    s.Unit("Unit.TinSoldier.Blue.L.2", 300, 416);
    s.Unit("Unit.TinSoldier.Blue.L.5", 200, 416 - 16);
    s.Unit("Unit.TinSoldier.Red.Stand.R.0", 390, 200);
    s.Unit("Unit.TinSoldier.Blue.Stand.L.0", 420, 224);
    s.Unit("Unit.Splash.Burst.2", 320, 448);
    return s.Result();
}

} // namespace Art
