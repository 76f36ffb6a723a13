/*
 * Drives the music player from the events of GameC and FinaleController. OnValidate resolves the
 * track and checks that each section name exists in it, so the handlers look sections up without
 * checking. A level load picks the loop and clears the layer, the finale adds its layer and
 * follows the hit power, and the level's end plays a stinger.
 */
#include "ui/MusicDirector.h"

#include <algorithm>

#include "engine/assets/ContentError.h"
#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "finale/FinaleController.h"
#include "game/GameC.h"

namespace Morvel::UI {

void MusicDirector::OnValidate() {
    track = engine::Audio::Get().FindMusic(music);
    if (!track) throw engine::InvalidFieldError("MusicDirector.music", "no music named '" + music + "' in music/");
    if (runSections.empty()) throw engine::InvalidFieldError("MusicDirector.runSections", "names no run loop");
    // OnLevelLoaded divides by this number and takes the remainder by the loop count, so neither
    // may be 0.
    if (levelsPerGroup < 1) throw engine::InvalidFieldError("MusicDirector.levelsPerGroup", "must be at least 1");
    auto check = [this](const std::string& field, const std::string& name) {
        if (track->FindSection(name) < 0)
            throw engine::InvalidFieldError("MusicDirector." + field,
                                            "no section '" + name + "' in music/" + music + ".json");
    };
    for (const std::string& name : runSections) check("runSections", name);
    check("finaleLayer", finaleLayer);
    check("winStinger", winStinger);
    check("loseStinger", loseStinger);
}

void MusicDirector::Start() {
    // The track is not a content field; OnValidate looks it up, and runs here if that has not
    // happened yet.
    if (!track) OnValidate();
    game = GameC::Instance();
    finale = FinaleController::Instance();
    if (game) {
        game->OnLevelLoaded.Subscribe(this, &MusicDirector::OnLevelLoaded);
        game->OnLevelEnd.Subscribe(this, &MusicDirector::OnLevelEnd);
    }
    if (finale) {
        finale->OnStartFinale.Subscribe(this, &MusicDirector::OnStartFinale);
        finale->OnHitPowerUpdate.Subscribe(this, &MusicDirector::OnHitPowerUpdate);
    }
}

void MusicDirector::OnDestroy() {
    if (game) {
        game->OnLevelLoaded.Unsubscribe(this, &MusicDirector::OnLevelLoaded);
        game->OnLevelEnd.Unsubscribe(this, &MusicDirector::OnLevelEnd);
    }
    if (finale) {
        finale->OnStartFinale.Unsubscribe(this, &MusicDirector::OnStartFinale);
        finale->OnHitPowerUpdate.Unsubscribe(this, &MusicDirector::OnHitPowerUpdate);
    }
    if (engine::Runtime::Current()) engine::Audio::Get().Music().Stop();
}

int MusicDirector::Section(const std::string& name) const { return track->FindSection(name); }

void MusicDirector::OnLevelLoaded(int level) {
    const int groups = static_cast<int>(runSections.size());
    // With 4 levels a group and 3 loops, levels 1 to 4 give 0, level 5 gives 4 / 4 = 1 and level
    // 13 gives 12 / 4 % 3 = 0 again. Levels below 1 count as 1, which keeps the index from going
    // negative.
    const int group = (std::max(level, 1) - 1) / levelsPerGroup % groups;
    engine::MusicPlayer& player = engine::Audio::Get().Music();
    player.SetLayer(-1);
    player.Play(*track, Section(runSections[static_cast<size_t>(group)]));
}

void MusicDirector::OnStartFinale() {
    engine::MusicPlayer& player = engine::Audio::Get().Music();
    // Zeroed before the layer is set, so the layer does not come in at the last finale's hit
    // power.
    player.SetLayerLevel(0);
    player.SetLayer(Section(finaleLayer));
}

void MusicDirector::OnHitPowerUpdate(float hitPower) { engine::Audio::Get().Music().SetLayerLevel(hitPower); }

void MusicDirector::OnLevelEnd(bool playerWin) {
    engine::Audio::Get().Music().Sting(*track, Section(playerWin ? winStinger : loseStinger));
}

}  // namespace Morvel::UI
