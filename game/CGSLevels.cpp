/*
 * Shows the level-choice screen: a scrolling grid of level thumbnails on three pages (Campaign,
 * SecondSet and Own), which the player browses and from which a level is played or its saved
 * replay watched. Init binds the document's buttons and the screen's mouse handlers, scans the
 * campaign and own levels and hands them to Fill. Fill builds one Entry per level, with its own
 * Level object as the picture, and picks the first unsolved campaign level; ApplyFocus may then
 * move the choice to the level named in Params. Keyboard, mouse and wheel all move chosen_ and
 * topRow_ through Choose, ScrollToChosen and EntryAt, which keep both within the page on show.
 * Display draws only the visible rows, each through DrawEntry, and a chosen level is left by
 * posting a state change.
 */
#include "game/CGSLevels.h"

#include "core/Environment.h"
#include "game/GameStates.h"
#include "game/GameTexts.h"
#include "game/MenuStates.h"
#include "game/Tinmarch.h"
#include "input/XInput.h"
#include "platform/DebugOutput.h"
#include "platform/Trace.h"

#include <algorithm>

namespace TM {

namespace {

constexpr std::uint32_t WHITE = 0xFFFFFFFF;
constexpr std::uint32_t BLACK = 0xFF000000;
constexpr std::uint32_t GREY = 0xFFB0B0B0;
constexpr std::uint32_t GREEN = 0xFF80F080;
constexpr std::uint32_t AMBER = 0xFFFFC060;
constexpr std::uint32_t PANEL = 0xE0202838;
constexpr std::uint32_t CHOSEN_PANEL = 0xF0486A9A;
constexpr std::uint32_t WATCH_TAG = 0xE0A05A20;
constexpr std::uint32_t LOCK_VEIL = 0xA0000000;
constexpr std::uint32_t SKY = 0xFF6E9ED8;
// Shared by DrawEntry and OnWatchTag, so the spot that is tested stays where the tag is drawn.
constexpr float THUMB_MARGIN = 7.0f;
constexpr float THUMB_HEIGHT = 76.0f;

// Without the application there is no font; callers then skip their text.
Zandrel::XFont* FontNamed(const char* name) {
    Tinmarch* app = Tinmarch::Instance();
    return app != nullptr ? app->Font(name) : nullptr;
}

// The text cut at the end with "..." so that it fits the width.
std::string Fitted(Zandrel::XFont& font, std::string text, int width) {
    // Characters are removed from the end until the text with "..." fits; if even "..." is too
    // wide, the loop empties the text and "..." alone is returned, wider than asked.
    if (font.TextWidth(text) <= width) {
        return text;
    }
    while (!text.empty() && font.TextWidth(text + "...") > width) {
        text.pop_back();
    }
    return text + "...";
}

// For example, 5 blocks and 120 steps give the translated word for blocks, "5", two spaces, the
// word for steps and "120".
std::string ResultText(const LevelResult& result) {
    return Translate(Texts::BLOCKS) + " " + std::to_string(result.Blocks) + "  " +
           Translate(Texts::STEPS) + " " + std::to_string(result.Steps);
}

// Sets the untextured blend mode on every call, so callers that draw text afterwards set mode 6
// again.
void Box(Zandrel::XRenderer& renderer, float x, float y, float w, float h, std::uint32_t colour) {
    renderer.SetBlendMode(4);
    renderer.SetTexture(0, nullptr);
    renderer.DrawBox(x, y, w, h, colour, colour, colour, colour, 0);
}

} // namespace

// The class name is copied along with Params, so the copy goes by the same name.
std::unique_ptr<NRV::Gamebase::IGameState<Zandrel::XRenderer>> CGSLevels::Clone() const {
    // The pictures are made again on Init; a copy only needs the request.
    auto copy = std::make_unique<CGSLevels>();
    copy->Params = Params;
    copy->SetClassName(ClassName());
    return copy;
}

void CGSLevels::Init() {
    UpdateWhenCovered = false;
    // A notice left over from an earlier visit does not show.
    noticeTime_ = 0.0f;
    Tinmarch* app = Tinmarch::Instance();
    if (app != nullptr) {
        app->PlayMusic("title.mid.ogg");
    }
    MenuStates::AttachDocument(*this, "Levels");
    MenuStates::OnPushed(*this, ID_CAMPAIGN,
                         GUI::OutputHandler::Bind<&CGSLevels::OnCampaign>(this));
    MenuStates::OnPushed(*this, ID_SECOND_SET,
                         GUI::OutputHandler::Bind<&CGSLevels::OnSecondSet>(this));
    MenuStates::OnPushed(*this, ID_OWN, GUI::OutputHandler::Bind<&CGSLevels::OnOwn>(this));
    MenuStates::OnPushed(*this, ID_BACK, GUI::OutputHandler::Bind<&CGSLevels::OnBack>(this));
    // Without a screen no mouse handlers are bound; the keys in Keys still work.
    if (Screen != nullptr) {
        // A pointer that jumps from a level straight onto a button sends the
        // screen no move, so the screen tells that the grid was left.
        Screen->AddHandler(GUI::OET_MOUSE_ONTO_CHILD,
                           GUI::OutputHandler::Bind<&CGSLevels::OnMouseOffGrid>(this));
        Screen->AddHandler(GUI::OET_MOUSE_MOVED,
                           GUI::OutputHandler::Bind<&CGSLevels::OnMouseMoved>(this));
        Screen->AddHandler(GUI::OET_MOUSE_WHEEL,
                           GUI::OutputHandler::Bind<&CGSLevels::OnMouseWheel>(this));
    }
    if (app != nullptr) {
        // Own levels are listed against the campaign, and each one's bytes are loaded here for
        // Fill.
        const std::vector<CampaignLevel> campaign = Campaign::Scan(app->Levels());
        std::vector<std::pair<std::string, NRV::IO::ByteBuffer>> own;
        for (const std::string& file : Campaign::OwnLevels(app->Levels(), campaign)) {
            own.emplace_back(file, app->Levels().Load(file));
        }
        // Without the application the pages keep what they held; ApplyFocus still runs.
        Fill(campaign, own, app->PlayerProgress());
    }
    ApplyFocus();
}

void CGSLevels::Fill(const std::vector<CampaignLevel>& campaign,
                     const std::vector<std::pair<std::string, NRV::IO::ByteBuffer>>& own,
                     const Progress& progress) {
    IGameAssets* assets = Tinmarch::Instance();
    // Each entry gets its own Level as its picture. Status is looked up by file and by the hash of
    // the bytes. Best and Replay are taken only for a Solved status, so any other status leaves
    // the entry without a watch tag.
    auto make = [&progress, assets](const std::string& file, const NRV::IO::ByteBuffer& bytes,
                                    int number) {
        Entry entry;
        entry.File = file;
        entry.Number = number;
        entry.Picture = std::make_unique<Level>(assets);
        entry.Picture->Load(bytes);
        entry.Picture->StoreUnitStarts();
        entry.Title = entry.Picture->Text1;
        entry.Status = progress.Status(file, Progress::HashLevel(bytes));
        if (const Progress::Record* record = progress.Find(file);
            record != nullptr && entry.Status == LevelStatus::Solved) {
            entry.Best = record->Best;
            entry.Replay = record->Replay;
        }
        return entry;
    };
    campaign_.clear();
    second_.clear();
    own_.clear();
    const std::vector<bool> solved = Campaign::Solved(campaign, progress);
    for (std::size_t i = 0; i < campaign.size(); ++i) {
        // Numbers start at 1 and run across both sets: entries before FIRST_SET go to campaign_
        // and the rest to second_, keeping their numbers; with a FIRST_SET of 20, the 21st level
        // opens the second set as number 21.
        Entry entry = make(campaign[i].File, campaign[i].Bytes, int(i) + 1);
        entry.Open = Campaign::IsOpen(solved, i);
        // A closed level's picture is dimmed; DrawEntry also covers it with LOCK_VEIL.
        entry.Picture->Dimmed = entry.Open ? 0 : 1;
        (i < Campaign::FIRST_SET ? campaign_ : second_).push_back(std::move(entry));
    }
    for (const auto& [file, bytes] : own) {
        // Number 0 marks an own level: DrawEntry shows no number for it and may show a name taken
        // from the file.
        Entry entry = make(file, bytes, 0);
        if (entry.Title.empty()) {
            // "data/levelcastle.dat" reads as "castle".
            entry.Title = file.substr(10, file.size() - 14);
        }
        own_.push_back(std::move(entry));
    }
    // An index beyond the first set becomes a place on the second set's page; for example
    // FIRST_SET + 2 chooses its third entry. Choose clamps any value that falls past the page's
    // end.
    const std::size_t first = Campaign::FirstUnsolved(solved);
    if (first < Campaign::FIRST_SET) {
        Choose(Page::Campaign, int(first));
    } else {
        Choose(Page::SecondSet, int(first - Campaign::FIRST_SET));
    }
}

void CGSLevels::ApplyFocus() {
    const auto focus = Params.find("Focus");
    if (focus == Params.end()) {
        return;
    }
    // With Advance present, the level after the focused one is chosen, clamped to the last entry:
    // a focus on index 4 chooses 5, a focus on the last entry stays put.
    const int advance = Params.contains("Advance") ? 1 : 0;
    // Pages are searched in this order and the first match wins.
    for (Page page : {Page::Campaign, Page::SecondSet, Page::Own}) {
        const std::vector<Entry>& entries = Entries(page);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].File == focus->second) {
                Choose(page, std::min(int(i) + advance, int(entries.size()) - 1));
                return;
            }
        }
    }
}

