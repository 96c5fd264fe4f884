// The editor's text fields and buttons, and loading and saving by name.
#include "game/CGSEdit.h"
#include "game/GameTexts.h"
#include "game/StartSoldier.h"
#include "game/Tinmarch.h"
#include "gui/Component.h"
#include "gui/GUIComboBox.h"
#include "platform/DebugOutput.h"
#include "platform/Trace.h"
#include "support/NumberText.h"
#include "support/TextTemplate.h"

#include <array>

namespace TM {

namespace {

// The kinds whose allowance the details panel edits, in the order of its
// combo box; the item data is the kind.
struct AllowanceKind {
    // Caption added to the combo box for this kind.
    const char* name;
    // Stored as the combo item's data, and read back by SelectedAllowanceKind as an index into
    // level_.BlockAllowance, so it must stay below BLOCK_KIND_COUNT.
    std::int32_t kind;
};
// FillAllowanceKinds adds these items in this order and then selects index 0, so Single Block is
// the kind shown first when the panel opens.
constexpr std::array<AllowanceKind, 7> ALLOWANCE_KINDS{{
    {"Single Block", BlockSingle},
    {"Long Block", BlockLong},
    {"Diagonal Block", BlockDiagonal},
    {"Long Diagonal Block", BlockLongDiagonal},
    {"Roll", BlockRoll},
    {"Bridge", BlockBridge},
    {"Stairs", BlockStairs},
}};

// Formats a whole number for a field. FieldInt reads such text back with ParseInt when the field
// is edited.
std::string Whole(std::int64_t value) {
    return NRV::Strings::TextTemplate("%1%").AddArgument(value).Result();
}

std::string TwoDecimals(float value) {
    return NRV::Strings::TextTemplate("%1::2%").AddArgument(double(value)).Result();
}

// The colour field takes six digits (RGB); the alpha byte is always 0xFF and
// is added back when the field is read.
std::string RgbHexadecimal(std::uint32_t colour) {
    // The mask keeps the low 24 bits, so 0xFF336699 is formatted as 0x336699 and the alpha byte
    // never appears in the field.
    return NRV::Strings::TextTemplate("%01:6x%").AddArgument(colour & 0xFFFFFFu).Result();
}

// Checks the unit type before casting, so only red and blue start soldiers can be treated as
// spawners. A null unit gives null, and so does any cast that fails.
StartSoldier* AsSpawner(Unit* unit) {
    if (unit == nullptr ||
        (unit->UnitType != UnitStartSoldierRed && unit->UnitType != UnitStartSoldierBlue)) {
        return nullptr;
    }
    return dynamic_cast<StartSoldier*>(unit);
}

} // namespace

// Field access ------------------------------------------------------------

GUI::Component* CGSEdit::Field(std::int32_t id) const {
    // With no root there are no fields. The accessors below then give empty text, false or -1, or
    // do nothing.
    if (root_ == nullptr) {
        return nullptr;
    }
    // Checks the root's own ID before searching beneath it, so an id that names the root still
    // finds it.
    return root_->ID() == id ? root_ : root_->GetComponent(id);
}

std::string CGSEdit::FieldText(std::int32_t id) const {
    GUI::Component* field = Field(id);
    // A missing field reads as empty text, which FieldInt then hands to ParseInt.
    return field != nullptr ? field->GetCaption() : std::string();
}

std::int32_t CGSEdit::FieldInt(std::int32_t id) const {
    // Whatever ParseInt makes of the text is returned unchecked. ApplySize and the zoom case
    // range-check it; the other callers store it as it is.
    return NRV::Strings::ParseInt(FieldText(id));
}

void CGSEdit::SetField(std::int32_t id, const std::string& text) {
    if (GUI::Component* field = Field(id)) {
        field->SetCaption(text);
    }
}

bool CGSEdit::DetailsVisible() const {
    // A missing details panel counts as hidden.
    GUI::Component* details = Field(ID_DETAILS);
    return details != nullptr && details->IsVisible();
}

void CGSEdit::FillAllowanceKinds() {
    // The result is null when the field is absent or is not a combo box; either way the box stays
    // unfilled.
    auto* kinds = dynamic_cast<GUI::GUIComboBox*>(Field(ID_ALLOWANCE_KIND));
    if (kinds == nullptr) {
        return;
    }
    for (const AllowanceKind& item : ALLOWANCE_KINDS) {
        kinds->AddItem(item.name, item.kind);
    }
    // Selecting the first item gives ShowAllowance and the allowance field a kind to work on from
    // the start.
    kinds->Select(0);
}

std::int32_t CGSEdit::SelectedAllowanceKind() const {
    auto* kinds = dynamic_cast<GUI::GUIComboBox*>(Field(ID_ALLOWANCE_KIND));
    // -1 means no kind, both when the box is missing and when nothing is selected. Every caller
    // checks kind >= 0 before indexing.
    if (kinds == nullptr || kinds->GetSelected() < 0) {
        return -1;
    }
    // Returns the kind stored as item data by FillAllowanceKinds, not the list position.
    return kinds->GetItemData(kinds->GetSelected());
}

// Showing the level -------------------------------------------------------

void CGSEdit::RefreshDetails() {
    // Callers such as LoadLevel and StepHistory have just replaced level_'s contents, so the
    // selected unit is dropped instead of being kept.
    selectedUnit_ = nullptr;
    SetField(ID_TEXT1, level_.Text1);
    SetField(ID_TEXT2, level_.Text2);
    SetField(ID_WIDTH, Whole(level_.Width));
    SetField(ID_HEIGHT, Whole(level_.Height));
    SetField(ID_TARGET, Whole(level_.Target));
    ShowOffset();
    // Shows ZoomFixed rather than the float Zoom, because the zoom field edits ZoomFixed.
    SetField(ID_ZOOM, Whole(level_.ZoomFixed));
    // Not left showing the count of the level edited before.
    ShowAllowance();
    // Ends with the proof line, so it matches the level that is now shown.
    ShowProof();
}

void CGSEdit::ShowOffset() {
    SetField(ID_OFFSET_X, TwoDecimals(level_.Offset.X));
    SetField(ID_OFFSET_Y, TwoDecimals(level_.Offset.Y));
}

void CGSEdit::ShowColour() {
    // Shows the brush colour from currentBlock_, not a value of the level.
    SetField(ID_COLOUR, RgbHexadecimal(currentBlock_.Color));
}

void CGSEdit::ShowAllowance() {
    const std::int32_t kind = SelectedAllowanceKind();
    // The range check guards the BlockAllowance index. With no kind selected, the field keeps its
    // previous text.
    if (kind >= 0 && kind < BLOCK_KIND_COUNT) {
        SetField(ID_ALLOWANCE, Whole(level_.BlockAllowance[kind]));
    }
}

void CGSEdit::ShowFacing(const Unit& unit) {
    // Any non-zero FacingLeft reads as Left.
    SetField(ID_FACING, unit.FacingLeft != 0 ? "Left" : "Right");
}

void CGSEdit::RefreshUnitPanel() {
    // With no unit selected, the panel keeps whatever it showed last.
    if (selectedUnit_ == nullptr) {
        return;
    }
    ShowFacing(*selectedUnit_);
    // The release fields are written only for spawners; for other units they keep their earlier
    // text.
    if (StartSoldier* spawner = AsSpawner(selectedUnit_)) {
        SetField(ID_RELEASE_COUNT, Whole(spawner->ReleaseCount));
        SetField(ID_RELEASE_INTERVAL, Whole(spawner->ReleaseInterval));
    }
}

// Component events --------------------------------------------------------

void CGSEdit::OnComponentEvent(const GUI::OutputEvent& event) {
    // The combo box's Param1 is passed on as the selected index.
    switch (event.Type) {
    case GUI::OET_EDIT_CHANGED:
        OnFieldChanged(event.ID);
        break;
    case GUI::OET_BUTTON_PUSHED:
        OnButton(event.ID);
        break;
    case GUI::OET_COMBO_SELECTED:
        OnAllowanceKindSelected(event.Param1);
        break;
    default:
        break;
    }
}

void CGSEdit::OnFieldChanged(std::int32_t id) {
    // The colour is the brush's, and the offset only the view: neither is
    // an edit of the level. The spawner fields are one when a spawner is
    // selected.
    const bool edit = id != ID_COLOUR && id != ID_OFFSET_X && id != ID_OFFSET_Y &&
                      ((id != ID_RELEASE_COUNT && id != ID_RELEASE_INTERVAL) ||
                       AsSpawner(selectedUnit_) != nullptr);
    // Remember is given level_ before the switch below changes it. Its group is GROUP_FIELD plus
    // the field id, so each field gets its own group.
    if (edit) {
        Remember(GROUP_FIELD + std::uint32_t(id));
    }
    switch (id) {
    case ID_COLOUR:
        currentBlock_.Color =
            std::uint32_t(NRV::Strings::ParseInt("#" + FieldText(ID_COLOUR))) | 0xFF000000u;
        break;
    case ID_OFFSET_X:
    case ID_OFFSET_Y:
        // Both offset fields are reparsed whichever one changed, so the offset always comes from
        // the pair shown.
        level_.Offset = {float(NRV::Strings::ParseFloat(FieldText(ID_OFFSET_X))),
                         float(NRV::Strings::ParseFloat(FieldText(ID_OFFSET_Y)))};
        break;
    case ID_ZOOM:
        level_.ZoomFixed = FieldInt(ID_ZOOM);
        // Any value below 1, including text that parses to 0, falls back to ZOOM_ONE. Zoom is then
        // ZoomFixed / ZOOM_ONE, so a ZoomFixed of twice ZOOM_ONE gives 2.0.
        if (level_.ZoomFixed < 1) {
            level_.ZoomFixed = Level::ZOOM_ONE;
        }
        level_.Zoom = float(level_.ZoomFixed) / float(Level::ZOOM_ONE);
        break;
    case ID_RELEASE_COUNT:
    case ID_RELEASE_INTERVAL:
        if (StartSoldier* spawner = AsSpawner(selectedUnit_)) {
            // Both fields are read whichever one changed, so editing one also stores the other's
            // current text.
            spawner->ReleaseCount = FieldInt(ID_RELEASE_COUNT);
            spawner->ReleaseInterval = FieldInt(ID_RELEASE_INTERVAL);
        }
        break;
    case ID_TEXT1:
        level_.Text1 = FieldText(ID_TEXT1);
        break;
    case ID_TEXT2:
        level_.Text2 = FieldText(ID_TEXT2);
        break;
    case ID_ALLOWANCE: {
        const std::int32_t kind = SelectedAllowanceKind();
        // The typed value goes to the kind currently chosen in the combo box. With none chosen, it
        // is dropped.
        if (kind >= 0 && kind < BLOCK_KIND_COUNT) {
            level_.BlockAllowance[kind] = std::uint32_t(FieldInt(ID_ALLOWANCE));
        }
        break;
    }
    case ID_TARGET:
        level_.Target = std::uint32_t(FieldInt(ID_TARGET));
        break;
    default:
        break;
    }
}

void CGSEdit::OnButton(std::int32_t id) {
    switch (id) {
    case ID_FACING:
        FlipFacing();
        break;
    case ID_TEST:
        StartTestPlay();
        break;
    case ID_CHECK:
        CheckProof();
        break;
    case ID_LOAD:
        RequestLoad();
        break;
    case ID_SAVE:
        RequestSave();
        break;
    case ID_NEW:
        RequestNew();
        break;
    case ID_YES:
    case ID_NO:
        // Both answer buttons share one call, and the flag tells which one was pushed.
        Answer(id == ID_YES);
        break;
    case ID_TOGGLE_DETAILS:
        ToggleDetails();
        break;
    case ID_APPLY_SIZE:
        ApplySize();
        break;
    default:
        break;
    }
}

void CGSEdit::OnAllowanceKindSelected(std::intptr_t index) {
    // A negative index leaves the allowance field as it was.
    if (index >= 0) {
        ShowAllowance();
    }
}

void CGSEdit::FlipFacing() {
    // With nothing selected, the flip goes to the preview unit instead.
    Unit* unit = selectedUnit_ != nullptr ? selectedUnit_ : unitPreview_.get();
    if (unit == nullptr) {
        return;
    }
    // Only flipping a unit of the level is recorded for undo; flipping the preview is not.
    if (unit == selectedUnit_) {
        Remember();
    }
    unit->FacingLeft = unit->FacingLeft != 0 ? 0 : 1;
    ShowFacing(*unit);
}

void CGSEdit::ApplySize() {
    const std::int32_t width = FieldInt(ID_WIDTH);
    const std::int32_t height = FieldInt(ID_HEIGHT);
    // Sizes out of range are ignored without a status: nothing is recorded and the level keeps its
    // size.
    if (width < MIN_SIZE || width > MAX_SIZE || height < MIN_SIZE || height > MAX_SIZE) {
        return;
    }
    // Remember comes before Resize, so an undo returns the level to its old size.
    Remember();
    level_.Resize(width, height);
}

void CGSEdit::ToggleDetails() {
    if (GUI::Component* details = Field(ID_DETAILS)) {
        details->SetVisible(!details->IsVisible());
    }
}

// Files -------------------------------------------------------------------

std::string CGSEdit::LevelPath(const std::string& name) {
    // An invalid name gives an empty path, which SaveLevel and LoadLevel report as a refused name.
    if (!LevelFiles::IsValidLevelName(name)) {
        return {};
    }
    // For example, the name "12" gives "data/level12.dat".
    return "data/level" + name + ".dat";
}

void CGSEdit::SetStatus(const std::string& text) {
    // The text is kept in status_, traced, and shown in the status field when that field exists.
    status_ = text;
    NRV::Trace::Line("Editor.Status %s", text.c_str());
    SetField(ID_STATUS, text);
}

void CGSEdit::SaveLevel() {
    const std::string name = FieldText(ID_LEVEL_NAME);
    const std::string path = LevelPath(name);
    if (path.empty()) {
        NRV::DebugPrint("CGSEdit::SaveLevel Level name refused: %s", name.c_str());
        SetStatus("Not saved: use letters, digits, - and _");
        return;
    }
    Tinmarch* app = Tinmarch::Instance();
    // The bytes are made once and serve both as the level file and for SaveProof's check and hash,
    // so all three see the same content.
    const NRV::IO::ByteBuffer bytes = level_.Save();
    if (app == nullptr || !app->Levels().Save(path, bytes)) {
        NRV::DebugPrint("CGSEdit::SaveLevel Could not save %s", path.c_str());
        SetStatus("Could not save " + path);
        return;
    }
    // The level counts as saved as soon as its file is written, even if saving the proof below
    // fails.
    MarkSaved();
    // A proof that cannot be written only drops the proof note from the status.
    if (SaveProof(path, bytes)) {
        SetStatus(Translate(Texts::SAVED_WITH_PROOF));
    } else {
        SetStatus("Saved " + path);
    }
}

void CGSEdit::LoadLevel(bool reportSuccess) {
    const std::string name = FieldText(ID_LEVEL_NAME);
    const std::string path = LevelPath(name);
    if (path.empty()) {
        NRV::DebugPrint("CGSEdit::LoadLevel Level name refused: %s", name.c_str());
        SetStatus("Not loaded: use letters, digits, - and _");
        return;
    }
    Tinmarch* app = Tinmarch::Instance();
    const NRV::IO::ByteBuffer bytes =
        app != nullptr ? app->Levels().Load(path) : NRV::IO::ByteBuffer();
    if (bytes.Size() == 0) {
        // Loading nothing would keep the grid but drop every unit of the
        // level being edited.
        NRV::DebugPrint("CGSEdit::LoadLevel No level %s", path.c_str());
        SetStatus("No level " + path);
        return;
    }
    // level_ is replaced only after non-empty bytes have been read.
    level_.Load(bytes);
    // Undo does not reach back into the level loaded over, nor a proof of
    // it; the loaded level's own proof is checked with F6.
    history_.Clear();
    // MarkSaved runs after Clear, so the cleared history's revision becomes the saved one.
    MarkSaved();
    proof_.reset();
    RefreshDetails();
    // With reportSuccess false, the status keeps its previous text; failures are reported either
    // way.
    if (reportSuccess) {
        SetStatus("Loaded " + path);
    }
}

} // namespace TM
