#pragma once
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Ref.h"

class FinaleController;
class GameC;

namespace engine {
class MusicTrack;
}

namespace Morvel::UI {

// The music of play, following the moments the game announces: every level load plays the run
// loop of its group of levels (levelsPerGroup levels a group, the groups' loops in turn; a
// level loaded again keeps the loop going), the finale brings in the finale layer, whose level
// follows the hit power, and the end of a level plays the win or the lose stinger over the
// fading loop. The music is unheard while sound is off, like every sound.
class MusicDirector : public engine::Component {
public:
    std::string music = "game";            // a track of music/, by file name
    std::vector<std::string> runSections;  // the run loop of each group of levels, in turn
    int levelsPerGroup = 4;
    std::string finaleLayer = "finale";  // in step with the loop during the finale
    std::string winStinger = "win";
    std::string loseStinger = "lose";
    ENGINE_FIELDS(MusicDirector, music, runSections, levelsPerGroup, finaleLayer, winStinger, loseStinger)

    // The track must exist and name every section; there must be at least one run loop.
    void OnValidate() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnLevelLoaded(int level);
    void OnStartFinale();
    void OnHitPowerUpdate(float hitPower);
    void OnLevelEnd(bool playerWin);
    int Section(const std::string& name) const;

    const engine::MusicTrack* track = nullptr;
    engine::Ref<GameC> game;               // whose level loads and ends are listened to
    engine::Ref<FinaleController> finale;  // whose start and hit power are listened to
};

}  // namespace Morvel::UI
