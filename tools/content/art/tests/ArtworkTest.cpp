/*
 * Checks the drawn artwork the way the game reads it: tile sections are 64 by 64, section names
 * are unique, each unit type's value list has bounds ending at the feet and an animation and image
 * that resolve, soldiers have their walking and standing animations, every frame names a drawn
 * section with a positive duration, unit frames keep clear of the edges and stand on their last
 * row, and drawing repeats byte for byte. The fixture draws tiles, units and backgrounds once per
 * suite into a static Artwork and keys a map of image pointers into its sections by name. Tests
 * look things up through SectionNamed and AnimationNamed, which return null for an unknown name.
 */
#include "Artwork.h"

#include "Backgrounds.h"
#include "Sheet.h"
#include "Tiles.h"
#include "Units.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace Art {
namespace {

// The artwork is drawn once for all the tests below.
class ArtworkTest : public ::testing::Test {
protected:
    // The map is filled only after all three drawings are appended, so its pointers refer to the
    // sections as they finally stand.
    static void SetUpTestSuite() {
        art_ = new Artwork(DrawTiles());
        art_->Append(DrawUnits());
        art_->Append(DrawBackgrounds());
        for (const Section& s : art_->sections) {
            // A repeated name would overwrite the earlier pointer and hide a section;
            // SectionNamesAreUnique guards against that.
            sections_[s.name] = &s.image;
        }
    }
    // The map is cleared before the Artwork is deleted, so it never keeps pointers into freed
    // sections.
    static void TearDownTestSuite() {
        sections_.clear();
        delete art_;
        art_ = nullptr;
    }

    // A missing name yields null, which is why callers assert on the result before dereferencing
    // it.
    static const Image* SectionNamed(const std::string& name) {
        const auto it = sections_.find(name);
        return it == sections_.end() ? nullptr : it->second;
    }
    // Linear search in drawing order; the first animation with the name wins.
    static const Animation* AnimationNamed(const std::string& name) {
        for (const Animation& a : art_->animations) {
            if (a.name == name) {
                return &a;
            }
        }
        return nullptr;
    }