void CGSLevels::Choose(Page page, int index) {
    page_ = page;
    // The button of the page on show is greyed: it marks where the player is.
    if (GUI::Component* button = MenuStates::Find(*this, ID_CAMPAIGN)) {
        button->Enable(page != Page::Campaign);
    }
    if (GUI::Component* button = MenuStates::Find(*this, ID_SECOND_SET)) {
        // The second-set button stays greyed while there is no second set.
        button->Enable(page != Page::SecondSet && !second_.empty());
    }
    if (GUI::Component* button = MenuStates::Find(*this, ID_OWN)) {
        button->Enable(page != Page::Own);
    }
    const int count = int(Entries(page).size());
    // An empty page still leaves chosen_ at 0, so every reader checks it against the entries'
    // size.
    chosen_ = count == 0 ? 0 : std::clamp(index, 0, count - 1);
    ScrollToChosen();
}

bool CGSLevels::OnWatchTag(int x, int y) const {
    const std::vector<Entry>& entries = Entries(page_);
    if (chosen_ < 0 || chosen_ >= int(entries.size()) ||
        entries[std::size_t(chosen_)].Replay.empty()) {
        return false;
    }
    // The slot is the chosen entry's place in the visible grid; a chosen entry scrolled out of
    // view has no tag to hit.
    const int slot = chosen_ - topRow_ * COLUMNS;
    if (slot < 0 || slot >= ROWS * COLUMNS) {
        return false;
    }
    // Mirrors DrawEntry: the thumbnail's right edge is the cell's left plus CELL_WIDTH minus the
    // 6-pixel gap and THUMB_MARGIN, and the tag sits 4 pixels in from that edge and from the
    // thumbnail's bottom.
    const float left = GRID_LEFT + CELL_WIDTH * float(slot % COLUMNS) + CELL_WIDTH - 6.0f -
                       THUMB_MARGIN - TAG_WIDTH - 4.0f;
    const float top = GRID_TOP + CELL_HEIGHT * float(slot / COLUMNS) + THUMB_MARGIN + THUMB_HEIGHT -
                      TAG_HEIGHT - 4.0f;
    return float(x) >= left && float(x) < left + TAG_WIDTH && float(y) >= top &&
           float(y) < top + TAG_HEIGHT;
}

