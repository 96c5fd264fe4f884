// The editor's undo and redo keys and what they do to the fields.
#include "game/CGSEdit.h"
#include "game/GameTexts.h"
#include "input/XInput.h"

namespace TM {

void CGSEdit::Remember(std::uint32_t group) {
    history_.Record(level_, group);
    ShowProof();
}

void CGSEdit::MarkSaved() {
    history_.EndGroup();
    savedRevision_ = history_.Revision();
}

bool CGSEdit::Undo() {
    return StepHistory(false);
}

bool CGSEdit::Redo() {
    return StepHistory(true);
}

bool CGSEdit::StepHistory(bool redo) {
    // Where the designer looks is not part of the edit: scrolling and the
    // zoom keys stay as they are unless the saved zoom itself changes.
    const PointF offset = level_.Offset;
    const float zoom = level_.Zoom;
    const std::int32_t zoomFixed = level_.ZoomFixed;
    const bool done = redo ? history_.Redo(level_) : history_.Undo(level_);
    if (!done) {
        SetStatus(Translate(redo ? Texts::NOTHING_TO_REDO : Texts::NOTHING_TO_UNDO));
        return false;
    }
    level_.Offset = offset;
    level_.Zoom =
        level_.ZoomFixed == zoomFixed ? zoom : float(level_.ZoomFixed) / float(Level::ZOOM_ONE);
    stroke_ = false;
    RefreshDetails();
    SetStatus(Translate(redo ? Texts::REDONE : Texts::UNDONE));
    return true;
}

bool CGSEdit::ControlHeld(Zandrel::XInput& input) const {
    return input.KeyPressed(KEY_LEFT_CONTROL) || input.KeyPressed(KEY_RIGHT_CONTROL);
}

bool CGSEdit::ShiftHeld(Zandrel::XInput& input) const {
    return input.KeyPressed(KEY_LEFT_SHIFT) || input.KeyPressed(KEY_RIGHT_SHIFT);
}

void CGSEdit::UpdateHistoryKeys(Zandrel::XInput& input) {
    // Polled whoever has the focus: a field takes no Control letters, and
    // undoing what was just typed there is the point.
    const bool z = input.ReleasedKeyPressed(KEY_Z);
    const bool y = input.ReleasedKeyPressed(KEY_Y);
    if (!ControlHeld(input)) {
        return;
    }
    if (z && !ShiftHeld(input)) {
        Undo();
    } else if (y || z) {
        Redo();
    }
}

} // namespace TM
