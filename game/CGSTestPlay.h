#pragma once

// The editor's test-play ("GSTestPlay"): the play state on the level the
// editor left in TestPlay, pushed over the editor. It plays that one level
// as the level select's one-level play does, but records nothing in the
// player's progress and has no options button; Escape, skipping the level
// (N) and the end of the "Level complete" moment pop it, the outcome left in
// TestPlay (with the recorded replay of the solving attempt), so that the
// editor underneath comes back as it was. Its replays are not saved among
// the player's.

#include "game/CGSGame.h"

namespace TM {

class CGSTestPlay : public CGSGame {
public:
    // The name the played level goes by (in traces and the level hash);
    // nothing of that name is read or written.
    static constexpr const char* LEVEL_FILE = "data/leveltestplay.dat";

    CGSTestPlay();

    std::unique_ptr<NRV::Gamebase::IGameState<Zandrel::XRenderer>> Clone() const override;
    void Init() override;

protected:
    void BackToSelect() override;
    void OnEscape() override;

private:
    void Leave(bool solved);

    bool left_ = false;
};

} // namespace TM