bool CGSLevels::WatchChosen() {
    const std::vector<Entry>& entries = Entries(page_);
    if (chosen_ < 0 || chosen_ >= int(entries.size()) ||
        entries[std::size_t(chosen_)].Replay.empty()) {
        // With nothing to watch, a timed notice is shown instead.
        notice_ = Texts::NO_REPLAY;
        noticeTime_ = NOTICE_SECONDS;
        return false;
    }
    PostStateEvent("App.ChangeState",
                   "GSGame( Level=" + entries[std::size_t(chosen_)].File + ", Watch=1 )");
    return true;
}

// Scrolls only as far as needed: with ROWS 3 and topRow_ 1, a choice in row 5 gives topRow_ 3,
// putting it in the bottom visible row. The clamp then keeps the view from scrolling past the last
// row.
void CGSLevels::ScrollToChosen() {
    const int row = chosen_ / COLUMNS;
    if (row < topRow_) {
        topRow_ = row;
    } else if (row >= topRow_ + ROWS) {
        topRow_ = row - ROWS + 1;
    }
    const int rows = (int(Entries(page_).size()) + COLUMNS - 1) / COLUMNS;
    topRow_ = std::clamp(topRow_, 0, std::max(0, rows - ROWS));
}

int CGSLevels::EntryAt(int x, int y) const {
    // Needed before the division: a point just left of or above the grid would truncate to column
    // or row 0.
    if (x < GRID_LEFT || y < GRID_TOP) {
        return -1;
    }
    const int column = int((float(x) - GRID_LEFT) / CELL_WIDTH);
    const int row = int((float(y) - GRID_TOP) / CELL_HEIGHT);
    if (column >= COLUMNS || row >= ROWS) {
        return -1;
    }
    const int index = (topRow_ + row) * COLUMNS + column;
    // An empty slot past the last entry on the final row gives -1.
    return index < int(Entries(page_).size()) ? index : -1;
}