    // Shared by every test of the suite and owned by the fixture between SetUpTestSuite and
    // TearDownTestSuite.
    static Artwork* art_;
    static std::map<std::string, const Image*> sections_;
};

Artwork* ArtworkTest::art_ = nullptr;
std::map<std::string, const Image*> ArtworkTest::sections_;

TEST_F(ArtworkTest, EveryTileSectionTheGameLoadsIsDrawnAt64) {
    const char* names[] = {"Tile.Block",
                           "Tile.BlockL",
                           "Tile.BlockR",
                           "Tile.BlockT",
                           "Tile.BlockB",
                           "Tile.Block.Diagonal.TRBLU",
                           "Tile.Block.Diagonal.TLBRU",
                           "Tile.Block.Diagonal.TLBRD",
                           "Tile.Block.Diagonal.TRBLD",
                           "Tile.Block.DiagonalSlow.TRBLU.1",
                           "Tile.Block.DiagonalSlow.TRBLU.2",
                           "Tile.Block.DiagonalSlow.TRBLD.1",
                           "Tile.Block.DiagonalSlow.TRBLD.2",
                           "Tile.Block.DiagonalSlow.TLBRU.1",
                           "Tile.Block.DiagonalSlow.TLBRU.2",
                           "Tile.Block.DiagonalSlow.TLBRD.1",
                           "Tile.Block.DiagonalSlow.TLBRD.2",
                           "Tile.Block.Roll.T",
                           "Tile.Block.Roll.B",
                           "Tile.Bridge.L",
                           "Tile.Bridge.R",
                           "Tile.Stairs.R",
                           "Tile.Stairs.L",
                           "Tile.Block.Roll"};
    for (const char* name : names) {
        const Image* img = SectionNamed(name);
        // ASSERT ends this test at the first missing section, so the size checks never touch a
        // null image.
        ASSERT_NE(img, nullptr) << name;
        EXPECT_EQ(img->Width(), 64) << name;
        EXPECT_EQ(img->Height(), 64) << name;
    }
}

TEST_F(ArtworkTest, SectionNamesAreUnique) {
    std::set<std::string> seen;
    for (const Section& s : art_->sections) {
        // insert reports false in second when the name was already seen, flagging each repeat by
        // name.
        EXPECT_TRUE(seen.insert(s.name).second) << s.name;
    }
}

TEST_F(ArtworkTest, EveryUnitTypeHasAValueListWhoseNamesExist) {
    const char* units[] = {"Unit.TinSoldier.Red", "Unit.Exit.Red",          "Unit.StartSoldier.Red",
                           "Unit.Exit.Blue",      "Unit.StartSoldier.Blue", "Unit.TinSoldier.Blue",
                           "Unit.Splash"};
    for (const char* unit : units) {
        // If two value lists share a name, the last one found is tested.
        const ValueList* list = nullptr;
        for (const ValueList& v : art_->valueLists) {
            if (v.name == unit) {
                list = &v;
            }
        }
        ASSERT_NE(list, nullptr) << unit;
        // Copying into a map gives keyed lookup; with a repeated key the map keeps the first
        // entry.
        std::map<std::string, std::string> entries(list->entries.begin(), list->entries.end());
        for (const char* key : {"Bounds.L", "Bounds.T", "Bounds.W", "Bounds.H"}) {
            ASSERT_TRUE(entries.count(key)) << unit << " " << key;
        }
        // Units stand on their feet: the bounds end at the feet and are not empty.
        EXPECT_EQ(std::stoi(entries["Bounds.T"]) + std::stoi(entries["Bounds.H"]), 0) << unit;
        EXPECT_GT(std::stoi(entries["Bounds.W"]), 0) << unit;
        // operator[] yields an empty string for a missing key, so a missing Animation or Image
        // entry fails here rather than throwing.
        EXPECT_NE(AnimationNamed(entries["Animation"]), nullptr) << unit;
        EXPECT_NE(SectionNamed(entries["Image"]), nullptr) << unit;
    }
}

TEST_F(ArtworkTest, SoldiersHaveTheEightAnimationsTheGameBuilds) {
    for (const std::string colour : {".Red", ".Blue"}) {
        for (const std::string suffix : {".L", ".R", ".Stand.L", ".Stand.R"}) {
            const Animation* a = AnimationNamed("Unit.TinSoldier" + colour + suffix);
            ASSERT_NE(a, nullptr) << colour << suffix;
            // Only ".L" and ".R" have two characters, so walking animations need at least four
            // frames and standing ones one.
            const bool walking = suffix.size() == 2;
            EXPECT_GE(a->frames.size(), walking ? 4u : 1u) << colour << suffix;
        }
    }
}

TEST_F(ArtworkTest, AnimationFramesNameDrawnSectionsWithPositiveLengths) {
    for (const Animation& a : art_->animations) {
        ASSERT_FALSE(a.frames.empty()) << a.name;
        for (const Frame& f : a.frames) {
            EXPECT_NE(SectionNamed(f.section), nullptr) << a.name << " " << f.section;
            EXPECT_GT(f.milliseconds, 0) << a.name;
        }
    }
}

// Unit frames are drawn at half size standing on their bottom edge: a figure
// clipped at the top or the sides, or floating above the bottom row, shows.
TEST_F(ArtworkTest, UnitFramesAreWholeAndStandOnTheirBottomRow) {
    for (const Animation& a : art_->animations) {
        // rfind with position 0 is a prefix test; splash frames are exempt from the bottom-row
        // check only.
        const bool splash = a.name.rfind("Unit.Splash", 0) == 0;
        for (const Frame& f : a.frames) {
            const Image& img = *SectionNamed(f.section);
            // border collects the highest alpha on the outer ring of pixels, bottom the highest
            // alpha on the last row.
            float border = 0.0f;
            float bottom = 0.0f;
            for (int x = 0; x < img.Width(); ++x) {
                border = std::max(border, img.At(x, 0).a);
                bottom = std::max(bottom, img.At(x, img.Height() - 1).a);
            }
            for (int y = 0; y < img.Height(); ++y) {
                border = std::max({border, img.At(0, y).a, img.At(img.Width() - 1, y).a});
            }
            // A limit of 0.02 lets faint antialiasing through while a clipped figure fails.
            EXPECT_LT(border, 0.02f) << f.section;
            if (!splash) {
                // Some pixel of the last row must be more than half opaque, or the figure floats.
                EXPECT_GT(bottom, 0.5f) << f.section;
            }
        }
    }
}

TEST_F(ArtworkTest, DrawingIsDeterministic) {
    // Only the tiles are redrawn; comparing 8-bit bytes ignores float noise below the precision
    // written to disk.
    const Artwork again = DrawTiles();
    for (const Section& s : again.sections) {
        const Rgba8Image a = ToRgba8(s.image);
        const Rgba8Image b = ToRgba8(*SectionNamed(s.name));
        EXPECT_EQ(a.bytes, b.bytes) << s.name;
    }
}

} // namespace
} // namespace Art
