#pragma once

// The level select ("GSLevels"), reached from the title's "Levels" button
// (key L): pages of levels as a grid of cells, each with a picture of the
// level drawn by the level display, its number and title (Text1), and
// whether it is solved (with the best result), changed since it was solved,
// or locked. The campaign's two sets have a page each, in order (the second
// page only when the campaign goes past its first set); "My levels" holds
// the player's own levels, newest first.
//
// The mouse chooses a cell by pointing and plays it by clicking; the wheel
// scrolls; the arrow keys move the choice, Return plays, Tab goes to the
// next page and Escape goes back to the title. A locked level is refused with a
// line saying why. An open level is played by changing to
// "GSGame( Level=<file> )", which comes back here when it is solved.
// The chosen cell of a level solved with a replay kept carries a "Watch"
// tag in its picture's corner: clicking the tag (or W) plays the best replay
// with "GSGame( Level=<file>, Watch=1 )". The tag sits in the cell rather
// than under the grid because pointing chooses: on its way to a button
// below, the mouse would choose other levels.
//
// Parameters: "Focus=<file>" chooses that level (and its page) on entry,
// "Advance=1" the one after it; without them the first unsolved campaign
// level is chosen.
//
// Distances are window pixels of the 640 x 480 view, times seconds. Works
// headless: without the game, its folders or the GUI the pages are empty.

#include "framework/GUIGameState.h"
#include "game/Campaign.h"
#include "game/GameTexts.h"
#include "game/Level.h"
#include "game/Progress.h"
#include "gui/Events.h"
#include "plugins/XRenderer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TM {

class CGSLevels : public NRV::Gamebase::GUIGameState<Zandrel::XRenderer> {
public:
    static constexpr std::int32_t ID_CAMPAIGN = 831;
    static constexpr std::int32_t ID_OWN = 832;
    static constexpr std::int32_t ID_BACK = 833;
    static constexpr std::int32_t ID_SECOND_SET = 834;

    static constexpr int KEY_ESCAPE = 1;
    static constexpr int KEY_TAB = 15;
    static constexpr int KEY_W = 17;
    static constexpr int KEY_RETURN = 28;
    static constexpr int KEY_NUMPAD_ENTER = 156;
    static constexpr int KEY_UP = 200;
    static constexpr int KEY_LEFT = 203;
    static constexpr int KEY_RIGHT = 205;
    static constexpr int KEY_DOWN = 208;
    static constexpr int KEY_LEFT_BUTTON = 216;

    static constexpr int COLUMNS = 4;
    static constexpr int ROWS = 3;
    static constexpr float GRID_LEFT = 20.0f;
    static constexpr float GRID_TOP = 48.0f;
    static constexpr float CELL_WIDTH = 150.0f;
    static constexpr float CELL_HEIGHT = 126.0f;
    // Seconds the line about a refused level stays.
    static constexpr float NOTICE_SECONDS = 2.5f;

    // Campaign: the campaign's first set; SecondSet: the levels after it.
    enum class Page { Campaign, SecondSet, Own };

    struct Entry {
        std::string File;
        // 0 for the player's own levels.
        int Number = 0;
        std::string Title;
        LevelStatus Status = LevelStatus::Unsolved;
        std::optional<LevelResult> Best;
        // The best result's replay, for a solved level; "" when none.
        std::string Replay;
        bool Open = true;
        std::unique_ptr<Level> Picture;
    };

    std::unique_ptr<IGameState> Clone() const override;
    void Init() override;
    void Display(Zandrel::XRenderer& renderer) override;
    void Update(float seconds) override;
    void OnCovered() override;
    void OnUncovered() override;

    // Fills the pages from the levels and the progress; the own levels
    // come as (file, bytes).
    void Fill(const std::vector<CampaignLevel>& campaign,
              const std::vector<std::pair<std::string, NRV::IO::ByteBuffer>>& own,
              const Progress& progress);
    // Chooses the page and the entry, keeping the choice inside the page.
    void Choose(Page page, int index);
    // Plays the chosen entry when it is open; false (with the notice) when
    // it is locked or there is none.
    bool PlayChosen();
    // Watches the chosen entry's best replay; false (with a notice) when it
    // has none.
    bool WatchChosen();
    // Whether a window point lies on the chosen entry's "Watch" tag.
    bool OnWatchTag(int x, int y) const;

    const std::vector<Entry>& Entries(Page page) const {
        return page == Page::Campaign ? campaign_ : page == Page::SecondSet ? second_ : own_;
    }
    Page CurrentPage() const { return page_; }
    int Chosen() const { return chosen_; }
    int TopRow() const { return topRow_; }
    // The size of the "Watch" tag in a picture's bottom right corner.
    static constexpr float TAG_WIDTH = 64.0f;
    static constexpr float TAG_HEIGHT = 18.0f;
    // The entry index under a window point on the current page, or -1.
    int EntryAt(int x, int y) const;

    // Sets the level's zoom and offset so that its whole grid shows
    // centred in the window rectangle, as large as fits.
    static void FitInto(Level& level, float x, float y, float width, float height);

private:
    void OnCampaign(const GUI::OutputEvent& event);
    void OnSecondSet(const GUI::OutputEvent& event);
    void OnOwn(const GUI::OutputEvent& event);
    void OnBack(const GUI::OutputEvent& event);
    void OnMouseMoved(const GUI::OutputEvent& event);
    void OnMouseOffGrid(const GUI::OutputEvent& event);
    void OnMouseWheel(const GUI::OutputEvent& event);
    void Keys();
    void ApplyFocus();
    void ScrollToChosen();
    void DrawEntry(Zandrel::XRenderer& renderer, const Entry& entry, float x, float y, bool chosen);

    std::vector<Entry> campaign_;
    std::vector<Entry> second_;
    std::vector<Entry> own_;
    Page page_ = Page::Campaign;
    int chosen_ = 0;
    int topRow_ = 0;
    float noticeTime_ = 0.0f;
    GameText notice_ = Texts::LOCKED_NOTICE;
    int mouseX_ = -1;
    int mouseY_ = -1;
    bool covered_ = false;
};

} // namespace TM