bool CGSLevels::PlayChosen() {
    const std::vector<Entry>& entries = Entries(page_);
    if (chosen_ < 0 || chosen_ >= int(entries.size())) {
        return false;
    }
    const Entry& entry = entries[std::size_t(chosen_)];
    // A closed level is not opened; the player gets a notice, a trace line and the "Pick" sound.
    if (!entry.Open) {
        notice_ = Texts::LOCKED_NOTICE;
        noticeTime_ = NOTICE_SECONDS;
        NRV::Trace::Line("Levels.Locked %s", entry.File.c_str());
        if (Tinmarch* app = Tinmarch::Instance()) {
            app->PlaySound("Pick");
        }
        return false;
    }
    PostStateEvent("App.ChangeState", "GSGame( Level=" + entry.File + " )");
    return true;
}

void CGSLevels::FitInto(Level& level, float x, float y, float width, float height) {
    // At least one cell either way, so an empty level cannot make the zoom divide by zero.
    const float worldWidth = float(std::max<std::uint32_t>(level.Width, 1) * Level::CELL_SIZE);
    const float worldHeight = float(std::max<std::uint32_t>(level.Height, 1) * Level::CELL_SIZE);
    // The larger ratio of world size to box size, so the whole level fits and is centred; a
    // 640×320 world in a 160×76 box gives a zoom of about 4.21 and a picture about 152 pixels
    // wide, with 4 pixels spare on each side.
    const float zoom = std::max(worldWidth / width, worldHeight / height);
    const float left = x + (width - worldWidth / zoom) / 2.0f;
    const float top = y + (height - worldHeight / zoom) / 2.0f;
    level.Zoom = zoom;
    level.Offset = {-320.0f / zoom - left, 480.0f - 240.0f / zoom - top};
}

void CGSLevels::Update(float seconds) {
    noticeTime_ = std::max(0.0f, noticeTime_ - seconds);
    // While covered, the state on top has the keys.
    if (!covered_) {
        Keys();
    }
}

void CGSLevels::Keys() {
    auto* input =
        dynamic_cast<Zandrel::XInput*>(NRV::Service::Environment::Instance().GetService("Input"));
    if (input == nullptr) {
        return;
    }
    // Each key is read once per frame through this helper.
    auto pressed = [input](int key) { return input->ReleasedKeyPressed(key); };
    if (pressed(KEY_ESCAPE)) {
        // Nothing else is read once the screen is left.
        PostStateEvent("App.ChangeState", "GSMenu");
        return;
    }
    if (pressed(KEY_TAB)) {
        // A campaign without a second set has no page for it.
        Page next = page_ == Page::Campaign    ? Page::SecondSet
                    : page_ == Page::SecondSet ? Page::Own
                                               : Page::Campaign;
        if (next == Page::SecondSet && second_.empty()) {
            next = Page::Own;
        }
        Choose(next, 0);
    }
    const int count = int(Entries(page_).size());
    const struct {
        int key;
        int step;
    } moves[] = {{KEY_LEFT, -1}, {KEY_RIGHT, 1}, {KEY_UP, -COLUMNS}, {KEY_DOWN, COLUMNS}};
    for (const auto& move : moves) {
        // A move that would leave the page is dropped rather than wrapped: Up on the first row
        // does nothing.
        if (pressed(move.key) && count > 0) {
            const int next = chosen_ + move.step;
            if (next >= 0 && next < count) {
                Choose(page_, next);
            }
        }
    }
    if (pressed(KEY_RETURN) || pressed(KEY_NUMPAD_ENTER)) {
        PlayChosen();
    }
    if (pressed(KEY_W)) {
        WatchChosen();
    }
    // The mouse button is read like a key; mouseX_ and mouseY_ are -1 off the grid, so EntryAt
    // then gives -1.
    if (pressed(KEY_LEFT_BUTTON)) {
        const int index = EntryAt(mouseX_, mouseY_);
        if (index >= 0) {
            Choose(page_, index);
            if (OnWatchTag(mouseX_, mouseY_)) {
                WatchChosen();
            } else {
                // A click on a chosen level's tag watches it, and a click anywhere else in its
                // cell plays it.
                PlayChosen();
            }
        }
    }
}

