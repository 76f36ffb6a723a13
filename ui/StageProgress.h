#pragma once
#include <vector>

#include "engine/ui/Image.h"

namespace Morvel::UI {

// A row of stage markers: finished stages, the current one, and those not yet begun. Stage
// numbers count from 1.
class StageProgress : public engine::Component {
public:
    // One marker and its three looks; written in content as
    // {"image": id, "inactiveSprite": name, "inProgressSprite": name, "doneSprite": name}.
    struct Stage {
        engine::Ref<engine::Image> image;
        engine::SpritePtr inactiveSprite;
        engine::SpritePtr inProgressSprite;
        engine::SpritePtr doneSprite;

        void Inactive();
        void InProgress();
        void Done();
    };

    std::vector<Stage> stages;
    ENGINE_FIELDS(StageProgress, stages)

    // Every stage not begun, the first one current.
    void ResetStages();
    // Stage `stage` done, the next one (if any) current.
    void EndStage(int stage);
};

}  // namespace Morvel::UI

namespace engine {
template <>
struct FieldTraits<Morvel::UI::StageProgress::Stage> {
    static void Read(const Json& j, Morvel::UI::StageProgress::Stage& v, LoadContext& ctx);
    static void Remap(Morvel::UI::StageProgress::Stage& v, const RemapTable& map);
};
}  // namespace engine
