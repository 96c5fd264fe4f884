#pragma once

// The level editor ("GSEdit"): edits one level in place. In block mode the
// left button paints the current block (any kind, rotation and colour, over
// whatever lies there, as a level block the player can neither replace nor
// take back) and the right button picks a cell's block and colour; in unit
// mode (key M) the left button selects or places a unit and the right button
// deletes one. The wheel steps through every block variant of all nine kinds
// or through the seven unit types. Text fields of the "Editor" and
// "LevelDetails" documents set the colour, the level name, the view, the
// texts, the size, the target, the allowances and the selected spawner.
//
// Levels are read from and written to "data/level<name>.dat", the name
// taken from field 2. Only names LevelFiles::IsValidLevelName accepts are
// used, since the name becomes part of a path; any other name reads and
// writes nothing and the status label says why. Saving goes through the
// application's LevelFiles (atomically, into the per-user folder); a name
// with no file loads nothing and leaves the level as it was.
//
// The editor never runs the level's logic: units stand where they are put.
// Every pointer it meets may be null (application, renderer, input, GUI
// loader, any component): it then works headless and skips what it cannot
// reach.

#include "framework/GUIGameState.h"
#include "game/BlockCatalogue.h"
#include "game/EditHistory.h"
#include "game/Geometry.h"
#include "game/Level.h"
#include "game/Replay.h"
#include "game/Unit.h"
#include "gui/Events.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace GUI {
class Component;
}

namespace Zandrel {
class XInput;
class XRenderer;
} // namespace Zandrel

namespace TM {

class CGSEdit : public NRV::Gamebase::GUIGameState<Zandrel::XRenderer> {
public:
    // Component IDs of the "Editor" and "LevelDetails" documents.
    enum FieldId : std::int32_t {
        ID_COLOUR = 1,
        ID_LEVEL_NAME = 2,
        ID_FACING = 3,
        ID_OFFSET_X = 7,
        ID_OFFSET_Y = 8,
        ID_ZOOM = 9,
        ID_RELEASE_COUNT = 10,
        ID_RELEASE_INTERVAL = 11,
        // The question box: its panel, text and answers.
        ID_QUESTION = 90,
        ID_QUESTION_TEXT = 91,
        ID_YES = 92,
        ID_NO = 93,
        ID_NEW = 94,
        ID_TEST = 95,
        ID_LOAD = 96,
        ID_SAVE = 97,
        ID_DETAILS = 98,
        ID_TOGGLE_DETAILS = 99,
        ID_TEXT1 = 100,
        ID_TEXT2 = 101,
        ID_WIDTH = 102,
        ID_HEIGHT = 103,
        ID_APPLY_SIZE = 104,
        ID_ALLOWANCE_KIND = 105,
        ID_ALLOWANCE = 106,
        ID_TARGET = 107,
        // Whether the level is proven solvable, and the check of its proof.
        ID_PROOF = 108,
        ID_CHECK = 109,
        // The help line at the bottom right, which also shows what loading
        // and saving did.
        ID_STATUS = 636,
    };

    // Key codes polled from the input service.
    enum Key : int {
        KEY_ESCAPE = 1,
        KEY_ZOOM_1_0 = 2,
        KEY_ZOOM_1_2 = 3,
        KEY_ZOOM_0_8 = 4,
        KEY_Y = 21,
        KEY_LEFT_CONTROL = 29,
        KEY_LEFT_SHIFT = 42,
        KEY_Z = 44,
        KEY_RIGHT_SHIFT = 54,
        KEY_N = 49,
        KEY_M = 50,
        KEY_F2 = 60,
        KEY_F4 = 62,
        KEY_F5 = 63,
        KEY_F6 = 64,
        KEY_RIGHT_CONTROL = 157,
        KEY_UP = 200,
        KEY_LEFT = 203,
        KEY_RIGHT = 205,
        KEY_DOWN = 208,
    };

    // View scrolling with the arrow keys, window pixels per second.
    static constexpr float SCROLL_SPEED = 250.0f;
    // Sizes the size fields may set, in cells.
    static constexpr std::int32_t MIN_SIZE = 4;
    static constexpr std::int32_t MAX_SIZE = 500;
    static constexpr std::uint32_t SELECTION_COLOUR = 0xFF00FF00u;

    CGSEdit();
    ~CGSEdit() override;
    // A copy takes the level and the editing state but no GUI document: it
    // is bound to its own document by its Init.
    CGSEdit(const CGSEdit& other);
    CGSEdit& operator=(const CGSEdit&) = delete;

    std::unique_ptr<NRV::Gamebase::IGameState<Zandrel::XRenderer>> Clone() const override;
    void Init() override;
    void Display(Zandrel::XRenderer& renderer) override;
    void Update(float seconds) override;
    // While a test-play covers it the editor hides its screen and takes no
    // keys; uncovered, it says how the test-play went.
    void OnCovered() override;
    void OnUncovered() override;