void CGSLevels::OnCovered() {
    covered_ = true;
}

void CGSLevels::OnUncovered() {
    covered_ = false;
}

void CGSLevels::OnCampaign(const GUI::OutputEvent&) {
    Choose(Page::Campaign, 0);
}

void CGSLevels::OnSecondSet(const GUI::OutputEvent&) {
    Choose(Page::SecondSet, 0);
}

void CGSLevels::OnOwn(const GUI::OutputEvent&) {
    Choose(Page::Own, 0);
}

void CGSLevels::OnBack(const GUI::OutputEvent&) {
    PostStateEvent("App.ChangeState", "GSMenu");
}

void CGSLevels::OnMouseMoved(const GUI::OutputEvent& event) {
    // Over a button the mouse is off the grid, and the button's own
    // coordinates would name a cell.
    if (event.Raiser != Screen) {
        mouseX_ = -1;
        mouseY_ = -1;
        return;
    }
    // Hovering moves the choice but never scrolls; only the wheel and Choose do.
    mouseX_ = int(event.Param1);
    mouseY_ = int(event.Param2);
    const int index = EntryAt(mouseX_, mouseY_);
    if (index >= 0) {
        chosen_ = index;
    }
}

void CGSLevels::OnMouseOffGrid(const GUI::OutputEvent&) {
    mouseX_ = -1;
    mouseY_ = -1;
}

void CGSLevels::OnMouseWheel(const GUI::OutputEvent& event) {
    const int rows = (int(Entries(page_).size()) + COLUMNS - 1) / COLUMNS;
    // Only the wheel's sign counts: one row per event.
    const int step = event.Param4 > 0 ? 1 : event.Param4 < 0 ? -1 : 0;
    topRow_ = std::clamp(topRow_ + step, 0, std::max(0, rows - ROWS));
    // The choice follows into view, so the keys go on from what is seen.
    const int row = chosen_ / COLUMNS;
    if (row < topRow_ || row >= topRow_ + ROWS) {
        const int column = chosen_ % COLUMNS;
        const int target = (row < topRow_ ? topRow_ : topRow_ + ROWS - 1) * COLUMNS + column;
        chosen_ = std::min(target, int(Entries(page_).size()) - 1);
    }
}

void CGSLevels::Display(Zandrel::XRenderer& renderer) {
    const std::vector<Entry>& entries = Entries(page_);
    const int first = topRow_ * COLUMNS;
    // Only the visible rows are drawn, up to ROWS × COLUMNS entries.
    const int last = std::min(int(entries.size()), first + ROWS * COLUMNS);
    for (int i = first; i < last; ++i) {
        const int slot = i - first;
        DrawEntry(renderer, entries[std::size_t(i)], GRID_LEFT + CELL_WIDTH * float(slot % COLUMNS),
                  GRID_TOP + CELL_HEIGHT * float(slot / COLUMNS), i == chosen_);
    }
    Zandrel::XFont* font = FontNamed("TIG");
    if (font == nullptr) {
        return;
    }
    renderer.SetBlendMode(6);
    // Box resets the blend mode, so mode 6 is set again before the text.
    auto centred = [&renderer, font](const std::string& text, float y, std::uint32_t colour) {
        const float x = float((640 - font->TextWidth(text)) / 2);
        Box(renderer, x - 10.0f, y - 6.0f, float(font->TextWidth(text)) + 20.0f, 32.0f, PANEL);
        renderer.SetBlendMode(6);
        renderer.DrawText(font, x + 2.0f, y + 2.0f, text, BLACK, 0);
        renderer.DrawText(font, x, y, text, colour, 0);
    };
    // Only the Own page gets a message when it is empty.
    if (entries.empty() && page_ == Page::Own) {
        centred(Translate(Texts::NO_OWN_LEVELS), 220.0f, WHITE);
    }
    if (noticeTime_ > 0.0f) {
        centred(Translate(notice_), 400.0f, AMBER);
    }
    // Rows beyond the view are hinted at by a line of dots.
    const int rows = (int(entries.size()) + COLUMNS - 1) / COLUMNS;
    if (topRow_ + ROWS < rows) {
        renderer.DrawText(font, 604.0f, 404.0f, "...", WHITE, 0);
    }
}

