// The editor's questions before work is lost or a level of the game is
// replaced, and starting a new level.
#include "game/CGSEdit.h"
#include "game/GameStates.h"
#include "game/GameTexts.h"
#include "game/LevelFiles.h"
#include "game/Tinmarch.h"
#include "gui/Component.h"
#include "platform/DebugOutput.h"

#include <filesystem>

namespace TM {

namespace {

// Size in cells of the blank level that NewLevel makes.
constexpr std::int32_t NEW_SIZE_X = 20;
constexpr std::int32_t NEW_SIZE_Y = 15;

} // namespace

void CGSEdit::Ask(Question question, const std::string& text) {
    GUI::Component* box = Field(ID_QUESTION);
    // With no question box, the action goes ahead at once as if answered yes.
    if (box == nullptr) {
        question_ = question;
        Answer(true);
        return;
    }
    if (DetailsVisible()) {
        ToggleDetails();
    }
    question_ = question;
    SetField(ID_QUESTION_TEXT, text);
    box->SetVisible(true);
    // Nothing else takes the mouse until it is answered.
    box->SetModal(box);
}

void CGSEdit::CloseQuestion() {
    question_ = Question::NONE;
    if (GUI::Component* box = Field(ID_QUESTION)) {
        // The modal lock is released only if this box still holds it, so another modal component
        // is left alone.
        if (box->GetRoot() != nullptr && box->GetRoot()->Modal() == box) {
            box->SetModal(nullptr);
        }
        box->SetVisible(false);
    }
}

void CGSEdit::Answer(bool yes) {
    // The question is read before CloseQuestion resets question_ to NONE.
    const Question question = question_;
    CloseQuestion();
    if (!yes) {
        SetStatus(Translate(Texts::EDITOR_CANCELLED));
        return;
    }
    switch (question) {
    case Question::NEW_LEVEL:
        NewLevel();
        break;
    case Question::LOAD:
        LoadLevel();
        break;
    case Question::LEAVE:
        PostStateEvent("App.ChangeState", "GSMenu");
        break;
    case Question::REPLACE:
        SaveLevel();
        break;
    case Question::NONE:
        break;
    }
}

void CGSEdit::RequestNew() {
    if (Modified()) {
        Ask(Question::NEW_LEVEL, Translate(Texts::ASK_NEW));
    } else {
        NewLevel();
    }
}

void CGSEdit::RequestLoad() {
    // A name that loads nothing changes nothing: no need to ask.
    const std::string path = LevelPath(FieldText(ID_LEVEL_NAME));
    Tinmarch* app = Tinmarch::Instance();
    // The file is loaded once just to see whether it holds anything; an empty result means the
    // name loads nothing.
    const bool loads = !path.empty() && app != nullptr && !app->Levels().Load(path).Empty();
    if (Modified() && loads) {
        Ask(Question::LOAD, Translate(Texts::ASK_LOAD));
    } else {
        LoadLevel();
    }
}

void CGSEdit::RequestLeave() {
    if (Modified()) {
        Ask(Question::LEAVE, Translate(Texts::ASK_LEAVE));
    } else {
        PostStateEvent("App.ChangeState", "GSMenu");
    }
}

void CGSEdit::RequestSave() {
    const std::string path = LevelPath(FieldText(ID_LEVEL_NAME));
    // Only a name that maps to an existing file in the program's folder asks; any other name saves
    // at once.
    if (!path.empty() && IsGameLevel(path)) {
        Ask(Question::REPLACE, Translate(Texts::ASK_REPLACE));
    } else {
        SaveLevel();
    }
}

bool CGSEdit::IsGameLevel(const std::string& path) {
    Tinmarch* app = Tinmarch::Instance();
    // With no program folder known, no file counts as the game's.
    if (app == nullptr || app->Levels().ProgramFolder().empty()) {
        return false;
    }
    // The error_code overload turns a filesystem failure into a false result instead of an
    // exception.
    std::error_code error;
    return std::filesystem::is_regular_file(
        std::filesystem::path(app->Levels().ProgramFolder()) / path, error);
}

void CGSEdit::NewLevel() {
    Level fresh(level_.Assets());
    fresh.SetDefaultTile(EmptyTile());
    fresh.Init(NEW_SIZE_X, NEW_SIZE_Y);
    level_ = fresh;
    // The whole level was replaced, so the old selection would point into the discarded level.
    selectedUnit_ = nullptr;
    // Clearing the history and marking the level saved makes Modified false, and undo cannot
    // return to the old level.
    history_.Clear();
    MarkSaved();
    proof_.reset();
    // A name kept from the level before would save over it.
    SetField(ID_LEVEL_NAME, "");
    RefreshDetails();
    SetStatus(Translate(Texts::NEW_LEVEL));
}

} // namespace TM
