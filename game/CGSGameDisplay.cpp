// The play state's drawing: the level, the block under the pointer, the
// counters and the texts over the level (messages, "Level complete",
// "not enough soldiers", pause).

#include "game/CGSGame.h"
#include "game/PadInput.h"
#include "gui/TextLayout.h"
#include "plugins/XRenderer.h"

#include <algorithm>
#include <cstdio>

namespace TM {

namespace {

// Colours are packed as 0xAARRGGBB, as the alpha handling in DrawMessages shows; VEIL is
// half-transparent black.
constexpr std::uint32_t WHITE = 0xFFFFFFFF;
constexpr std::uint32_t BLACK = 0xFF000000;
constexpr std::uint32_t GREY = 0xFFC0C0C0;
constexpr std::uint32_t DESCRIPTION = 0xC0FFFFFF;
constexpr std::uint32_t DESCRIPTION_SHADOW = 0xC0000000;
constexpr std::uint32_t VEIL = 0x80000000;
constexpr std::uint32_t GOLD = 0xFFFFE070;
constexpr std::uint32_t LOST = 0xFFFFB0A0;
// The layout assumes a 640 by 480 screen; the literal 640 used for centring below is the same
// width.
constexpr float SCREEN_WIDTH = 640.0f;
constexpr float SCREEN_HEIGHT = 480.0f;

// The text with a shadow 2 pixels right and down, shadow first.
void DrawShadowed(Zandrel::XRenderer& renderer, Zandrel::XFont* font, int x, int y,
                  const std::string& text, std::uint32_t colour, std::uint32_t shadow) {
    // The shadow goes first so the main text is drawn over it.
    renderer.DrawText(font, float(x + 2), float(y + 2), text, shadow, 0);
    renderer.DrawText(font, float(x), float(y), text, colour, 0);
}

// Uses integer division, so a 100-pixel text in 0..640 starts at 270. Text wider than the span
// starts left of it.
int Centred(Zandrel::XFont& font, int left, int width, const std::string& text) {
    return left + (width - font.TextWidth(text)) / 2;
}

} // namespace

// Draw order is the layering: level, then the block under the pointer, texts and counters, then
// the complete or lost banner, with the pause veil last over everything.
void CGSGame::Display(Zandrel::XRenderer& renderer) {
    level_.Display(renderer);
    if (!paused_ && !watching_) {
        // Centred on the block's first cell and deliberately not snapped to
        // the grid: the cell it lands in is the one under the pointer.
        host_->DrawBlock(renderer, float(mouseWorld_.X - 16), float(mouseWorld_.Y - 16),
                         currentBlock_);
        DrawCursor(renderer);
        DrawCursorHint(renderer);
    }
    // Paused, the level's title and hint would lie under the pause line.
    if (!running_ && !paused_) {
        DrawMessages(renderer);
    }
    DrawCounter(renderer);
    DrawInventory(renderer);
    if (watching_ && !paused_) {
        DrawWatching(renderer);
    }
    // "Level complete" takes precedence over "not enough soldiers", so only one banner is drawn at
    // a time.
    if (completeTime_ > 0.0f) {
        DrawComplete(renderer);
    } else if (running_ && targetLost_ && !paused_) {
        DrawTargetLost(renderer);
    }
    if (paused_) {
        DrawPause(renderer);
    }
}

// Blend mode 4 with no texture draws the flat veil, and mode 6 is used for the text. The veil is
// drawn even when the font is missing.
void CGSGame::DrawComplete(Zandrel::XRenderer& renderer) {
    renderer.SetBlendMode(4);
    renderer.SetTexture(0, nullptr);
    renderer.DrawBox(0, 160, SCREEN_WIDTH, 130, VEIL, VEIL, VEIL, VEIL, 0);
    renderer.SetBlendMode(6);
    Zandrel::XFont* font = host_->Font("TIG");
    if (font == nullptr) {
        return;
    }
    const std::string title = host_->Text(Texts::LEVEL_COMPLETE);
    // The title is drawn at double scale, so its measured width is doubled for centring; the black
    // copy 2 pixels right and down is its shadow.
    const float width = float(font->TextWidth(title)) * 2.0f;
    renderer.DrawTextScaled(font, (SCREEN_WIDTH - width) / 2.0f + 2.0f, 174.0f, title, 2.0f, 2.0f,
                            BLACK, 0);
    renderer.DrawTextScaled(font, (SCREEN_WIDTH - width) / 2.0f, 172.0f, title, 2.0f, 2.0f, GOLD,
                            0);
    // Builds a line such as "Blocks 5    Steps 120" from the translated labels.
    auto result = [this](const LevelResult& r) {
        return host_->Text(Texts::BLOCKS) + " " + std::to_string(r.Blocks) + "    " +
               host_->Text(Texts::STEPS) + " " + std::to_string(r.Steps);
    };
    const std::string line = result(result_);
    DrawShadowed(renderer, font, Centred(*font, 0, 640, line), 228, line, WHITE, BLACK);
    std::string best;
    // A new best shows in gold. Otherwise the previous best, if there is one, shows in grey; with
    // neither, no second line is drawn.
    if (newBest_) {
        best = host_->Text(Texts::NEW_BEST);
    } else if (previousBest_) {
        best = host_->Text(Texts::BEST) + ": " + result(*previousBest_);
    }
    if (!best.empty()) {
        DrawShadowed(renderer, font, Centred(*font, 0, 640, best), 256, best,
                     newBest_ ? GOLD : GREY, BLACK);
    }
}

void CGSGame::DrawTargetLost(Zandrel::XRenderer& renderer) {
    Zandrel::XFont* font = host_->Font("TIG");
    if (font == nullptr) {
        return;
    }
    const std::string text = host_->Text(Texts::NOT_ENOUGH);
    const int x = Centred(*font, 0, 640, text);
    renderer.SetBlendMode(4);
    renderer.SetTexture(0, nullptr);
    // The veil pads the text by 12 pixels on each side, in a 34-pixel-high band around the text at
    // y 204.
    renderer.DrawBox(float(x - 12), 196.0f, float(font->TextWidth(text) + 24), 34.0f, VEIL, VEIL,
                     VEIL, VEIL, 0);
    renderer.SetBlendMode(6);
    DrawShadowed(renderer, font, x, 204, text, LOST, BLACK);
}

void CGSGame::DrawMessages(Zandrel::XRenderer& renderer) {
    Zandrel::XFont* font = host_->Font("TIG");
    if (font == nullptr) {
        return;
    }
    if (messageTime_ > 0.0f) {
        // At messageTime_ 1 or more the colour is unchanged; below that its alpha is replaced, so
        // 0.5 gives alpha 127.
        auto fade = [this](std::uint32_t colour) {
            if (messageTime_ >= 1.0f) {
                return colour;
            }
            const auto alpha = std::uint32_t(messageTime_ * 255.0f);
            return (colour & 0x00FFFFFFu) | (alpha << 24);
        };
        constexpr int TITLE_TOP = 180;
        constexpr int LEFT = 60;
        constexpr int TOP = 210;
        constexpr int WIDTH = 500;
        constexpr int HEIGHT = 240;
        constexpr int LINE = 20;
        const std::vector<std::string> lines = GUI::SplitTextLines(font, level_.Text2, WIDTH);
        // At most 240 / 20 = 12 wrapped lines are drawn; any lines past that are dropped.
        const int shown = std::min(int(lines.size()), HEIGHT / LINE);
        // A backing under the texts: levels with a high grid have blocks
        // where the texts run, and the letters would vanish in them.
        int left = 640;
        int right = 0;
        auto cover = [&](int x, const std::string& text) {
            if (!text.empty()) {
                left = std::min(left, x);
                right = std::max(right, x + font->TextWidth(text));
            }
        };
        cover(Centred(*font, 0, 640, level_.Text1), level_.Text1);
        for (int i = 0; i < shown; ++i) {
            const std::string& line = lines[std::size_t(i)];
            cover(Centred(*font, LEFT, WIDTH, line), line);
        }
        // The margin is added, then the box is clamped to the screen.
        left = std::max(left - MESSAGE_MARGIN, 0);
        right = std::min(right + MESSAGE_MARGIN, 640);
        // The bottom sits below the last shown line, or below the title when there are no lines.
        const int boxBottom = (shown > 0 ? TOP + LINE * (shown - 1) : TITLE_TOP) +
                              font->TextHeight() + MESSAGE_MARGIN;
        // The backing fades in step with the texts, with its own alpha scaled by messageTime_
        // capped at 1.
        const auto backingAlpha =
            std::uint32_t(float(MESSAGE_BACKING >> 24) * std::min(messageTime_, 1.0f));
        const std::uint32_t backing = (MESSAGE_BACKING & 0x00FFFFFFu) | (backingAlpha << 24);
        if (right > left) {
            renderer.SetBlendMode(4);
            renderer.SetTexture(0, nullptr);
            renderer.DrawBox(float(left), float(TITLE_TOP - MESSAGE_MARGIN), float(right - left),
                             float(boxBottom - (TITLE_TOP - MESSAGE_MARGIN)), backing, backing,
                             backing, backing, 0);
        }
        renderer.SetBlendMode(6);
        DrawShadowed(renderer, font, Centred(*font, 0, 640, level_.Text1), TITLE_TOP, level_.Text1,
                     fade(WHITE), fade(BLACK));
        for (int i = 0; i < shown; ++i) {
            const std::size_t n = std::size_t(i);
            DrawShadowed(renderer, font, Centred(*font, LEFT, WIDTH, lines[n]), TOP + LINE * i,
                         lines[n], fade(GREY), fade(BLACK));
        }
    }
    // The block description at the top is independent of messageTime_: it shows whenever a
    // non-empty block is held and play is not being watched.
    if (currentBlock_.Kind != BlockEmpty && !watching_) {
        const std::string text = BlockDescription(currentBlock_.Kind);
        if (!text.empty()) {
            renderer.SetBlendMode(6);
            DrawShadowed(renderer, font, Centred(*font, 0, 640, text), 10, text, DESCRIPTION,
                         DESCRIPTION_SHADOW);
        }
    }
}

void CGSGame::DrawCounter(Zandrel::XRenderer& renderer) {
    Zandrel::XFont* font = host_->Font("TIG");
    if (font == nullptr) {
        return;
    }
    char text[64];
    // snprintf truncates to 63 characters, and the text is centred in the 240-pixel span starting
    // at x 200.
    std::snprintf(text, sizeof text, "Out %d  In %u/%u", int(level_.Out), unsigned(level_.Arrived),
                  unsigned(level_.Target));
    DrawShadowed(renderer, font, Centred(*font, 200, 240, text), 460, text, WHITE, BLACK);
}

// One row per stocked kind; the icons are drawn even when the "GUI" font is missing, only the
// counts are skipped.
void CGSGame::DrawInventory(Zandrel::XRenderer& renderer) {
    Zandrel::XFont* font = host_->Font("GUI");
    int y = 0;
    for (std::int32_t kind = 0; kind < BLOCK_KIND_COUNT; ++kind) {
        if (allowance_[kind] == 0) {
            continue;
        }
        const BlockDef* def = BlockCatalogue::Standard().Find(kind, 0);
        if (def == nullptr) {
            continue;
        }
        host_->DrawBlockIcon(renderer, 10.0f, float(y + 10), *def, blockColor_);
        // A block is 32 pixels wide or tall when its cell one step right or down has been written,
        // otherwise 16.
        const int w = def->Cell(1, 0).TileType != TILE_NEVER_WRITTEN ? 32 : 16;
        const int h = def->Cell(0, 1).TileType != TILE_NEVER_WRITTEN ? 32 : 16;
        if (font != nullptr) {
            const std::string count = std::to_string(allowance_[kind]);
            renderer.DrawTextScaled(font, float(w + 17), float(y + 17), count, 2.0f, 2.0f, BLACK,
                                    0);
            renderer.DrawTextScaled(font, float(w + 15), float(y + 15), count, 2.0f, 2.0f, WHITE,
                                    0);
        }
        // Rows advance by the block's height plus 32, so a 16-pixel-high block puts the next row
        // 48 pixels lower.
        y += h + 32;
    }
}

void CGSGame::DrawPause(Zandrel::XRenderer& renderer) {
    renderer.SetBlendMode(4);
    renderer.SetTexture(0, nullptr);
    renderer.DrawBox(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, VEIL, VEIL, VEIL, VEIL, 0);
    renderer.SetBlendMode(3);
    if (Zandrel::XFont* font = host_->Font("TIG")) {
        const PadInput* pad = host_->Pad();
        // The prompt follows whichever device was used last: the pad's translated text, or the
        // keyboard line.
        const std::string text = pad != nullptr && pad->LastInputFromPad()
                                     ? host_->Text(Texts::PAD_PAUSED)
                                     : std::string("Game Paused - Press P to continue");
        renderer.DrawText(font, float(Centred(*font, 0, 640, text)), 230.0f, text, WHITE, 0);
    }
}

} // namespace TM