void CGSLevels::DrawEntry(Zandrel::XRenderer& renderer, const Entry& entry, float x, float y,
                          bool chosen) {
    // The panel is 6 pixels smaller than its cell, which leaves a gap between neighbours.
    const float w = CELL_WIDTH - 6.0f;
    const float h = CELL_HEIGHT - 6.0f;
    Box(renderer, x, y, w, h, chosen ? CHOSEN_PANEL : PANEL);
    const float thumbX = x + THUMB_MARGIN;
    const float thumbY = y + THUMB_MARGIN;
    const float thumbW = w - 2.0f * THUMB_MARGIN;
    Box(renderer, thumbX, thumbY, thumbW, THUMB_HEIGHT, SKY);
    if (entry.Picture != nullptr) {
        // Every draw fits the picture's zoom and offset to this box before the level draws itself.
        FitInto(*entry.Picture, thumbX, thumbY, thumbW, THUMB_HEIGHT);
        entry.Picture->Display(renderer);
    }
    if (!entry.Open) {
        Box(renderer, thumbX, thumbY, thumbW, THUMB_HEIGHT, LOCK_VEIL);
    }
    Zandrel::XFont* font = FontNamed("GUI");
    if (font == nullptr) {
        return;
    }
    renderer.SetBlendMode(6);
    std::string name = entry.Title;
    if (entry.Number > 0) {
        name = std::to_string(entry.Number) + "  " + name;
    }
    const int textWidth = int(w - 2.0f * THUMB_MARGIN);
    name = Fitted(*font, name, textWidth);
    const float textY = thumbY + THUMB_HEIGHT + 5.0f;
    renderer.DrawText(font, thumbX + 1.0f, textY + 1.0f, name, BLACK, 0);
    renderer.DrawText(font, thumbX, textY, name, WHITE, 0);

    std::string status;
    std::uint32_t colour = GREY;
    // One status line, first match wins: locked, then solved with the best result, then changed,
    // then an own level's name from its file.
    if (!entry.Open) {
        status = Translate(Texts::LOCKED);
    } else if (entry.Status == LevelStatus::Solved) {
        // The mark in the picture's corner says "solved"; the line has room
        // for the best result only.
        status = entry.Best ? ResultText(*entry.Best) : Translate(Texts::SOLVED);
        colour = GREEN;
    } else if (entry.Status == LevelStatus::Changed) {
        status = Translate(Texts::CHANGED);
        colour = AMBER;
    } else if (entry.Number == 0 && entry.File.size() > 14) {
        // An own level's name as typed in the editor, to tell copies apart.
        status = entry.File.substr(10, entry.File.size() - 14);
    }
    if (!status.empty()) {
        status = Fitted(*font, status, textWidth);
        renderer.DrawText(font, thumbX + 1.0f, textY + 17.0f, status, BLACK, 0);
        renderer.DrawText(font, thumbX, textY + 16.0f, status, colour, 0);
    }
    if (entry.Status == LevelStatus::Solved && entry.Open) {
        // A check mark in the picture's corner, readable at a glance.
        Box(renderer, thumbX + thumbW - 22.0f, thumbY + 4.0f, 18.0f, 18.0f, 0xE0208020);
        renderer.SetBlendMode(6);
        renderer.DrawText(font, thumbX + thumbW - 18.0f, thumbY + 5.0f, "\x95", WHITE, 0);
    }
    // Only the chosen entry with a saved replay shows the tag that OnWatchTag tests.
    if (chosen && !entry.Replay.empty()) {
        const float tagX = thumbX + thumbW - TAG_WIDTH - 4.0f;
        const float tagY = thumbY + THUMB_HEIGHT - TAG_HEIGHT - 4.0f;
        Box(renderer, tagX, tagY, TAG_WIDTH, TAG_HEIGHT, WATCH_TAG);
        renderer.SetBlendMode(6);
        const std::string watch = Translate(Texts::WATCH);
        const float textX = tagX + (TAG_WIDTH - float(font->TextWidth(watch))) / 2.0f;
        renderer.DrawText(font, textX + 1.0f, tagY + 2.0f, watch, BLACK, 0);
        renderer.DrawText(font, textX, tagY + 1.0f, watch, WHITE, 0);
    }
}

} // namespace TM
