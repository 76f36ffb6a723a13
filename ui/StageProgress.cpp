/*
 * Shows a row of stages by swapping each one's sprite, and reads those stages from JSON.
 * ResetStages puts the first in progress and the others inactive; EndStage then marks one done and
 * moves the next on. The field traits fill a stage from content and remap its image reference.
 */
#include "ui/StageProgress.h"

namespace Morvel::UI {

void StageProgress::Stage::Inactive() { image->SetSprite(inactiveSprite); }
void StageProgress::Stage::InProgress() { image->SetSprite(inProgressSprite); }
void StageProgress::Stage::Done() { image->SetSprite(doneSprite); }

void StageProgress::ResetStages() {
    // Calling front() on an empty list is undefined.
    if (stages.empty()) return;
    for (Stage& stage : stages) stage.Inactive();
    stages.front().InProgress();
}

void StageProgress::EndStage(int stage) {
    if (stage < 1 || static_cast<size_t>(stage) > stages.size()) return;
    // Stages count from 1, the list from 0: with three stages, EndStage(2) marks index 1 done and
    // puts index 2 in progress, while EndStage(3) has no next one.
    stages[static_cast<size_t>(stage) - 1].Done();
    if (static_cast<size_t>(stage) < stages.size()) stages[static_cast<size_t>(stage)].InProgress();
}

}  // namespace Morvel::UI

namespace engine {

void FieldTraits<Morvel::UI::StageProgress::Stage>::Read(const Json& j, Morvel::UI::StageProgress::Stage& v,
                                                         LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected a stage {\"image\": id, \"inactiveSprite\": ..., ...}, got " + j.dump());
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "image")
            FieldTraits<Ref<Image>>::Read(*it, v.image, ctx);
        else if (it.key() == "inactiveSprite")
            FieldTraits<SpritePtr>::Read(*it, v.inactiveSprite, ctx);
        else if (it.key() == "inProgressSprite")
            FieldTraits<SpritePtr>::Read(*it, v.inProgressSprite, ctx);
        else if (it.key() == "doneSprite")
            FieldTraits<SpritePtr>::Read(*it, v.doneSprite, ctx);
        else
            ctx.Fail("unknown stage member '" + it.key() + "'");
    }
    // The sprite setters dereference the image without a check; the sprites themselves may be left
    // out.
    if (!v.image) ctx.Fail("a stage needs its \"image\"");
}

void FieldTraits<Morvel::UI::StageProgress::Stage>::Remap(Morvel::UI::StageProgress::Stage& v, const RemapTable& map) {
    FieldTraits<Ref<Image>>::Remap(v.image, map);
}

}  // namespace engine