    // The loaded document tree (the editor's widgets), or null headless.
    GUI::Component* Root() const { return root_; }
    const Level& EditedLevel() const { return level_; }
    Level& EditedLevel() { return level_; }
    const BlockDef& CurrentBlock() const { return currentBlock_; }
    std::int32_t CurrentVariant() const { return currentVariant_; }
    std::int32_t CurrentUnitType() const { return currentUnitType_; }
    bool UnitMode() const { return unitMode_ != 0; }
    const Unit* UnitPreview() const { return unitPreview_.get(); }
    const Unit* SelectedUnit() const { return selectedUnit_; }
    Point Cursor() const { return cursor_; }
    // What the last action did, as shown in the status label.
    const std::string& Status() const { return status_; }
    const EditHistory& History() const { return history_; }
    // Whether the level differs from the one last loaded, saved or begun.
    bool Modified() const { return history_.Revision() != savedRevision_; }
    // What the question box asks before work is lost or replaced.
    enum class Question { NONE, NEW_LEVEL, LOAD, LEAVE, REPLACE };
    Question Asking() const { return question_; }
    // The answer to the open question: yes does what was asked for.
    void Answer(bool yes);
    // The solution of the last test-play that solved the level, or of the
    // last check that passed; none after New or a load.
    const std::optional<Replay>& Proof() const { return proof_; }
    // Whether that solution is known to solve the level as it is now.
    bool Proven() const { return proof_.has_value() && provenRevision_ == history_.Revision(); }
    // F6: plays the saved "level<name>.sol" against the level as it is now.
    void CheckProof();
    // Ctrl+Z and Ctrl+Y; false when there was nothing to undo or redo.
    bool Undo();
    bool Redo();

    // The level file name for a level name, or empty when the name may not
    // become part of a path.
    static std::string LevelPath(const std::string& name);

private:
    // Init.
    void LoadDocuments();
    void RegisterHandlers();
    void FillAllowanceKinds();

    // Mouse and wheel over the editor's screen.
    void OnMouseMoved(const GUI::OutputEvent& event);
    void OnMouseWheel(const GUI::OutputEvent& event);
    void EditUnits(std::intptr_t buttons);
    void EditBlocks(std::intptr_t buttons);
    void PickCell(Point cell);
    void StepBlock(int steps);
    void StepUnitType(int steps);

    // Keys.
    Zandrel::XInput* Input() const;
    bool KeyboardIsOurs() const;
    void UpdateArrows(Zandrel::XInput& input, float seconds);

    // Component events (CGSEditFields.cpp).
    void OnComponentEvent(const GUI::OutputEvent& event);
    void OnFieldChanged(std::int32_t id);
    void OnButton(std::int32_t id);
    void OnAllowanceKindSelected(std::intptr_t index);
    void FlipFacing();
    void ApplySize();
    void ToggleDetails();
    std::int32_t SelectedAllowanceKind() const;
    void RefreshDetails();
    void RefreshUnitPanel();
    void ShowAllowance();
    void ShowOffset();
    void ShowColour();
    void ShowFacing(const Unit& unit);
    void SaveLevel();
    // reportSuccess: say so in the status; failures are always reported.
    void LoadLevel(bool reportSuccess = true);
    void SetStatus(const std::string& text);
    // Plays the level as it is in "GSTestPlay", without saving it.
    void StartTestPlay();

    // Questions (CGSEditAsk.cpp). Each Request asks first when the action
    // would lose unsaved changes or replace a level of the game; without a
    // question box it acts at once.
    void RequestNew();
    void RequestLoad();
    void RequestLeave();
    void RequestSave();
    void Ask(Question question, const std::string& text);
    void CloseQuestion();
    void NewLevel();
    // Whether the level file is one the game brings (in the program's
    // folder), which a save would replace for this player.
    static bool IsGameLevel(const std::string& path);
    // Proofs (CGSEditProof.cpp).
    void ShowProof();
    void KeepProof(Replay proof);
    void ForgetProof();
    // Writes the proof beside the saved level when it solves it; whether
    // it was written.
    bool SaveProof(const std::string& levelPath, const NRV::IO::ByteBuffer& levelBytes);
    // The brush's name in the status line.
    void ShowBrush();
    // Where a unit placed at the world point stands: on the ground under
    // the point's cell, in the middle of it.
    static Point StandPoint(Point world);

    // Undo steps (CGSEditHistory.cpp). Remember is called before a change
    // of the level; a group joins the changes that undo as one step.
    enum Group : std::uint32_t { GROUP_NONE = 0, GROUP_STROKE = 1, GROUP_NUDGE = 2 };
    static constexpr std::uint32_t GROUP_FIELD = 1000;
    void Remember(std::uint32_t group = GROUP_NONE);
    bool StepHistory(bool redo);
    void MarkSaved();
    bool ControlHeld(Zandrel::XInput& input) const;
    bool ShiftHeld(Zandrel::XInput& input) const;
    void UpdateHistoryKeys(Zandrel::XInput& input);

    // Field access; every one does nothing or reads "" when the component
    // is missing.
    GUI::Component* Field(std::int32_t id) const;
    std::string FieldText(std::int32_t id) const;
    std::int32_t FieldInt(std::int32_t id) const;
    void SetField(std::int32_t id, const std::string& text);
    bool DetailsVisible() const;

    Level level_;
    BlockDef currentBlock_;
    std::int32_t currentVariant_ = 0;
    Point cursor_;
    std::uint8_t unitMode_ = 0;
    std::uint8_t ready_ = 0;
    std::int32_t currentUnitType_ = UnitStartSoldierRed;
    std::unique_ptr<Unit> unitPreview_;
    Unit* selectedUnit_ = nullptr;

    // The "Editor" document: added to Screen when the state has one (the
    // GUI then owns it), else kept here.
    GUI::Component* root_ = nullptr;
    std::unique_ptr<GUI::Component> ownedRoot_;
    std::string status_;
    EditHistory history_;
    std::uint64_t savedRevision_ = 0;
    // The left button is painting a stroke that undoes as one step.
    bool stroke_ = false;
    bool covered_ = false;
    Question question_ = Question::NONE;
    std::optional<Replay> proof_;
    std::uint64_t provenRevision_ = 0;
};

} // namespace TM
