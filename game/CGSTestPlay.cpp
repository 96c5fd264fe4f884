#include "game/CGSTestPlay.h"

#include "game/GameStates.h"
#include "game/TestPlay.h"
#include "gui/Component.h"

namespace TM {

namespace {

// The running game's services, but the level comes from the editor and the
// player's progress is not touched: a level being made is no campaign.
class TestPlayHost : public CGSGame::Host {
public:
    NRV::IO::ByteBuffer LoadLevelFile(const std::string&) override {
        return TestPlay::Instance().LevelBytes();
    }
    Progress* PlayerProgress() override { return nullptr; }
    void SaveProgress() override {}
    // Nor are its replays the player's: the editor keeps the solving one.
    ReplayStore Replays() override { return ReplayStore(""); }
};

TestPlayHost& SharedHost() {
    static TestPlayHost host;
    return host;
}

} // namespace

CGSTestPlay::CGSTestPlay() : CGSGame(SharedHost()) {}

std::unique_ptr<NRV::Gamebase::IGameState<Zandrel::XRenderer>> CGSTestPlay::Clone() const {
    auto copy = std::make_unique<CGSTestPlay>(*this);
    copy->SetClassName(ClassName());
    return copy;
}

void CGSTestPlay::Init() {
    left_ = false;
    Params["Level"] = LEVEL_FILE;
    CGSGame::Init();
    // Options over a test-play could lead to the menu with the editor
    // still underneath; Escape is the way back.
    if (Screen != nullptr) {
        if (GUI::Component* options = Screen->GetComponent(ID_OPTIONS)) {
            options->SetVisible(false);
        }
    }
}

void CGSTestPlay::BackToSelect() {
    // Reached once the level is done, when N skips it, or when there was
    // no level to play.
    Leave(!TestPlay::Instance().LevelBytes().Empty() && CurrentLevel().IsDone());
}

void CGSTestPlay::OnEscape() {
    Leave(false);
}

void CGSTestPlay::Leave(bool solved) {
    if (left_) {
        return;
    }
    left_ = true;
    TestPlay::Instance().End(solved, solved ? Result().Steps : 0,
                             solved ? Recorder().Attempt() : Replay());
    PostStateEvent("App.PopState");
}

} // namespace TM
