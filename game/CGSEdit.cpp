/*
 * Implements the level editor's mouse, wheel, keyboard and drawing handling. Init loads the
 * "Editor" and "LevelDetails" documents, registers handlers, sets up an empty level of the default
 * size and then tries to load the named level over it. Mouse moves go through OnMouseMoved to
 * EditBlocks or EditUnits depending on unitMode_, and Update polls the keys each frame. Both paths
 * share ready_ and stroke_: ready_ arms unit placement once the left button has been seen up, and
 * a painting stroke stays one undo group until the button is released. Display draws the level,
 * then either the brush at the cursor or the selected unit's frame and the unit preview.
 */
#include "game/CGSEdit.h"

#include "core/Environment.h"
#include "game/CGSTestPlay.h"
#include "game/GameStates.h"
#include "game/GameTexts.h"
#include "game/TestPlay.h"
#include "game/Tinmarch.h"
#include "gui/Component.h"
#include "gui/ComponentDisplayer.h"
#include "gui/GUIEdit.h"
#include "gui/Loader.h"
#include "input/XInput.h"
#include "platform/DebugOutput.h"
#include "plugins/XRenderer.h"

#include <cmath>

namespace TM {

namespace {

// The brush the editor starts with, and returns to on each Init: variant 0 of this kind.
constexpr std::int32_t EDITOR_START_KIND = BlockDiagonal;
// Size in cells of the level Init creates before it tries to load the named one.
constexpr std::int32_t EDITOR_SIZE_X = 20;
constexpr std::int32_t EDITOR_SIZE_Y = 15;
// Bit masks tested against the held-buttons word (Param3) of a mouse-moved event.
constexpr std::intptr_t BUTTON_LEFT = 1;
constexpr std::intptr_t BUTTON_RIGHT = 2;
// Blend modes set on the renderer just before the selection frame and the unit preview are drawn.
constexpr int BLEND_SELECTION = 2;
constexpr int BLEND_PREVIEW = 3;

// The application doubles as the asset source handed to the level, and it may be null when
// headless.
IGameAssets* AppAssets() {
    return Tinmarch::Instance();
}

// Null when there is no GUI service or when the service is not a ComponentDisplayer.
GUI::ComponentDisplayer* FindGui() {
    return dynamic_cast<GUI::ComponentDisplayer*>(
        NRV::Service::Environment::Instance().GetService("GUI"));
}

// Every (kind, variant) pair of the catalogue in wheel order, so that any
// number of wheel steps is one walk around this cycle.
std::int32_t CatalogueCycleLength() {
    // Example: kinds with 1, 4 and 2 variants give 7, so seven wheel steps from any brush land
    // back on the same brush.
    std::int32_t length = 0;
    for (std::int32_t kind = 0; kind < BLOCK_KIND_COUNT; ++kind) {
        length += std::int32_t(BlockCatalogue::Standard().VariantCount(kind));
    }
    return length;
}

} // namespace

// level_ takes the application's assets; the start brush is set only if the catalogue knows it,
// otherwise currentBlock_ keeps its default.
CGSEdit::CGSEdit() : level_(AppAssets()) {
    if (const BlockDef* def = BlockCatalogue::Standard().Find(EDITOR_START_KIND, 0)) {
        currentBlock_ = *def;
    }
}

CGSEdit::~CGSEdit() = default;

// The unit preview is cloned so that the copy owns its own. root_, ownedRoot_, selectedUnit_,
// stroke_, covered_, question_ and proof_ start at their defaults, so the copy stays unbound until
// its own Init.
CGSEdit::CGSEdit(const CGSEdit& other)
    : NRV::Gamebase::GUIGameState<Zandrel::XRenderer>(other), level_(other.level_),
      currentBlock_(other.currentBlock_), currentVariant_(other.currentVariant_),
      cursor_(other.cursor_), unitMode_(other.unitMode_), ready_(other.ready_),
      currentUnitType_(other.currentUnitType_),
      unitPreview_(other.unitPreview_ ? other.unitPreview_->Clone() : nullptr),
      status_(other.status_), history_(other.history_), savedRevision_(other.savedRevision_) {}

std::unique_ptr<NRV::Gamebase::IGameState<Zandrel::XRenderer>> CGSEdit::Clone() const {
    // The clone is given this state's class name after it is constructed.
    auto copy = std::make_unique<CGSEdit>(*this);
    copy->SetClassName(ClassName());
    return copy;
}

void CGSEdit::Init() {
    // Unit placement needs ready_, which is set by the next mouse move with the left button up, so
    // a press held when the editor opens does not place anything.
    ready_ = 0;
    LoadDocuments();

    // A level that is not there yet starts as open air, on which every
    // block can be placed; a tile never written has no place for one.
    level_.SetDefaultTile(EmptyTile());
    level_.Init(EDITOR_SIZE_X, EDITOR_SIZE_Y);
    // The help line stays unless there is something to tell.
    LoadLevel(false);
    // Whatever Init ended with, the loaded level or the empty one, counts as unmodified.
    MarkSaved();

    // The brush, unit type and mode are reset after loading on every Init, whatever a copy carried
    // over.
    currentVariant_ = 0;
    if (const BlockDef* def = BlockCatalogue::Standard().Find(EDITOR_START_KIND, 0)) {
        currentBlock_ = *def;
    }
    currentUnitType_ = UnitStartSoldierRed;
    unitMode_ = 0;
    unitPreview_ = CreateUnit(currentUnitType_, level_.Assets());
    selectedUnit_ = nullptr;
    RefreshDetails();
}

void CGSEdit::LoadDocuments() {
    // Without the application there is no loader, so the editor runs with no fields; the field
    // helpers tolerate that.
    Tinmarch* app = Tinmarch::Instance();
    if (app == nullptr) {
        NRV::DebugPrint("CGSEdit::Init No application: the editor has no fields");
        return;
    }
    GUI::Loader& loader = app->GuiLoader();
    std::unique_ptr<GUI::Component> editor = loader.LoadScreen("Editor");
    if (editor == nullptr) {
        NRV::DebugPrint("CGSEdit::Init GUI document %s missing", "Editor");
        return;
    }
    if (GUI::ComponentDisplayer* gui = FindGui()) {
        // The GUI owns the document from here; the state manager discards
        // the default screen it made before the push.
        root_ = gui->Add(std::move(editor));
        Screen = root_;
    } else {
        // No GUI service: ownedRoot_ keeps the document alive and root_ points into it.
        ownedRoot_ = std::move(editor);
        root_ = ownedRoot_.get();
    }
    // Added after the editor is in the GUI: the details' hot tip joins the
    // GUI when they are added, and a top-level hot tip in front of the
    // editor would keep the GUI from drawing the editor's background.
    if (std::unique_ptr<GUI::Component> details = loader.LoadScreen("LevelDetails")) {
        // The details panel starts hidden. If root_ is null, the loaded panel is destroyed at the
        // end of this scope.
        details->SetVisible(false);
        if (root_ != nullptr) {
            root_->Add(std::move(details));
        }
    } else {
        NRV::DebugPrint("CGSEdit::Init GUI document %s missing", "LevelDetails");
    }
    // The question box starts hidden, with no question open.
    if (GUI::Component* question = Field(ID_QUESTION)) {
        question->SetVisible(false);
    }
    question_ = Question::NONE;
    RegisterHandlers();
    FillAllowanceKinds();
}

void CGSEdit::RegisterHandlers() {
    // Headless: no handlers are registered, so mouse and component events never reach the editor.
    if (root_ == nullptr) {
        return;
    }
    root_->AddHandler(GUI::OET_MOUSE_MOVED, GUI::OutputHandler::Bind<&CGSEdit::OnMouseMoved>(this));
    root_->AddHandler(GUI::OET_MOUSE_WHEEL, GUI::OutputHandler::Bind<&CGSEdit::OnMouseWheel>(this));
    // Every field, button and combo event below goes to this one bound OnComponentEvent handler;
    // mouse events are taken on the editor root.
    const GUI::OutputHandler fields = GUI::OutputHandler::Bind<&CGSEdit::OnComponentEvent>(this);
    for (std::int32_t id : {ID_COLOUR, ID_OFFSET_X, ID_OFFSET_Y, ID_ZOOM, ID_RELEASE_COUNT,
                            ID_RELEASE_INTERVAL, ID_TEXT1, ID_TEXT2, ID_ALLOWANCE, ID_TARGET}) {
        // IDs that a document lacks are skipped.
        if (GUI::Component* field = Field(id)) {
            field->AddHandler(GUI::OET_EDIT_CHANGED, fields);
        }
    }
    for (std::int32_t id : {ID_FACING, ID_NEW, ID_YES, ID_NO, ID_TEST, ID_CHECK, ID_LOAD, ID_SAVE,
                            ID_TOGGLE_DETAILS, ID_APPLY_SIZE}) {
        if (GUI::Component* button = Field(id)) {
            button->AddHandler(GUI::OET_BUTTON_PUSHED, fields);
        }
    }
    if (GUI::Component* kinds = Field(ID_ALLOWANCE_KIND)) {
        kinds->AddHandler(GUI::OET_COMBO_SELECTED, fields);
    }
}

// Mouse -------------------------------------------------------------------

void CGSEdit::OnMouseMoved(const GUI::OutputEvent& event) {
    // While the details panel or a question is open, the mouse neither edits nor moves the cursor.
    if (DetailsVisible() || question_ != Question::NONE) {
        return;
    }
    // Param1 and Param2 carry the window position, and Param3 carries the held buttons.
    const std::intptr_t buttons = event.Param3;
    // With the left button up, unit placement is armed again and any running stroke closes its
    // undo group, so the next press starts a new step.
    if ((buttons & BUTTON_LEFT) == 0) {
        ready_ = 1;
        if (stroke_) {
            stroke_ = false;
            history_.EndGroup();
        }
    }
    // The cursor is kept in world coordinates, which drawing and placing both use.
    cursor_ = TruncatedPoint(level_.WindowToWorld({float(event.Param1), float(event.Param2)}));
    if (unitMode_ != 0) {
        EditUnits(buttons);
    } else {
        EditBlocks(buttons);
    }
}

void CGSEdit::EditUnits(std::intptr_t buttons) {
    // Clearing ready_ on use means that holding the button selects or places only once until it is
    // released.
    if ((buttons & BUTTON_LEFT) != 0 && ready_ != 0) {
        ready_ = 0;
        Unit* hit = level_.UnitAt(float(cursor_.X), float(cursor_.Y));
        if (hit != selectedUnit_) {
            // Nudges of another unit are a step of their own.
            history_.EndGroup();
        }
        selectedUnit_ = hit;
        // An empty spot gets a new unit of the current type, and that unit becomes the selection.
        if (selectedUnit_ == nullptr) {
            if (std::unique_ptr<Unit> unit = CreateUnit(currentUnitType_, level_.Assets())) {
                // Remember comes before the change, so the undo step holds the level as it was.
                Remember();
                unit->Position = StandPoint(cursor_);
                selectedUnit_ = unit.get();
                level_.AddUnit(std::move(unit));
            }
        }
        RefreshUnitPanel();
    } else if ((buttons & BUTTON_RIGHT) != 0) {
        if (Unit* unit = level_.UnitAt(float(cursor_.X), float(cursor_.Y))) {
            // The selection is cleared first so that selectedUnit_ never points at the removed
            // unit.
            if (unit == selectedUnit_) {
                selectedUnit_ = nullptr;
            }
            Remember();
            level_.RemoveUnit(unit);
        }
    }
}

void CGSEdit::EditBlocks(std::intptr_t buttons) {
    const Point cell{CellOf(cursor_.X, Level::CELL_SIZE), CellOf(cursor_.Y, Level::CELL_SIZE)};
    if ((buttons & BUTTON_LEFT) != 0) {
        ready_ = 0;
        // Every move with the left button held paints again, and GROUP_STROKE joins all these
        // paints into one undo step until release. Unlike units, painting does not wait for
        // ready_.
        stroke_ = true;
        Remember(GROUP_STROKE);
        // Receives the blocks the placement removed; this local map is discarded.
        std::map<Point, std::uint32_t> removed;
        level_.PlaceBlock(cell.X, cell.Y, currentBlock_, std::uint32_t(currentVariant_), false,
                          removed);
    } else if ((buttons & BUTTON_RIGHT) != 0) {
        PickCell(cell);
    }
}

void CGSEdit::PickCell(Point cell) {
    const Tile& tile = level_.GetTile(cell.X, cell.Y);
    const BlockCatalogue& blocks = BlockCatalogue::Standard();
    const BlockDef* def = nullptr;
    std::int32_t variant = 0;
    // Only a non-empty tile is looked up in the catalogue.
    if (tile.TileType != TILE_EMPTY) {
        def = blocks.Find(tile.BlockKind, tile.BlockVariant);
        variant = std::int32_t(tile.BlockVariant);
    }
    if (def == nullptr) {
        // An empty cell, or one whose block the catalogue does not know
        // (kept by the loader): the eraser.
        def = blocks.Find(BlockEmpty, 0);
        variant = 0;
    }
    if (def != nullptr) {
        currentBlock_ = *def;
        currentVariant_ = variant;
    }
    // The tile's colour is taken even when the eraser was chosen.
    currentBlock_.Color = tile.Color;
    ShowColour();
    ShowBrush();
}

void CGSEdit::OnMouseWheel(const GUI::OutputEvent& event) {
    // Param4 is the wheel step count. Reducing it by the cycle length keeps the step loops short
    // while keeping the sign, e.g. with a cycle of 20 a value of -23 becomes -3.
    const std::intptr_t value = event.Param4;
    if (unitMode_ != 0) {
        StepUnitType(int(value % UNIT_TYPE_COUNT));
    } else {
        StepBlock(int(value % CatalogueCycleLength()));
    }
}

void CGSEdit::StepUnitType(int steps) {
    // The double modulo keeps the type in range for negative steps: with 7 types, type 1 and -3
    // steps give (-2 % 7 + 7) % 7 = 5.
    currentUnitType_ =
        ((currentUnitType_ + steps) % UNIT_TYPE_COUNT + UNIT_TYPE_COUNT) % UNIT_TYPE_COUNT;
    // The preview is rebuilt for the new type.
    unitPreview_ = CreateUnit(currentUnitType_, level_.Assets());
}

void CGSEdit::StepBlock(int steps) {
    const BlockCatalogue& blocks = BlockCatalogue::Standard();
    std::int32_t kind = currentBlock_.Kind;
    std::int32_t variant = currentVariant_;
    // Forward: the next variant, or variant 0 of the next kind, wrapping from the last kind to
    // kind 0.
    for (; steps > 0; --steps) {
        if (std::size_t(variant) + 1 < blocks.VariantCount(kind)) {
            ++variant;
        } else {
            variant = 0;
            kind = (kind + 1) % BLOCK_KIND_COUNT;
        }
    }
    // Backward: the previous variant, or the last variant of the previous kind.
    for (; steps < 0; ++steps) {
        if (variant > 0) {
            --variant;
        } else {
            kind = (kind + BLOCK_KIND_COUNT - 1) % BLOCK_KIND_COUNT;
            variant = std::int32_t(blocks.VariantCount(kind)) - 1;
        }
    }
    // The brush keeps its colour across steps. If the catalogue lacks the pair the brush is
    // unchanged, but the status is still refreshed.
    if (const BlockDef* def = blocks.Find(kind, variant)) {
        const std::uint32_t colour = currentBlock_.Color;
        currentBlock_ = *def;
        currentBlock_.Color = colour;
        currentVariant_ = variant;
    }
    ShowBrush();
}

// Keys --------------------------------------------------------------------

Zandrel::XInput* CGSEdit::Input() const {
    return dynamic_cast<Zandrel::XInput*>(
        NRV::Service::Environment::Instance().GetService("Input"));
}

bool CGSEdit::KeyboardIsOurs() const {
    // With no document there is no field to type into, so every key belongs to the editor.
    if (root_ == nullptr) {
        return true;
    }
    // Keys typed into a text field are the field's.
    auto* edit = dynamic_cast<GUI::GUIEdit*>(root_->GetFocus());
    // A read-only edit field takes no typing, so keys stay the editor's.
    return edit == nullptr || (edit->Style() & GUI::GUIEdit::STYLE_READ_ONLY) != 0;
}

void CGSEdit::Update(float seconds) {
    Zandrel::XInput* input = Input();
    // While a test-play covers the editor, no key is read at all.
    if (input == nullptr || covered_) {
        return;
    }
    const bool ours = KeyboardIsOurs();
    if (ours) {
        UpdateArrows(*input, seconds);
    }
    // Undo and redo keys are handled whatever has the focus.
    UpdateHistoryKeys(*input);
    if (input->ReleasedKeyPressed(KEY_ESCAPE)) {
        // Escape first answers no to a question, then closes the details
        // panel, as Details does; only then does it leave the editor.
        if (question_ != Question::NONE) {
            Answer(false);
        } else if (DetailsVisible()) {
            ToggleDetails();
        } else {
            RequestLeave();
        }
    }
    if (question_ != Question::NONE) {
        // Only the question's buttons and Escape act until it is answered;
        // presses meanwhile are used up.
        for (int key : {int(KEY_M), int(KEY_F2), int(KEY_F4), int(KEY_F5), int(KEY_F6), int(KEY_N),
                        int(KEY_Z), int(KEY_Y)}) {
            input->ReleasedKeyPressed(key);
        }
        return;
    }
    // An M typed into a field is the field's letter; the press is used up
    // all the same, so that it does not switch modes later.
    if (input->ReleasedKeyPressed(KEY_M) && ours) {
        unitMode_ = unitMode_ != 0 ? 0 : 1;
    }
    // F2, F4, Ctrl+N, F5 and F6 act even while a text field has the focus.
    if (input->ReleasedKeyPressed(KEY_F2)) {
        RequestSave();
    }
    if (input->ReleasedKeyPressed(KEY_F4)) {
        RequestLoad();
    }
    // The N press is used up even without Control; only with Control held does it ask for a new
    // level.
    if (input->ReleasedKeyPressed(KEY_N) && ControlHeld(*input)) {
        RequestNew();
    }
    if (input->ReleasedKeyPressed(KEY_F5)) {
        StartTestPlay();
    }
    if (input->ReleasedKeyPressed(KEY_F6)) {
        CheckProof();
    }
    // Polled whoever has the focus, so that a press made while typing does
    // not act later.
    const struct {
        int key;
        float zoom;
    } zooms[] = {{KEY_ZOOM_1_0, 1.0f}, {KEY_ZOOM_1_2, 1.2f}, {KEY_ZOOM_0_8, 0.8f}};
    for (const auto& z : zooms) {
        if (input->ReleasedKeyPressed(z.key) && ours) {
            level_.Zoom = z.zoom;
        }
    }
}

void CGSEdit::UpdateArrows(Zandrel::XInput& input, float seconds) {
    // With a unit selected, each arrow press nudges it one step. Otherwise held arrows scroll the
    // view continuously.
    if (selectedUnit_ != nullptr) {
        const struct {
            int key;
            int dx;
            int dy;
        } nudges[] = {{KEY_LEFT, -1, 0}, {KEY_RIGHT, 1, 0}, {KEY_UP, 0, -1}, {KEY_DOWN, 0, 1}};
        for (const auto& n : nudges) {
            if (input.ReleasedKeyPressed(n.key)) {
                // Consecutive nudges share GROUP_NUDGE and undo together; selecting another unit
                // in EditUnits ends that group.
                Remember(GROUP_NUDGE);
                Point& p = selectedUnit_->Position;
                p.X = MovedBy(p.X, n.dx);
                p.Y = MovedBy(p.Y, n.dy);
            }
        }
    } else {
        // The distance scales with frame time: at 250 per second, a 0.02 s frame moves 5.
        const float step = SCROLL_SPEED * seconds;
        if (input.KeyPressed(KEY_LEFT)) {
            level_.Offset.X -= step;
        }
        if (input.KeyPressed(KEY_RIGHT)) {
            level_.Offset.X += step;
        }
        if (input.KeyPressed(KEY_UP)) {
            level_.Offset.Y -= step;
        }
        if (input.KeyPressed(KEY_DOWN)) {
            level_.Offset.Y += step;
        }
    }
    // The offset fields are refreshed every frame, whether the view moved or not.
    ShowOffset();
}

// Drawing -----------------------------------------------------------------

void CGSEdit::Display(Zandrel::XRenderer& renderer) {
    // The level is drawn first, so the brush or the unit overlays lie on top of it.
    level_.Display(renderer);
    if (unitMode_ == 0) {
        // Block mode draws only the current brush at the cursor over the level.
        if (Tinmarch* app = Tinmarch::Instance()) {
            app->DrawBlock(renderer, float(cursor_.X), float(cursor_.Y), currentBlock_);
        }
        return;
    }
    if (selectedUnit_ != nullptr) {
        renderer.SetBlendMode(BLEND_SELECTION);
        const Rect bounds = selectedUnit_->GetBounds();
        // The bounds are passed as a top-left corner plus a width and a height.
        renderer.DrawFrame(
            {float(bounds.Left), float(bounds.Top), 0},
            {float(bounds.Right - bounds.Left), float(bounds.Bottom - bounds.Top), 0},
            SELECTION_COLOUR);
    }
    if (unitPreview_ != nullptr) {
        renderer.SetBlendMode(BLEND_PREVIEW);
        // The preview follows the cursor, snapped to where a placed unit would stand.
        unitPreview_->Position = StandPoint(cursor_);
        unitPreview_->Draw(renderer);
    }
}

Point CGSEdit::StandPoint(Point world) {
    // A unit's position is the middle of its feet.
    const std::int32_t column = CellOf(world.X, Level::CELL_SIZE);
    const std::int32_t row = CellOf(world.Y, Level::CELL_SIZE);
    // Offsets of half a cell across and one full cell down from the cell's top-left corner.
    return {MovedBy(column * Level::CELL_SIZE, Level::CELL_SIZE / 2),
            MovedBy(row * Level::CELL_SIZE, Level::CELL_SIZE)};
}

void CGSEdit::ShowBrush() {
    const BlockCatalogue& blocks = BlockCatalogue::Standard();
    const std::int32_t kind = currentBlock_.Kind;
    // A kind outside the name table leaves the status unchanged.
    if (kind < 0 || kind >= BLOCK_KIND_COUNT) {
        return;
    }
    // Example: variant 2 of a kind with 4 variants shows the translated brush label, the kind's
    // name and "3/4". A kind with a single variant shows no count.
    std::string text = Translate(Texts::BRUSH) + ": " + Translate(Texts::BRUSH_NAMES[kind]);
    const std::size_t count = blocks.VariantCount(kind);
    if (count > 1) {
        text += " " + std::to_string(currentVariant_ + 1) + "/" + std::to_string(count);
    }
    SetStatus(text);
}

void CGSEdit::StartTestPlay() {
    // The test-play gets the level's current bytes, so edits not yet saved are played too.
    TestPlay::Instance().Begin(level_.Save());
    PostStateEvent("App.PushState", "GSTestPlay");
    SetStatus(Translate(Texts::TEST_PLAY_STARTED));
}

void CGSEdit::OnCovered() {
    // Ending the stroke and its undo group here keeps a held button from joining edits made after
    // the test-play to those made before it.
    covered_ = true;
    stroke_ = false;
    history_.EndGroup();
    if (root_ != nullptr) {
        root_->SetVisible(false);
    }
}

void CGSEdit::OnUncovered() {
    covered_ = false;
    if (root_ != nullptr) {
        root_->SetVisible(true);
    }
    // The button state of the last mouse update is from before the
    // test-play; a stroke begins only with a fresh press.
    ready_ = 0;
    switch (TestPlay::Instance().Result()) {
    case TestPlay::Outcome::SOLVED:
        // The moves of a solved test-play become the level's proof.
        KeepProof(TestPlay::Instance().Solution());
        SetStatus(Translate(Texts::TEST_PLAY_SOLVED));
        break;
    case TestPlay::Outcome::NOT_SOLVED:
        SetStatus(Translate(Texts::TEST_PLAY_UNSOLVED));
        break;
    case TestPlay::Outcome::NONE:
        break;
    }
}

// Registers the editor as "GSEdit" and its test-play as "GSTestPlay", the name StartTestPlay
// pushes.
void RegisterEditorState() {
    RegisterState<CGSEdit>("GSEdit");
    RegisterState<CGSTestPlay>("GSTestPlay");
}

} // namespace TM
