// The play state's default host: every service asked of the running
// TM::Tinmarch (or the service registry), each one allowed to be missing.

#include "core/Environment.h"
#include "game/CGSGame.h"
#include "game/PadInput.h"
#include "game/Tinmarch.h"
#include "gui/GUIHottip.h"
#include "gui/Loader.h"
#include "input/XInput.h"

namespace TM {

// One function-local static host, created on first use and shared by every caller.
CGSGame::Host& CGSGame::Host::Default() {
    static Host host;
    return host;
}

// Like most methods here, it checks Tinmarch::Instance for null and falls back to an empty result,
// nullptr or doing nothing.
NRV::IO::ByteBuffer CGSGame::Host::LoadLevelFile(const std::string& name) {
    Tinmarch* app = Tinmarch::Instance();
    return app ? app->Levels().Load(name) : NRV::IO::ByteBuffer();
}

IGameAssets* CGSGame::Host::LevelAssets() {
    return Tinmarch::Instance();
}

void CGSGame::Host::PlaySound(const std::string& name) {
    if (Tinmarch* app = Tinmarch::Instance()) {
        app->PlaySound(name);
    }
}

void CGSGame::Host::PlayMusic(const std::string& name) {
    if (Tinmarch* app = Tinmarch::Instance()) {
        app->PlayMusic(name);
    }
}

Zandrel::XFont* CGSGame::Host::Font(const std::string& name) {
    Tinmarch* app = Tinmarch::Instance();
    return app ? app->Font(name) : nullptr;
}

std::unique_ptr<GUI::Component> CGSGame::Host::LoadScreen(const std::string& name) {
    Tinmarch* app = Tinmarch::Instance();
    return app ? app->GuiLoader().LoadScreen(name) : nullptr;
}

// The service registry is asked first; a registered "Input" service of another type fails the
// dynamic_cast, so the application's input is used instead.
Zandrel::XInput* CGSGame::Host::Input() {
    NRV::IService* service = NRV::Service::Environment::Instance().GetService("Input");
    if (auto* input = dynamic_cast<Zandrel::XInput*>(service)) {
        return input;
    }
    Tinmarch* app = Tinmarch::Instance();
    return app ? app->Input() : nullptr;
}

void CGSGame::Host::DrawBlock(Zandrel::XRenderer& renderer, float x, float y, const BlockDef& def) {
    if (Tinmarch* app = Tinmarch::Instance()) {
        app->DrawBlock(renderer, x, y, def);
    }
}

void CGSGame::Host::DrawBlockIcon(Zandrel::XRenderer& renderer, float x, float y,
                                  const BlockDef& def, std::uint32_t colour) {
    if (Tinmarch* app = Tinmarch::Instance()) {
        app->DrawBlockIcon(renderer, x, y, def, colour);
    }
}

PadInput* CGSGame::Host::Pad() {
    Tinmarch* app = Tinmarch::Instance();
    return app ? &app->Pad() : nullptr;
}

// Does nothing when there is no pad.
void CGSGame::Host::Rumble(std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds) {
    if (PadInput* pad = Pad()) {
        pad->Rumble(low, high, milliseconds);
    }
}

Progress* CGSGame::Host::PlayerProgress() {
    Tinmarch* app = Tinmarch::Instance();
    return app ? &app->PlayerProgress() : nullptr;
}

void CGSGame::Host::SaveProgress() {
    if (Tinmarch* app = Tinmarch::Instance()) {
        app->SaveProgress();
    }
}

std::string CGSGame::Host::Text(const GameText& text) {
    return Translate(text);
}

void CGSGame::Host::SetHottipText(const GUI::Component& component, std::int32_t textId) {
    if (Tinmarch* app = Tinmarch::Instance()) {
        if (GUI::GUIHottip* tip = app->GuiLoader().HottipOf(&component)) {
            tip->SetCaption(app->GuiLoader().Text(textId));
        }
    }
}

std::string CGSGame::Host::GameVersion() {
    return TINMARCH_VERSION;
}

// The emptiness check is on the levels' user folder, while the store's path comes from
// UserDataPath. With no application, or an empty user folder, the store gets an empty path.
ReplayStore CGSGame::Host::Replays() {
    Tinmarch* app = Tinmarch::Instance();
    if (app == nullptr || app->Levels().UserFolder().empty()) {
        return ReplayStore("");
    }
    return ReplayStore(app->UserDataPath(ReplayStore::FOLDER));
}

std::time_t CGSGame::Host::Now() {
    return std::time(nullptr);
}

// A file with no counted failures reads as 0.
int CGSGame::Host::FailedAttempts(const std::string& file) const {
    const auto it = failedAttempts_.find(file);
    return it == failedAttempts_.end() ? 0 : it->second;
}

// operator[] inserts a zero count for a new file. Counting stops at SHOW_ME_AFTER, so repeated
// failures never take the count past it.
void CGSGame::Host::CountFailedAttempt(const std::string& file) {
    int& count = failedAttempts_[file];
    if (count < SHOW_ME_AFTER) {
        ++count;
    }
}

} // namespace TM
