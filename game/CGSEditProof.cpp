// The editor's proof of solvability: kept from a test-play that solved the
// level, saved beside it, and checked against it on F6 or Check.
#include "game/CGSEdit.h"
#include "game/GameTexts.h"
#include "game/LevelFiles.h"
#include "game/LevelProof.h"
#include "game/Progress.h"
#include "game/ReplayFile.h"
#include "game/Tinmarch.h"
#include "platform/DebugOutput.h"

#include <string>
#include <utility>

namespace TM {

void CGSEdit::ShowProof() {
    // Shows the solved text only while Proven() holds.
    SetField(ID_PROOF, Translate(Proven() ? Texts::PROOF_SOLVED : Texts::PROOF_NONE));
}

void CGSEdit::KeepProof(Replay proof) {
    proof_ = std::move(proof);
    // Ties the proof to the history revision current when it was kept.
    provenRevision_ = history_.Revision();
    ShowProof();
}

void CGSEdit::ForgetProof() {
    // Once the proof is dropped, the proof line shows the none text.
    proof_.reset();
    ShowProof();
}

bool CGSEdit::SaveProof(const std::string& levelPath, const NRV::IO::ByteBuffer& levelBytes) {
    Tinmarch* app = Tinmarch::Instance();
    const std::string path = LevelProof::ProofPath(levelPath);
    // Without a proof, an application or a proof path, nothing is written, and SaveLevel reports
    // only the plain save.
    if (!proof_ || app == nullptr || path.empty()) {
        return false;
    }
    if (!Proven()) {
        // Edited since the test-play: only a proof that still holds is
        // written.
        const ReplayRunner::Result result = LevelProof::Check(levelBytes, level_.Assets(), *proof_);
        if (result.What != ReplayRunner::Outcome::Solved) {
            return false;
        }
        // After a passing check, the current revision becomes the proven one.
        provenRevision_ = history_.Revision();
    }
    Replay file = *proof_;
    // With "data/levelA.dat" (15 characters), this takes 6 characters from index 5, giving
    // "levelA".
    file.LevelName = levelPath.substr(5, levelPath.size() - 9); // "level<name>"
    // The hash comes from the same bytes that were just saved as the level.
    file.LevelHash = Progress::HashLevel(levelBytes);
    const std::string text = ReplayFile::Write(file);
    if (!app->Levels().Save(path, NRV::IO::ByteBuffer(text.data(), std::uint32_t(text.size())))) {
        NRV::DebugPrint("CGSEdit::SaveProof Could not save %s", path.c_str());
        return false;
    }
    ShowProof();
    return true;
}

void CGSEdit::CheckProof() {
    const std::string levelPath = LevelPath(FieldText(ID_LEVEL_NAME));
    const std::string path = LevelProof::ProofPath(levelPath);
    Tinmarch* app = Tinmarch::Instance();
    const NRV::IO::ByteBuffer bytes =
        app != nullptr && !path.empty() ? app->Levels().Load(path) : NRV::IO::ByteBuffer();
    // A missing file, no application, or an empty path all read as no proof.
    if (bytes.Empty()) {
        SetStatus(Translate(Texts::CHECK_NO_PROOF));
        return;
    }
    Replay proof;
    std::string error;
    if (!ReplayFile::Parse(
            std::string_view(reinterpret_cast<const char*>(bytes.Data()), bytes.Size()), path,
            proof, error)) {
        SetStatus(Translate(Texts::CHECK_DAMAGED));
        return;
    }
    // The proof is checked against level_ as it is now, not against the file on disk.
    const ReplayRunner::Result result = LevelProof::Check(level_.Save(), level_.Assets(), proof);
    if (result.What == ReplayRunner::Outcome::Solved) {
        // Only a proof that passes replaces the kept one. On a failure the earlier proof stays,
        // and the line is redrawn from it.
        KeepProof(std::move(proof));
        SetStatus(Translate(Texts::CHECK_SOLVES));
    } else {
        NRV::DebugPrint("CGSEdit::CheckProof %s: %s", path.c_str(),
                        ReplayRunner::Describe(result).c_str());
        ShowProof();
        SetStatus(Translate(Texts::CHECK_FAILS));
    }
}

} // namespace TM
